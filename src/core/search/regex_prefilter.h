// TRegexPrefilter: finds the needles of an expression (regex_literals.h) in
// text bytes, so that the regular-expression scan can leap over text where no
// match can lie instead of copying it and running the automaton over it.
//
// It jumps from one anchor byte to the next with a TByteFinder (the anchor
// of each needle is its rarest position; a table walk when the anchors are
// more than four bytes) and checks the needles around each. The tables are
// built once per compiled expression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/byte_finder.h"
#include "search/regex/regex_literals.h"

namespace korvane {

class TRegexPrefilter {
 public:
  // An inactive prefilter when needles is empty.
  explicit TRegexPrefilter(const std::vector<TRegexLiteral>& needles);

  bool Active() const { return !needles_.empty(); }
  // The longest needle, in bytes.
  std::int32_t MaxLength() const { return maxLength_; }

  // Looks at the needles that start in [0, startsEnd) of data and lie
  // wholly in [0, size) (startsEnd <= size). Returns -1 when there is none.
  // Otherwise returns an offset e that no such needle ends before (a lower
  // bound on all their ends), with e at most the end of one of them: a view
  // of the text that holds one of these needles reaches at least to e.
  std::ptrdiff_t FindEnd(const unsigned char* data, std::size_t startsEnd, std::size_t size) const;

 private:
  struct TNeedle {
    std::vector<std::array<bool, 256>> Sets;  // membership per position
    std::int32_t Anchor = 0;                  // the position looked for first
  };

  std::vector<TNeedle> needles_;
  std::int32_t maxLength_ = 0;
  std::int32_t minLength_ = 0;
  std::int32_t maxAnchor_ = 0;
  std::int32_t minTail_ = 0;  // least length past the anchor
  std::array<bool, 256> anchorBytes_{};
  bool useFinder_ = false;    // at most TByteFinder::kMaxBytes anchor bytes
  TByteFinder finder_;
  // A single needle is looked for sixteen places at a time by two of its
  // positions, the rarest and the next rarest, each of a few bytes.
  bool usePair_ = false;
  std::int32_t pairAt_[2] = {0, 0};
  TByteFinder pair_[2];

  // FindEnd by the pair; -1 when none.
  std::ptrdiff_t FindEndByPair(const unsigned char* data, std::size_t startsEnd, std::size_t size) const;
};

}  // namespace korvane
