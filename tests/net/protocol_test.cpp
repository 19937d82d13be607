// The protocol pieces without sockets: splitting received bytes into lines
// however they arrive, reading an HTTP response header, reading FTP replies
// and walking the FTP dialogue, Base64 and the socket error texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "net/ftp_dialogue.h"
#include "net/http_response.h"
#include "net/inet_errors.h"
#include "net/receive_buffer.h"

namespace korvane {
namespace {

// Feeds bytes into a buffer in pieces of the given size and collects the
// HTTP lines (or FTP lines) found after each piece.
std::vector<std::string> SplitLines(const std::string& bytes, std::size_t piece, bool ftp) {
  TReceiveBuffer buffer;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    int freeSpace = 0;
    char* to = buffer.PrepareReceive(freeSpace);
    const std::size_t n = std::min(piece, bytes.size() - at);
    std::memcpy(to, bytes.data() + at, n);
    buffer.Received(static_cast<int>(n));
    std::string line;
    while (ftp ? buffer.NextFTPLine(line) : buffer.NextHTTPLine(line)) lines.push_back(line);
  }
  return lines;
}

TEST(ReceiveBufferTest, LinesComeOutTheSameHoweverTheBytesArrive) {
  struct Case {
    std::string bytes;
    bool ftp;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"A\r\nB\r\n\r\n", false, {"A", "B", ""}},
      {"A\nB\n\n", false, {"A", "B", ""}},
      {"A\rB\r\r", false, {"A", "B", ""}},
      {"A\r\n\r\n\r\n", false, {"A", "", ""}},
      {"\r\n\r\n220 a\r\n\n331 b\r\r\n", true, {"220 a", "331 b"}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.bytes.size()}) {
      EXPECT_EQ(SplitLines(c.bytes, piece, c.ftp), c.lines) << "piece " << piece;
    }
  }
}

