// TStopList: loading, saving and the hashed stop-word test.
#include "frequency/stop_list.h"

#include <fstream>

#include "base/ini_values.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/ini_file.h"
#include "base/text_lines.h"
#include "language/hash_strings.h"
#include "language/language.h"

namespace korvane {
namespace {

constexpr const char* kFreqSection = "FrequencyConfiguration";
constexpr const char* kStopSection = "StopList";

}  // namespace

void TStopList::SetWords(std::vector<std::string> words) {
  words_ = std::move(words);
  // An empty list is always made inactive; a list with words keeps its current flag. Changed makes
  // IsStopWord rebuild its lookup sets.
  if (words_.empty()) active_ = false;
  Changed();
}

bool TStopList::SetActive(bool requested) {
  // The return value ignores the request: SetActive(true) on an empty list leaves it inactive and
  // returns false.
  active_ = requested && !words_.empty();
  return !words_.empty();
}

void TStopList::SwitchFile(const std::string& name) {
  words_.clear();
  active_ = false;
  StopListFileName = name;
  Changed();
}

bool TStopList::IsStopWord(std::string_view word, bool ignoreCase) const {
  if (!active_) return false;
  // Both sets are rebuilt when the words changed, when the case rule differs from the last build,
  // or when the language changed.
  if (!keysBuilt_ || keysIgnoreCase_ != ignoreCase || keysLanguage_ != language_.CurrentLanguage()) {
    exact_.clear();
    keys_.clear();
    for (const std::string& w : words_) {
      exact_.insert(w);
      keys_.insert(language_.SortKey(w, ignoreCase).Bytes());
    }
    keysBuilt_ = true;
    keysIgnoreCase_ = ignoreCase;
    keysLanguage_ = language_.CurrentLanguage();
  }
  // An exact byte match is tried first, so words spelled as listed need no sort key.
  if (exact_.count(std::string(word)) != 0) return true;
  return keys_.count(language_.SortKey(word, ignoreCase).Bytes()) != 0;
}

void TStopList::LoadFromFile(Host& host) {
  host.SetBusyCursor(true);
  words_.clear();
  try {
    words_ = ReadTextLines(StopListFileName);
    host.SetBusyCursor(false);
  } catch (const Exception&) {
    // The busy cursor is turned off on both paths; because words_ was cleared first, a failed read
    // leaves the list empty and so inactive.
    host.SetBusyCursor(false);
    host.ShowError("Unable to load stop-list words from file \r\n" + StopListFileName);
  }
  active_ = !words_.empty();
  Changed();
}

void TStopList::SaveToFile(const std::string& path) const {
  std::string bytes;
  for (const std::string& w : words_) bytes += w + "\r\n";
  WriteFileAtomically(path, bytes, UnableToSaveMessage(path));
}

void TStopList::Read(const IniFile& ini, Host& host) {
  StopListFileName = ini.ReadString(kFreqSection, "StopListFileName", "");
  // A file name takes precedence, and the "StopList" section is not read.
  if (!StopListFileName.empty()) {
    LoadFromFile(host);
    return;
  }
  words_.clear();
  ReadList(ini, kStopSection, "Word", words_);
  active_ = !words_.empty();
  Changed();
}

void TStopList::Write(IniFile& ini) const {
  ini.WriteString(kFreqSection, "StopListFileName", StopListFileName);
  if (StopListFileName.empty() && !words_.empty()) {
    // The section is erased first so that words no longer in the list do not remain in it.
    ini.EraseSection(kStopSection);
    WriteList(ini, kStopSection, "Word", words_);
  }
}

}  // namespace korvane
