// TRegexPrefilter against a plain search for the needle, byte by byte.
#include "search/regex_prefilter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace korvane {
namespace {

// A needle of one set of bytes per position, each set given as its bytes.
TRegexLiteral Needle(const std::vector<std::string>& positions) {
  TRegexLiteral needle;
  for (const std::string& bytes : positions) {
    TByteSet set;
    for (unsigned char c : bytes) set[c] = true;
    needle.push_back(set);
  }
  return needle;
}

// The end of the first needle starting in [0, startsEnd) and lying in
// [0, size), or -1.
std::ptrdiff_t PlainFindEnd(const TRegexLiteral& needle, const std::string& text, std::size_t startsEnd,
                            std::size_t size) {
  for (std::size_t s = 0; s < startsEnd && s + needle.size() <= size; ++s) {
    std::size_t k = 0;
    while (k < needle.size() && needle[k][static_cast<unsigned char>(text[s + k])]) ++k;
    if (k == needle.size()) return static_cast<std::ptrdiff_t>(s + needle.size());
  }
  return -1;
}

// A single needle is looked for by two of its positions sixteen places at a
// time: positions of one byte, of a letter's two cases (one comparison each),
// and of two bytes that are not a letter's cases, or more (the general
// comparison), each must find the first needle where a plain search does,
// near the ends of the text and of the starts too.
TEST(RegexPrefilterTest, ASingleNeedleIsFoundWhereAPlainSearchFindsIt) {
  const std::vector<TRegexLiteral> needles = {
      Needle({"cC", "hH", "aA", "rR", "aA", "cC", "tT", "eE", "rR"}),  // ignore case
      Needle({"c", "a", "p"}),                                          // case kept
      Needle({"3", ".", "1"}),
      Needle({"\xe1\xe9", "bB", "e"}),  // two bytes that are not a letter's two cases
      Needle({"xyz", "Aa", "xyzw"}),
  };
  std::mt19937 random(20261213);
  const std::string alphabet = "cChHaArRtTeEpP3.1\xe1\xe9" "bBqxyzw \n";
  for (const TRegexLiteral& needle : needles) {
    const TRegexPrefilter prefilter({needle});
    for (int round = 0; round < 400; ++round) {
      std::string text;
      const std::size_t length = random() % 120;
      for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
      // Plant a copy of the needle (first byte of each set) now and then.
      if (length >= needle.size() && random() % 2 == 0) {
        const std::size_t at = random() % (length - needle.size() + 1);
        for (std::size_t k = 0; k < needle.size(); ++k)
          for (int c = 0; c < 256; ++c)
            if (needle[k][c] && random() % 2 == 0) text[at + k] = static_cast<char>(c);
      }
      const std::size_t startsEnd = text.empty() ? 0 : random() % (text.size() + 1);
      const auto* data = reinterpret_cast<const unsigned char*>(text.data());
      SCOPED_TRACE("round " + std::to_string(round) + ", text \"" + text + "\"");
      EXPECT_EQ(prefilter.FindEnd(data, startsEnd, text.size()), PlainFindEnd(needle, text, startsEnd, text.size()));
      EXPECT_EQ(prefilter.FindEnd(data, text.size(), text.size()),
                PlainFindEnd(needle, text, text.size(), text.size()));
    }
  }
}

// Several needles are found by their anchors (each needle's rarest
// position): one byte, a letter's two cases, or a few bytes. FindEnd gives a
// bound no needle ends before, so it must be found exactly when a plain
// search finds a needle, and never lie past the first end.
TEST(RegexPrefilterTest, SeveralNeedlesBoundTheFirstEndAPlainSearchFinds) {
  const std::vector<std::vector<TRegexLiteral>> needleSets = {
      {Needle({"hH", "aA", "cC", "kK"}), Needle({"cC", "rR", "aA", "cC", "kK"})},  // anchors k, K
      {Needle({"q", "a"}), Needle({"z", "a"})},                                    // anchors q, z
      {Needle({"\xe1", "b"}), Needle({"\xe9", "b"})},  // two bytes that are not a letter's two cases
  };
  std::mt19937 random(20261214);
  const std::string alphabet = "hHaAcCkKrRqz\xe1\xe9" "b \n";
  for (const std::vector<TRegexLiteral>& needles : needleSets) {
    const TRegexPrefilter prefilter(needles);
    for (int round = 0; round < 400; ++round) {
      std::string text;
      const std::size_t length = random() % 120;
      for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
      const auto* data = reinterpret_cast<const unsigned char*>(text.data());
      std::ptrdiff_t first = -1;
      for (const TRegexLiteral& needle : needles) {
        const std::ptrdiff_t end = PlainFindEnd(needle, text, text.size(), text.size());
        if (end >= 0 && (first < 0 || end < first)) first = end;
      }
      SCOPED_TRACE("round " + std::to_string(round) + ", text \"" + text + "\"");
      const std::ptrdiff_t found = prefilter.FindEnd(data, text.size(), text.size());
      EXPECT_EQ(found >= 0, first >= 0);
      EXPECT_LE(found, first);
    }
  }
}

}  // namespace
}  // namespace korvane