TEST(ReceiveBufferTest, BodyAfterTheHeaderKeepsItsOwnLineFeed) {
  // The header's last carriage return ends one arrival; the next begins with
  // its line feed and then the body, which begins with a line feed itself.
  TReceiveBuffer buffer;
  int freeSpace = 0;
  std::memcpy(buffer.PrepareReceive(freeSpace), "H\r\n\r", 4);
  buffer.Received(4);
  std::string line;
  ASSERT_TRUE(buffer.NextHTTPLine(line));
  ASSERT_TRUE(buffer.NextHTTPLine(line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(buffer.Unread(), "");
  std::memcpy(buffer.PrepareReceive(freeSpace), "\n\nbody", 6);
  buffer.Received(6);
  EXPECT_EQ(buffer.Unread(), "\nbody");
}

TEST(ReceiveBufferTest, OverLongLineFillsTheBufferAndCanBeDiscarded) {
  TReceiveBuffer buffer;
  int freeSpace = 0;
  char* to = buffer.PrepareReceive(freeSpace);
  ASSERT_EQ(freeSpace, TReceiveBuffer::kCapacity);
  std::memset(to, 'x', TReceiveBuffer::kCapacity);
  buffer.Received(TReceiveBuffer::kCapacity);
  std::string line;
  EXPECT_FALSE(buffer.NextHTTPLine(line));
  EXPECT_TRUE(buffer.Full());

  buffer.DiscardLine();
  const std::string rest = "xxxx\r\nNext: 1\r\n";
  std::memcpy(buffer.PrepareReceive(freeSpace), rest.data(), rest.size());
  buffer.Received(static_cast<int>(rest.size()));
  ASSERT_TRUE(buffer.NextHTTPLine(line));
  EXPECT_EQ(line, "Next: 1");
}

TEST(HTTPResponseTest, StatusLineAndSizeHeaders) {
  struct Case {
    std::vector<std::string> lines;
    int code;
    std::string text;
    bool redirect;
    std::int32_t size;
    std::string location;
  };
  const std::vector<Case> cases = {
      {{"HTTP/1.1 200 OK", "Content-Length: 1234"}, 200, "OK", false, 1234, ""},
      {{"HTTP/1.0 200", "content-length:   77  "}, 200, "OK", false, 77, ""},
      {{"HTTP/1.1 206 Partial", "Content-Range: bytes 0-99/5000"}, 206, "Partial", false, 5000, ""},
      {{"HTTP/1.1 200 OK", "Content-Range: bytes 0-99/*"}, 200, "OK", false, kUndeterminedSize, ""},
      {{"HTTP/1.1 200 OK", "Content-Length: many"}, 200, "OK", false, kUndeterminedSize, ""},
      {{"HTTP/1.1 200 OK", "Content-Lengthy: 5", "Server: x"}, 200, "OK", false, kUndeterminedSize, ""},
      {{"HTTP/1.1 301", "LOCATION:  http://h/x  "}, 301, "Moved Permanently", true, kUndeterminedSize,
       "http://h/x"},
      {{"HTTP/1.1 304"}, 304, "Not Modified", true, kUndeterminedSize, ""},
      // Only a line beginning with "HTTP/" has its version checked.
      {{"HTTP 200 OK"}, 200, "OK", false, kUndeterminedSize, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    THTTPResponse response("http://h/");
    for (const std::string& line : c.lines) EXPECT_FALSE(response.HandleLine(line));
    EXPECT_TRUE(response.HandleLine(""));
    EXPECT_EQ(response.StatusCode, c.code);
    EXPECT_EQ(response.StatusText, c.text);
    EXPECT_EQ(response.RedirectionPending, c.redirect);
    EXPECT_EQ(response.TotalSize, c.size);
    EXPECT_EQ(response.RedirectURL, c.location);
  }
}

TEST(HTTPResponseTest, ReasonPhrasesFollowRFC2068) {
  EXPECT_EQ(HTTPReasonPhrase(408), "Request Time-out");
  EXPECT_EQ(HTTPReasonPhrase(414), "Request-URI Too Large");
  EXPECT_EQ(HTTPReasonPhrase(504), "Gateway Time-out");
  EXPECT_EQ(HTTPReasonPhrase(505), "HTTP Version not supported");
  EXPECT_EQ(HTTPReasonPhrase(302), "Moved Temporarily");
  EXPECT_EQ(HTTPReasonPhrase(416), "Unknown HTTP status: 416");
}

TEST(HTTPResponseTest, OnlyTheLinesItActsOnMustBeWhole) {
  THTTPResponse response("http://h/");
  EXPECT_TRUE(response.NeedsWholeLine("X-Anything"));  // the status line
  response.HandleLine("HTTP/1.1 200 OK");
  EXPECT_TRUE(response.NeedsWholeLine("location: http://very/long"));
  EXPECT_TRUE(response.NeedsWholeLine("Content-Len"));
  EXPECT_FALSE(response.NeedsWholeLine("Set-Cookie: a=b"));
  EXPECT_FALSE(response.NeedsWholeLine("Content-Security-Policy: x"));
}

TEST(HTTPRequestTest, RequestLinesAndAuthorization) {
  TURLParts parts;
  parts.host = "h";
  parts.path = "/a b.txt";
  EXPECT_EQ(HTTPRequest(parts),
            "GET /a b.txt HTTP/1.1\r\nHost: h\r\nAgent: Korvane Version 2.2 (Build 258)\r\nAccept: *.*, */*\r\n\r\n");
  parts.user = "Aladdin";
  parts.password = "open sesame";
  EXPECT_NE(HTTPRequest(parts).find("\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n"),
            std::string::npos);
}

TEST(Base64Test, RFC4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64Encode(in), out) << in;
}

TEST(FTPReplyReaderTest, MultiLineRepliesCountOnce) {
  TFTPReplyReader reader;
  std::vector<std::string> seen;
  for (const std::string line :
       {"220-Welcome", "  free text without a code", "-dash line", "220-more", "220 Ready.",
        "331 Password required", "-stray dash line", "230   Logged in.  "}) {
    TFTPReply reply;
    if (reader.Parse(line, reply)) seen.push_back(std::to_string(reply.code) + "|" + reply.text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"220|Ready.", "331|Password required", "230|Logged in."}));
}

TEST(FTPReplyReaderTest, LineWithoutCodeIsABadResponse) {
  for (const std::string line : {"hello", "22", "2x0 ok", ""}) {
    TFTPReplyReader reader;
    TFTPReply reply;
    try {
      reader.Parse(line, reply);
      ADD_FAILURE() << "accepted " << line;
    } catch (const EInetError& e) {
      EXPECT_EQ(e.what(), "Bad server response: \"" + line + "\".");
    }
  }
}

TEST(FTPDialogueTest, EachReplyLeadsToTheNextCommand) {
  TURLParts parts;
  parts.path = "/pub/a.txt";
  TFTPDialogue dialogue(parts, "ftp://h/pub/a.txt");
  dialogue.Start();
  struct Step {
    TFTPReply reply;
    TFTPAction action;
    std::string command;
  };
  const std::vector<Step> steps = {
      {{120, "soon"}, TFTPAction::Send, "USER anonymous"},
      {{230, "no password needed"}, TFTPAction::Send, "PASS korvane@localhost"},
      {{230, "ok"}, TFTPAction::Send, "REST 100"},
      {{502, "no"}, TFTPAction::Send, "REST 0"},  // any reply
      {{350, "ok"}, TFTPAction::Send, "TYPE I"},
      {{200, "binary"}, TFTPAction::OpenDataSocketAndSendPort, ""},
      {{200, "port ok"}, TFTPAction::Send, "RETR /pub/a.txt"},
      {{150, "Opening data connection for a.txt (123456 bytes)."}, TFTPAction::AcceptDataConnection, ""},
  };
  for (const Step& step : steps) {
    std::string command;
    EXPECT_EQ(dialogue.HandleReply(step.reply, command), step.action) << step.reply.code;
    EXPECT_EQ(command, step.command);
  }
  EXPECT_EQ(dialogue.Step(), 9);
  EXPECT_EQ(dialogue.AnnouncedSize(), 123456);
  EXPECT_EQ(TFTPDialogue::PortCommand(0x7F000001, 0x1234), "PORT 127,0,0,1,18,52");
}

TEST(FTPDialogueTest, AnnouncedSizeNeedsDigitsRightAfterTheParenthesis) {
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"Opening (42 bytes)", 42},
      {"Opening (0 bytes)", 0},
      {"Opening data connection", kUndeterminedSize},
      {"Opening (size unknown) 42 bytes", kUndeterminedSize},
      {"Opening ( 42 bytes)", kUndeterminedSize},
  };
  for (const auto& [text, size] : cases) {
    TURLParts parts;
    TFTPDialogue dialogue(parts, "ftp://h/");
    dialogue.Start();
    std::string command;
    for (int code : {220, 331, 230, 350, 350, 200, 200}) dialogue.HandleReply({code, ""}, command);
    dialogue.HandleReply({150, text}, command);
    EXPECT_EQ(dialogue.AnnouncedSize(), size) << text;
  }
}

