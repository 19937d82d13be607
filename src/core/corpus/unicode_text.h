// Unicode texts. The program works on the bytes of one code page; a text
// written in UTF-8 or UTF-16 is recognised here (by its byte-order mark, or,
// without one, by being valid UTF-8 that holds at least one multi-byte
// sequence) and converted once into the code page of the language in force.
// Conversion into a single-byte code page is a table lookup per character,
// with ASCII runs copied eight bytes at a time; other code pages go through
// ICU's converter. Characters without a byte of their own become the code
// page's substitute and are counted, so that the user can be told.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct CodePageTables;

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
// Bytes of the code page of tables in the charset named; characters the
// charset lacks become its substitute. Throws Exception "Unknown encoding:
// NAME." when ICU knows no such charset.
std::string CodePageToCharset(std::string_view text, const CodePageTables& tables, const std::string& charset);

// The message that tells the user how many characters of a converted text
// were replaced: "N characters of NAME have no equivalent in code page CP
// and were replaced."
std::string ReplacedCharactersMessage(std::int64_t count, const std::string& name, std::uint32_t codePage);

}  // namespace korvane
