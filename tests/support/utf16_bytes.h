// UTF-16 text as the bytes of a file, for the tests of Unicode texts.
#pragma once

#include <string>
#include <string_view>

namespace korvane::test {

// The code units of text in either byte order, after a byte-order mark
// unless mark is false.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian, bool mark = true) {
  std::string out;
  if (mark) out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : text) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

}  // namespace korvane::test
