// The shared encodings of fonts, characters and string lists in INI files.
#include "base/ini_values.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace korvane {
namespace {

// A font name ends at the first comma, colon or semicolon.
bool IsFontDelimiter(char c) { return c == ',' || c == ':' || c == ';'; }
// A number also ends at a space, so "Arial 10 0" would not split, but "Arial,10 0" gives size 10
// and style 0.
bool IsNumberDelimiter(char c) { return c == ' ' || IsFontDelimiter(c); }

// A whole decimal number, or 0.
int ParseNumberOrZero(std::string_view text) {
  int value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars rejects a leading '+', so it is skipped here: "+7" gives 7, a bare "+" gives 0.
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  // Empty text, trailing characters ("12x") or overflow all give 0.
  return error == std::errc() && end == last && first != last ? value : 0;
}

}  // namespace

// ---- Fonts --------------------------------------------------------------------

std::string FormatFont(const TFont& font) {
  return font.Name + "," + std::to_string(font.Size) + "," + std::to_string(font.Style) + "," +
         std::to_string(font.Color) + "," + std::to_string(font.Charset);
}

TFont ParseFont(const std::string& value) {
  std::string_view rest = value;
  const std::size_t nameEnd = std::find_if(rest.begin(), rest.end(), IsFontDelimiter) - rest.begin();
  TFont font;
  font.Name = std::string(rest.substr(0, nameEnd));
  // Without a delimiter the whole rest is consumed; min keeps remove_prefix inside the view.
  rest.remove_prefix(std::min(nameEnd + 1, rest.size()));
  // Numbers fill in this order; missing ones read from empty text and become 0, so "Arial,10"
  // gives size 10 and style, colour and charset 0.
  int* numbers[] = {&font.Size, &font.Style, &font.Color, &font.Charset};
  for (int* number : numbers) {
    // Spaces before a number are skipped, so that hand-written "Arial, 10" reads as meant.
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t end = std::find_if(rest.begin(), rest.end(), IsNumberDelimiter) - rest.begin();
    *number = ParseNumberOrZero(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return font;
}

void ReadFont(const IniFile& ini, const std::string& section, const std::string& key, TFont& font) {
  // The empty default makes a missing key and an empty value alike, and both keep the caller's
  // font.
  const std::string value = ini.ReadString(section, key, "");
  if (!value.empty()) font = ParseFont(value);
}

void WriteFont(IniFile& ini, const std::string& section, const std::string& key, const TFont& font) {
  ini.WriteString(section, key, FormatFont(font));
}

// ---- Characters ---------------------------------------------------------------

char ReadChar(const IniFile& ini, const std::string& section, const std::string& key, char defaultValue) {
  const std::string value = ini.ReadString(section, key, std::string(1, defaultValue));
  // A stored empty value reads as character 0 even when defaultValue is not 0.
  return value.empty() ? '\0' : value.front();
}

void WriteChar(IniFile& ini, const std::string& section, const std::string& key, char value) {
  ini.WriteString(section, key, value == '\0' ? std::string() : std::string(1, value));
}

// ---- Lists --------------------------------------------------------------------

std::string ListKey(const std::string& name, int index, int count) {
  const std::string last = std::to_string(count - 1);
  // With up to 10 entries the width is 1. Otherwise indexes below 100 get at least 2 digits and
  // larger ones get the width of count - 1. With count 150, index 7 gives "N07" and 120 gives
  // "N120"; with count 1001, index 100 gives "N0100".
  const std::size_t width = last.size() == 1 || index >= 100 ? last.size() : 2;
  std::string digits = std::to_string(index);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return name + digits;
}

void ReadList(const IniFile& ini, const std::string& section, const std::string& name,
              std::vector<std::string>& list) {
  list.clear();
  // A negative count runs no iteration, so min alone is enough here.
  const int count = std::min(ini.ReadInteger(section, name + "Count", 20), kMaxListEntries);
  for (int i = 0; i < count; ++i) {
    std::string value = ini.ReadString(section, ListKey(name, i, count), "");
    // Skipping empties shifts later entries forward, unlike ReadListEntries.
    if (!value.empty()) list.push_back(std::move(value));
  }
}

std::vector<std::string> ReadListEntries(const IniFile& ini, const std::string& section, const std::string& name) {
  std::vector<std::string> list;
  // clamp turns a negative count into 0, so the vector size is never negative.
  const int count = std::clamp(ini.ReadInteger(section, name + "Count", 20), 0, kMaxListEntries);
  for (int i = 0; i < count; ++i) list.push_back(ini.ReadString(section, ListKey(name, i, count), ""));
  return list;
}

void WriteList(IniFile& ini, const std::string& section, const std::string& name,
               const std::vector<std::string>& list) {
  // Longer lists are cut to kMaxListEntries. Keys past the new count stay in the section, but
  // readers stop at Count.
  const int count = static_cast<int>(std::min<std::size_t>(list.size(), kMaxListEntries));
  ini.WriteInteger(section, name + "Count", count);
  for (int i = 0; i < count; ++i) ini.WriteString(section, ListKey(name, i, count), list[i]);
}

}  // namespace korvane
