// The encodings that settings share inside INI files: fonts, single
// characters and numbered string lists, and the section of the general
// settings. Every subsystem that keeps settings reads and writes them through
// these, so that a font or a list is written the same way in every section.
#pragma once

#include <string>
#include <vector>

#include "base/font.h"
#include "base/ini_file.h"

namespace korvane {

// The section of the general settings (and of a workspace's save options).
inline constexpr const char* kGeneralSection = "GeneralConfiguration";

// "%s,%d,%d,%d,%d": name, size, style, colour, character set. A missing or
// empty key leaves the font unchanged.
void ReadFont(const IniFile& ini, const std::string& section, const std::string& key, TFont& font);
void WriteFont(IniFile& ini, const std::string& section, const std::string& key, const TFont& font);
std::string FormatFont(const TFont& font);
// Parses a non-empty font value; numbers that do not parse count as 0.
TFont ParseFont(const std::string& value);

// A character as a one-character string; an empty value reads as character 0
// and character 0 is written as an empty value.
char ReadChar(const IniFile& ini, const std::string& section, const std::string& key, char defaultValue);
void WriteChar(IniFile& ini, const std::string& section, const std::string& key, char value);

// A string list under name N: N + "Count" and N + index, the index zero-padded
// to the width ListKeyWidth gives. At most 10,000 entries; a missing count
// reads as 20; empty values are skipped.
void ReadList(const IniFile& ini, const std::string& section, const std::string& name,
              std::vector<std::string>& list);
void WriteList(IniFile& ini, const std::string& section, const std::string& name,
               const std::vector<std::string>& list);
// The same list read entry for entry: an empty value gives an empty entry,
// so that entry k of two parallel lists belong together.
std::vector<std::string> ReadListEntries(const IniFile& ini, const std::string& section, const std::string& name);
// The key of entry index in a list of count entries ("N0", "N07", "N100", ...).
std::string ListKey(const std::string& name, int index, int count);

inline constexpr int kMaxListEntries = 10000;

}  // namespace korvane
