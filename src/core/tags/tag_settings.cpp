// Load, save and the dialog rules of the normal tag settings.
#include "tags/tag_settings.h"

#include <algorithm>

#include "base/ini_values.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "corpus/corpus.h"
#include "corpus/concord_config.h"
#include "language/language.h"

namespace korvane {

namespace {

// The key stem of the list of tracked tag names, from which ListKey makes each entry's key.
constexpr const char* kWatchedNames = "WatchedNames";

// Trims only space characters; text made of spaces alone gives an empty string.
std::string TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A tag character: spaces trimmed, empty gives the default, first character kept.
char ReadTagChar(const IniFile& ini, const char* section, const char* key, char defaultValue) {
  // A stored value made of spaces alone also gives the default.
  const std::string value = TrimSpaces(ini.ReadString(section, key, std::string(1, defaultValue)));
  return value.empty() ? defaultValue : value.front();
}

// Drops oldChar from the front when present, and puts newChar there only when addNew is set.
// ReplaceBack does the same at the end.
void ReplaceFront(std::string& text, char oldChar, char newChar, bool addNew) {
  if (!text.empty() && text.front() == oldChar) text.erase(0, 1);
  if (addNew) text.insert(text.begin(), newChar);
}

void ReplaceBack(std::string& text, char oldChar, char newChar, bool addNew) {
  if (!text.empty() && text.back() == oldChar) text.pop_back();
  if (addNew) text.push_back(newChar);
}

}  // namespace

// A tag without stop text is tracked as a COCOA reference. The lengths are computed once here.
TWatchedTag TWatchedTag::Make(std::string name, std::string start, std::string stop) {
  TWatchedTag tag;
  tag.WatchName = std::move(name);
  tag.WatchStart = std::move(start);
  tag.WatchStop = std::move(stop);
  tag.WatchStartLen = static_cast<std::int32_t>(tag.WatchStart.size());
  tag.WatchStopLen = static_cast<std::int32_t>(tag.WatchStop.size());
  tag.WatchCocoa = tag.WatchStop.empty();
  return tag;
}

void RebuildWatchedTags(const std::vector<TTrackedTagRow>& rows, std::vector<TWatchedTag>& tags) {
  tags.clear();
  for (const TTrackedTagRow& row : rows) {
    // Rows with neither a name nor a start are dropped, so an empty grid row tracks nothing. A row
    // with a name but no start is kept.
    if (row.Name.empty() && row.Start.empty()) continue;
    tags.push_back(TWatchedTag::Make(row.Name, row.Start, row.Stop));
  }
}

std::vector<TTrackedTagRow> TrackedTagRows(const std::vector<TWatchedTag>& tags) {
  std::vector<TTrackedTagRow> rows;
  rows.reserve(tags.size());
  for (const TWatchedTag& tag : tags) rows.push_back({tag.WatchName, tag.WatchStart, tag.WatchStop});
  return rows;
}

void ReadTagSettings(const IniFile& ini, ConcordConfig& config, std::vector<TWatchedTag>& tags) {
  const char* section = kTagSettingsSection;
  config.TagStart = ReadTagChar(ini, section, "TagStart", '<');
  config.TagStop = ReadTagChar(ini, section, "TagStop", '>');
  config.PageSeparator = TrimSpaces(ini.ReadString(section, "PageSeparator", ""));
  config.ShowLines = ini.ReadBool(section, "ShowLines", false);
  config.ShowPages = ini.ReadBool(section, "ShowPages", false);
  config.RelativeLines = ini.ReadBool(section, "RelativeLines", false);

  // Names are read by position, empty ones included, so that every row
  // keeps its own "Watched." section.
  const int count = std::clamp(ini.ReadInteger(section, "WatchedNamesCount", 1), 0, kMaxListEntries);
  std::vector<TTrackedTagRow> rows;
  for (int i = 0; i < count; ++i) {
    TTrackedTagRow row;
    row.Name = ini.ReadString(section, ListKey(kWatchedNames, i, count), "");
    // An empty name reads from the section named by the prefix alone.
    const std::string watched = kWatchedSectionPrefix + row.Name;
    row.Start = ini.ReadString(watched, "TagStart", "");
    row.Stop = ini.ReadString(watched, "TagStop", "");
    rows.push_back(std::move(row));
  }
  RebuildWatchedTags(rows, tags);
}

void WriteTagSettings(IniFile& ini, const ConcordConfig& config, const std::vector<TWatchedTag>& tags) {
  const char* section = kTagSettingsSection;
  WriteChar(ini, section, "TagStart", config.TagStart);
  WriteChar(ini, section, "TagStop", config.TagStop);
  ini.WriteString(section, "PageSeparator", config.PageSeparator);
  ini.WriteBool(section, "ShowLines", config.ShowLines);
  ini.WriteBool(section, "ShowPages", config.ShowPages);
  ini.WriteBool(section, "RelativeLines", config.RelativeLines);

  // The grid's rows: at least one, an empty one when no tag is tracked.
  std::vector<TTrackedTagRow> rows = TrackedTagRows(tags);
  if (rows.empty()) rows.emplace_back();
  // Rows beyond kMaxListEntries are not written.
  const int count = static_cast<int>(std::min<std::size_t>(rows.size(), kMaxListEntries));
  ini.WriteInteger(section, "WatchedNamesCount", count);
  for (int i = 0; i < count; ++i) {
    ini.WriteString(section, ListKey(kWatchedNames, i, count), rows[i].Name);
    if (rows[i].Empty()) continue;  // an empty row has no section of its own
    const std::string watched = kWatchedSectionPrefix + rows[i].Name;
    ini.WriteString(watched, "TagStart", rows[i].Start);
    ini.WriteString(watched, "TagStop", rows[i].Stop);
  }
}

void CheckTagStart(char c) {
  // The tag start may not be "#", which as the tag stop stands for white space.
  if (c == '#') throw Exception("Tag start could not be \"#\".");
}

// Adds the tag start and stop around a delimiter that lacks them: with "<" and ">", both "PB" and
// "<PB" become "<PB>". Blank text stays empty, which means no page delimiter.
std::string WrapPageDelimiter(std::string_view text, char start, char stop) {
  std::string result = TrimSpaces(text);
  if (result.empty()) return result;
  if (result.front() != start) result.insert(result.begin(), start);
  if (result.back() != stop) result.push_back(stop);
  return result;
}

void RewrapTagTexts(char oldStart, char oldStop, char newStart, char newStop, std::string& pageDelimiter,
                    std::vector<TTrackedTagRow>& rows) {
  // The page delimiter and both texts of an element always get the new characters at front and
  // back, even where the old ones were missing. A COCOA start, whose stop is empty, only loses the
  // old ones. Example: going from "<" ">" to "[" "]", the element "<div>" "</div>" becomes "[div]"
  // "[/div]" and the COCOA start "<id>" becomes "id".
  if (!pageDelimiter.empty()) {
    ReplaceFront(pageDelimiter, oldStart, newStart, true);
    ReplaceBack(pageDelimiter, oldStop, newStop, true);
  }
  for (TTrackedTagRow& row : rows) {
    const bool element = !row.Stop.empty();
    if (!row.Start.empty()) {
      ReplaceFront(row.Start, oldStart, newStart, element);
      ReplaceBack(row.Start, oldStop, newStop, element);
    }
    if (element) {
      ReplaceFront(row.Stop, oldStart, newStart, true);
      ReplaceBack(row.Stop, oldStop, newStop, true);
    }
  }
}

bool TrackedTagAcceptable(std::string_view start, std::string_view stop, bool cocoa) {
  const std::string trimmedStart = TrimSpaces(start);
  // A start must not be blank. A COCOA start may not hold a space inside it, and an element needs
  // a non-blank stop.
  if (trimmedStart.empty()) return false;
  if (cocoa) return trimmedStart.find(' ') == std::string::npos;
  return !TrimSpaces(stop).empty();
}

void CheckTrackedTagName(std::string_view name, const std::vector<TTrackedTagRow>& rows, int editedRow,
                         const LanguageState& language) {
  // Names are compared after language lower-casing, so "Title" and "title" clash. The row being
  // edited and empty rows are left out of the comparison.
  const std::string lowered = language.LowerCaseCopy(TrimSpaces(name));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (i == editedRow || rows[i].Empty()) continue;
    if (language.LowerCaseCopy(rows[i].Name) == lowered) throw Exception("Duplicated tag name.");
  }
}

