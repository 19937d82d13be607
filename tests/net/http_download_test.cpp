// Downloads over HTTP from in-process servers on 127.0.0.1: what a text
// becomes for each kind of response, the request the client sends, the
// progress it reports, and what stopping, failing and releasing a download
// leave behind.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "download_fixture.h"
#include "loopback_server.h"
#include "net/inet_errors.h"
#include "net/inet_synchro_stream.h"
#include "net/url_loading.h"

namespace korvane::test {
namespace {

using HTTPDownloadTest = DownloadTest;

std::string ReadRequest(int fd) { return ReadUntil(fd, "\r\n\r\n"); }

// "http://127.0.0.1:PORT" of the server side of a connection.
std::string OriginOf(int fd) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  return "http://127.0.0.1:" + std::to_string(ntohs(local.sin_port));
}

// Keeps the connection until the client closes it (or the wait runs out).
void AwaitClientClose(int fd) { ReadUntil(fd, "\x01"); }

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST_F(HTTPDownloadTest, ResponseWithLengthIsReadWhileItArrives) {
  std::promise<std::string> request;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    request.set_value(ReadRequest(fd));
    SendText(fd, "HTTP/1.1 200 OK\r\nServer: test\r\nContent-Length: 11\r\nContent-Type: text/plain\r\n\r\nHello");
    AwaitRelease(released);
    SendText(fd, " world");
    AwaitClientClose(fd);
  });
  std::string name = server.HTTP("/texts/a.txt");
  const std::string asked = name;

  std::unique_ptr<TSynchroStream> stream = OpenURLText(state, name);
  auto& download = static_cast<TInetSynchroStream&>(*stream);

  EXPECT_EQ(name, asked);
  EXPECT_EQ(request.get_future().get(),
            "GET /texts/a.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nAgent: Korvane Version 2.2 (Build 258)\r\n"
            "Accept: *.*, */*\r\n\r\n");
  EXPECT_TRUE(IsLiveDownload(*stream));
  EXPECT_TRUE(IsDownloading(*stream));
  EXPECT_EQ(stream->GetSize(), 11);
  EXPECT_EQ(state.corpus.UnfinishedURLs, 1);
  ASSERT_FALSE(host.urlEvents.empty());
  EXPECT_EQ(host.urlEvents.front(), "add " + name + " 11");
  ASSERT_TRUE(PumpUntil(host, [&] { return download.Received() == 5; }));
  EXPECT_EQ(Content(*stream, 11), "Hello");  // the part that arrived

  release.set_value();
  ASSERT_TRUE(PumpUntil(host, [&] { return !IsDownloading(*stream); }));
  EXPECT_TRUE(download.Complete());
  EXPECT_FALSE(download.Failed());
  EXPECT_EQ(stream->GetSize(), 11);
  EXPECT_EQ(Content(*stream, 11), "Hello world");
  EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
  EXPECT_EQ(host.urlEvents.back(), "remove " + name);
  EXPECT_EQ(host.urlEvents[host.urlEvents.size() - 2], "update " + name + " 11");
  const std::vector<std::string> stages(host.statusTexts.begin(), host.statusTexts.begin() + 3);
  EXPECT_EQ(stages, (std::vector<std::string>{"Resolving host: 127.0.0.1", "Contacting host: 127.0.0.1",
                                              "Host: 127.0.0.1 contacted, waiting for reply"}));
  EXPECT_EQ(host.statusTexts.back(), "");
}

TEST_F(HTTPDownloadTest, SizeIsUndeterminedUntilTheServerCloses) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    SendText(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nabc");
    AwaitRelease(released);
    SendText(fd, "defg");
  });
  TInetSynchroStream stream(state, server.HTTP("/t.txt"));

  EXPECT_EQ(stream.GetSize(), INT32_MAX);
  ASSERT_TRUE(PumpUntil(host, [&] { return stream.Received() == 3; }));
  EXPECT_EQ(stream.GetSize(), INT32_MAX);
  release.set_value();
  ASSERT_TRUE(PumpUntil(host, [&] { return !stream.Downloading(); }));

  EXPECT_TRUE(stream.Complete());
  EXPECT_FALSE(stream.Failed());
  EXPECT_EQ(stream.GetSize(), 7);
  EXPECT_EQ(Content(stream, 100), "abcdefg");
}

