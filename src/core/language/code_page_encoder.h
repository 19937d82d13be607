// Turning Unicode text into the bytes of the code page of the language in
// force. Conversion into a single-byte code page is a table lookup per
// character, with ASCII runs copied eight bytes at a time; other code pages go
// through ICU's converter. Characters without a byte of their own become the
// code page's substitute and are counted, so that the user can be told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/unicode_text.h"

namespace korvane {

struct CodePageTables;

// Turns Unicode text into the bytes of one code page. Built once for a
// conversion from the code page's tables; one conversion at a time.
class TCodePageEncoder {
 public:
  // Throws Exception when ICU has no converter for the code page.
  explicit TCodePageEncoder(const CodePageTables& tables);
  ~TCodePageEncoder();
  TCodePageEncoder(const TCodePageEncoder&) = delete;
  TCodePageEncoder& operator=(const TCodePageEncoder&) = delete;

  std::uint32_t CodePage() const { return codePage_; }

  // Starts a new text in form (which is not None).
  void Begin(TUnicodeForm form);
  // Appends the code-page bytes of the next piece of the text (after its
  // byte-order mark) to out and returns how many bytes of the piece it
  // consumed: all of them when last, else perhaps all but a character cut
  // at the end, which the caller hands in again in front of the next piece.
  // Characters that have no byte in the code page, and malformed sequences,
  // become the substitute byte and are counted in Substituted().
  std::size_t Encode(std::string_view piece, bool last, std::string& out);
  std::int64_t Substituted() const { return substituted_; }

  // The whole text (byte-order mark included or not) at once.
  std::string EncodeAll(std::string_view text, TUnicodeForm form);

 private:
  std::size_t EncodeSingleByte(std::string_view piece, bool last, char* out, std::size_t& written);
  std::size_t EncodeThroughICU(std::string_view piece, bool last, std::string& out);

  struct IcuConverters;
  std::uint32_t codePage_ = 0;
  TUnicodeForm form_ = TUnicodeForm::UTF8;
  bool singleByte_ = true;
  bool asciiIsIdentity_ = true;
  char substitute_ = '?';
  // The byte of every BMP character in a single-byte code page; 0 stands for
  // "none" except for U+0000.
  std::vector<unsigned char> byteOf_;
  std::unique_ptr<IcuConverters> icu_;
  std::int64_t substituted_ = 0;
};

// Converts the file source, a text in form, into the file target (created
// or emptied) through encoder. progress is called after every piece with
// the bytes read and the file's size; it may throw (EAbort) to stop, and the
// exception passes on. Returns the number of substituted characters. Throws
// Exception when either file cannot be opened or written.
std::int64_t ConvertUnicodeFile(const std::string& source, TUnicodeForm form, TCodePageEncoder& encoder,
                                const std::string& target,
                                const std::function<void(std::int64_t, std::int64_t)>& progress = {});

// Text in the charset named (an ICU converter name: "UTF-8", "ISO-8859-1")
// in the code page of encoder; characters it lacks become its substitute.
// Throws Exception when ICU knows no such charset.
std::string CharsetToCodePage(std::string_view text, const std::string& charset, TCodePageEncoder& encoder);

}  // namespace korvane
