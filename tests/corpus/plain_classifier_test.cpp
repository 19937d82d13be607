// The classes of a stretch outside tags: every unit (the scalar loop and,
// where the processor runs them, AVX2 and AVX-512 VBMI) gives a plain
// table lookup's classes for every byte value, at every start offset and
// length up to 200, with carriage return + line feed pairs split across
// 16-, 32- and 64-byte steps and across two calls.
#include "corpus/plain_classifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {
namespace {

using TUnit = TPlainClassifier::TUnit;

struct Table {
  std::array<std::uint8_t, 256> classes{};
  CharSet lower;
};

// Classes that use all three bits, and lowered bytes in both halves of the
// byte values (the line feed among them), so that each table and each bit
// of the vector lookups is looked at.
Table MixedTable() {
  Table t;
  for (int c = 0; c < 256; ++c) t.classes[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((c * 7 + c / 16) % 8);
  for (int c : {int{'\n'}, 0x01, 0x7F, 0x80, 0xC3, 0xFF}) {
    t.lower.set(static_cast<std::size_t>(c));
    if (t.classes[static_cast<std::size_t>(c)] == 0) t.classes[static_cast<std::size_t>(c)] = 3;
  }
  return t;
}

std::vector<std::uint8_t> Reference(const Table& t, const std::vector<unsigned char>& bytes, unsigned char before) {
  std::vector<std::uint8_t> out;
  for (unsigned char c : bytes) {
    std::uint8_t cls = t.classes[c];
    if (t.lower.test(c) && before == '\r') --cls;
    out.push_back(cls);
    before = c;
  }
  return out;
}

// Every byte value once, in a scattered order, with carriage return + line
// feed pairs (and a lowered byte after a carriage return) around the 16-,
// 32- and 64-byte marks of the first start offsets.
std::vector<unsigned char> Text() {
  std::vector<unsigned char> text;
  for (int k = 0; k < 256; ++k) text.push_back(static_cast<unsigned char>((k * 167 + 13) % 256));
  for (std::size_t at : {15u, 31u, 47u, 63u, 64u, 95u, 127u, 128u, 191u}) {
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), {'\r', '\n'});
  }
  text.insert(text.begin() + 80, {'\r', 0xC3, '\r', '\r', '\n', '\n'});
  return text;
}

TEST(PlainClassifier, EveryUnitGivesTheTablesClassesAtEveryOffsetAndLength) {
  const Table table = MixedTable();
  const std::vector<unsigned char> text = Text();
  ASSERT_GE(text.size(), 63u + 200u);
  for (TUnit unit : {TUnit::Scalar, TUnit::Avx2, TUnit::Avx512Vbmi}) {
    const TPlainClassifier classifier(table.classes, table.lower, unit);
    SCOPED_TRACE(testing::Message() << "unit " << static_cast<int>(classifier.Unit()));
    for (std::size_t start = 0; start < 64; ++start) {
      for (std::size_t length = 0; length <= 200; ++length) {
        // A stretch of its own size, so that a read past its end is caught
        // by the sanitizers.
        const std::vector<unsigned char> bytes(text.begin() + static_cast<std::ptrdiff_t>(start),
                                               text.begin() + static_cast<std::ptrdiff_t>(start + length));
        const unsigned char before = start > 0 ? text[start - 1] : '\r';
        const std::vector<std::uint8_t> expected = Reference(table, bytes, before);
        std::vector<std::uint8_t> out(length + 1, 0xEE);
        ASSERT_EQ(classifier.Classify(bytes.data(), length, before, out.data()), out.data() + length);
        ASSERT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)), expected)
            << "start " << start << ", length " << length;
        ASSERT_EQ(out[length], 0xEE) << "wrote past the end";
        // The same stretch in two calls, split at every point: the second
        // call learns the byte before it from the first call's last byte.
        if (start % 8 != 0) continue;
        for (std::size_t split = 0; split <= length; ++split) {
          std::vector<std::uint8_t> parts(length);
          std::uint8_t* end = classifier.Classify(bytes.data(), split, before, parts.data());
          classifier.Classify(bytes.data() + split, length - split, split > 0 ? bytes[split - 1] : before, end);
          ASSERT_EQ(parts, expected) << "start " << start << ", length " << length << ", split at " << split;
        }
      }
    }
  }
}

TEST(PlainClassifier, AUnitThisProcessorLacksFallsBackToOneItRuns) {
  const Table table = MixedTable();
  const TPlainClassifier best(table.classes, table.lower);
  EXPECT_EQ(best.Unit(), TPlainClassifier::BestUnit());
  for (TUnit unit : {TUnit::Scalar, TUnit::Avx2, TUnit::Avx512Vbmi})
    EXPECT_LE(TPlainClassifier(table.classes, table.lower, unit).Unit(), TPlainClassifier::BestUnit());
  EXPECT_EQ(TPlainClassifier(table.classes, table.lower, TUnit::Scalar).Unit(), TUnit::Scalar);
}

}  // namespace
}  // namespace korvane
