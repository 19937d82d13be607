// The word tally against a plain map: words that share their first bytes,
// differ only in length or in one byte, across the lengths where
// the tally changes how it keys and compares, and enough of them to grow it;
// added as they stand and with other bytes after them.
#include "frequency/word_tally.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace korvane {
namespace {

TEST(WordTally, CountsEveryFormInOrderOfFirstOccurrence) {
  std::vector<std::string> words;
  for (const std::size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 64, 254, 255, 256, 300}) {
    const std::string word(length, 'a');
    words.push_back(word);
    words.push_back(word.substr(0, length - 1) + "b");
    words.push_back("b" + word.substr(1));
    // A byte that differs where the word's key ends and the rest begins.
    for (const std::size_t at : {6, 7, 8, 15, 16})
      if (at < length) words.push_back(word.substr(0, at) + "c" + word.substr(at + 1));
  }
  for (int i = 0; i < 50000; ++i) words.push_back("w" + std::to_string(i * 7919 % 20011));

  // Each word once as it stands, and once followed in memory by bytes that
  // differ from one occurrence to the next, which a padded word must ignore.
  TWordTally tally;
  TWordTally padded;
  std::vector<std::string> order;
  std::map<std::string, std::uint64_t> expected;
  for (std::size_t round = 0; round < 3; ++round)
    for (std::size_t i = round; i < words.size(); i += 1 + round) {
      tally.Add(words[i]);
      const std::string withTail = words[i] + std::string(8, static_cast<char>('0' + i % 10));
      padded.AddPadded(std::string_view(withTail).substr(0, words[i].size()));
      if (expected[words[i]]++ == 0) order.push_back(words[i]);
    }

  for (TWordTally* t : {&tally, &padded}) {
    std::vector<std::pair<std::string, std::uint64_t>> got;
    t->ForEachForm([&got](std::string_view form, std::uint64_t count) { got.emplace_back(form, count); });
    ASSERT_EQ(got.size(), order.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(got[i].first, order[i]) << i;
      EXPECT_EQ(got[i].second, expected[order[i]]) << order[i];
      total += got[i].second;
    }
    EXPECT_EQ(t->Total(), total);
    EXPECT_EQ(t->FormCount(), order.size());
  }
}

}  // namespace
}  // namespace korvane