// A body of undetermined size that reaches the largest text ends the
// download with the too-large message instead of a size that wraps; the
// bytes before it stay. A limit of 1,000 bytes stands in for 2 GB.
TEST_F(HTTPDownloadTest, ABodyThatReachesTheSizeLimitIsTooLarge) {
  constexpr std::int32_t kLimit = 1000;
  struct Case {
    std::int32_t first, second;  // the two arrivals of the body
    bool tooLarge;
  };
  for (const Case& c : {Case{600, 399, false}, Case{600, 400, true}, Case{0, kLimit, true}}) {
    SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    LoopbackServer server([&](int fd, int) {
      ReadRequest(fd);
      SendText(fd, "HTTP/1.0 200 OK\r\n\r\n" + std::string(static_cast<std::size_t>(c.first), 'a'));
      AwaitRelease(released);
      SendText(fd, std::string(static_cast<std::size_t>(c.second), 'b'));
      if (c.tooLarge) AwaitClientClose(fd);
    });
    const std::string url = server.HTTP("/t.txt");
    TInetSynchroStream stream(state, url, kLimit);
    ASSERT_TRUE(PumpUntil(host, [&] { return stream.Received() == c.first; }));
    release.set_value();
    ASSERT_TRUE(PumpUntil(host, [&] { return !stream.Downloading(); }));

    EXPECT_EQ(stream.Failed(), c.tooLarge);
    EXPECT_EQ(stream.Complete(), !c.tooLarge);
    if (c.tooLarge) {
      EXPECT_EQ(stream.ErrorText(), "\"" + url + "\" is too large (2 GB or more).");
      EXPECT_GE(stream.GetSize(), c.first) << "an arrival may come in pieces";
    } else {
      EXPECT_EQ(stream.GetSize(), c.first + c.second);
    }
    EXPECT_LT(stream.GetSize(), kLimit);
    EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
  }
}

// Every response that is refused while the text is being opened: the
// message the user sees, and nothing left behind.
TEST_F(HTTPDownloadTest, RefusedResponsesLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::string response;
    bool closeAfterSending;
    std::string message;  // {url} stands for the URL
  };
  const std::vector<Case> cases = {
      {"404 with reason", "HTTP/1.1 404 Not Found\r\n\r\n", false, "HTTP error 404: \"Not Found\""},
      {"404 without reason", "HTTP/1.1 404\r\n\r\n", false, "HTTP error 404: \"Not Found\""},
      {"own reason", "HTTP/1.1 403 Go Away Now\r\n\r\n", false, "HTTP error 403: \"Go Away Now\""},
      {"unknown status", "HTTP/1.1 599\r\n\r\n", false, "HTTP error 599: \"Unknown HTTP status: 599\""},
      {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false,
       "\"{url}\" is a document with zero length."},
    {"too large", "HTTP/1.1 200 OK\r\nContent-Length: 3000000000\r\n\r\n", false,
       "\"{url}\" is too large (2 GB or more)."},
      {"content encoding", "HTTP/1.1 200 OK\r\ncontent-encoding: gzip\r\n\r\nxx", false,
       "HTTP error: \"Unsupported encoding: gzip.\""},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", false,
       "HTTP error: \"Unsupported encoding: chunked.\""},
      {"redirect without target", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", false,
       "HTTP error: \"Redirection required but redirect URL was not specified.\""},
      {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\n", false,
       "Connection established but this is not a HTTP server."},
      {"bad version", "HTTP/x.1 200 OK\r\n\r\n", false,
       "Connection established but this is not a HTTP server."},
      {"bad code", "HTTP/1.1 2x0 OK\r\n\r\n", false,
       "Connection established but this is not a HTTP server."},
      {"over-long needed line", "HTTP/1.1 301 Moved\r\nLocation: http://" + std::string(2000, 'a') + "\r\n\r\n",
       false, "Connection established but this is not a HTTP server."},
      {"closed at once", "", true, "Host: 127.0.0.1 closed the connection without a complete reply."},
      {"closed inside the header", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", true,
       "Host: 127.0.0.1 closed the connection without a complete reply."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackServer server([&](int fd, int) {
      ReadRequest(fd);
      SendText(fd, c.response);
      if (!c.closeAfterSending) AwaitClientClose(fd);
    });
    const std::string url = server.HTTP("/t.txt");
    try {
      TInetSynchroStream stream(state, url);
      ADD_FAILURE() << "the response was accepted";
    } catch (const EInetError& e) {
      EXPECT_EQ(e.what(), Replace(c.message, "{url}", url));
    }
    EXPECT_EQ(DownloadFiles(), 0);
    EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
  }
  EXPECT_TRUE(host.urlEvents.empty());
}

