// korvane-cli run as a program: its output, its messages and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "temp_dir.h"

namespace korvane {
namespace {

using test::RunCli;
using test::RunResult;

// 2048 bytes show as 2.00 kbytes (2048 / 1024), and the status line follows the size line; RunCli
// captures standard output only, so this string is all of it.
TEST(CliInfoTest, PrintsCorpusInfoAndStatusLine) {
  test::TempDir dir;
  const std::string text = dir.WriteFile("t.txt", std::string(2048, 'a'));
  const RunResult r = RunCli("info " + text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2.00 kbytes, 1 file\n 1 file in current corpus\n");
}

// The missing file comes first, yet the text after it still loads: the failure goes to standard
// error with exit 1, and the size line counts only the one byte of t.txt.
TEST(CliInfoTest, MissingFileIsAnErrorButOthersLoad) {
  test::TempDir dir;
  const std::string text = dir.WriteFile("t.txt", "x");
  const std::string missing = (dir.path() / "nope.txt").string();
  const RunResult r = RunCli("info " + missing + " " + text);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Unable to open file: " + missing + ".\n");
  EXPECT_EQ(r.out, "1 byte, 1 file\n 1 file in current corpus\n");
}

// Exit 2 marks a usage error: no command, an unknown command, or a --set key with no dot in it.
TEST(CliUsageTest, BadUsageExitsWith2) {
  EXPECT_EQ(RunCli("").status, 2);
  EXPECT_EQ(RunCli("frobnicate").status, 2);
  EXPECT_EQ(RunCli("--set NoDotKey=1 info").status, 2);
  // Output options that cannot go together, or with the command.
  for (const char* args : {"--format xml info", "--format tsv --native info", "--format json --encoding utf-8 info",
                           "--provenance info", "--format tsv batch p.txt -o out.txt",
                           "--format json workspace-save w.KWS", "search --html --format json the"}) {
    // Each refused combination must fail before anything reaches standard output, and its message
    // starts with the program prefix (rfind at position 0 tests a prefix).
    const RunResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err.rfind("korvane-cli: ", 0), 0u) << args << r.err;
  }
  // Only the first line of the message is compared, so anything after it may change freely.
  const RunResult missingIni = RunCli("--ini /nonexistent/KORVANE.INI info");
  EXPECT_EQ(missingIni.status, 2);
  EXPECT_EQ(missingIni.err.substr(0, missingIni.err.find('\n')),
            "korvane-cli: --ini: /nonexistent/KORVANE.INI does not exist");
  // --help is not a usage error: it exits 0 and prints the usage on standard output.
  const RunResult help = RunCli("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: korvane-cli"), std::string::npos);
}

TEST(CliQuestionTest, AnswersComeFromYesNo) {
  test::TempDir dir;
  // The six control bytes make the file look binary, so loading it asks a question: --no refuses
  // it and nothing loads, while --yes loads all six bytes.
  const std::string binary = dir.WriteFile("b.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
  EXPECT_EQ(RunCli("--no info " + binary).out, "0 bytes, 0 files\n No files loaded\n");
  EXPECT_EQ(RunCli("--yes info " + binary).out, "6 bytes, 1 file\n 1 file in current corpus\n");
}

// -o replaces its file only with a whole result: a failing command or a
// write that fails half-way (a file size limit stands in for a full disk)
// leaves the previous file and exits 1.
TEST(CliOutputTest, AFailedCommandOrWriteKeepsThePreviousFile) {
  test::TempDir dir;
  std::string words;
  // 3000 copies of "word " make 15000 bytes, more than the 10000-byte limit set below, so writing
  // the search result must stop part way.
  for (int i = 0; i < 3000; ++i) words += "word ";
  const std::string text = dir.WriteFile("t.txt", words);
  const std::string out = dir.WriteFile("out.txt", "previous");
  const std::string missing = (dir.path() / "nope.txt").string();

  // The missing workspace makes the command fail before any result exists, so out.txt must still
  // read "previous".
  RunResult r = RunCli("-o " + out + " --workspace " + missing + " info " + text);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.ReadFile("out.txt"), "previous");

  {
    // The braces keep the limit to the one run started inside them.
    const test::ScopedFileSizeLimit full(10000);
    r = RunCli("-o " + out + " search word " + text);
  }
  EXPECT_EQ(r.status, 1);
  // A write cut short by the limit is reported as a file that could not be opened.
  EXPECT_EQ(r.err, "Unable to open file: " + out + ".\n");
  EXPECT_TRUE(dir.ReadFile("out.txt") == "previous") << "the previous file is intact";

  // Without the limit the file is replaced: 15000 bytes show as 14.65 kbytes, and lines written to
  // the file end in CRLF, while standard output used LF.
  r = RunCli("-o " + out + " info " + text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.ReadFile("out.txt"), "14.65 kbytes, 1 file\r\n 1 file in current corpus\r\n");
  // Only t.txt and out.txt remain, so none of the three runs left a temporary file beside the
  // result.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A batch writes its own -o file; it too replaces the file only when whole,
// and an appending batch that fails leaves the old file unchanged.
TEST(CliOutputTest, AFailingBatchKeepsThePreviousFile) {
  test::TempDir dir;
  std::string words;
  for (int i = 0; i < 3000; ++i) words += "word ";
  const std::string text = dir.WriteFile("t.txt", words);
  // The one pattern matches each of the 3000 words, so the batch output passes the 10000-byte
  // limit.
  const std::string patterns = dir.WriteFile("p.txt", "word\r\n");
  const std::string out = dir.WriteFile("out.txt", "previous\r\n");
  // Both a fresh batch and an appending batch must leave the file exactly as it was when the write
  // fails.
  for (const std::string append : {"", "--append "}) {
    SCOPED_TRACE(append);
    RunResult r;
    {
      const test::ScopedFileSizeLimit full(10000);
      r = RunCli("-o " + out + " batch " + append + patterns + " " + text);
    }
    EXPECT_EQ(r.status, 1);
    // Unlike search, a batch reports the failed write as a write error.
    EXPECT_EQ(r.err, "Unable to write to file: " + out + ".\n");
    EXPECT_TRUE(dir.ReadFile("out.txt") == "previous\r\n") << "the previous file is intact";
  }
  // Without the limit the appending batch keeps "previous\r\n" as its prefix and adds more than 4
  // bytes per hit, over 12000 bytes for 3000 hits.
  const RunResult r = RunCli("-o " + out + " batch --append " + patterns + " " + text);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.ReadFile("out.txt").rfind("previous\r\n", 0), 0u);
  EXPECT_GT(dir.ReadFile("out.txt").size(), 3000u * 4);
  // Three entries, t.txt, p.txt and out.txt: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

}  // namespace
}  // namespace korvane
