// Loading, removing and describing the corpus.
#include "app/corpus_loader.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/program_state.h"
#include "base/errors.h"
#include "base/scripted_host.h"
#include "corpus/indexed_stream.h"
#include "corpus/synchro_stream.h"
#include "frequency/word_count.h"
#include "search/search.h"
#include "tags/tag_collector.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Fixture with a scripted host that records messages, shown and removed texts and queued answers,
// a program state built on that host, and a temporary directory for the files each test writes.
class CorpusTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  // Fields are built in declaration order, so host exists before state takes it; putting state
  // above host would hand it a host that is not yet constructed.
  ProgramState state{host};
  test::TempDir dir;

  // Collects each loaded text's CorpusFiles name in corpus order, so a test can compare which
  // paths loaded, and in what order, against the ones it wrote.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TCorpusText& t : state.corpus.Texts) names.push_back(t.CorpusFiles);
    return names;
  }
};

// The cases fix the rule: among the first 256 bytes, and only up to the first zero byte, five or
// more control bytes other than tab, CR, LF and form feed make a file non-text, with 127 and 255
// counted too; four pass and five fail.
TEST(IsTextFileTest, CountsNonTextBytesBeforeTheFirstZero) {
  test::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    bool text;
  } cases[] = {
      {"plain text with tab, CR LF and form feed", "a\tb\r\nc\fd", true},
      {"4 control bytes", std::string("ab\x01\x02\x03\x04", 6), true},
      {"5 control bytes", std::string("ab\x01\x02\x03\x04\x05", 7), false},
      {"127 and 255 count", std::string("\x7f\xff\x7f\xff\x7f", 5), false},
      {"empty file", "", true},
      {"first byte zero", std::string("\0\x01\x02\x03\x04\x05\x06", 7), true},
      {"zero ends the count", std::string("\x01\x02\x03\x04\0\x05\x06", 7), true},
      {"only the first 256 bytes count", std::string(256, 'a') + std::string(10, '\x01'), true},
  };
  // Every case is written under the one name f.bin just before its check, so each check reads only
  // that case's bytes.
  for (const Case& c : cases) {
    const std::string path = dir.WriteFile("f.bin", c.bytes);
    EXPECT_EQ(IsTextFile(path), c.text) << c.what;
  }
  // A path that cannot be read counts as text here, so the error comes from the loader when it
  // tries to open it.
  EXPECT_TRUE(IsTextFile((dir.path() / "missing.txt").string()))
      << "an unreadable file is left for the loader to report";
}

TEST(CorpusTextsTest, SizeAndStatusTexts) {
  // Worked thresholds: 1023 stays in bytes; 2048/1024 gives 2.00 kbytes; 1048575/1024 is 1023.999,
  // which rounds to 1024.00 but stays in kbytes because it is under 1048576; 1572864/1048576 gives
  // 1.50 mbytes.
  EXPECT_EQ(SizeText(0), "0 bytes");
  EXPECT_EQ(SizeText(1), "1 byte");
  EXPECT_EQ(SizeText(1023), "1023 bytes");
  EXPECT_EQ(SizeText(2048), "2.00 kbytes");
  EXPECT_EQ(SizeText(1048575), "1024.00 kbytes");
  EXPECT_EQ(SizeText(1572864), "1.50 mbytes");
  // Digits are grouped in threes from the right; INT32_MAX, the largest value, takes three commas.
  EXPECT_EQ(WithThousands(999), "999");
  EXPECT_EQ(WithThousands(1000), "1,000");
  EXPECT_EQ(WithThousands(12345), "12,345");
  EXPECT_EQ(WithThousands(2147483647), "2,147,483,647");
}

TEST_F(CorpusTest, CorpusInfoFollowsTheLoadedTexts) {
  // With nothing loaded, the info line still gives counts, while the status line has its own
  // wording; status text always begins with a space.
  EXPECT_EQ(CorpusInfoText(state), "0 bytes, 0 files");
  EXPECT_EQ(StatusLineText(state.corpus), " No files loaded");
  LoadTexts(state, {dir.WriteFile("one.txt", "x")});
  EXPECT_EQ(CorpusInfoText(state), "1 byte, 1 file");
  EXPECT_EQ(StatusLineText(state.corpus), " 1 file in current corpus");
  // 1 byte plus 2047 bytes is 2048, so the info line sums the sizes of all texts and reaches
  // exactly 2.00 kbytes.
  LoadTexts(state, {dir.WriteFile("two.txt", std::string(2047, 'y'))});
  EXPECT_EQ(CorpusInfoText(state), "2.00 kbytes, 2 files");
  EXPECT_EQ(StatusLineText(state.corpus), " 2 files in current corpus");
  // A message given to StatusLineText replaces the file count and keeps the leading space.
  EXPECT_EQ(StatusLineText(state.corpus, "Searching..."), " Searching...");
}

