// Workspace flag strings: writing and reading one entry.
#include "corpus/file_flags.h"

namespace korvane {

std::string FlagEntry(char letter, const std::string& value) {
  return std::string(1, letter) + "." + value + " ";
}

std::string FlagValue(const std::string& flags, char letter) {
  const std::string key{letter, '.'};
  // The first "letter." anywhere in the string is taken.
  const std::size_t at = flags.find(key);
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + key.size();
  const std::size_t end = flags.find(' ', start);
  // A value with no space after it runs to the end: "W.5120" gives "5120".
  return flags.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string FlagDataFile(const std::string& dataDir, const std::string& value) {
  // With dataDir "/ws/" and value "LNT12", the file is "/ws/LNT12.tmp".
  return dataDir + value + ".tmp";
}

bool IsPlainDataFileName(const std::string& value) {
  // A zero byte is refused too, since it would cut the name short in C file calls.
  return !value.empty() && value != "." && value != ".." && value.find('/') == std::string::npos &&
         value.find('\0') == std::string::npos;
}

std::string UnsafeDataFileMessage(const std::string& value) {
  return "The workspace names the data file \"" + value + "\" outside its data folder; it is ignored.";
}

}  // namespace korvane
