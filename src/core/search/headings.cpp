// The headings list: lookup without regard to case, the editor's rules for
// adding and replacing, and the "Headings" sections of the configuration.
#include "search/headings.h"

#include "base/ini_values.h"
#include "base/host.h"
#include "base/ini_file.h"
#include "base/field_text.h"
#include "language/language.h"

namespace korvane {

namespace {

constexpr const char* kHeadingsSection = "Headings";
constexpr const char* kNamesList = "Names";

// Each heading's markers live in their own section named "Heading." followed by the name, so names
// must be unique; Read skips repeats.
std::string HeadingSection(const std::string& name) { return "Heading." + name; }

}  // namespace

// Every '#' becomes a space, so "<p#class>" gives "<p class>".
std::string MarkerText(std::string_view marker) {
  std::string text(marker);
  for (char& c : text)
    if (c == '#') c = ' ';
  return text;
}

// Complete only when the name and all four markers are non-empty after trimming.
bool HeadingFieldsComplete(const THeading& heading) {
  const THeadRecord& r = heading.Record;
  for (const std::string* field : {&heading.Name, &r.HeadStart, &r.HeadStop, &r.TextStart, &r.TextStop})
    if (TrimField(*field).empty()) return false;
  return true;
}

std::vector<std::string> HeadingsList::Names() const {
  std::vector<std::string> names;
  names.reserve(items_.size());
  for (const THeading& heading : items_) names.push_back(heading.Name);
  return names;
}

// Both sides are lowered with the language's case rules, so "Chapter" finds "CHAPTER"; the first
// match wins, -1 when none.
int HeadingsList::IndexOf(std::string_view name, const LanguageState& language) const {
  const std::string wanted = language.LowerCaseCopy(name);
  for (int i = 0; i < Count(); ++i)
    if (items_[i].Name.size() == wanted.size() && language.LowerCaseCopy(items_[i].Name) == wanted)
      return i;
  return -1;
}

bool HeadingsList::Lookup(std::string_view name, const LanguageState& language,
                          THeadRecord& record) const {
  int index = IndexOf(name, language);
  if (index < 0) return false;
  record = items_[index].Record;
  return true;
}

// An edit removes the old entry and appends the new one, so an edited heading moves to the end:
// editing index 0 of A, B, C gives B, C, A. An editedIndex of -1 or out of range only adds.
bool HeadingsList::Accept(Host& host, const LanguageState& language, int editedIndex,
                          THeading heading) {
  // The configuration file trims values, so a name with spaces around it
  // would not survive saving; the name is kept as it was checked.
  heading.Name = TrimField(heading.Name);
  int existing = IndexOf(heading.Name, language);
  // A match at the edited index itself is allowed, so a heading can keep its name or change only
  // its case.
  if (existing >= 0 && existing != editedIndex) {
    host.ShowWarning("Heading with name \"" + heading.Name + "\" already exists.");
    return false;
  }
  if (editedIndex >= 0 && editedIndex < Count()) Remove(editedIndex);
  items_.push_back(std::move(heading));
  return true;
}

void HeadingsList::Remove(int index) {
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

bool HeadingsList::AskRemove(Host& host, int index) {
  // An index out of range returns false without asking; the question's default answer is no.
  if (index < 0 || index >= Count()) return false;
  if (!host.WarnYesNo("Remove \"" + items_[index].Name + "\"?", false)) return false;
  Remove(index);
  return true;
}

// Rebuilds the list from the names list, dropping any heading with an empty marker and any name
// that matches an earlier one without regard to case.
void HeadingsList::Read(const IniFile& ini, const LanguageState& language) {
  std::vector<std::string> names;
  ReadList(ini, kHeadingsSection, kNamesList, names);
  items_.clear();
  for (const std::string& name : names) {
    THeading heading{name, {}};
    THeadRecord& r = heading.Record;
    const std::string section = HeadingSection(name);
    r.HeadStart = ini.ReadString(section, "HeadStart", "");
    r.HeadStop = ini.ReadString(section, "HeadStop", "");
    r.TextStart = ini.ReadString(section, "TextStart", "");
    r.TextStop = ini.ReadString(section, "TextStop", "");
    if (r.HeadStart.empty() || r.HeadStop.empty() || r.TextStart.empty() || r.TextStop.empty())
      continue;
    // Compares against the headings already accepted in this pass, so the first occurrence is
    // kept.
    if (IndexOf(name, language) >= 0) continue;
    items_.push_back(std::move(heading));
  }
}

void HeadingsList::Write(IniFile& ini) const {
  // The names list is written first, then one section per heading, matching the layout Read
  // expects.
  WriteList(ini, kHeadingsSection, kNamesList, Names());
  for (const THeading& heading : items_) {
    const std::string section = HeadingSection(heading.Name);
    ini.WriteString(section, "HeadStart", heading.Record.HeadStart);
    ini.WriteString(section, "HeadStop", heading.Record.HeadStop);
    ini.WriteString(section, "TextStart", heading.Record.TextStart);
    ini.WriteString(section, "TextStop", heading.Record.TextStop);
  }
}

}  // namespace korvane
