// korvane-cli and Unicode: a UTF-8 pattern finds its word in a converted
// UTF-8 text and in a windows-1252 text alike, replaced characters are
// reported even with --quiet, info names the converted texts, and
// --encoding turns the output (and the HTML charset) into another charset.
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

TEST_F(UnicodeCliTest, OutputIsInTheCodePageUnlessAnEncodingIsAsked) {
  const RunResult plain = RunCli(english + "search caf\xC3\xA9 " + utf8);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("[[caf\xE9]] \x97"), std::string::npos) << plain.out;

  const RunResult converted = RunCli(english + "--encoding utf-8 search caf\xC3\xA9 " + utf8);
  EXPECT_NE(converted.out.find("[[caf\xC3\xA9]] \xE2\x80\x94"), std::string::npos) << converted.out;

  const RunResult html = RunCli(english + "--encoding utf-8 search --html caf\xC3\xA9 " + utf8);
  EXPECT_NE(html.out.find("charset=utf-8\""), std::string::npos);
  EXPECT_NE(html.out.find("caf\xC3\xA9"), std::string::npos);

  const RunResult unknown = RunCli(english + "--encoding no-such-charset search cafe " + utf8);
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "Unknown encoding: no-such-charset.\n");
}

TEST_F(UnicodeCliTest, InfoNamesTheConvertedTexts) {
  const RunResult r = RunCli(english + "info " + cp1252 + " " + utf8);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
            " 2 files in current corpus\n" + utf8 + ": converted from UTF-8 into code page 1252, 1 character replaced\n");
}

}  // namespace
}  // namespace korvane
