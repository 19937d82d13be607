#include "base/text_lines.h"

#include <fstream>

#include "base/errors.h"

namespace korvane {

std::vector<std::string> ReadTextLines(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Exception(UnableToOpenFileMessage(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (file.bad()) throw Exception(UnableToOpenFileMessage(path));
  return lines;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw Exception(UnableToOpenFileMessage(path));
  for (const std::string& line : lines) file << line << "\r\n";
  file.flush();
  if (!file) throw Exception(UnableToOpenFileMessage(path));
}

}  // namespace korvane
