// Changes the concordance window makes to its hit list: deleting the
// selected hits, dropping the hits of a text that left the corpus (and
// renumbering the hits of the texts after it), and the letters the user
// assigns to hits. Each returns what the window needs to know to redraw.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane {

class TConcordItems;

// Deletes the hits at indexes (any order, duplicates ignored), last first.
// Returns how many were deleted.
int DeleteItems(TConcordItems& items, std::vector<int> indexes);

// Text removedText left the corpus: its hits are deleted and the hits of
// later texts move down by one text. Returns whether any hit was deleted.
bool DropTextHits(TConcordItems& items, int removedText);

// Gives the hits at indexes letter (a character "a".."z", or kNoLetter).
void SetLetters(TConcordItems& items, const std::vector<int>& indexes, std::uint8_t letter);
// Takes the letter from every hit.
void ClearLetters(TConcordItems& items);
// Whether some hit has a letter, which shows the label column.
bool AnyLetter(const TConcordItems& items);
// The letters found among the hits at indexes, each once, in order a..z.
std::vector<std::uint8_t> LettersOf(const TConcordItems& items, const std::vector<int>& indexes);

}  // namespace korvane
