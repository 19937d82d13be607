// korvane-cli when memory runs out: the program's own message, exit 1, the
// previous result file kept and no temporary file left. The program is run
// with a ceiling on the memory it may allocate (korvane-cli-limited), which
// stands in for a system that refuses more.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Before, std::bad_alloc from the hit store went past main: "terminate
// called after throwing an instance of 'std::bad_alloc'", exit 134, the -o
// temporary beside the result and the line tables left behind.
TEST(CliMemoryTest, RunningOutOfMemoryEndsWithTheMessage) {
  test::TempDir dir;
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  std::string words;
  for (int i = 0; i < 400000; ++i) words += "the\r\n";
  const std::string text = dir.WriteFile("t.txt", words);
  const std::string result = dir.WriteFile("res.txt", "the previous result\r\n");
  test::CliProcess cli({"--quiet", "-o", result, "search", "the", "--max-hits", "2000000000", text}, tmp.string(),
                       {"KORVANE_MEMORY_LIMIT=48000000"}, KORVANE_CLI_LIMITED);
  const test::RunResult r = cli.Wait();
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, OutOfMemoryMessage() + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.ReadFile("res.txt"), "the previous result\r\n");
  EXPECT_EQ(FilesIn(tmp), std::vector<std::string>{});
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"res.txt", "t.txt", "tmp"}));

  // The same search within the ceiling writes its result.
  const std::string few = dir.WriteFile("few.txt", "the cat and the dog");
  test::CliProcess small({"--quiet", "-o", result, "search", "the", few}, tmp.string(),
                         {"KORVANE_MEMORY_LIMIT=48000000"}, KORVANE_CLI_LIMITED);
  const test::RunResult done = small.Wait();
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_NE(dir.ReadFile("res.txt").find("[[the]]"), std::string::npos);
}

// A batch compiles all its patterns and scans the texts with one after
// another. Each kept the memory of its scan (66 KB of windows on the text)
// to the end, so that 100,000 patterns needed gigabytes and a batch of
// 5,000 did not fit under 96 MB; now the scan's memory is held for one
// pattern at a time.
TEST(CliMemoryTest, ABatchOfManyPatternsFitsInLittleMemory) {
  test::TempDir dir;
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  std::string patterns;
  for (int i = 0; i < 5000; ++i) patterns += "w" + std::to_string(i) + "\r\n";
  const std::string list = dir.WriteFile("patterns.txt", patterns);
  std::string words;
  for (int i = 0; i < 200; ++i) words += "w" + std::to_string(i * 7) + " and ";
  const std::string text = dir.WriteFile("t.txt", words);
  const std::string result = (dir.path() / "batch.txt").string();
  test::CliProcess cli({"--quiet", "batch", list, "-o", result, text}, tmp.string(), {"KORVANE_MEMORY_LIMIT=96000000"},
                       KORVANE_CLI_LIMITED);
  const test::RunResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.ReadFile("batch.txt").find("[[w1393]]"), std::string::npos);
}

}  // namespace
}  // namespace korvane
