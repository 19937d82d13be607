// Filling and reading the words of test hits, which hold ids in their
// list's word pool.
#pragma once

#include <optional>
#include <string>

#include "search/concord_item.h"
#include "language/word_pool.h"

namespace korvane {

// The id of word in pool, kNoWord for an absent word.
inline TWordId InternWord(TWordPool& pool, const std::optional<std::string>& word) {
  return word ? pool.Intern(*word) : kNoWord;
}

// The word of item at slot as a string, or fallback when the slot is empty.
inline std::string WordOr(const TWordPool& pool, const TConcordItem& item, int slot,
                          const std::string& fallback) {
  const std::optional<std::string_view> word = pool.Word(item.Words[static_cast<std::size_t>(slot)]);
  return word ? std::string(*word) : fallback;
}

}  // namespace korvane
