// The sentence exceptions editor's working copy, file commands and questions.
#include "search/sentence_exceptions_editor.h"

#include <filesystem>

#include "base/errors.h"
#include "base/host.h"
#include "search/sentence_settings.h"

namespace korvane {

namespace {

// The directory part of the path; for a bare file name this is empty.
std::string FolderOf(const std::string& fileName) {
  return std::filesystem::path(fileName).parent_path().string();
}

}  // namespace

// original_ is a copy of the list taken at opening: edits go straight into the settings, and
// Modified and Cancel compare against this copy.
SentenceExceptionsEditor::SentenceExceptionsEditor(SentenceSettings& settings,
                                                   const LanguageState& language, Host& host)
    : settings_(settings), language_(language), host_(host), original_(settings.Exceptions()) {}

const std::vector<std::string>& SentenceExceptionsEditor::Words() const {
  return settings_.Exceptions();
}

// Compares whole lists, so adding a word and removing it again counts as unmodified.
bool SentenceExceptionsEditor::Modified() const { return settings_.Exceptions() != original_; }

// Returns the index where the word was inserted, or -1 when it is empty after normalising or
// already listed.
int SentenceExceptionsEditor::Add(std::string_view typed) {
  return settings_.AddException(typed, language_);
}

// The selected words must be in their listed, normalised form; any that are not listed are
// ignored.
void SentenceExceptionsEditor::Remove(const std::vector<std::string>& selected) {
  for (const std::string& word : selected) settings_.RemoveException(word);
}

// True only when the list was actually cleared; with an empty list nothing is asked.
bool SentenceExceptionsEditor::Clear() {
  if (settings_.Exceptions().empty()) return false;
  if (!host_.AskOKCancel("Remove all words from list?", true)) return false;
  settings_.ClearExceptions();
  return true;
}

// On failure the remembered file name is dropped and the folder is kept; on success both follow
// the saved file.
bool SentenceExceptionsEditor::Save(const std::string& fileName) {
  try {
    settings_.SaveExceptions(fileName);
  } catch (const Exception& e) {
    fileName_.clear();
    host_.ShowError(e.what());
    return false;
  }
  fileName_ = fileName;
  settings_.SentDelimitersPath = FolderOf(fileName);
  return true;
}

bool SentenceExceptionsEditor::Load(const std::string& fileName) {
  // The folder is set before loading, so it follows the chosen file even when loading fails, while
  // fileName_ keeps its old value.
  settings_.SentDelimitersPath = FolderOf(fileName);
  try {
    settings_.LoadExceptions(fileName, language_);
  } catch (const Exception& e) {
    host_.ShowError(e.what());
    return false;
  }
  fileName_ = fileName;
  return true;
}

// False means the user chose to keep editing; otherwise the opening list is put back, normalised
// again with the current language.
bool SentenceExceptionsEditor::Cancel() {
  if (!Modified()) return true;
  if (!host_.AskOKCancel(
          "Setting are modified.\rAre you sure that you want to exit without saving changes ?",
          true))
    return false;
  settings_.SetExceptions(original_, language_);
  return true;
}

}  // namespace korvane
