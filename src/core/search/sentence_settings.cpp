// Sentence delimiters, the abbreviation test, the exceptions list with its
// configuration sections and its file.
#include "search/sentence_settings.h"

#include <algorithm>

#include "base/ini_values.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "base/field_text.h"
#include "base/regular_file.h"
#include "language/language.h"

namespace korvane {

namespace {

constexpr const char* kExceptsSection = "SentDelimitersExcepts";
constexpr const char* kExceptsList = "Word";
constexpr const char* kSentenceSection = "FullSentence";

// Trimmed and without one final full stop; the case stays.
std::string StripException(std::string_view word) {
  // Example: "  Mr. " becomes "Mr"; only one final full stop goes, so "etc.." becomes "etc.".
  std::string stripped = TrimField(word);
  if (!stripped.empty() && stripped.back() == '.') stripped.pop_back();
  return stripped;
}

// The lines of a text; LF, CR LF and CR end a line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one line end. Empty lines stay as empty strings, which SetSortedExceptions
    // removes, and a final line end adds no line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string NormaliseException(std::string_view word, const LanguageState& language) {
  std::string normalised = StripException(word);
  // Unlike StripException this also folds the case, which is the form that AddException and
  // IsAbbreviation compare in.
  language.LowerCaseInPlace(normalised);
  return normalised;
}

void SentenceSettings::SetSentDelimiters(std::string_view text) {
  sentDelimiters_.clear();
  isDelimiter_.fill(false);
  for (char c : text) {
    // Spaces are dropped, so a space is never a sentence delimiter; both the string and the flag
    // table are rebuilt from nothing.
    if (c == ' ') continue;
    sentDelimiters_ += c;
    isDelimiter_[static_cast<unsigned char>(c)] = true;
  }
}

void SentenceSettings::SetSortedExceptions(std::vector<std::string> words) {
  // Leaves exceptions_ sorted, unique and without empty words, which the binary searches in
  // AddException, RemoveException and IsAbbreviation rely on.
  std::erase(words, std::string());
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  exceptions_ = std::move(words);
  longestException_ = 0;
  for (const std::string& word : exceptions_)
    longestException_ = std::max(longestException_, word.size());
}

void SentenceSettings::SetExceptions(const std::vector<std::string>& words,
                                     const LanguageState& language) {
  std::vector<std::string> normalised;
  normalised.reserve(words.size());
  for (const std::string& word : words) normalised.push_back(NormaliseException(word, language));
  SetSortedExceptions(std::move(normalised));
}

void SentenceSettings::NormaliseExceptions(const LanguageState& language) {
  // Words that now fold to the same text are merged into one.
  SetExceptions(exceptions_, language);
}

int SentenceSettings::AddException(std::string_view word, const LanguageState& language) {
  std::string normalised = NormaliseException(word, language);
  if (normalised.empty()) return -1;
  // Insertion at the lower bound keeps the list sorted; removal never lowers longestException_,
  // which stays an upper bound.
  auto at = std::lower_bound(exceptions_.begin(), exceptions_.end(), normalised);
  if (at != exceptions_.end() && *at == normalised) return -1;
  longestException_ = std::max(longestException_, normalised.size());
  at = exceptions_.insert(at, std::move(normalised));
  return static_cast<int>(at - exceptions_.begin());
}

void SentenceSettings::RemoveException(std::string_view listedWord) {
  auto at = std::lower_bound(exceptions_.begin(), exceptions_.end(), listedWord);
  if (at != exceptions_.end() && *at == listedWord) exceptions_.erase(at);
}

bool SentenceSettings::IsAbbreviation(std::string_view word, const LanguageState& language) const {
  if (word.empty() || word.back() != '.') return false;
  // Smart detection ignores the list: "Dr." (3 bytes, capital first letter) counts, "Prof." (5
  // bytes) does not.
  if (SmartAbbrDetect)
    return word.size() <= 4 && language.IsUpperCaseLetter(static_cast<unsigned char>(word[0]));

  std::string_view stem = word.substr(0, word.size() - 1);
  // A stem longer than every listed word cannot be listed, so folding is skipped.
  if (stem.empty() || stem.size() > longestException_) return false;
  // Words are short: fold them on the stack.
  char small[64];
  std::string large;
  char* folded = small;
  // Stems of more than 64 bytes are folded in a heap string instead.
  if (stem.size() > sizeof small) {
    large.resize(stem.size());
    folded = large.data();
  }
  std::copy(stem.begin(), stem.end(), folded);
  language.LowerCaseInPlace(folded, stem.size());
  return std::binary_search(exceptions_.begin(), exceptions_.end(),
                            std::string_view(folded, stem.size()));
}

void SentenceSettings::Read(const IniFile& ini) {
  std::vector<std::string> words;
  ReadList(ini, kExceptsSection, kExceptsList, words);
  // Words read here are stripped but not case-folded; NormaliseExceptions folds them once a
  // language is at hand.
  for (std::string& word : words) word = StripException(word);
  SetSortedExceptions(std::move(words));
  SetSentDelimiters(ini.ReadString(kSentenceSection, "SentDelimiters", ".!?"));
  SentDelimitersPath = ini.ReadString(kSentenceSection, "SentDelimitersPath", "");
  SmartAbbrDetect = ini.ReadBool(kSentenceSection, "SmartAbbrDetect", false);
}

void SentenceSettings::Write(IniFile& ini) const {
  WriteList(ini, kExceptsSection, kExceptsList, exceptions_);
  ini.WriteString(kSentenceSection, "SentDelimiters", sentDelimiters_);
  ini.WriteString(kSentenceSection, "SentDelimitersPath", SentDelimitersPath);
  ini.WriteBool(kSentenceSection, "SmartAbbrDetect", SmartAbbrDetect);
}

void SentenceSettings::SaveExceptions(const std::string& fileName) const {
  std::string text;
  // Each word ends in CR LF; an empty list writes an empty file.
  for (const std::string& word : exceptions_) text += word + "\r\n";
  WriteFileAtomically(fileName, text, "Unable to save to file \n" + fileName);
}

void SentenceSettings::LoadExceptions(const std::string& fileName, const LanguageState& language) {
  // A file that is not regular is refused with the same message.
  std::string contents;
  // Any Exception from reading becomes one message naming the file; SetExceptions is not reached,
  // so the list stays as it was.
  try {
    contents = ReadRegularFile(fileName);
  } catch (const Exception&) {
    throw Exception("Unable to load words from \n" + fileName);
  }
  SetExceptions(SplitLines(contents), language);
}

}  // namespace korvane
