// The one door through which the program opens a file to read it: corpus
// texts, settings and workspace files, index tables, frequency files, word
// and pattern lists. Only a regular file passes. A FIFO would make a reader
// wait for a writer that may never come, a device such as /dev/zero never
// ends, and a socket cannot be read as a file at all; each of them is
// refused with a clear message instead, without waiting on it. The null
// device is the one exception: it reads as an empty file at once, and
// scripts name it for "no settings" (--ini /dev/null) or "nothing".
#pragma once

#include <string>

namespace korvane {

// What OpenRegularFile returns for a file that exists but is not regular.
inline constexpr int kNotRegular = -2;

// Opens fileName with the open(2) flags given (new files get mode 0644),
// without waiting on a FIFO, and returns its descriptor; -1 when it cannot be
// opened (errno tells why) or is a folder, kNotRegular for any other file
// that is not regular (the null device passes, as an empty file).
int OpenRegularFile(const std::string& fileName, int flags);

// "NAME is not a regular file."
std::string NotARegularFileMessage(const std::string& fileName);

// The whole content of the regular file path. Throws Exception with
// NotARegularFileMessage for a file that is not regular, and with failure
// (by default UnableToOpenFileMessage) when it cannot be opened or read.
std::string ReadRegularFile(const std::string& path, const std::string& failure = {});

}  // namespace korvane
