// SHA-256 against the FIPS 180-4 examples, including messages that end at
// and around the padding boundary, and the same message fed in pieces.
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

std::string Digest(const std::string& message) {
  TSha256 sha;
  sha.Update(message);
  return sha.HexDigest();
}

TEST(Sha256Test, KnownDigests) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Digest(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
  std::string message;
  for (int i = 0; i < 1000; ++i) message += static_cast<char>(i * 7);
  const std::string whole = Digest(message);
  for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
    TSha256 sha;
    for (std::size_t at = 0; at < message.size(); at += piece) sha.Update(std::string_view(message).substr(at, piece));
    EXPECT_EQ(sha.HexDigest(), whole) << "pieces of " << piece;
  }
}

}  // namespace
}  // namespace korvane
