// The headings/contexts search options in section "SearchHistory".
#include "search/heading_context_search.h"

#include "base/ini_values.h"
#include "base/ini_file.h"
#include "search/headings.h"

namespace korvane {

namespace {
constexpr const char* kSection = "SearchHistory";
}  // namespace

// Missing lists are left to ReadList; a missing LastHeading reads as an empty string.
void HeadingContextSearch::Read(const IniFile& ini) {
  ReadList(ini, kSection, "Heading", HeadingHistory);
  ReadList(ini, kSection, "Left", LeftHistory);
  ReadList(ini, kSection, "Right", RightHistory);
  LastHeading = ini.ReadString(kSection, "LastHeading", "");
}

void HeadingContextSearch::Write(IniFile& ini) const {
  WriteList(ini, kSection, "Heading", HeadingHistory);
  WriteList(ini, kSection, "Left", LeftHistory);
  WriteList(ini, kSection, "Right", RightHistory);
  ini.WriteString(kSection, "LastHeading", LastHeading);
}

// Returns -1 only when there are no headings. When lastHeading is not found, empty included, it
// falls back to 0, the first heading, so a non-empty list always has a selection. The lookup
// ignores case through IndexOf.
int SelectedHeadingIndex(const HeadingsList& headings, const std::string& lastHeading,
                         const LanguageState& language) {
  if (headings.Count() == 0) return -1;
  int index = headings.IndexOf(lastHeading, language);
  return index >= 0 ? index : 0;
}

}  // namespace korvane