TEST(FTPDialogueTest, UnexpectedRepliesAreFTPErrors) {
  // The step at which the reply comes, and the reply.
  const std::vector<std::pair<int, TFTPReply>> cases = {
      {1, {421, "Service not available"}}, {2, {530, "anonymous only"}}, {3, {530, "Login incorrect."}},
      {6, {500, "TYPE?"}},                 {7, {501, "bad PORT"}},       {8, {550, "No such file."}},
      {8, {226, "done before starting"}},
  };
  for (const auto& [at, reply] : cases) {
    TURLParts parts;
    TFTPDialogue dialogue(parts, "ftp://h/");
    dialogue.Start();
    std::string command;
    const int goodReplies[] = {220, 331, 230, 350, 350, 200, 200};
    for (int i = 1; i < at; ++i) dialogue.HandleReply({goodReplies[i - 1], ""}, command);
    try {
      dialogue.HandleReply(reply, command);
      ADD_FAILURE() << "step " << at << " accepted " << reply.code;
    } catch (const EInetError& e) {
      EXPECT_EQ(e.what(), FTPErrorMessage(reply.code, reply.text));
    }
  }
  EXPECT_EQ(FTPErrorMessage(550, "No such file."), "FTP error 550: \"No such file.\"");
  EXPECT_EQ(FTPErrorMessage(0, "gone"), "FTP error: \"gone\"");
}

TEST(WinSockErrorTest, ErrnoValuesGetTheirTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {ECONNREFUSED, "Connection refused"}, {ETIMEDOUT, "Connection timed out"},
      {EHOSTUNREACH, "No route to host"},   {ECONNRESET, "Connection reset by peer"},
      {EADDRINUSE, "Address already in use"}, {ENOENT, "Unknown WinSock error"},
  };
  for (const auto& [error, text] : cases)
    EXPECT_EQ(WinSockErrorText(WinSockErrorFromErrno(error)), text) << error;
  EXPECT_EQ(WinSockErrorText(11001), "Host not found");
  EXPECT_EQ(ConnectFailedMessage("h", 10061), "Unable to connect to: h.\r\nWinSock error: Connection refused.");
}

}  // namespace
}  // namespace korvane
