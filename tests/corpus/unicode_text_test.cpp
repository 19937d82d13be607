// Recognising UTF-8 and UTF-16 texts: which bytes count as Unicode, in a
// whole text and in a file read in pieces, and the message about replaced
// characters.
#include "corpus/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "utf16_bytes.h"

namespace korvane {
namespace {

using test::Utf16Bytes;

TEST(UnicodeTextTest, DetectsByMarkOrByValidMultiByteUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    TUnicodeForm form;
  } cases[] = {
      {"ASCII alone stays as it is", "plain text\r\n", TUnicodeForm::None},
      {"empty", "", TUnicodeForm::None},
      {"UTF-8 with accents", "caf\xC3\xA9", TUnicodeForm::UTF8},
      {"UTF-8 four-byte character", "x \xF0\x9F\x98\x80 y", TUnicodeForm::UTF8},
      {"UTF-8 mark on ASCII", "\xEF\xBB\xBFplain", TUnicodeForm::UTF8},
      {"UTF-16 LE mark", Utf16Bytes(u"ab", false), TUnicodeForm::UTF16LE},
      {"UTF-16 BE mark", Utf16Bytes(u"ab", true), TUnicodeForm::UTF16BE},
      {"windows-1252 accent", "caf\xE9 \xC3\xA9", TUnicodeForm::None},
      {"sequence cut at the end", "caf\xC3\xA9 caf\xC3", TUnicodeForm::None},
      {"overlong slash", "a\xC0\xAF", TUnicodeForm::None},
      {"overlong three-byte", "a\xE0\x80\xAF", TUnicodeForm::None},
      {"surrogate half", "a\xED\xA0\x80", TUnicodeForm::None},
      {"past U+10FFFF", "a\xF4\x90\x80\x80", TUnicodeForm::None},
      {"lone continuation byte", "a\x80 \xC3\xA9", TUnicodeForm::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectUnicodeForm(c.bytes), c.form) << c.what;
    // Fed a byte at a time, the check carries sequences across pieces.
    TUtf8Check check;
    for (char b : c.bytes) check.Feed(std::string_view(&b, 1));
    if (ByteOrderMarkForm(c.bytes) == TUnicodeForm::None) {
      EXPECT_EQ(check.IsMultiByteUtf8(), c.form == TUnicodeForm::UTF8) << c.what;
    }
  }
}

TEST(UnicodeTextTest, DetectsFilesReadInPieces) {
  test::TempDir dir;
  // The accent lies beyond the first piece the check reads.
  const std::string late = std::string((1 << 20) + 5, 'a') + "\xC3\xA9";
  EXPECT_EQ(DetectUnicodeFile(dir.WriteFile("late.txt", late)), TUnicodeForm::UTF8);
  EXPECT_EQ(DetectUnicodeFile(dir.WriteFile("bad.txt", late + "\xE9")), TUnicodeForm::None);
  EXPECT_EQ(DetectUnicodeFile((dir.path() / "missing.txt").string()), TUnicodeForm::None);
}
TEST(UnicodeTextTest, ReplacedCharactersMessage) {
  EXPECT_EQ(ReplacedCharactersMessage(12, "/c/novel.txt", 1252),
            "12 characters of /c/novel.txt have no equivalent in code page 1252 and were replaced.");
  EXPECT_EQ(ReplacedCharactersMessage(1, "a.txt", 1251),
            "1 character of a.txt has no equivalent in code page 1251 and was replaced.");
}

}  // namespace
}  // namespace korvane
