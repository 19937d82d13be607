// Recognising UTF-8 and UTF-16 texts: which bytes count as Unicode, in a
// whole text and in a file read in pieces, and the message about replaced
// characters.
#include "corpus/unicode_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "corpus/synchro_stream.h"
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
// The decision in two steps gives the answer of the whole file, however
// much of the rest a later pass shows it: all of it in blocks that overlap
// (the collect pass), part of it (a cancelled pass), none (a skipped pass),
// or bytes out of order, which must not count.
TEST(UnicodeTextTest, AnOpenDecisionFinishesAsTheWholeFileDecides) {
  test::TempDir dir;
  const std::string ascii(kUnicodeCheckPiece + 100, 'a');
  const std::string texts[] = {
      ascii,
      std::string(kUnicodeCheckPiece, 'a'),
      ascii + "caf\xC3\xA9",
      ascii + "caf\xC3\xA9" + ascii + "\xE9",
      ascii + "caf\xC3",
      "caf\xC3\xA9" + ascii,
      "\xEF\xBB\xBF" + ascii,
  };
  using Follow = void (*)(TUnicodeDecision&, const std::string&);
  const std::pair<const char*, Follow> follows[] = {
      {"nothing", [](TUnicodeDecision&, const std::string&) {}},
      {"overlapping blocks",
       [](TUnicodeDecision& d, const std::string& t) {
         for (std::size_t at = 0; at < t.size(); at += 60000) d.Follow(at, std::string_view(t).substr(at, 65536));
       }},
      {"the first half",
       [](TUnicodeDecision& d, const std::string& t) { d.Follow(0, std::string_view(t).substr(0, t.size() / 2)); }},
      {"a block beyond a gap, then one behind what was checked",
       [](TUnicodeDecision& d, const std::string& t) {
         d.Follow(static_cast<std::int64_t>(t.size()) - 2, std::string_view(t).substr(t.size() - 2));
         d.Follow(0, std::string_view(t).substr(0, 10));
       }},
  };
  for (const std::string& text : texts) {
    const std::string path = dir.WriteFile("text.txt", text);
    const TUnicodeForm whole = DetectUnicodeForm(text);
    EXPECT_EQ(DetectUnicodeFile(path), whole);
    for (const auto& [what, follow] : follows) {
      SCOPED_TRACE(std::to_string(text.size()) + " bytes, following " + what);
      TUnicodeDecision decision = TUnicodeDecision::Start(path);
      // Only a first piece of ASCII alone with more behind it stays open.
      EXPECT_EQ(decision.IsOpen(), text.size() > static_cast<std::size_t>(kUnicodeCheckPiece) && text[0] == 'a');
      follow(decision, text);
      TFileSynchroStream stream(path, TFileOpenMode::ReadShareWrite);
      decision.Finish(stream);
      EXPECT_FALSE(decision.IsOpen());
      EXPECT_EQ(decision.Form(), whole);
    }
  }
}

// A text that changes on disk between the two steps is checked as far as
// it can be read, and nothing breaks.
TEST(UnicodeTextTest, AnOpenDecisionSurvivesAFileThatChanges) {
  test::TempDir dir;
  const std::string ascii(kUnicodeCheckPiece + 100, 'a');
  const std::string path = dir.WriteFile("text.txt", ascii + "caf\xC3\xA9");
  TUnicodeDecision shrunk = TUnicodeDecision::Start(path);
  {
    TFileSynchroStream stream(path, TFileOpenMode::ReadShareWrite);
    std::filesystem::resize_file(path, 10);
    shrunk.Finish(stream);
  }
  EXPECT_EQ(shrunk.Form(), TUnicodeForm::None);

  dir.WriteFile("text.txt", ascii + "caf\xC3\xA9");
  TUnicodeDecision grown = TUnicodeDecision::Start(path);
  TFileSynchroStream stream(path, TFileOpenMode::ReadShareWrite);
  dir.WriteFile("text.txt", ascii + "caf\xC3\xA9" + ascii + "\xE9");
  grown.Finish(stream);
  EXPECT_FALSE(grown.IsOpen());
}

TEST(UnicodeTextTest, ReplacedCharactersMessage) {
  EXPECT_EQ(ReplacedCharactersMessage(12, "/c/novel.txt", 1252),
            "12 characters of /c/novel.txt have no equivalent in code page 1252 and were replaced.");
  EXPECT_EQ(ReplacedCharactersMessage(1, "a.txt", 1251),
            "1 character of a.txt has no equivalent in code page 1251 and was replaced.");
}

}  // namespace
}  // namespace korvane
