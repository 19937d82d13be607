// korvane-cli's statistics commands and options run as a program: n-grams,
// clusters, a word list with dispersion, collocates with measures and a
// comparison with effect sizes, each a table of tab-separated columns under
// its headings; and their bad options.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

using test::RunCli;
using test::RunResult;

class StatisticsCliTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string a = dir.WriteFile("a.txt", "the cat sat on the mat. the cat ran");
  const std::string b = dir.WriteFile("b.txt", "a cat sat");
};

TEST_F(StatisticsCliTest, TablesOfEachCommand) {
  struct Case {
    std::string args;
    std::string table;
  };
  const Case cases[] = {
      {"ngrams --size 2 --min-freq 2 " + a + " " + b, "N-gram\tFrequency\tRange\ncat sat\t2\t2\nthe cat\t2\t1\n"},
      {"ngrams --size 2 --min-range 2 " + a + " " + b, "N-gram\tFrequency\tRange\ncat sat\t2\t2\n"},
      {"clusters cat --size 2 --side left " + a + " " + b,
       "Cluster\tFrequency\tRange\nthe cat\t2\t1\na cat\t1\t1\n"},
      // "cat": 2 of 9 words in a, 1 of 3 in b: v = 2, 1; s = 0.75, 0.25;
      // DP = 0.5 (|2/3 - 0.75| + |1/3 - 0.25|) = 0.083; DPnorm = 0.083 /
      // 0.75 = 0.111; relative 0.2222 and 0.3333, mean 0.2778, deviation
      // 0.0556, D = 1 - 0.2 / 1 = 0.8. "the" only in a: DP = 0.5 (0.25 +
      // 0.25) = 0.25, DPnorm 0.333, relative 0.3333 and 0: D = 1 - 1 / 1 = 0.
      {"wordlist --dispersion " + a + " " + b,
       "Count\tPct\tWord\tRange\tRange %\tJuilland's D\tDP\tDPnorm\n"
       "3\t25.0000%\tthe\t1\t50.00%\t0.000\t0.250\t0.333\n"
       "3\t25.0000%\tcat\t2\t100.00%\t0.800\t0.083\t0.111\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    // The word list's default minimum frequency is 3: only "the" and "cat" pass.
    EXPECT_EQ(r.out, c.table) << c.args;
  }
  const RunResult measures = RunCli("collocates cat --span 1 --measures mi,logdice --sort logdice " + a + " " + b);
  EXPECT_EQ(measures.status, 0) << measures.err;
  EXPECT_EQ(measures.out.substr(0, measures.out.find("\n")), "Collocate\tObserved\tFrequency\tMI\tlogDice");
  // "sat" stands twice at 1R of 3 hits (6 positions) and twice in 12 words:
  // logDice = 14 + log2(2 * 2 / (6 + 2)) = 13.
  EXPECT_NE(measures.out.find("\nsat\t2\t2\t"), std::string::npos) << measures.out;
  EXPECT_NE(measures.out.find("\t13.000\n"), std::string::npos) << measures.out;
  // "the" at words 0, 4 and 6 of a: the spans 4L-4R overlap and together
  // hold all 9 words of a once. "cat" (words 1 and 7, each in two spans)
  // stands there twice, not four times: E11 = 9 * 3 / 12 = 2.25, MI =
  // log2(2 / 2.25) = -0.170.
  const RunResult overlapping = RunCli("collocates the --span 4 --measures mi " + a + " " + b);
  EXPECT_NE(overlapping.out.find("\ncat\t2\t3\t-0.170\n"), std::string::npos) << overlapping.out;
}

// With --format the same tables are records: fields named after the
// headings, numbers rounded as their cells; JSON after its provenance line.
TEST_F(StatisticsCliTest, TablesAsRecords) {
  struct Case {
    std::string args;
    std::string records;
  };
  const Case cases[] = {
      {"--format tsv ngrams --size 2 --min-freq 2 " + a + " " + b, "n_gram\tfrequency\trange\ncat sat\t2\t2\nthe cat\t2\t1\n"},
      {"--format tsv wordlist --dispersion " + a + " " + b,
       "count\tpercent\tword\trange\trange_percent\tjuillands_d\tdp\tdpnorm\n"
       "3\t25.0000\tthe\t1\t50.00\t0.000\t0.250\t0.333\n"
       "3\t25.0000\tcat\t2\t100.00\t0.800\t0.083\t0.111\n"},
      {"--format json wordlist --dispersion " + a + " " + b,
       "{\"count\":3,\"percent\":25.0000,\"word\":\"the\",\"range\":1,\"range_percent\":50.00,"
       "\"juillands_d\":0.000,\"dp\":0.250,\"dpnorm\":0.333}\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    const std::string out = c.records.starts_with('{') ? r.out.substr(r.out.find('\n') + 1) : r.out;
    EXPECT_EQ(out.substr(0, c.records.size()), c.records) << c.args << "\n" << r.out;
  }
}

TEST_F(StatisticsCliTest, BadOptions) {
  const char* cases[] = {
      "ngrams --size 1-3",
      "ngrams --size 3-2",
      "ngrams --size 2-6",
      "clusters cat --side up",
      "collocates cat --measures mi,chi2",
      "collocates cat --measures mi --span 5",
      "compare ref.txt --min-log-ratio x",
  };
  for (const char* args : cases) {
    const RunResult r = RunCli(std::string(args) + " " + a);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << args;
  }
}

}  // namespace
}  // namespace korvane
