/*
 * Holds an INI configuration in memory, keeping sections and keys in file order and finding them
 * through case-folded indexes. Load reads the file once, and a missing file gives an empty
 * configuration. Parse fills the sections and their entries, the Read and Write calls work on that
 * copy, and Save writes the whole text back. Each Section pairs its entries vector with an index
 * from folded key to position, and IniFile pairs sections_ with sectionIndex_ the same way, so
 * every erase rebuilds the index it shifts.
 */
#include "base/ini_file.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/errors.h"
#include "base/regular_file.h"
#include "base/temp_file.h"

namespace korvane {
namespace {

// Only ASCII A to Z are folded, so "Font" and "FONT" match, while accented letters and other bytes
// must match exactly.
std::string FoldCase(std::string_view s) {
  std::string folded(s);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return folded;
}

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile IniFile::Load(const std::string& path) {
  IniFile ini(path);
  struct stat st {};
  // Only a path that does not exist yields an empty configuration; any other stat failure still
  // goes on to ReadRegularFile.
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return ini;
  ini.Parse(ReadRegularFile(path));
  return ini;
}

void IniFile::Parse(std::string_view text) {
  Section* current = nullptr;
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    // The carriage return of CRLF lines is stripped before trimming, so files written by ToText
    // read back unchanged.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      // The name is the text between '[' and the first ']', or the rest of the line when ']' is
      // missing; for example, "[ Fonts ]x" names the section "Fonts".
      std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      // A repeated header reopens the earlier section, so its keys merge into the first one.
      current = FindSection(name);
      if (current == nullptr) current = &AddSection(name);
      continue;
    }
    if (current == nullptr) continue;  // lines before the first section are ignored
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    std::string_view value = Trim(line.substr(eq + 1));
    // The first occurrence of a key wins, and later duplicates in the file are dropped.
    if (current->Find(key) == nullptr) current->Add(key, value);
  }
}

const IniFile::Entry* IniFile::Section::Find(std::string_view key) const {
  const auto it = index.find(FoldCase(key));
  // The pointer points into entries and holds only until that vector grows or shrinks.
  return it == index.end() ? nullptr : &entries[it->second];
}

IniFile::Entry* IniFile::Section::Find(std::string_view key) {
  const auto it = index.find(FoldCase(key));
  return it == index.end() ? nullptr : &entries[it->second];
}

void IniFile::Section::Add(std::string_view key, std::string_view value) {
  // The index records the size before push_back, which is exactly the new entry's slot.
  index.emplace(FoldCase(key), entries.size());
  entries.push_back(Entry{std::string(key), std::string(value)});
}

void IniFile::Section::Reindex() {
  index.clear();
  for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(FoldCase(entries[i].key), i);
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  const auto it = sectionIndex_.find(FoldCase(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  const auto it = sectionIndex_.find(FoldCase(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::AddSection(std::string_view name) {
  sectionIndex_.emplace(FoldCase(name), sections_.size());
  sections_.push_back(Section{std::string(name), {}, {}});
  return sections_.back();
}

const IniFile::Entry* IniFile::FindEntry(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  return s == nullptr ? nullptr : s->Find(key);
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const Entry* e = FindEntry(section, key);
  return std::string(e != nullptr ? std::string_view(e->value) : defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  const Entry* e = FindEntry(section, key);
  if (e == nullptr) return defaultValue;
  std::string s = e->value;
  int base = 10;
  std::size_t start = 0;
  bool negative = false;
  // An optional sign comes first, then '$' or 0x marks hexadecimal; "-$10" reads as -16 and "0x1F"
  // reads as 31.
  if (start < s.size() && (s[start] == '-' || s[start] == '+')) negative = s[start++] == '-';
  if (start < s.size() && s[start] == '$') {
    base = 16;
    ++start;
  } else if (start + 1 < s.size() && s[start] == '0' && (s[start + 1] == 'x' || s[start + 1] == 'X')) {
    base = 16;
    start += 2;
  }
  // A value with no digits after its sign or prefix, such as "-" or "$", yields the default.
  if (start >= s.size()) return defaultValue;
  long long value = 0;
  for (std::size_t i = start; i < s.size(); ++i) {
    const char c = s[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return defaultValue;
    value = value * base + digit;
    // Stopping above 0xFFFFFFFF keeps the long long from overflowing on long digit strings.
    if (value > 0xFFFFFFFFLL) return defaultValue;
  }
  if (negative) value = -value;
  // Positive hexadecimal above 0x7FFFFFFF wraps to a 32-bit signed value: $FFFFFFFF gives
  // 4294967295 - 4294967296 = -1, and $80000000 gives INT32_MIN.
  if (base == 16 && !negative && value > 0x7FFFFFFFLL) value -= 0x100000000LL;  // $FFFFFFFF is -1
  // Decimal values outside the int32 range, such as 3000000000, give the default instead of
  // wrapping.
  if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return static_cast<std::int32_t>(value);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  // Any non-zero integer reads as true; a value that is not a number gives defaultValue.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = FindSection(section);
  if (s == nullptr) s = &AddSection(section);
  // An existing key keeps its original spelling and place; only its value changes.
  if (Entry* e = s->Find(key)) e->value = std::string(value);
  else s->Add(key, value);
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const Entry& e : s->entries) keys.push_back(e.key);
  return keys;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

void IniFile::EraseSection(std::string_view section) {
  const auto it = sectionIndex_.find(FoldCase(section));
  if (it == sectionIndex_.end()) return;
  // Erasing shifts the position of every later section, so the whole index is rebuilt from
  // sections_.
  sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(it->second));
  sectionIndex_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i) sectionIndex_.emplace(FoldCase(sections_[i].name), i);
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (s == nullptr) return;
  const Entry* e = s->Find(key);
  if (e == nullptr) return;
  // The entry's position is its pointer offset within entries; Reindex then rebuilds the positions
  // that shifted.
  s->entries.erase(s->entries.begin() + (e - s->entries.data()));
  s->Reindex();
}

std::string IniFile::ToText() const {
  std::string out;
  bool first = true;
  for (const Section& s : sections_) {
    // A blank line separates sections, and every line ends with CRLF.
    if (!first) out += "\r\n";
    first = false;
    out += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) out += e.key + "=" + e.value + "\r\n";
  }
  return out;
}

void IniFile::Save() const {
  // The file is rewritten from memory, so comments and lines before the first section in the
  // original are not kept.
  WriteFileAtomically(path_, ToText(), UnableToOpenFileMessage(path_));
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& message) {
  TReplacementFile file(path, message);
  file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.Commit();
}

}  // namespace korvane
