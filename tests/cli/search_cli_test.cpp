// korvane-cli search: settings read from the configuration, requests the
// search dialog would refuse, and sorting by a tracked tag.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

using test::RunCli;
using test::RunResult;

// With the empty settings file case is folded, so "The" counts the, The and THE (3) but not then;
// IgnoreCase=0 through --set leaves only the exact "The".
TEST(CliSearchTest, SwitchesComeFromTheConfiguration) {
  test::TempDir dir;
  const std::string text = dir.WriteFile("t.txt", "the The THE then");
  EXPECT_EQ(RunCli("search --count The " + text).out, "3\n");
  const RunResult exact = RunCli("--set ConcordanceConfiguration.IgnoreCase=0 search --count The " + text);
  EXPECT_EQ(exact.status, 0) << exact.err;
  EXPECT_EQ(exact.out, "1\n");
}

// --case-sensitive is the search dialog's one case box: it makes the search
// and the sort of its hits exact, like IgnoreCase=0 in the configuration.
TEST(CliSearchTest, CaseSensitiveSearchesAndSortsExactly) {
  test::TempDir dir;
  // The two lines differ only in the case of the word after x, so the sort on that word alone
  // decides their order.
  const std::string text = dir.WriteFile("m.txt", "x Best\nx best\n");
  struct Case {
    std::string args;
    std::string first;  // the right context of the first line
  } cases[] = {
      {"search x --context words:1 --sort 1r,orig ", "Best"},
      {"search x --case-sensitive --context words:1 --sort 1r,orig ", "best"},
      {"--set ConcordanceConfiguration.IgnoreCase=0 search x --context words:1 --sort 1r,orig ", "best"},
      {"search --regex x --case-sensitive --context words:1 --sort 1r,orig ", "best"},
  };
  // Both hits must be printed, and whichever comes first shows the sort order: folded, the words
  // tie and orig keeps text order (Best first); exact, best comes first.
  for (const Case& c : cases) {
    const RunResult r = RunCli(c.args + text);
    ASSERT_EQ(r.status, 0) << c.args << r.err;
    const std::size_t lower = r.out.find("[[x]] best");
    const std::size_t upper = r.out.find("[[x]] Best");
    ASSERT_NE(lower, std::string::npos) << c.args << r.out;
    ASSERT_NE(upper, std::string::npos) << c.args << r.out;
    EXPECT_EQ(lower < upper, c.first == "best") << c.args << r.out;
  }
  // A case-sensitive regular expression does not fold case either.
  const RunResult exact = RunCli("search --regex --case-sensitive --count Best " + text);
  EXPECT_EQ(exact.out, "1\n") << exact.err;
}

// The search dialog's own checks exit 1 with its message; bad --sort and --sort-tag requests exit
// 2, and only their status is checked.
TEST(CliSearchTest, RefusesWhatTheSearchDialogRefuses) {
  test::TempDir dir;
  const std::string text = dir.WriteFile("t.txt", "run_VVN fast\r\n");
  struct Case {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {"search --tag run " + text, 1,
       "You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first.\n"},
      {"search --left '' run " + text, 1, "The left context pattern cannot be empty.\n"},
      {"search --sort tag run " + text, 2, ""},
      {"search --sort 1r --sort-tag nobody run " + text, 2, ""},
      {"search --sort-tag speaker run " + text, 2, ""},
  };
  for (const Case& c : cases) {
    const RunResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
    // An empty expected message means the message text is not compared.
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err) << c.args;
    }
  }
}

// The speakers are Zed, Al and Mo, so sorting by the speaker tag puts the hits in the order Al
// (two), Mo (three), Zed (one).
TEST(CliSearchTest, SortsByTheNamedTrackedTag) {
  test::TempDir dir;
  const std::string text =
      dir.WriteFile("t.txt", "<sp>Zed</sp> x one\r\n<sp>Al</sp> x two\r\n<sp>Mo</sp> x three\r\n");
  // These four settings declare one watched tag named speaker, bounded by <sp> and </sp>; without
  // them, --sort-tag speaker is refused with exit 2, as the previous test shows.
  const std::string speaker =
      "--set \"Tag Settings.WatchedNamesCount=1\" --set \"Tag Settings.WatchedNames0=speaker\" "
      "--set \"Watched.speaker.TagStart=<sp>\" --set \"Watched.speaker.TagStop=</sp>\" ";
  const RunResult r = RunCli(speaker + "search --sort tag --sort-tag speaker --context words:1 x " + text);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t two = r.out.find("[[x]] two");
  const std::size_t three = r.out.find("[[x]] three");
  const std::size_t one = r.out.find("[[x]] one");
  ASSERT_NE(two, std::string::npos) << r.out;
  EXPECT_LT(two, three) << r.out;
  EXPECT_LT(three, one) << r.out;
}

}  // namespace
}  // namespace korvane