TTagDialogValues TagDialogValues(const ConcordConfig& config, const std::vector<TWatchedTag>& tags) {
  TTagDialogValues values;
  values.TagStart = config.TagStart;
  values.TagStop = config.TagStop;
  values.PageDelimiter = config.PageSeparator;
  values.ShowLines = config.ShowLines;
  values.ShowPages = config.ShowPages;
  values.RelativeLines = config.RelativeLines;
  values.Rows = TrackedTagRows(tags);
  // The grid always gets at least one row, empty when no tag is tracked.
  if (values.Rows.empty()) values.Rows.emplace_back();
  return values;
}

TTagSettingsChange StoreTagSettings(ConcordConfig& config, std::vector<TWatchedTag>& tags,
                                    const TTagDialogValues& values) {
  TTagSettingsChange change;
  // A change of the tag characters also counts as a tag change, since COCOA scanning uses them.
  // Only then is the tag list rebuilt from the rows, while the config fields are always
  // overwritten.
  change.TagsChanged =
      values.ChangedMark || values.TagStart != config.TagStart || values.TagStop != config.TagStop;
  change.PageDelimiterChanged = values.PageDelimiter != config.PageSeparator;
  if (change.TagsChanged) RebuildWatchedTags(values.Rows, tags);
  config.TagStart = values.TagStart;
  config.TagStop = values.TagStop;
  config.PageSeparator = values.PageDelimiter;
  config.ShowLines = values.ShowLines;
  config.ShowPages = values.ShowPages;
  config.RelativeLines = values.RelativeLines;
  return change;
}

void ReleaseChangedTagTables(Corpus& corpus, const TTagSettingsChange& change) {
  // Released tables are missing afterwards, so CollectAllTagInfo asks for them again. Line tables
  // are always kept.
  for (TCorpusText& text : corpus.Texts) {
    if (change.TagsChanged) text.WatchedTagTables.Release();
    if (change.PageDelimiterChanged) text.PageTables.Release();
  }
}

}  // namespace korvane