// A source whose size is not known yet, like a download without a length.
class UndeterminedStream : public TSynchroStream {
 public:
  // INT32_MAX is the size this stream reports as not yet known; the other members do nothing
  // because the test only asks for the size.
  std::int32_t GetSize() override { return INT32_MAX; }
  bool WaitFor(std::int32_t) override { return false; }
  std::int32_t Read(void*, std::int32_t) override { return 0; }
  std::int32_t Write(const void*, std::int32_t) override { return 0; }
  std::int32_t Seek(std::int32_t, int) override { return 0; }
};

// As soon as one text's size is undetermined, the info line is empty instead of a total over the
// texts whose sizes are known.
TEST_F(CorpusTest, UndeterminedSizeLeavesTheInfoEmpty) {
  LoadTexts(state, {dir.WriteFile("a.txt", "abc")});
  TCorpusText download;
  // The download is appended to Texts directly rather than through LoadTexts, so no loading step
  // touches the address.
  download.CorpusFiles = "http://127.0.0.1/a.txt";
  download.CorpusStreams = std::make_unique<UndeterminedStream>();
  state.corpus.Texts.push_back(std::move(download));
  EXPECT_EQ(CorpusInfoText(state), "");
}

TEST_F(CorpusTest, MissingFileIsReportedAndOthersStillLoad) {
  const std::string missing = (dir.path() / "missing.txt").string();
  const std::string good = dir.WriteFile("good.txt", "words here");
  LoadTexts(state, {missing, good});
  // The first name fails and the second still loads; only the good path ends up in the corpus.
  EXPECT_EQ(Names(), std::vector<std::string>{good});
  EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError),
            std::vector<std::string>{"Unable to open file: " + missing + "."});
  EXPECT_TRUE(host.shownTexts.empty()) << "the viewer opens only for the request's first name";
}

// Special files would block the loader (a FIFO without a writer) or read
// without end (/dev/zero): they are refused before anything reads them.
TEST_F(CorpusTest, SpecialFilesAreRefusedAndOthersStillLoad) {
  // The FIFO has a .txt name, so its extension cannot be what gets it refused.
  const std::string fifo = (dir.path() / "pipe.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string good = dir.WriteFile("good.txt", "words here");
  // One error per refused name, in the order they were requested, and the regular file after them
  // still loads.
  LoadTexts(state, {fifo, "/dev/zero", good});
  EXPECT_EQ(Names(), std::vector<std::string>{good});
  EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError),
            (std::vector<std::string>{fifo + " is not a regular file.", "/dev/zero is not a regular file."}));
  EXPECT_TRUE(host.MessagesOfKind(TMsgDlgType::mtConfirmation).empty()) << "no question about a special file";
}