TEST_F(HTTPDownloadTest, RedirectionMakesTheTargetTheTextsName) {
  struct Case {
    std::string location;  // {origin} stands for http://127.0.0.1:PORT
    std::string finalURL;
    std::string finalPath;
  };
  const std::vector<Case> cases = {
      {"{origin}/other/new.txt", "{origin}/other/new.txt", "/other/new.txt"},
      {"/new.txt", "{origin}/new.txt", "/new.txt"},
      {"new.txt", "{origin}/dir/new.txt", "/dir/new.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    std::promise<std::string> secondRequest;
    LoopbackServer server(
        [&](int fd, int n) {
          if (n == 0) {
            ReadRequest(fd);
            SendText(fd, "HTTP/1.1 301 Moved Permanently\r\nLocation: " +
                             Replace(c.location, "{origin}", OriginOf(fd)) +
                             "\r\nContent-Length: 0\r\n\r\n");
            AwaitClientClose(fd);
          } else {
            secondRequest.set_value(ReadRequest(fd));
            SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nmoved");
          }
        },
        2);
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());
    std::string name = origin + "/dir/old.txt";

    std::unique_ptr<TSynchroStream> stream = OpenURLText(state, name);

    EXPECT_EQ(name, Replace(c.finalURL, "{origin}", origin));
    EXPECT_TRUE(secondRequest.get_future().get().starts_with("GET " + c.finalPath + " HTTP/1.1\r\n"));
    ASSERT_TRUE(PumpUntil(host, [&] { return !IsDownloading(*stream); }));
    EXPECT_EQ(Content(*stream, 100), "moved");
  }
}

TEST_F(HTTPDownloadTest, EndlessRedirectionIsRefused) {
  LoopbackServer server(
      [&](int fd, int) {
        ReadRequest(fd);
        SendText(fd, "HTTP/1.1 302 Found\r\nLocation: /again\r\n\r\n");
        AwaitClientClose(fd);
      },
      TInetSynchroStream::kMaxRedirections + 1);
  try {
    TInetSynchroStream stream(state, server.HTTP("/again"));
    ADD_FAILURE() << "the redirection loop was followed";
  } catch (const EInetError& e) {
    EXPECT_STREQ(e.what(), "HTTP error: \"Too many redirections.\"");
  }
}

// Lines split over many arrivals, a carriage return at the end of one
// arrival and its line feed in the next, and bare line feeds.
TEST_F(HTTPDownloadTest, HeaderSentInSingleBytes) {
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CR LF");
    LoopbackServer server([&](int fd, int) {
      ReadRequest(fd);
      const std::string response = "HTTP/1.1 200 OK" + lineEnd + "Server: test" + lineEnd +
                                   "Content-Length: 6" + lineEnd + lineEnd + "\nabcde";
      for (char c : response) {
        SendText(fd, std::string(1, c));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      AwaitClientClose(fd);
    });
    TInetSynchroStream stream(state, server.HTTP("/t.txt"));
    ASSERT_TRUE(PumpUntil(host, [&] { return !stream.Downloading(); }));
    EXPECT_EQ(Content(stream, 100), "\nabcde");  // the body's own line feed stays
    EXPECT_TRUE(stream.Complete());
  }
}

