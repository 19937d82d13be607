// korvane-cli and Unicode: a UTF-8 pattern finds its word in a converted
// UTF-8 text and in a windows-1252 text alike, replaced characters are
// reported even with --quiet, info names the converted texts, standard
// output follows the locale's charset unless the program's own format is
// asked for, and --set values are read in the locale's charset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

using test::RunCli;
using test::RunResult;

class UnicodeCliTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("LC_ALL", "C.UTF-8", 1); }
  void TearDown() override { setenv("LC_ALL", "C.UTF-8", 1); }

  test::TempDir dir;
  const std::string utf8 = dir.WriteFile("utf8.txt", "the caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\r\n");
  const std::string cp1252 = dir.WriteFile("cp1252.txt", "a caf\xE9 here\r\n");
  // The patterns below are typed as a UTF-8 terminal sends them.
  const std::string english = "--set GeneralConfiguration.Language=1033 --quiet ";
};

TEST_F(UnicodeCliTest, AUtf8PatternFindsTheWordInBothKindsOfText) {
  const RunResult r = RunCli(english + "search --count caf\xC3\xA9 " + utf8 + " " + cp1252);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  // The one replaced character is reported on standard error, --quiet or not.
  EXPECT_EQ(r.err, "1 character of " + utf8 + " has no equivalent in code page 1252 and was replaced.\n");

  // A pattern given in the code page's own bytes is taken as it is.
  EXPECT_EQ(RunCli(english + "search --count caf\xE9 " + utf8).out, "1\n");
}

// Standard output follows the locale: its charset and LF line ends; the
// program's own format (code page, CR LF) comes with --native and -o FILE,
// and --encoding changes the charset of either.
TEST_F(UnicodeCliTest, StandardOutputFollowsTheLocaleAndNativeKeepsTheCodePage) {
  const std::string cafe = dir.WriteFile("cafe.txt", "the caf\xC3\xA9 \xE2\x80\x94\r\n");
  const std::string search = english + "search --context words:1 caf? " + cafe;
  const std::string out = (dir.path() / "out.txt").string();
  struct Case {
    const char* locale;
    std::string options;
    std::string line;  // the record's line as it must appear
    std::string lacking;  // the count on standard error
  } cases[] = {
      {"C.UTF-8", "", "   1. ... the [[caf\xC3\xA9]] \xE2\x80\x94  ...\n", ""},
      {"C.UTF-8", "--native ", "   1. ... the [[caf\xE9]] \x97  ...\r\n", ""},
      {"C.UTF-8", "--native --encoding utf-8 ", "   1. ... the [[caf\xC3\xA9]] \xE2\x80\x94  ...\r\n", ""},
      {"C.UTF-8", "--encoding iso-8859-1 ", "   1. ... the [[caf\xE9]] ?  ...\n", "1 character has"},
      {"C", "", "   1. ... the [[caf?]] ?  ...\n", "2 characters have"},
      {"C", "--native ", "   1. ... the [[caf\xE9]] \x97  ...\r\n", ""},
  };
  for (const Case& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    const RunResult r = RunCli(c.options + search);
    EXPECT_EQ(r.status, 0) << c.locale << " " << c.options << r.err;
    EXPECT_EQ(r.out, c.line) << c.locale << " " << c.options;
    if (c.lacking.empty())
      EXPECT_EQ(r.err, "") << c.locale << " " << c.options;
    else
      EXPECT_EQ(r.err.rfind("korvane-cli: " + c.lacking, 0), 0u) << c.locale << " " << c.options << r.err;
  }

  // -o writes the program's own format whatever the locale.
  setenv("LC_ALL", "C.UTF-8", 1);
  const RunResult saved = RunCli("-o " + out + " " + search);
  EXPECT_EQ(saved.out, "");
  EXPECT_EQ(dir.ReadFile("out.txt"), "   1. ... the [[caf\xE9]] \x97  ...\r\n");

  // An HTML page declares the charset it is written in.
  EXPECT_NE(RunCli(english + "search --html caf? " + utf8).out.find("charset=utf-8\""), std::string::npos);
  EXPECT_NE(RunCli(english + "--native search --html caf? " + utf8).out.find("charset=windows-1252\""),
            std::string::npos);

  const RunResult unknown = RunCli(english + "--encoding no-such-charset search cafe " + utf8);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "Unknown encoding: no-such-charset.\n");
}

// --set values arrive in the locale's charset like every other text argument.
TEST_F(UnicodeCliTest, SetValuesAreReadInTheLocalesCharset) {
  const std::string text = dir.WriteFile("dash.txt", "one\x97two three\r\n");
  // With the em dash a delimiter, "two" is a word of its own.
  const RunResult r = RunCli(english + "--set \"ConcordanceConfiguration.NonWordChars=.,\xE2\x80\x94\" search --count two " + text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(RunCli(english + "search --count two " + text).out, "0\n");
}

TEST_F(UnicodeCliTest, InfoNamesTheConvertedTexts) {
  const RunResult r = RunCli(english + "info " + cp1252 + " " + utf8);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
            " 2 files in current corpus\n" + utf8 + ": converted from UTF-8 into code page 1252, 1 character replaced\n");
}

}  // namespace
}  // namespace korvane
