// SHA-256 (FIPS 180-4), so that a result written for scripts can name the
// exact bytes of every text it was computed from. Bytes are fed in pieces of
// any size; the digest comes out as 64 lower-case hexadecimal digits, as
// sha256sum prints it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

class TSha256 {
 public:
  TSha256();

  // Adds the next piece of the message.
  void Update(std::string_view bytes);
  // The digest of everything added, in hexadecimal. The object is spent
  // afterwards: start a new one for the next message.
  std::string HexDigest();

 private:
  void Compress(const unsigned char* block);

  std::array<std::uint32_t, 8> state_;
  std::array<unsigned char, 64> block_{};
  std::size_t blockUsed_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};

}  // namespace korvane
