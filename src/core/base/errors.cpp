/*
 * Builds the message texts the core puts into an Exception when a file cannot be opened or
 * written, or when memory runs out.
 */
#include "base/errors.h"

namespace korvane {

std::string UnableToOpenFileMessage(const std::string& fileName) {
  return "Unable to open file: " + fileName + ".";
}

std::string UnableToWriteFileMessage(const std::string& fileName) {
  return "Unable to write file: " + fileName + ".";
}

std::string OutOfMemoryMessage() {
  return "Not enough memory to complete the requested operation. Please quit some applications and try again.";
}

}  // namespace korvane
