// Converting UTF-8 and UTF-16 texts into a code page: what each character
// becomes, what is counted as replaced, and that pieces cut anywhere convert
// as the whole text does.
#include "language/code_page_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "language/code_page.h"
#include "temp_dir.h"
#include "utf16_bytes.h"

namespace korvane {
namespace {

using test::Utf16Bytes;

TEST(CodePageEncoderTest, ConvertsIntoTheCodePageAndCountsReplacements) {
  const CodePageTables cp1252 = BuildCodePageTables(1252);
  const CodePageTables cp1251 = BuildCodePageTables(1251);
  const CodePageTables cp932 = BuildCodePageTables(932);
  struct Case {
    const char* what;
    const CodePageTables& tables;
    TUnicodeForm form;
    std::string input;
    // Made for each case, so that each case's substitution count starts at zero.
    std::string expected;  // '#' stands for windows-1252's substitute
    std::int64_t replaced;
  } cases[] = {
      {"curly quotes, em dash, accent", cp1252, TUnicodeForm::UTF8,
       "\xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x94 x", "\x93" "caf\xE9\x94 \x97 x", 0},
      {"mark dropped", cp1252, TUnicodeForm::UTF8, "\xEF\xBB\xBF" "caf\xC3\xA9", "caf\xE9", 0},
      {"UTF-16 LE", cp1252, TUnicodeForm::UTF16LE, Utf16Bytes(u"caf\u00E9\r\n", false), "caf\xE9\r\n", 0},
      {"UTF-16 BE", cp1252, TUnicodeForm::UTF16BE, Utf16Bytes(u"\u201Ccaf\u00E9\u201D", true), "\x93" "caf\xE9\x94", 0},
      {"Russian", cp1251, TUnicodeForm::UTF8, "\xD0\x9C\xD0\xB8\xD1\x80 \xD1\x91", "\xCC\xE8\xF0 \xB8", 0},
      {"outside the code page", cp1252, TUnicodeForm::UTF8, "\xE6\x97\xA5 \xD0\x9C caf\xC3\xA9", "# # caf\xE9", 2},
      {"surrogate pair is one character", cp1252, TUnicodeForm::UTF16LE,
       Utf16Bytes(u"a\U0001F600b", false), "a#b", 1},
      {"malformed UTF-8 after a mark", cp1252, TUnicodeForm::UTF8, "\xEF\xBB\xBF" "a\xFF" "b\xC3", "a#b#", 2},
      {"odd byte at the end of UTF-16", cp1252, TUnicodeForm::UTF16LE, Utf16Bytes(u"ab", false) + "c", "ab#", 1},
      {"double-byte code page", cp932, TUnicodeForm::UTF8, "\xE6\x97\xA5\xE6\x9C\xAC x", "\x93\xFA\x96\x7B x", 0},
      {"double-byte code page lacks a character", cp932, TUnicodeForm::UTF8, "\xD0\x9C\xC3\xA9", "\x84\x4D\xFC\xFC", 1},
  };
  for (const Case& c : cases) {
    TCodePageEncoder encoder(c.tables);
    const std::string out = encoder.EncodeAll(c.input, c.form);
    std::string expected = c.expected;
    for (char& ch : expected)
      if (ch == '#') ch = '\x1A';
    EXPECT_EQ(out, expected) << c.what;
    EXPECT_EQ(encoder.Substituted(), c.replaced) << c.what;
  }
}

TEST(CodePageEncoderTest, PiecesCutAnywhereConvertAsTheWholeText) {
  const std::string utf8 = "\xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D \xF0\x9F\x98\x80 na\xC3\xAFve \xE2\x80\x94 ok.";
  const std::string utf16 = Utf16Bytes(u"\u201Ccaf\u00E9\u201D \U0001F600 na\u00EFve \u2014", true, false);
  for (std::uint32_t codePage : {1252u, 932u}) {
    const CodePageTables tables = BuildCodePageTables(codePage);
    for (const auto& [form, text] : {std::pair{TUnicodeForm::UTF8, utf8}, std::pair{TUnicodeForm::UTF16BE, utf16}}) {
      TCodePageEncoder encoder(tables);
      const std::string whole = encoder.EncodeAll(text, form);
      // The count of one whole pass, against which every piecewise pass is checked.
      const std::int64_t replaced = encoder.Substituted();
      // Pieces of 1 to 5 bytes cut through every UTF-8 sequence length, UTF-16 units and surrogate
      // pairs.
      for (std::size_t size = 1; size <= 5; ++size) {
        // The same encoder is reused, and its final count must equal one whole pass, so each round
        // restarts here.
        encoder.Begin(form);
        std::string out, pending;
        for (std::size_t at = 0; at < text.size(); at += size) {
          pending += text.substr(at, size);
          // Encode returns the bytes it used; an unfinished character stays pending and is joined
          // to the next piece.
          pending.erase(0, encoder.Encode(pending, false, out));
        }
        // The final call flushes whatever is still pending.
        encoder.Encode(pending, true, out);
        EXPECT_EQ(out, whole) << codePage << " pieces of " << size;
        EXPECT_EQ(encoder.Substituted(), replaced) << codePage << " pieces of " << size;
      }
    }
  }
}

TEST(CodePageEncoderTest, ConvertsAFileAcrossPiecesAndReportsProgress) {
  test::TempDir dir;
  // An accent cut by the end of the first piece the converter reads.
  const std::string text = "\xEF\xBB\xBF" + std::string((1 << 20) - 4, 'a') + "\xC3\xA9z\xE2\x80\x94";
  const std::string source = dir.WriteFile("in.txt", text);
  const std::string target = (dir.path() / "out.txt").string();
  TCodePageEncoder encoder(BuildCodePageTables(1252));
  std::int64_t lastDone = 0;
  EXPECT_EQ(ConvertUnicodeFile(source, TUnicodeForm::UTF8, encoder, target,
                               [&](std::int64_t done, std::int64_t total) {
                                 // Every report gives the whole file size as the total.
                                 EXPECT_EQ(total, static_cast<std::int64_t>(text.size()));
                                 lastDone = done;
                               }),
            0);
  // The last report covers the whole file.
  EXPECT_EQ(lastDone, static_cast<std::int64_t>(text.size()));
  // The mark is dropped and the accent and the dash become one byte each.
  EXPECT_EQ(dir.ReadFile("out.txt"), std::string((1 << 20) - 4, 'a') + "\xE9z\x97");
  // A missing source file throws rather than returning a code.
  EXPECT_THROW(ConvertUnicodeFile((dir.path() / "none.txt").string(), TUnicodeForm::UTF8, encoder, target),
               Exception);
}
}  // namespace
}  // namespace korvane
