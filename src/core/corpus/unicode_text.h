// Unicode texts. The program works on the bytes of one code page; a text
// written in UTF-8 or UTF-16 is recognised here (by its byte-order mark, or,
// without one, by being valid UTF-8 that holds at least one multi-byte
// sequence) and converted once into the code page of the language in force
// (search/code_page_encoder.h, which knows the code pages).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TSynchroStream;

// The size of the pieces a text is read, checked and converted in.
inline constexpr std::int32_t kUnicodePieceSize = 1 << 20;
// The size of the pieces the check for UTF-8 reads: small, since a text that
// begins with this much ASCII leaves the rest of its check to the pass that
// reads it anyway (TUnicodeDecision).
inline constexpr std::int32_t kUnicodeCheckPiece = 1 << 16;

// The 8 bytes at p hold only ASCII.
inline bool IsAsciiWord(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ULL) == 0;
}

enum class TUnicodeForm : std::uint8_t { None, UTF8, UTF16LE, UTF16BE };

// "UTF-8", "UTF-16LE", "UTF-16BE"; empty for None. These names are also the
// values the workspace keeps.
std::string UnicodeFormName(TUnicodeForm form);
// The form of such a name; None for any other text.
TUnicodeForm UnicodeFormNamed(std::string_view name);

// The form that a byte-order mark at the start of head announces, or None.
TUnicodeForm ByteOrderMarkForm(std::string_view head);
// The length of the byte-order mark of form (3 for UTF-8, 2 for UTF-16).
std::size_t ByteOrderMarkSize(TUnicodeForm form);

// Checks a text without byte-order mark for UTF-8, piece by piece: every
// sequence well formed (no overlong forms, no surrogates, nothing past
// U+10FFFF), none cut at the end, and at least one of more than one byte.
class TUtf8Check {
 public:
  // Takes the next piece; false as soon as the text can no longer be UTF-8
  // (there is no point in reading on).
  bool Feed(std::string_view piece);
  // After the last piece: the text is UTF-8 with a multi-byte sequence.
  bool IsMultiByteUtf8() const { return valid_ && pending_ == 0 && multiByte_; }
  // Every byte fed so far was ASCII.
  bool IsAsciiSoFar() const { return valid_ && !multiByte_; }
  // No byte fed so far rules UTF-8 out.
  bool IsValidSoFar() const { return valid_; }

 private:
  int pending_ = 0;           // continuation bytes still expected
  unsigned char low_ = 0x80;  // bounds of the next continuation byte
  unsigned char high_ = 0xBF;
  bool valid_ = true;
  bool multiByte_ = false;
};

// The Unicode form of a whole text held in memory, or None.
TUnicodeForm DetectUnicodeForm(std::string_view text);
// The Unicode form of the file at path, read in pieces until the answer is
// sure; None when it is not Unicode or cannot be read.
TUnicodeForm DetectUnicodeFile(const std::string& path);

// The same decision, taken in two steps so that a loader reads a file one
// time less. A first piece of ASCII alone reads the same in either form, so
// the file can be opened as it stands while the check goes on over the bytes
// that a later pass reads anyway (Follow); Finish reads what that pass did not
// see. Any other start is decided at once, reading on as far as needed. The
// answer is the one DetectUnicodeFile gives for the same bytes.
class TUnicodeDecision {
 public:
  // Reads the file at path until its form is sure, or stops after the first
  // piece when that piece was all ASCII and more follows (IsOpen).
  static TUnicodeDecision Start(const std::string& path);
  // Reads the file at path until its form is sure: never open.
  static TUnicodeDecision Whole(const std::string& path);

  // The form so far; None while the decision is open.
  TUnicodeForm Form() const { return form_; }
  // The first piece was all ASCII: the rest is still to be checked.
  bool IsOpen() const { return open_; }
  // Takes the bytes at position of the text. Only bytes that continue the
  // ones checked so far count; any others are ignored.
  void Follow(std::int64_t position, std::string_view bytes);
  // Reads from stream what Follow has not seen (nothing when the check is
  // already lost) and closes the decision. A stream shorter than before
  // ends the check where it ends.
  void Finish(TSynchroStream& stream);

 private:
  TUnicodeForm form_ = TUnicodeForm::None;
  bool open_ = false;
  std::int64_t checked_ = 0;  // bytes fed into check_
  TUtf8Check check_;
};

// The message that tells the user how many characters of a converted text
// were replaced: "N characters of NAME have no equivalent in code page CP
// and were replaced."
std::string ReplacedCharactersMessage(std::int64_t count, const std::string& name, std::uint32_t codePage);

}  // namespace korvane