TEST_F(HTTPDownloadTest, OverLongHeaderLineThatIsNotNeededIsSkipped) {
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Security-Policy: " + std::string(3000, 'p') +
                     "\r\nContent-Length: 4\r\n\r\ntext");
    AwaitClientClose(fd);
  });
  TInetSynchroStream stream(state, server.HTTP("/t.txt"));
  ASSERT_TRUE(PumpUntil(host, [&] { return !stream.Downloading(); }));
  EXPECT_EQ(Content(stream, 100), "text");
}

TEST_F(HTTPDownloadTest, ServerClosingMidBodyLeavesWhatArrived) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd");
    AwaitRelease(released);  // then closes, 6 bytes short
  });
  const std::string url = server.HTTP("/t.txt");
  TInetSynchroStream stream(state, url);
  release.set_value();
  ASSERT_TRUE(PumpUntil(host, [&] { return !stream.Downloading(); }));

  EXPECT_EQ(stream.GetSize(), 4);
  EXPECT_EQ(Content(stream, 100), "abcd");
  EXPECT_TRUE(stream.Failed());
  EXPECT_EQ(stream.ErrorText(), "Connection closed after 4 of 10 bytes of \"" + url + "\".");
  EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
}

// A body shorter than its Content-Length: whether the close came while
// Create still waited for the header or after it returned decided between
// dropping the text with "Connection closed after 980 of 100000 bytes" and
// keeping its 98 lines without a word (seven runs in eight). Now every run
// keeps what arrived and says once that the text is incomplete, wherever
// the close falls.
TEST_F(HTTPDownloadTest, AShortBodyAlwaysKeepsWhatArrivedAndSaysSo) {
  std::string lines;
  for (int i = 0; i < 98; ++i) lines += "line " + std::to_string(100 + i) + "\r\n";
  ASSERT_EQ(lines.size(), 980u);
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE(run);
    // The close comes with the body, or 1 to 11 ms after it.
    const int delayMs = run % 12;
    LoopbackServer server([&](int fd, int) {
      ReadRequest(fd);
      SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + lines);
      if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    });
    const std::string url = server.HTTP("/short.txt");
    host.messages.clear();
    std::unique_ptr<TInetSynchroStream> stream;
    ASSERT_NO_THROW(stream = std::make_unique<TInetSynchroStream>(state, url));
    ASSERT_TRUE(PumpUntil(host, [&] { return !stream->Downloading(); }));
    EXPECT_EQ(stream->GetSize(), 980);
    EXPECT_EQ(Content(*stream, 2000), lines);
    EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError),
              std::vector<std::string>{"Connection closed after 980 of 100000 bytes of \"" + url + "\"."});
    EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
  }
}

// A server that stops sending after the header ends the download as timed
// out once nothing arrived for the idle time; the bytes that came stay. The
// host's clock is moved on instead of waiting a minute.
TEST_F(HTTPDownloadTest, AStalledBodyTimesOutAndKeepsWhatArrived) {
  struct ClockHost : ScriptedHost {
    std::atomic<std::uint32_t> ahead{0};
    std::uint32_t GetTickCount() const override { return ScriptedHost::GetTickCount() + ahead; }
  } clock;
  ProgramState clocked(clock);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd");
    AwaitRelease(released);
  });
  TInetSynchroStream stream(clocked, server.HTTP("/t.txt"));
  ASSERT_TRUE(PumpUntil(clock, [&] { return stream.Received() == 4; }));
  clock.ahead = TInetSynchroStream::kIdleTimeoutMs - 1000;
  LetPendingMessagesRun(clock, 300);
  EXPECT_TRUE(stream.Downloading()) << "not yet idle for the whole time";
  clock.ahead = TInetSynchroStream::kIdleTimeoutMs + 1000;
  const bool ended = PumpUntil(clock, [&] { return !stream.Downloading(); });
  release.set_value();
  ASSERT_TRUE(ended);
  EXPECT_TRUE(stream.Failed());
  EXPECT_EQ(stream.ErrorText(), "Connection timeout.");
  EXPECT_EQ(Content(stream, 100), "abcd");
  EXPECT_EQ(clocked.corpus.UnfinishedURLs, 0);
}

