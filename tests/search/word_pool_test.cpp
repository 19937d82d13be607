// The word pool: one id per distinct byte form, stable while the pool grows.
#include "search/word_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane {
namespace {

TEST(WordPoolTest, OneIdPerFormThatStaysValidAsThePoolGrows) {
  TWordPool pool;
  EXPECT_FALSE(pool.Word(kNoWord).has_value());
  const TWordId empty = pool.Intern("");
  EXPECT_NE(empty, kNoWord) << "the empty word is a word, not its absence";
  EXPECT_EQ(pool.Word(empty), "");
  const TWordId the = pool.Intern("the");
  EXPECT_NE(pool.Intern("The"), the) << "forms are kept by their bytes, case included";
  // Enough forms to grow the table and fill several blocks, one longer
  // than a block.
  std::vector<std::string> forms;
  for (int i = 0; i < 20000; ++i) forms.push_back("w" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x'));
  forms.push_back(std::string(100000, 'l'));
  std::vector<TWordId> ids;
  for (const std::string& f : forms) ids.push_back(pool.Intern(f));
  for (std::size_t k = 0; k < forms.size(); ++k) {
    ASSERT_EQ(pool.Intern(forms[k]), ids[k]) << forms[k];
    ASSERT_EQ(pool.Word(ids[k]), forms[k]);
  }
  EXPECT_EQ(pool.Intern("the"), the);
  EXPECT_EQ(pool.Word(the), "the");
  EXPECT_EQ(pool.Count(), forms.size() + 3);
}

// Short forms are compared as numbers and long ones through their length
// and bytes: forms that differ only in their last byte, in a zero byte at
// their end, or in length around those limits, each get their own id.
TEST(WordPoolTest, FormsThatDifferOnlyAtTheirEndOrInLength) {
  TWordPool pool;
  std::vector<std::string> forms;
  for (const std::size_t length : {1, 3, 4, 7, 8, 9, 16, 254, 255, 256, 300}) {
    const std::string base(length - 1, 'a');
    for (const std::string& last : {std::string("b"), std::string("c"), std::string(1, '\0')})
      forms.push_back(base + last);
    forms.push_back(base);
  }
  std::vector<TWordId> ids;
  for (const std::string& f : forms) ids.push_back(pool.Intern(f));
  for (std::size_t k = 0; k < forms.size(); ++k) {
    SCOPED_TRACE("form " + std::to_string(k) + " of length " + std::to_string(forms[k].size()));
    EXPECT_EQ(pool.Intern(forms[k]), ids[k]);
    EXPECT_EQ(pool.Word(ids[k]), forms[k]);
  }
  std::vector<TWordId> distinct = ids;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(),
            static_cast<std::ptrdiff_t>(pool.Count()));
}

}  // namespace
}  // namespace korvane
