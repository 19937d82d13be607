// Reading the lines of a text file that a user gives us (pattern lists,
// stop lists, reference word lists): LF and CR LF both end a line.
#pragma once

#include <string>
#include <vector>

namespace korvane {

// The lines of path without their line ends. Throws Exception "Unable to
// open file: <path>." when the file cannot be opened or read, and "<path> is
// not a regular file." for a FIFO or a device.
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes lines to path, each ended by CR LF. Throws Exception "Unable to
// open file: <path>." when the file cannot be written.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace korvane
