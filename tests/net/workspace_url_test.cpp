// Downloaded documents in workspaces: a finished download is kept in the
// data folder and read from there (through a private copy) when the
// workspace opens again, with no connection; a download that still runs is
// not kept and its text gets an empty flag string.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include "app/workspace.h"
#include "app/corpus_loader.h"
#include "corpus/file_flags.h"
#include "corpus/synchro_stream.h"
#include "download_fixture.h"
#include "loopback_server.h"
#include "net/url_loading.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

using WorkspaceURLTest = DownloadTest;

// The server lives in its own scope, so it is gone before the workspace is saved and reopened. The
// text can then come only from the kept file, and the connection count must still be one after the
// reopen.
TEST_F(WorkspaceURLTest, AFinishedDownloadIsKeptAndReadBackWithoutAConnection) {
  const std::string body = "the harbour\r\nat dawn\r\n";
  // The server handler runs on another thread, so the count it bumps is atomic.
  std::atomic<int> connections{0};
  std::string url;
  {
    LoopbackServer server([&](int fd, int) {
      ++connections;
      ReadUntil(fd, "\r\n\r\n");
      // Content-Length is the body's byte count, 22 here with both CRLFs counted. The download can
      // therefore finish and be kept, rather than being left running.
      SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    });
    url = server.HTTP("/harbour.txt");
    LoadTexts(state, {url});
    WaitForURLDownloads(state);
  }
  ASSERT_EQ(state.corpus.Count(), 1);
  // With both switches on, the saved flags are expected to hold U, L and P entries, each a letter,
  // a dot, letters, digits, a hyphen and an identifier, followed by "W.4 ".
  state.Workspace.KeepURLs = true;
  state.Workspace.KeepLinePages = true;
  const std::string file = (temp.path() / "web.KWS").string();
  ASSERT_TRUE(SaveWorkspace(state, file, false));
  const std::string flags = state.corpus.Texts[0].CorpusFileFlags;
  EXPECT_THAT(flags, ::testing::MatchesRegex("U\\.IST[0-9]+-[A-Za-z0-9]+ L\\.LNT[0-9]+-[A-Za-z0-9]+ P\\.PGT[0-9]+-[A-Za-z0-9]+ W\\.4 "));
  // The U value names the kept download inside the workspace's data folder. That file must outlive
  // both unloads, since unloading leaves the workspace's files alone.
  const std::string saved = FlagDataFile(WorkspaceDataDirFor(file), FlagValue(flags, 'U'));
  ASSERT_TRUE(fs::exists(saved));
  UnloadCorpus(state);
  ASSERT_TRUE(fs::exists(saved));  // unloading never touches the workspace

  ScriptedHost again;
  ProgramState reopened(again);
  ASSERT_TRUE(OpenWorkspace(reopened, file));
  // Any message shown while reopening fails the test, which prints the first message.
  EXPECT_TRUE(again.messages.empty()) << again.messages.front().text;
  EXPECT_EQ(connections, 1);
  ASSERT_EQ(reopened.corpus.Count(), 1);
  TSynchroStream& source = *reopened.corpus.Texts[0].CorpusStreams;
  EXPECT_EQ(Content(source, 1000), body);
  // The reopened text reads from a private copy in another file, not from the kept one, and the
  // kept file still exists after the corpus is unloaded.
  auto* copy = dynamic_cast<TFileSynchroStream*>(&source);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->PrivateCopy);
  EXPECT_NE(copy->FileName(), saved);
  UnloadCorpus(reopened);
  EXPECT_TRUE(fs::exists(saved));
}

// The handler sends 12 bytes of a promised 100 and then blocks until released, so the download is
// still running when the workspace is saved.
TEST_F(WorkspaceURLTest, ARunningDownloadIsNotKept) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    ReadUntil(fd, "\r\n\r\n");
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nstill coming");
    AwaitRelease(released);
  });
  const std::string local = temp.path() / "local.txt";
  { std::ofstream(local) << "one two\r\n"; }
  LoadTexts(state, {server.HTTP("/slow.txt"), local});
  ASSERT_EQ(state.corpus.Count(), 2);
  state.Workspace.KeepURLs = true;
  // Saving with KeepURLs on and an unfinished download is reported as losing it.
  EXPECT_TRUE(UnfinishedURLsWouldBeLost(state, state.Workspace));
  ASSERT_TRUE(SaveWorkspace(state, (temp.path() / "web.KWS").string(), false));
  // The running download is saved with an empty flag string, while the local file's flags hold
  // only its W entry.
  EXPECT_EQ(state.corpus.Texts[0].CorpusFileFlags, "");
  EXPECT_EQ(state.corpus.Texts[1].CorpusFileFlags, "W.2 ");
  // Releasing lets the blocked handler return, so the server can be destroyed at the end of the
  // test.
  release.set_value();
}

}  // namespace
}  // namespace korvane::test