// Each text holds its file and its line table; with all of them open at
// once, 1,100 texts under a limit of 256 open files stopped loading after a
// few hundred ("Unable to open file: .../LNT....tmp") and the texts after
// that were skipped as unopenable. Through the corpus's bounded set of open
// files they all load, and a pass over all of them reads each again.
TEST_F(CorpusTest, ManyTextsLoadAndReadUnderALowLimitOfOpenFiles) {
  // 1,100 texts, each with its file and its line table, need more than four times the lowered
  // limit of 256 open files.
  constexpr int kTexts = 1100;
  std::vector<std::string> names;
  for (int i = 0; i < kTexts; ++i) names.push_back(dir.WriteFile("t" + std::to_string(i) + ".txt", "cat\r\ndog "));
  test::ScopedTempFolder temp(dir.path() / "tmp");
  rlimit previous{};
  ::getrlimit(RLIMIT_NOFILE, &previous);
  rlimit lowered = previous;
  // std::min keeps a limit that is already below 256 and never raises it.
  lowered.rlim_cur = std::min<rlim_t>(previous.rlim_cur, 256);
  ::setrlimit(RLIMIT_NOFILE, &lowered);
  // As in a program started under the limit: the state is made under it.
  ScriptedHost limitedHost;
  // The state is on the heap so it can be destroyed at the reset below while the low limit still
  // applies, which puts its whole life, closing included, under that limit.
  auto limited = std::make_unique<ProgramState>(limitedHost);
  LoadTexts(*limited, names);
  // Counting words reads every text again after loading, which is the second pass through the
  // bounded set of open files.
  const bool counted = EnsureCorpusWordTable(*limited);
  std::vector<std::int32_t> secondLines;
  for (const TCorpusText& text : limited->corpus.Texts)
    secondLines.push_back(text.LineTables.Index ? text.LineTables.Index->FindLast(5) : -1);
  // The results are copied out first because limited is destroyed before the expectations run.
  const int loaded = limited->corpus.Count();
  const std::int32_t words = limited->corpus.TotalWords;
  limited.reset();
  ::setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_EQ(limitedHost.MessagesOfKind(TMsgDlgType::mtError), std::vector<std::string>{});
  EXPECT_EQ(loaded, kTexts);
  EXPECT_TRUE(counted);
  // Each text holds two words, cat and dog, so 1,100 texts give 2,200.
  EXPECT_EQ(words, 2 * kTexts);
  EXPECT_EQ(secondLines, std::vector<std::int32_t>(kTexts, 1));
}

// A text that shrinks after it was loaded (another program truncates it)
// is read short. The search refused it, while the word count took the short
// read for the end, read the last bytes again and again and counted words
// that are not there. Every reader now stops with the same message.
TEST_F(CorpusTest, ATextThatShrinksIsRefusedByEveryReader) {
  std::string words;
  // Cycling through i % 97 repeats each word about 206 times, so "word5" has hits spread across
  // the whole text for the search reader.
  for (int i = 0; i < 20000; ++i) words += "word" + std::to_string(i % 97) + " ";
  const std::string path = dir.WriteFile("shrinking.txt", words);
  // The three readers are the word count, the tag collection and a search, and each must raise the
  // same exception.
  const std::function<void(ProgramState&)> readers[] = {
      [](ProgramState& s) { EnsureCorpusWordTable(s); },
      [&](ProgramState& s) {
        std::int32_t count = 0;
        CollectTagInfo(s, path, TCollectRequest{}, count);
      },
      [](ProgramState& s) {
        TSearchRec request;
        request.Patterns = request.PatternNames = {"word5"};
        TSearch search(s);
        std::string message;
        // ASSERT inside a lambda that returns void only leaves the lambda; the outer try then
        // reports a missing exception.
        ASSERT_EQ(search.Prepare(request, message), esNone) << message;
        // Each hit is thrown away, because only the exception matters here.
        search.Execute(0, [](TConcordItem&) {});
      },
  };
  // Each round writes the file again at full length and makes a fresh host and state, because the
  // round before it truncated the file.
  for (const auto& read : readers) {
    dir.WriteFile("shrinking.txt", words);
    ScriptedHost host;
    ProgramState state(host);
    LoadTexts(state, {path});
    ASSERT_EQ(state.corpus.Count(), 1);
    // Cutting the file to a third after loading leaves it shorter than the size recorded when it
    // was loaded.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(words.size() / 3)), 0);
    try {
      read(state);
      ADD_FAILURE() << "read the short text as the whole";
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), path + " has changed since it was opened.");
    }
  }
}

TEST_F(CorpusTest, DuplicateNameInAnyCaseShowsTheLoadedText) {
  const std::string a = dir.WriteFile("Alpha.txt", "a");
  const std::string b = dir.WriteFile("beta.txt", "b");
  LoadTexts(state, {a, b});
  // Loading two names shows only text 0, the first name in the request.
  EXPECT_EQ(host.shownTexts, std::vector<int>{0});
  std::string upper = (dir.path() / "BETA.TXT").string();
  // BETA.TXT differs from a loaded name only in letter case, so LoadText loads nothing, returns
  // false and shows the text already loaded at index 1.
  EXPECT_FALSE(LoadText(state, upper, ""));
  EXPECT_EQ(state.corpus.Count(), 2);
  EXPECT_EQ(host.shownTexts, (std::vector<int>{0, 1}));
}

