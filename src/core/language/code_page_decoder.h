// Turning the bytes of the code page of the language in force into another
// charset: UTF-8 for the outputs meant for scripts, the charset of the
// user's locale for text written to a terminal or a pipe, or any charset ICU
// knows. Into UTF-8 each byte is a table lookup; other charsets go through
// ICU's converter, with "?" for each character they lack, counted so that
// the user can be told.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "language/code_page.h"

namespace korvane {

class TCodePageDecoder {
 public:
  // A decoder from the code page of tables into charset (an ICU converter
  // name such as "UTF-8", "ISO-8859-1" or "ANSI_X3.4-1968"). tables must
  // outlive it. Throws Exception "Unknown encoding: NAME." when ICU knows no
  // such charset.
  TCodePageDecoder(const CodePageTables& tables, const std::string& charset);
  ~TCodePageDecoder();
  TCodePageDecoder(const TCodePageDecoder&) = delete;
  TCodePageDecoder& operator=(const TCodePageDecoder&) = delete;

  // True when the target charset is UTF-8.
  bool ToUtf8() const { return utf8_; }

  // Appends the charset form of the next piece of a text to out and returns
  // how many bytes of the piece it consumed: all of them when last, else
  // perhaps all but a lead byte at the end, which the caller hands in again
  // in front of the next piece. Characters the charset lacks become "?" and
  // are counted in Substituted().
  std::size_t Decode(std::string_view piece, bool last, std::string& out);
  // A whole text at once, appended to out.
  void DecodeAll(std::string_view text, std::string& out) { Decode(text, true, out); }
  std::int64_t Substituted() const { return substituted_; }

 private:
  struct Utf8Form {
    unsigned char length;
    char bytes[3];
  };
  void DecodeSingleByteToUtf8(std::string_view piece, std::string& out) const;
  void DecodeUnits(const std::u16string& units, bool last, std::string& out);

  const CodePageTables& tables_;
  bool utf8_ = false;
  // The UTF-8 form of every byte of a single-byte code page.
  Utf8Form utf8Of_[256]{};
  struct IcuConverter;
  std::unique_ptr<IcuConverter> icu_;
  std::u16string units_;
  std::int64_t substituted_ = 0;
};

// "Unknown encoding: NAME." (ICU knows no charset of that name).
std::string UnknownEncodingMessage(const std::string& charset);

// Bytes of the code page of tables in the charset named; characters the
// charset lacks become "?". Throws Exception "Unknown encoding: NAME." when
// ICU knows no such charset.
std::string CodePageToCharset(std::string_view text, const CodePageTables& tables, const std::string& charset);

}  // namespace korvane
