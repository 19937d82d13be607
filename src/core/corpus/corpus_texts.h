// What can be said of a corpus's texts without loading anything: whether a
// name is a URL or a file looks like text, the absolute form of a path, the
// corpus word total, and sizes and counts as the corpus panels show them.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

class Corpus;

// True when the name, lower-cased, begins with "http://" or "ftp://".
bool IsURL(const std::string& name);

// True when fewer than 5 of the first 256 bytes (up to the first zero byte)
// are control bytes other than tab, line feed, form feed and carriage return
// (or 127 or 255). A file that cannot be read counts as text, so that opening
// it reports why it cannot be opened.
bool IsTextFile(const std::string& path);

// The absolute form of a path with single separators. A bare name stays a
// bare name; no character that a file name may hold is removed.
std::string NormalizePath(const std::string& path);

// TotalWords becomes the sum of the word counts, or 0 as soon as one text is
// not counted. A sum past the largest 32-bit value stays at that value.
void RecomputeTotalWords(Corpus& corpus);

// "0 bytes", "1 byte", "2.00 kbytes", "1.50 mbytes".
std::string SizeText(std::int64_t size);
// The digits of n with the locale's thousands separator between groups of three.
std::string WithThousands(std::int64_t n);

}  // namespace korvane