TEST_F(CorpusTest, NonTextFileAsksFirst) {
  const std::string binary = dir.WriteFile("data.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
  // Queued answers are used in order: the first question gets Cancel and the next one gets OK.
  host.answers = {TModalResult::mrCancel, TModalResult::mrOk};
  LoadTexts(state, {binary});
  EXPECT_EQ(state.corpus.Count(), 0);
  // Exactly one message, the question; cancelling it raises no error.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, binary + "\r\ndoes not seem to be a text file. Open anyway?");
  EXPECT_EQ(host.messages[0].kind, TMsgDlgType::mtConfirmation);
  EXPECT_EQ(host.messages[0].focused, TMsgDlgBtn::mbOK);
  // The same file again; the OK still in the queue now loads it.
  LoadTexts(state, {binary});
  EXPECT_EQ(state.corpus.Count(), 1);
}

TEST_F(CorpusTest, RemovingATextRenumbersTheLaterOnes) {
  const std::string a = dir.WriteFile("a.txt", "aaa");
  const std::string b = dir.WriteFile("b.txt", "bbbb");
  const std::string c = dir.WriteFile("c.txt", "cc");
  LoadTexts(state, {a, b, c});
  // Word counts are set by hand to 3 each, so the total of 9 does not depend on how these files
  // would be counted.
  for (TCorpusText& t : state.corpus.Texts) t.WordCount = 3;
  RecomputeTotalWords(state.corpus);
  EXPECT_EQ(state.corpus.TotalWords, 9);

  // Removing index 1 drops b.txt; c.txt moves from 2 to 1, and the host is told about index 1.
  RemoveText(state, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{a, c}));
  EXPECT_EQ(host.removedTexts, std::vector<int>{1});
  // c.txt is 2 bytes, unlike a.txt at 3 and b.txt at 4, so the size shows which file now sits at
  // index 1.
  EXPECT_EQ(state.corpus.Texts[1].CorpusStreams->GetSize(), 2) << "text 1 is now c.txt";
  // 9 minus b.txt's 3 words leaves 6.
  EXPECT_EQ(state.corpus.TotalWords, 6);
  EXPECT_TRUE(std::filesystem::exists(b)) << "a corpus file itself is never deleted";

  UnloadCorpus(state);
  EXPECT_TRUE(state.corpus.Empty());
  EXPECT_EQ(state.corpus.TotalWords, 0);
}

TEST_F(CorpusTest, TotalWordsIsZeroWhileATextIsUncountedAndNeverOverflows) {
  LoadTexts(state, {dir.WriteFile("a.txt", "a"), dir.WriteFile("b.txt", "b")});
  // INT32_MAX - 1 + 5 would overflow a 32-bit total, so the total stops at INT32_MAX.
  state.corpus.Texts[0].WordCount = INT32_MAX - 1;
  state.corpus.Texts[1].WordCount = 5;
  RecomputeTotalWords(state.corpus);
  EXPECT_EQ(state.corpus.TotalWords, INT32_MAX);
  // A zero count marks a text as not yet counted, and the total drops to 0 instead of summing the
  // rest.
  state.corpus.Texts[1].WordCount = 0;
  RecomputeTotalWords(state.corpus);
  EXPECT_EQ(state.corpus.TotalWords, 0);
}

TEST(NormalizePathTest, AbsoluteWithSingleSeparators) {
  const std::string cwd = std::filesystem::current_path().string();
  // A name with no separator comes back unchanged and is not joined to the current directory.
  EXPECT_EQ(NormalizePath("notes.txt"), "notes.txt") << "a bare name stays bare";
  // A relative path that has a separator is joined to the current directory, with doubled
  // separators and "." parts removed.
  EXPECT_EQ(NormalizePath("dir//sub/./a.txt"), cwd + "/dir/sub/a.txt");
  // ".." removes the part before it, so x is dropped.
  EXPECT_EQ(NormalizePath("/tmp//x/../y.txt"), "/tmp/y.txt");
  EXPECT_EQ(NormalizePath("/tmp/what?:*|.txt"), "/tmp/what?:*|.txt")
      << "characters that a file name may hold are kept";
}

TEST(IsURLTest, SchemesWithoutCase) {
  EXPECT_TRUE(IsURL("http://example/a.txt"));
  EXPECT_TRUE(IsURL("HTTP://x"));
  EXPECT_TRUE(IsURL("ftp://x/y"));
  // Only http and ftp are accepted, in any letter case; https is not.
  EXPECT_FALSE(IsURL("https://x"));
  // The scheme counts only at the very start of the string.
  EXPECT_FALSE(IsURL("/home/http://"));
}

}  // namespace
}  // namespace korvane
