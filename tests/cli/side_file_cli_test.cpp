// Side files that are not regular files: a FIFO or a device given where the
// program reads a settings file, a workspace, a pattern list or a reference
// list. Each is refused at once with a message; before, a FIFO made the run
// wait for a writer for ever and /dev/zero was read until memory ran out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

using test::CliProcess;
using test::RunResult;

struct SideFileCase {
  const char* name;
  // The arguments, with FILE for the side file and TEXT for a corpus text.
  std::vector<std::string> args;
  // The message, with FILE for the side file.
  std::string message;
};

std::string Replaced(std::string text, const std::string& file, const std::string& corpusText) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"FILE", file}, {"TEXT", corpusText}})
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}

TEST(CliSideFileTest, FifosAndDevicesAreRefusedAtOnce) {
  const std::vector<SideFileCase> cases = {
      {"settings", {"--ini", "FILE", "info", "TEXT"}, "FILE is not a regular file.\n"},
      {"workspace", {"--workspace", "FILE", "info", "TEXT"}, "Could not read from configuration file FILE!\n"},
      {"batch patterns", {"batch", "FILE", "-o", "OUT", "TEXT"}, "FILE is not a regular file.\n"},
      {"comparison reference", {"compare", "FILE", "TEXT"}, "FILE is not a regular file.\n"},
  };
  test::TempDir dir;
  const std::string text = dir.WriteFile("t.txt", "the cat sat on the mat");
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& file : {fifo, std::string("/dev/zero")}) {
    for (const SideFileCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + file);
      std::vector<std::string> args;
      for (const std::string& arg : c.args)
        args.push_back(arg == "OUT" ? (dir.path() / "out.txt").string() : Replaced(arg, file, text));
      CliProcess cli(args, dir.path().string());
      const RunResult r = cli.Wait();
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_EQ(r.err, Replaced(c.message, file, text));
    }
  }
}

}  // namespace
}  // namespace korvane
