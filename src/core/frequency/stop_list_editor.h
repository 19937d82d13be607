// What the stop-list editor does besides showing the words: it works on the
// live stop list and keeps a copy taken when it opened, so that closing
// without saving can put the old words back; it splits typed text into
// words, removes and clears words, and loads and saves stop-list files with
// their messages. The dialog only shows the words and passes on the clicks.
//
// All members belong to the user-interface thread; those that ask or report
// wait for the user's answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct FrequencyState;

// The words of typed text: its first 255 characters split at control
// characters, space, the NonWordChars and the four wildcard characters.
std::vector<std::string> SplitStopWords(std::string_view text, const FrequencyState& state);

class TStopListEditor {
 public:
  // Takes the snapshot of the stop list's words; nothing is changed yet.
  // folder receives the folder of the last file saved or loaded (the
  // program's StopListPath).
  TStopListEditor(FrequencyState& state, std::string& folder);

  // The stop list's words as the list box shows them (in the language's
  // order, case ignored).
  std::vector<std::string> SortedWords() const;
  bool Changed() const { return changed_; }

  // Appends every word of text that is not in the list yet (compared as the
  // stop-word test compares) and returns the words added.
  std::vector<std::string> Add(std::string_view text);
  // Removes each word (the first one equal to it, case ignored).
  void Remove(const std::vector<std::string>& words);
  // When the list has words, asks "Remove all words from stop list?" (OK and
  // Cancel); on OK empties it and forgets its file. Returns whether it did.
  bool Clear();

  // Writes the words (in the list box's order) to path, "TXT" added when it
  // has no extension; the name becomes the stop list's file and its folder
  // StopListPath. On failure shows "Unable to save to file \r\n" + path and
  // forgets the file name. Returns whether the file was written.
  bool Save(std::string path);
  // Takes path ("TXT" added when it has no extension) as the stop list's
  // file and reads its words. On failure shows "Unable to load words from
  // \r\n" + path; the list is then empty. Returns whether it was read.
  bool Load(std::string path);

  // Closing: when something changed, asks "Save changes?" (OK and Cancel);
  // Cancel puts the snapshot back. OK keeps the edited words in memory.
  void Close();

 private:
  FrequencyState& state_;
  std::string& folder_;
  std::vector<std::string> snapshot_;
  bool changed_ = false;
};

}  // namespace korvane
