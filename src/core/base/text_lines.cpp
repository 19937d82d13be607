/*
 * Reads a user's text file into lines, taking LF or CR LF as a line end, and writes lines back
 * with CR LF after each.
 */
#include "base/text_lines.h"

#include <fstream>
#include <string_view>

#include "base/errors.h"
#include "base/regular_file.h"

namespace korvane {

std::vector<std::string> ReadTextLines(const std::string& path) {
  const std::string text = ReadRegularFile(path);
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without LF is still kept, but a final LF adds no empty line: "a\r\nb\n" gives
    // "a" and "b".
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw Exception(UnableToOpenFileMessage(path));
  for (const std::string& line : lines) file << line << "\r\n";
  // Flushing first makes a failed write show in the check below.
  file.flush();
  if (!file) throw Exception(UnableToOpenFileMessage(path));
}

}  // namespace korvane
