// Deleting hits, dropping a removed text's hits, and letters.
#include "results/concord_edits.h"

#include <algorithm>
#include <functional>

#include "results/concord_items.h"

namespace korvane {

int DeleteItems(TConcordItems& items, std::vector<int> indexes) {
  // Sorting the indexes from highest to lowest lets std::unique drop duplicates and keeps the
  // lower indexes still to come valid after each deletion. For example, {2, 5, 2} becomes {5, 2},
  // so hit 5 goes before hit 2.
  std::sort(indexes.begin(), indexes.end(), std::greater<>());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  int deleted = 0;
  for (int index : indexes) {
    // Indexes outside the list are skipped and not counted.
    if (index < 0 || index >= items.Count()) continue;
    items.Delete(index);
    ++deleted;
  }
  return deleted;
}

bool DropTextHits(TConcordItems& items, int removedText) {
  bool deleted = false;
  // Walking backwards keeps the indexes not yet visited valid after a Delete. With removedText 2,
  // the hits of text 2 go, the hits of text 3 become text 2, and those of texts 0 and 1 stay.
  for (int i = items.Count() - 1; i >= 0; --i) {
    TConcordItem& item = items.Item(i);
    if (item.TextIndex == removedText) {
      items.Delete(i);
      deleted = true;
    } else if (item.TextIndex > removedText) {
      --item.TextIndex;
    }
  }
  return deleted;
}

void SetLetters(TConcordItems& items, const std::vector<int>& indexes, std::uint8_t letter) {
  for (int index : indexes)
    if (index >= 0 && index < items.Count()) items.Item(index).Letter = letter;
}

void ClearLetters(TConcordItems& items) {
  for (int i = 0; i < items.Count(); ++i) items.Item(i).Letter = kNoLetter;
}

bool AnyLetter(const TConcordItems& items) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Item(i).Letter != kNoLetter) return true;
  return false;
}

std::vector<std::uint8_t> LettersOf(const TConcordItems& items, const std::vector<int>& indexes) {
  bool found[26] = {};
  for (int index : indexes) {
    if (index < 0 || index >= items.Count()) continue;
    const std::uint8_t letter = items.Item(index).Letter;
    // Values outside 'a'..'z' are not collected.
    if (letter >= 'a' && letter <= 'z') found[letter - 'a'] = true;
  }
  std::vector<std::uint8_t> letters;
  for (int k = 0; k < 26; ++k)
    if (found[k]) letters.push_back(static_cast<std::uint8_t>('a' + k));
  return letters;
}

}  // namespace korvane
