#include "base/errors.h"

namespace korvane {

std::string UnableToOpenFileMessage(const std::string& fileName) {
  return "Unable to open file: " + fileName + ".";
}

std::string UnableToWriteFileMessage(const std::string& fileName) {
  return "Unable to write file: " + fileName + ".";
}

}  // namespace korvane