TEST_F(HTTPDownloadTest, CredentialsGoIntoBasicAuthorization) {
  std::promise<std::string> request;
  LoopbackServer server([&](int fd, int) {
    request.set_value(ReadRequest(fd));
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx");
  });
  TInetSynchroStream stream(state, "http://joe:secret@127.0.0.1:" + std::to_string(server.Port()) + "/a");
  EXPECT_NE(request.get_future().get().find("\r\nAuthorization: Basic am9lOnNlY3JldA==\r\n"),
            std::string::npos);
}

TEST_F(HTTPDownloadTest, ConnectionFailuresCarryTheSocketError) {
  // A port whose listener has closed.
  int port = 0;
  {
    LoopbackServer unused([](int, int) {}, 0);
    port = unused.Port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/t.txt";
  try {
    TInetSynchroStream stream(state, url);
    ADD_FAILURE() << "connected to a closed port";
  } catch (const EInetError& e) {
    EXPECT_STREQ(e.what(), "Unable to connect to: 127.0.0.1.\r\nWinSock error: Connection refused.");
  }
  try {
    TInetSynchroStream stream(state, "http://127.0.0.1:99999/t.txt");
    ADD_FAILURE() << "accepted a bad port";
  } catch (const EInetError& e) {
    EXPECT_STREQ(e.what(), "Bad or incomplete URL: http://127.0.0.1:99999/t.txt.");
  }
  EXPECT_EQ(DownloadFiles(), 0);
}

TEST_F(HTTPDownloadTest, StopLoadingEndsTheDownloadAndKeepsItsBytes) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    AwaitRelease(released);
  });
  TInetSynchroStream stream(state, server.HTTP("/t.txt"));
  ASSERT_TRUE(PumpUntil(host, [&] { return stream.Received() == 10; }));

  state.corpus.StopURLLoading = true;
  ASSERT_TRUE(PumpUntil(host, [&] { return !stream.Downloading(); }));
  release.set_value();

  EXPECT_FALSE(stream.Failed());
  EXPECT_FALSE(stream.Complete());
  EXPECT_EQ(stream.GetSize(), 10);
  EXPECT_EQ(Content(stream, 100), "0123456789");
  EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
  EXPECT_EQ(DownloadFiles(), 1);  // the text keeps its file
}

TEST_F(HTTPDownloadTest, StopWhileWaitingForTheHeaderIsASilentAbort) {
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    host.Post([&] { state.corpus.StopURLLoading = true; });
    AwaitClientClose(fd);
  });
  EXPECT_THROW(TInetSynchroStream(state, server.HTTP("/t.txt")), EAbort);
  EXPECT_EQ(DownloadFiles(), 0);
  EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
}

TEST_F(HTTPDownloadTest, ReleasingARunningDownloadEndsIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackServer server([&](int fd, int) {
    ReadRequest(fd);
    SendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
    AwaitRelease(released);
  });
  const std::string url = server.HTTP("/t.txt");
  {
    TInetSynchroStream stream(state, url);
    ASSERT_EQ(state.corpus.UnfinishedURLs, 1);
    ASSERT_EQ(DownloadFiles(), 1);
  }
  release.set_value();
  EXPECT_EQ(state.corpus.UnfinishedURLs, 0);
  EXPECT_EQ(host.urlEvents.back(), "remove " + url);
  EXPECT_EQ(DownloadFiles(), 0);
  // A step the thread handed over before it ended must not run on the freed
  // stream.
  LetPendingMessagesRun(host, 50);
}

}  // namespace
}  // namespace korvane::test
