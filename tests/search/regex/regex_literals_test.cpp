// The needles of an expression: a scan leaps over text that holds none of
// them, so a needle that some match lacks would lose hits. Each case names
// the needles expected; a set of several bytes is written in brackets.
#include "search/regex/regex_literals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search/regex/reg_exp.h"

namespace korvane {
namespace {

std::string Render(const TRegexLiteral& literal) {
  std::string text;
  for (const TByteSet& set : literal) {
    std::string bytes;
    for (int c = 0; c < 256; ++c)
      if (set[c]) bytes += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, static_cast<char>(c));
    text += set.count() == 1 ? bytes : "[" + (set.count() > 12 ? std::to_string(set.count()) : bytes) + "]";
  }
  return text;
}

std::vector<std::string> Needles(const char* pattern, const TRegExpTables& tables) {
  TRegExp re(pattern, tables);
  std::vector<std::string> rendered;
  for (const TRegexLiteral& literal : re.Needles()) rendered.push_back(Render(literal));
  std::sort(rendered.begin(), rendered.end());
  return rendered;
}

TEST(RegexNeedlesTest, EveryMatchHoldsOneOfTheNeedles) {
  struct TCase {
    const char* Pattern;
    std::vector<std::string> Expected;
  } cases[] = {
      {"captain", {"captain"}},
      {"(hack|crack)(er|ing)", {"cracker", "cracking", "hacker", "hacking"}},
      {"[a-z]+ment", {"ment"}},
      {"\\bre[a-z]*ed\\b", {"ed"}},           // rarer than "re"
      {"[0-9]+[.][0-9]+", {"."}},             // rarer than a digit
      {"colou?r", {"color", "colour"}},
      {"(ab){2}c", {"ababc"}},
      {"the end", {"end"}},                   // a space stands for line breaks too: never in a literal
      {"x*", {"x"}},                          // the only non-empty matches begin with x
      {"(ab)?", {"a"}},
      {"[0-9]+", {"[0123456789]"}},           // no literal: the first bytes
      {"[ a]b*", {"[\\n\\r a]"}},             // a space at the start may be a line break
      {"(a|b[a-z]*)x", {"x"}},
      {"^|q", {"q"}},
      {".", {}},                              // every byte may begin a match
      {"[a-z]*", {}},
      {"(a)\\1", {}},                         // back-references
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Pattern);
    EXPECT_EQ(Needles(c.Pattern, AsciiRegExpTables()), c.Expected);
  }
}

TEST(RegexNeedlesTest, IgnoringCaseGivesEachPositionBothCases) {
  TRegExpTables tables = AsciiRegExpTables();
  for (int c = 'A'; c <= 'Z'; ++c) tables.Translate[c] = static_cast<std::uint8_t>(c - 'A' + 'a');
  EXPECT_EQ(Needles("captain", tables), (std::vector<std::string>{"[Cc][Aa][Pp][Tt][Aa][Ii][Nn]"}));
  EXPECT_EQ(Needles("Ment", tables), (std::vector<std::string>{"[Mm][Ee][Nn][Tt]"}));
}

}  // namespace
}  // namespace korvane
