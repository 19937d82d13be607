// The stop-list editor's work on the live stop list.
#include "frequency/stop_list_editor.h"

#include <algorithm>
#include <filesystem>

#include "base/errors.h"
#include "frequency/frequency_state.h"
#include "base/text_lines.h"

namespace korvane {
namespace {

constexpr std::size_t kAddTextLimit = 255;

// path with ".TXT" added when its file name has no extension.
std::string WithTextExtension(std::string path) {
  // An empty path is left empty instead of becoming ".TXT".
  if (!path.empty() && !std::filesystem::path(path).has_extension()) path += ".TXT";
  return path;
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string() + "/";
}

}  // namespace

std::vector<std::string> SplitStopWords(std::string_view text, const FrequencyState& state) {
  const CharSet separators = state.ConcordConfig.DelimiterSet();
  // Only the first 255 bytes are split, so a word running past byte 255 is kept only up to that
  // point.
  text = text.substr(0, std::min(text.size(), kAddTextLimit));
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    // The byte is cast to unsigned char so that bytes above 127 index the set instead of becoming
    // negative; runs of separators give no empty words.
    if (separators.test(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

TStopListEditor::TStopListEditor(FrequencyState& state, std::string& folder)
    : state_(state), folder_(folder), snapshot_(state.StopList.Words()) {}

std::vector<std::string> TStopListEditor::SortedWords() const {
  std::vector<std::string> words = state_.StopList.Words();
  // stable_sort keeps words that are equal when case is ignored in their list order.
  std::stable_sort(words.begin(), words.end(), [this](const std::string& a, const std::string& b) {
    return state_.Language.CompareStr(a, b, true) < 0;
  });
  return words;
}

std::vector<std::string> TStopListEditor::Add(std::string_view text) {
  TStopList& list = state_.StopList;
  const bool ignoreCase = state_.FreqSettings.IgnoreCase;
  std::vector<std::string> words = list.Words();
  std::vector<std::string> added;
  for (std::string& word : SplitStopWords(text, state_)) {
    // Compared whether or not the list filters now, so no word is listed twice.
    const bool listed = std::any_of(words.begin(), words.end(), [&](const std::string& w) {
      // Words come from the list and from words already added from this text, so a word typed
      // twice is added once; IgnoreCase decides whether words differing only in case count as the
      // same.
      return state_.Language.CompareStr(w, word, ignoreCase) == 0;
    });
    if (listed) continue;
    words.push_back(word);
    added.push_back(std::move(word));
  }
  // SetWords keeps the flag only while there are words, and SetActive then puts the earlier flag
  // back. As a result, an inactive list stays inactive, and adding words to an empty list leaves
  // it inactive.
  const bool active = list.Active();
  list.SetWords(std::move(words));
  list.SetActive(active);
  changed_ = true;
  return added;
}

void TStopListEditor::Remove(const std::vector<std::string>& remove) {
  TStopList& list = state_.StopList;
  std::vector<std::string> words = list.Words();
  for (const std::string& word : remove) {
    const auto found = std::find_if(words.begin(), words.end(), [&](const std::string& w) {
      // Only the first case-insensitive match is removed per entry, so removing two copies needs
      // the word twice in remove.
      return state_.Language.CompareStr(w, word, true) == 0;
    });
    if (found != words.end()) words.erase(found);
  }
  const bool active = list.Active();
  list.SetWords(std::move(words));
  list.SetActive(active);
  changed_ = true;
}

bool TStopListEditor::Clear() {
  if (state_.StopList.Words().empty()) return false;
  if (!state_.host.AskOKCancel("Remove all words from stop list?", true)) return false;
  // SwitchFile("") empties the words, makes the list inactive and clears the file name.
  state_.StopList.SwitchFile("");
  changed_ = true;
  return true;
}

bool TStopListEditor::Save(std::string path) {
  path = WithTextExtension(std::move(path));
  TStopList& list = state_.StopList;
  // The name is set before writing and cleared again in the catch if the save fails.
  list.StopListFileName = path;
  const std::vector<std::string> words = list.Words();
  const bool active = list.Active();
  try {
    // The file holds the words in the order the list box shows them.
    list.SetWords(SortedWords());
    list.SaveToFile(path);
    list.SetWords(words);
    list.SetActive(active);
  } catch (const Exception&) {
    list.SetWords(words);
    list.SetActive(active);
    list.StopListFileName.clear();
    state_.host.ShowError("Unable to save to file \r\n" + path);
    return false;
  }
  // The folder and the changed flag are updated only after a successful save.
  folder_ = FolderOf(path);
  changed_ = false;
  return true;
}

bool TStopListEditor::Load(std::string path) {
  path = WithTextExtension(std::move(path));
  TStopList& list = state_.StopList;
  const bool active = list.Active();
  BusyCursor cursor(state_.host);
  // The list is emptied and takes path as its file before the read, so a failed read leaves it
  // empty under that name, with changed_ unchanged.
  list.SwitchFile(path);
  folder_ = FolderOf(path);
  try {
    list.SetWords(ReadTextLines(path));
  } catch (const Exception&) {
    state_.host.ShowError("Unable to load words from \r\n" + path);
    return false;
  }
  // The list ends up active only if it was active before and the file had words.
  list.SetActive(active);
  changed_ = false;
  return true;
}

void TStopListEditor::Close() {
  if (!changed_) return;
  // OK returns and keeps the edits; Cancel restores the snapshot, active exactly when the snapshot
  // has words.
  if (state_.host.AskOKCancel("Save changes?", true)) return;
  state_.StopList.SetWords(snapshot_);
  state_.StopList.SetActive(!snapshot_.empty());
}

}  // namespace korvane
