// URL parsing, redirection targets and the "Open URL" history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "net/url.h"

namespace korvane {
namespace {

TEST(ParseURLTest, ValidForms) {
  struct Case {
    std::string text;
    TURLScheme scheme;
    std::string user, password, host, port, path;
  };
  const std::vector<Case> cases = {
      {"http://example.org", TURLScheme::HTTP, "", "", "example.org", "80", "/"},
      {"http://example.org:8080", TURLScheme::HTTP, "", "", "example.org", "8080", "/"},
      {"HTTP://example.org/a/b.txt", TURLScheme::HTTP, "", "", "example.org", "80", "/a/b.txt"},
      {"  ftp :// files.example.org/pub/a.txt  ", TURLScheme::FTP, "", "", "files.example.org", "21",
       "/pub/a.txt"},
      {"ftp://anna:secret@files.example.org:2121/pub/a.txt", TURLScheme::FTP, "anna", "secret",
       "files.example.org", "2121", "/pub/a.txt"},
      {"ftp://joe@h", TURLScheme::FTP, "joe", "", "h", "21", "/"},
      {"ftp://joe:@h", TURLScheme::FTP, "joe", "", "h", "21", "/"},
      // The last "@" ends the user information; the first ":" in it splits.
      {"http://a@b:c:d@h/x", TURLScheme::HTTP, "a@b", "c:d", "h", "80", "/x"},
      // The path is taken first, so "@" and ":" in it are its own.
      {"http://h/p@q:r", TURLScheme::HTTP, "", "", "h", "80", "/p@q:r"},
      {"http://h:0/", TURLScheme::HTTP, "", "", "h", "0", "/"},
      {"http://h:65535/", TURLScheme::HTTP, "", "", "h", "65535", "/"},
      {"http://127.0.0.1:8000/t.txt", TURLScheme::HTTP, "", "", "127.0.0.1", "8000", "/t.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TURLParts parts;
    ASSERT_TRUE(ParseURL(c.text, parts));
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
  }
}

TEST(ParseURLTest, InvalidForms) {
  for (const std::string text : {
           "example.org/a.txt",        // no "://"
           "https://example.org/",     // another scheme
           "gopher://example.org/",
           "://example.org/",
           "http://",                  // no host
           "http:///a.txt",
           "http://:80/a.txt",
           "http://@h/",               // empty user information
           "http://h:/",               // empty port
           "http://h:65536/",
           "http://h:8o/",
           "http://h:-1/",
           "http://h:123456/",
           "http://h:80:81/",
       }) {
    TURLParts parts;
    EXPECT_FALSE(ParseURL(text, parts)) << text;
  }
}

TEST(ParseURLTest, UserInformationOfSpacesWithAColonIsAccepted) {
  // " :x" trims to ":x", which is not empty: an empty user with password x.
  TURLParts parts;
  ASSERT_TRUE(ParseURL("http:// :x@h/", parts));
  EXPECT_EQ(parts.user, "");
  EXPECT_EQ(parts.password, "x");
}

TEST(ResolveRedirectURLTest, RelativeTargetsFollowTheCurrentURL) {
  struct Case {
    std::string current, location, expected;
  };
  const std::vector<Case> cases = {
      {"http://h:81/a/b.txt", "http://other/c.txt", "http://other/c.txt"},
      {"http://h:81/a/b.txt", "ftp://f/c.txt", "ftp://f/c.txt"},
      {"http://h:81/a/b.txt", "/c.txt", "http://h:81/c.txt"},
      {"http://u:p@h/a/b.txt", "/c.txt", "http://u:p@h/c.txt"},
      {"http://h/a/b.txt", "c.txt", "http://h/a/c.txt"},
      {"http://h/a/b.txt?q=/x/y", "c.txt", "http://h/a/c.txt"},
      {"http://h", "c.txt", "http://h/c.txt"},
      {"http://h/a/", "//mirror/a/", "http://mirror/a/"},
  };
  for (const Case& c : cases) {
    TURLParts parts;
    ASSERT_TRUE(ParseURL(c.current, parts)) << c.current;
    EXPECT_EQ(ResolveRedirectURL(c.current, parts, c.location), c.expected) << c.current << " + " << c.location;
  }
}

TEST(URLHistoryTest, PutAtTopInsertsNewTextsAndSwapsKnownOnes) {
  struct Case {
    std::vector<std::string> before;
    std::string text;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {{"a", "b", "c"}, "", {"a", "b", "c"}},
      {{"a", "b", "c"}, "d", {"d", "a", "b", "c"}},
      {{"a", "b", "c"}, "a", {"a", "b", "c"}},
      // Exchanged with the first entry, not moved to the top.
      {{"a", "b", "c"}, "c", {"c", "b", "a"}},
      // Exact comparison: a text differing in case is new.
      {{"http://h/a"}, "http://H/a", {"http://H/a", "http://h/a"}},
      {{}, "x", {"x"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> history = c.before;
    PutURLAtTop(history, c.text);
    EXPECT_EQ(history, c.after) << c.text;
  }
}

TEST(URLHistoryTest, AcceptOpenURLChecksTheField) {
  std::vector<std::string> history = {"http://a/"};
  EXPECT_EQ(AcceptOpenURL(history, "  http://b/x.txt "), "http://b/x.txt");
  EXPECT_EQ(history, (std::vector<std::string>{"http://b/x.txt", "http://a/"}));

  struct Case {
    std::string text, message;
  };
  for (const Case& c : std::vector<Case>{{"   ", "\"URL\" field can not be empty."},
                                         {" www.example.org ", "\"www.example.org\" is incomplete or bad URL."},
                                         {"http://h:/", "\"http://h:/\" is incomplete or bad URL."}}) {
    try {
      AcceptOpenURL(history, c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(history.size(), 2u);
}

}  // namespace
}  // namespace korvane
