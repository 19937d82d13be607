// The word pool: one id per distinct byte form, stable while the pool grows.
#include "language/word_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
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

// Families of forms that a hash table finds hard to keep apart: every one-
// and two-byte form (zero and 0xff bytes included, far more forms than the
// first table holds), forms of 8 to 24 bytes that differ from one another
// in a single byte at each position (the long forms are compared eight
// bytes at a time, the last eight where the form ends), and runs of one
// byte around the 255 bytes a table entry records of a length. Each form
// gets the next id when it first appears, finds it again after the table
// has grown several times, and keeps its bytes where they were.
TEST(WordPoolTest, CloseFormsKeepTheirOwnIdsAndBytesThroughGrowth) {
  std::vector<std::string> forms;
  for (int a = 0; a < 256; ++a) forms.push_back(std::string(1, static_cast<char>(a)));
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) forms.push_back({static_cast<char>(a), static_cast<char>(b)});
  for (std::size_t length = 8; length <= 24; ++length) {
    const std::string base(length, 'q');
    forms.push_back(base);
    for (std::size_t at = 0; at < length; ++at) {
      std::string near = base;
      near[at] = 'r';
      forms.push_back(near);
    }
  }
  for (std::size_t length = 253; length <= 258; ++length) forms.push_back(std::string(length, 'q'));

  TWordPool pool;
  std::vector<const char*> where;
  for (std::size_t k = 0; k < forms.size(); ++k) {
    ASSERT_EQ(pool.Intern(forms[k]), k + 1) << "form " << k << " is new and takes the next id";
    where.push_back(pool.Word(static_cast<TWordId>(k + 1))->data());
  }
  ASSERT_EQ(pool.Count(), forms.size());
  for (std::size_t k = forms.size(); k-- > 0;) {
    SCOPED_TRACE("form " + std::to_string(k) + " of length " + std::to_string(forms[k].size()));
    const std::string form = forms[k];  // a copy: found by its bytes, not by where they are
    ASSERT_EQ(pool.Intern(form), k + 1);
    const std::string_view stored = *pool.Word(static_cast<TWordId>(k + 1));
    ASSERT_EQ(stored, forms[k]);
    ASSERT_EQ(stored.data(), where[k]) << "a form's bytes do not move as the pool grows";
  }
  EXPECT_EQ(pool.Count(), forms.size());
}

// Forms whose whole hashes are equal share their place in the table and
// every bit of their check, so only their bytes (and, from 255 bytes on,
// their lengths) tell them apart. For each kind of form the first pair
// with one hash among numbered forms is found by search: short forms held
// in the entry, longer forms compared eight bytes at a time (differing in
// their last eight bytes or before them), and forms of 255 bytes and more.
TEST(WordPoolTest, FormsWithOneHashKeepTheirOwnIds) {
  struct TKind {
    const char* name;
    std::string (*form)(std::uint32_t n);
  };
  const TKind kinds[] = {
      {"eight bytes", [](std::uint32_t n) { return std::to_string(10000000 + n); }},
      {"six bytes", [](std::uint32_t n) { return std::string("ab") + char(n) + char(n >> 8) + char(n >> 16) + "z"; }},
      {"thirteen bytes", [](std::uint32_t n) { return "w" + std::to_string(100000000000 + n); }},
      {"twenty bytes", [](std::uint32_t n) { return std::to_string(1000000 + n) + "-the-same-end"; }},
      {"long", [](std::uint32_t n) { return std::string(255 + n % 7, 'x') + std::to_string(n); }},
  };
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::unordered_map<std::uint32_t, std::uint32_t> seen;
    std::string first, second;
    for (std::uint32_t n = 0; n < (1u << 20) && first.empty(); ++n) {
      const auto [at, added] = seen.emplace(TWordPool::HashOf(kind.form(n)), n);
      if (!added) {
        first = kind.form(at->second);
        second = kind.form(n);
      }
    }
    ASSERT_FALSE(first.empty()) << "no two forms with one hash";
    ASSERT_EQ(TWordPool::HashOf(first), TWordPool::HashOf(second));
    TWordPool pool;
    const TWordId a = pool.Intern(first);
    const TWordId b = pool.Intern(second);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Intern(second), b);
    EXPECT_EQ(pool.Intern(first), a);
    EXPECT_EQ(pool.Word(b), second);
  }
}

}  // namespace
}  // namespace korvane
