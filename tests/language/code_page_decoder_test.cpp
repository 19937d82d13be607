// Converting code-page bytes into another charset: what each byte becomes,
// what a charset lacks (written as "?" and counted), and that pieces cut
// anywhere, through a double-byte character too, convert as the whole text.
#include "language/code_page_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"

namespace korvane {
namespace {

TEST(CodePageDecoderTest, ConvertsIntoTheCharsetAndCountsWhatItLacks) {
  const CodePageTables cp1252 = BuildCodePageTables(1252);
  const CodePageTables cp932 = BuildCodePageTables(932);
  struct Case {
    const char* what;
    // Held by reference, so the tables built above must outlive the cases.
    const CodePageTables& tables;
    const char* charset;
    std::string input;
    std::string expected;
    std::int64_t lacking;
  } cases[] = {
      {"curly quotes and accent into UTF-8", cp1252, "UTF-8", "\x93" "Caf\xE9\x94\r\n",
       "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D\r\n", 0},
      {"the name in any spelling", cp1252, "utf8", "\xE9", "\xC3\xA9", 0},
      {"Latin-1 has the accent, not the quotes", cp1252, "ISO-8859-1", "\x93" "Caf\xE9\x94", "?Caf\xE9?", 2},
      {"ASCII lacks both", cp1252, "ANSI_X3.4-1968", "\x93" "Caf\xE9\x94 ok", "?Caf?? ok", 3},
      {"double-byte into UTF-8", cp932, "UTF-8", "\x93\xFA\x96\x7B x", "\xE6\x97\xA5\xE6\x9C\xAC x", 0},
      {"a lead byte at the very end", cp932, "UTF-8", "a\x93", "a\xEF\xBF\xBD", 0},
  };
  for (const Case& c : cases) {
    // The charset is looked up by name, so "utf8" and "UTF-8" both work.
    TCodePageDecoder decoder(c.tables, c.charset);
    std::string out;
    decoder.DecodeAll(c.input, out);
    EXPECT_EQ(out, c.expected) << c.what;
    // Counts the characters written as "?": in the ASCII case the two quotes and the accent make
    // 3.
    EXPECT_EQ(decoder.Substituted(), c.lacking) << c.what;
    // The one-call conversion must give the same bytes.
    EXPECT_EQ(CodePageToCharset(c.input, c.tables, c.charset), c.expected) << c.what;
  }
}

TEST(CodePageDecoderTest, PiecesCutAnywhereConvertAsTheWholeText) {
  const CodePageTables cp932 = BuildCodePageTables(932);
  // Lead bytes whose trail bytes look like lead bytes or ASCII.
  const std::string text = "\x93\xFA\x96\x7B x \x88\x9F\x82\xA0 end";
  for (const char* charset : {"UTF-8", "EUC-JP"}) {
    TCodePageDecoder whole(cp932, charset);
    std::string expected;
    whole.DecodeAll(text, expected);
    // Cuts run from 0 to the full size, so some fall between a lead byte and its trail byte.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      TCodePageDecoder decoder(cp932, charset);
      std::string out;
      // Not final, so Decode may leave an unfinished character unused and returns how many bytes
      // it took.
      const std::size_t used = decoder.Decode(std::string_view(text).substr(0, cut), false, out);
      // The rest, held-back bytes included, goes in with final set so that nothing stays pending.
      decoder.Decode(text.substr(used), true, out);
      EXPECT_EQ(out, expected) << charset << " cut at " << cut;
    }
  }
}

TEST(CodePageDecoderTest, AnUnknownCharsetIsRefusedByName) {
  const CodePageTables cp1252 = BuildCodePageTables(1252);
  try {
    TCodePageDecoder decoder(cp1252, "no-such-charset");
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The message names the charset that was asked for.
    EXPECT_STREQ(e.what(), "Unknown encoding: no-such-charset.");
  }
}

}  // namespace
}  // namespace korvane
