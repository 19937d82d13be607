// Load, save and the dialog rules of the part-of-speech tag settings.
#include "tags/word_tag_settings.h"

#include <algorithm>

#include "base/ini_values.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "base/field_text.h"
#include "language/language.h"

namespace korvane {

namespace {

constexpr const char* kMetaTagNames = "MetaTagNames";
constexpr const char* kMetaTagStrings = "MetaTagStrings";

// Trims the stored value and keeps only its first character. A value that trims to nothing gives
// the default, so "  " for wTagDelimiter reads as '_' and "ab" reads as 'a'.
char ReadTrimmedChar(const IniFile& ini, const char* key, char defaultValue) {
  const std::string value = TrimField(ini.ReadString(kWordTagSettingsSection, key, std::string(1, defaultValue)));
  return value.empty() ? defaultValue : value.front();
}

// Keeps trimmed copies of the cells, drops the blank ones and keeps their order. The stored
// wTagStarts and the comparison with them both use this, so blank grid rows added or removed never
// count as a change.
std::vector<std::string> NonBlankCells(const std::vector<std::string>& cells) {
  std::vector<std::string> result;
  for (const std::string& cell : cells) {
    std::string trimmed = TrimField(cell);
    if (!trimmed.empty()) result.push_back(std::move(trimmed));
  }
  return result;
}

// "Outside Word" wins over "Embedded in Word": both ticked gives 2, Embedded alone gives 1 and
// neither gives 0. These are the values stored as WordTag.
std::uint8_t WordTagOf(const TWordTagDialogValues& values) {
  return values.Outside ? 2 : values.Embedded ? 1 : 0;
}

}  // namespace

std::vector<TMetaTag> BuildMetaTags(const std::vector<TMetaTagRow>& rows) {
  std::vector<TMetaTag> metaTags;
  for (const TMetaTagRow& row : rows) {
    std::string name = TrimField(row.Name);
    const std::string tagsText = TrimField(row.Tags);
    // A row needs both a trimmed name and a trimmed tags text. A row whose tags text holds only
    // commas, such as ",", still passes here and gives a meta-tag with no tags.
    if (name.empty() || tagsText.empty()) continue;
    TMetaTag metaTag{std::move(name), {}};
    std::size_t from = 0;
    // from runs up to and including size, so the piece after the last comma is also taken; a
    // missing comma (npos) is clamped to size. Example "NN, ,VB,": commas at 2, 4 and 7 give "NN",
    // " ", "VB" and then "" at from 8. The blank pieces are dropped, leaving {NN, VB}.
    while (from <= tagsText.size()) {
      const std::size_t comma = std::min(tagsText.find(',', from), tagsText.size());
      std::string piece = TrimField(std::string_view(tagsText).substr(from, comma - from));
      if (!piece.empty()) metaTag.Tags.push_back(std::move(piece));
      from = comma + 1;
    }
    metaTags.push_back(std::move(metaTag));
  }
  return metaTags;
}

// Puts ", " between the tags and nothing before the first, so {NN, VB} gives "NN, VB".
// BuildMetaTags splits this text back into the same list.
std::string JoinMetaTagList(const std::vector<std::string>& tags) {
  std::string text;
  for (const std::string& tag : tags) {
    if (!text.empty()) text += ", ";
    text += tag;
  }
  return text;
}

void ReadWordTagSettings(const IniFile& ini, ConcordConfig& config) {
  const char* section = kWordTagSettingsSection;
  config.wTagStarts.clear();
  config.MetaTags.clear();
  // Clamped, so an out-of-range stored value such as 7 reads as 2 and a negative one reads as 0.
  config.WordTag = static_cast<std::uint8_t>(std::clamp(ini.ReadInteger(section, "WordTag", 0), 0, 2));
  config.wTagDelimiter = ReadTrimmedChar(ini, "wTagDelimiter", '_');
  config.wTagStop = ReadTrimmedChar(ini, "wTagStop", '>');
  config.wTagBefore = ini.ReadBool(section, "wTagBefore", false);
  ReadList(ini, section, "wTagStarts", config.wTagStarts);

  // The two meta-tag lists are parallel, so they are read by position.
  const int count = std::clamp(ini.ReadInteger(section, "MetaTagNamesCount", 0), 0, kMaxListEntries);
  // The strings count defaults to the names count when its key is missing. Each entry's key uses
  // its own list's count. A name beyond the strings count gets an empty tags text, so
  // BuildMetaTags drops it. Example: 3 names and 2 strings keep at most the first two meta-tags.
  const int stringsCount = std::clamp(ini.ReadInteger(section, "MetaTagStringsCount", count), 0, kMaxListEntries);
  std::vector<TMetaTagRow> rows;
  for (int i = 0; i < count; ++i) {
    TMetaTagRow row;
    row.Name = ini.ReadString(section, ListKey(kMetaTagNames, i, count), "");
    if (i < stringsCount) row.Tags = ini.ReadString(section, ListKey(kMetaTagStrings, i, stringsCount), "");
    rows.push_back(std::move(row));
  }
  config.MetaTags = BuildMetaTags(rows);
}

void WriteWordTagSettings(IniFile& ini, const ConcordConfig& config) {
  const char* section = kWordTagSettingsSection;
  ini.WriteInteger(section, "WordTag", config.WordTag);
  WriteChar(ini, section, "wTagDelimiter", config.wTagDelimiter);
  ini.WriteBool(section, "wTagBefore", config.wTagBefore);
  WriteChar(ini, section, "wTagStop", config.wTagStop);
  WriteList(ini, section, "wTagStarts", config.wTagStarts);
  // Filled in step, so entry i of both lists belongs to the same meta-tag, as ReadWordTagSettings
  // expects when it reads them by position.
  std::vector<std::string> names, strings;
  for (const TMetaTag& metaTag : config.MetaTags) {
    names.push_back(metaTag.Name);
    strings.push_back(JoinMetaTagList(metaTag.Tags));
  }
  WriteList(ini, section, kMetaTagNames, names);
  WriteList(ini, section, kMetaTagStrings, strings);
}

// Only "Outside Word" needs a tag start; with embedded tags or with no tags the dialog can always
// close.
bool CanConfirmWordTags(const TWordTagDialogValues& values) {
  return !values.Outside || !NonBlankCells(values.StartCells).empty();
}

bool WordTagReadingChanged(const ConcordConfig& config, const TWordTagDialogValues& values) {
  const std::uint8_t wordTag = WordTagOf(values);
  if (wordTag != config.WordTag) return true;
  // Only the settings that the chosen mode uses are compared. In mode 1 a changed stop or tag
  // start is no change, in mode 0 only the mode itself counts, and wTagBefore never counts.
  if (wordTag == 1) return values.Delimiter != config.wTagDelimiter;
  if (wordTag == 2) return values.Stop != config.wTagStop || NonBlankCells(values.StartCells) != config.wTagStarts;
  return false;
}

bool StoreWordTagSettings(ConcordConfig& config, const TWordTagDialogValues& values) {
  config.MetaTags = BuildMetaTags(values.MetaTagRows);
  // Must run before the assignments below, which overwrite the config values it compares against.
  const bool changed = WordTagReadingChanged(config, values);
  config.WordTag = WordTagOf(values);
  config.wTagDelimiter = values.Delimiter;
  // Every occurrence of the delimiter is erased, and only in mode 1. Other modes leave
  // NonWordChars as it is.
  if (config.WordTag == 1) std::erase(config.NonWordChars, config.wTagDelimiter);
  config.wTagStop = values.Stop;
  config.wTagBefore = values.Before;
  config.wTagStarts = NonBlankCells(values.StartCells);
  return changed;
}

void CheckMetaTagName(std::string_view name, const std::vector<TMetaTagRow>& rows, int editedRow,
                      const LanguageState& language) {
  const std::string lowered = language.LowerCaseCopy(TrimField(name));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    // The edited row is skipped so that keeping a row's own name is allowed, and editedRow -1
    // matches no index. Rows with blank names are skipped, so a blank name never counts as a
    // duplicate.
    if (i == editedRow || TrimField(rows[i].Name).empty()) continue;
    if (language.LowerCaseCopy(TrimField(rows[i].Name)) == lowered) throw Exception("Duplicated meta-tag name.");
  }
}

}  // namespace korvane
