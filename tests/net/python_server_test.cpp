// Downloads from real servers: Python's http.server, and pyftpdlib (the
// FTP server Debian packages as python3-pyftpdlib), each started by the
// test on 127.0.0.1 with a free port and stopped at its end. Skipped when
// the server cannot be started.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "download_fixture.h"
#include "loopback_server.h"
#include "net/inet_errors.h"
#include "net/url_loading.h"
#include "python_server.h"

namespace korvane::test {
namespace {

using PythonServerTest = DownloadTest;

TEST_F(PythonServerTest, DownloadsAFileAndReportsAMissingOne) {
  TempDir site;
  std::string text;
  for (int i = 0; i < 600; ++i) text += "line " + std::to_string(i) + " of the text\r\n";
  site.WriteFile("text.txt", text);
  PythonServer server("python3", {"-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site.path().string()});
  if (server.Port() == 0) GTEST_SKIP() << "python3 -m http.server could not be started on 127.0.0.1";
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.Port());

  std::string name = origin + "/text.txt";
  std::unique_ptr<TSynchroStream> stream = OpenURLText(state, name);
  ASSERT_TRUE(PumpUntil(host, [&] { return !IsDownloading(*stream); }));
  EXPECT_EQ(stream->GetSize(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(Content(*stream, stream->GetSize()), text);

  std::string missing = origin + "/missing.txt";
  try {
    OpenURLText(state, missing);
    ADD_FAILURE() << "a missing file was downloaded";
  } catch (const EInetError& e) {
    EXPECT_STREQ(e.what(), "HTTP error 404: \"File not found\"");
  }
}

// pyftpdlib serving a folder to anonymous users on a free port; it prints
// "port N " once it listens, and logs nothing.
constexpr const char* kFTPServerScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_anonymous(sys.argv[1])
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print("port %d " % server.address[1], flush=True)
server.serve_forever()
)";

// Debian's python3-pyftpdlib, for the system's own Python.
std::string FTPServerPython() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

// A standard FTP server answers RETR in active mode with 125 (the data
// connection is open already), which the client refused as "FTP error 125".
TEST_F(PythonServerTest, DownloadsFromAStandardFTPServer) {
  TempDir site;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of the text\r\n";
  site.WriteFile("text.txt", text);
  PythonServer server(FTPServerPython(), {"-c", kFTPServerScript, site.path().string()});
  if (server.Port() == 0) GTEST_SKIP() << "pyftpdlib (python3-pyftpdlib) could not be started on 127.0.0.1";
  const std::string origin = "ftp://127.0.0.1:" + std::to_string(server.Port());

  std::string name = origin + "/text.txt";
  std::unique_ptr<TSynchroStream> stream = OpenURLText(state, name);
  ASSERT_TRUE(PumpUntil(host, [&] { return !IsDownloading(*stream); }));
  EXPECT_EQ(stream->GetSize(), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(Content(*stream, stream->GetSize()), text);
  EXPECT_THAT(host.MessagesOfKind(TMsgDlgType::mtError), ::testing::IsEmpty());

  std::string missing = origin + "/missing.txt";
  try {
    OpenURLText(state, missing);
    ADD_FAILURE() << "a missing file was downloaded";
  } catch (const EInetError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("FTP error 550: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace korvane::test
