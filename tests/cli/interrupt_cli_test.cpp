// korvane-cli stopped from outside: Ctrl-C, SIGTERM and SIGHUP end a run
// with 130, leave a result file named by -o as it was and remove the run's
// temporary files; what a killed run left in the temporary folder goes with
// the next run. Also "--", which ends the options.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../net/loopback_server.h"
#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::CliProcess;
using test::RunResult;

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// True once a download file in folder has received bytes (within 20 s).
bool AwaitDownloadBytes(const fs::path& folder) {
  for (int i = 0; i < 2000; ++i) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().starts_with("IST") && fs::file_size(entry.path()) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A server that announces a long text, sends its first words and then
// holds the connection open until the client goes: the run is sure to be
// waiting for the rest when the signal comes.
void ServeEndlessText(int fd, int) {
  test::ReadUntil(fd, "\r\n\r\n");
  std::string words;
  for (int i = 0; i < 500; ++i) words += "the cat sat on the mat ";
  test::SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n" + words);
  test::ReadUntil(fd, "the client never sends this");
}

struct InterruptCase {
  int signal;
  bool count;  // --count to standard output instead of a concordance to -o
};

class CliInterruptTest : public ::testing::TestWithParam<InterruptCase> {};

// Before, the run committed what it had found (nothing) over the old file,
// printed a partial count as the answer, and SIGTERM and SIGHUP ended it
// with the download and line-table files left behind.
TEST_P(CliInterruptTest, EndsWith130AndLeavesNothingBehind) {
  const InterruptCase c = GetParam();
  test::TempDir dir;
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directories(tmp);
  const std::string result = dir.WriteFile("res.txt", "the previous result\r\n");
  test::LoopbackServer server(ServeEndlessText);
  std::vector<std::string> args = {"--quiet", "search", "the", server.HTTP("/endless.txt")};
  if (c.count) args.push_back("--count");
  else args.insert(args.end(), {"-o", result});

  CliProcess cli(args, tmp.string());
  ASSERT_TRUE(cli.Running());
  ASSERT_TRUE(AwaitDownloadBytes(tmp));
  cli.Signal(c.signal);
  const RunResult r = cli.Wait();
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.ReadFile("res.txt"), "the previous result\r\n");
  EXPECT_EQ(FilesIn(tmp), std::vector<std::string>{});
  std::vector<std::string> beside = FilesIn(dir.path());
  std::erase(beside, "tmp");
  EXPECT_EQ(beside, std::vector<std::string>{"res.txt"});
}

INSTANTIATE_TEST_SUITE_P(Signals, CliInterruptTest,
                         ::testing::Values(InterruptCase{SIGINT, false}, InterruptCase{SIGTERM, false},
                                           InterruptCase{SIGHUP, false}, InterruptCase{SIGINT, true}),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param.signal)) + (info.param.count ? "_count" : "_output");
                         });

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// A run removes the temporary files of runs that were killed (their process
// has ended), and leaves those of live runs and every file not named as
// ours.
TEST(CliTempFilesTest, ARunRemovesWhatKilledRunsLeft) {
  test::TempDir dir;
  const fs::path tmp = dir.path() / "tmp";
  const std::string dead = std::to_string(EndedProcess());
  const std::string live = std::to_string(::getpid());
  const std::vector<std::string> orphans = {"LNT" + dead + "-a1B2c3.tmp", "LNT" + dead + "-a1B2c3H.tmp",
                                            "IST" + dead + "-zzzzzz.tmp"};
  const std::vector<std::string> kept = {"FST" + live + "-a1B2c3.tmp", "LNTa1B2c3.tmp", "notes.tmp",
                                         "LNT" + dead + "-a1B2c3.txt", "lnt" + dead + "-a1B2c3.tmp"};
  for (const std::string& name : orphans) dir.WriteFile("tmp/" + name, "x");
  for (const std::string& name : kept) dir.WriteFile("tmp/" + name, "x");

  const std::string text = dir.WriteFile("t.txt", "the cat");
  CliProcess cli({"info", text}, tmp.string());
  const RunResult r = cli.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> left = FilesIn(tmp);
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// "--" ends the options: what follows is a text (or the pattern) even when
// it begins with "-"; before, "--" itself was taken for a text's name.
TEST(CliUsageTest, DoubleDashEndsTheOptions) {
  test::TempDir dir;
  dir.WriteFile("-t.txt", "the cat, the");
  const RunResult info = test::RunCli("info -- -t.txt", dir.path().string());
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_EQ(info.out, "12 bytes, 1 file\n 1 file in current corpus\n");
  const RunResult search = test::RunCli("search --count -- the -t.txt", dir.path().string());
  EXPECT_EQ(search.status, 0) << search.err;
  EXPECT_EQ(search.out, "2\n");
}

}  // namespace
}  // namespace korvane
