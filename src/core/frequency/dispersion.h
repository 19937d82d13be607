// Dispersion: how evenly a word is spread over the parts of a corpus (its
// texts, or ten equal parts of a corpus of one text), beside how often it
// occurs. A word found 100 times in one text of fifty is not as common as one
// found twice in every text.
//
// For a word with frequency v_i in part i of n parts, f = sum of v_i, and
// part i holding the share s_i of the corpus's running words:
//
//   range        the number of parts with v_i > 0, and that as a percentage
//                of n;
//   Juilland's D 1 - CV / sqrt(n - 1), CV the coefficient of variation
//                (population standard deviation over mean) of the word's
//                relative frequencies v_i / (size of part i); 1 is perfectly
//                even, 0 all in one part (Juilland and Chang-Rodriguez 1964);
//   Gries's DP   0.5 * sum of |v_i / f - s_i|: 0 is the spread the part
//                sizes lead one to expect, values towards 1 uneven (Gries
//                2008);
//   DPnorm       DP / (1 - min s_i), which reaches 1 for a word found only in
//                the smallest part (Lijffijt and Gries 2012).
//
// TPartCounts gathers each word's counts per part from the corpus word count:
// the count stops at the end of each part and hands over its tally, whose
// counts so far are kept; the words are folded as the corpus word table
// folds them when the count is over.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvane {

class LanguageState;
class TWordTally;

// A corpus of one text is cut into this many parts of equal word counts.
inline constexpr int kSingleTextParts = 10;

struct TDispersion {
  bool Defined = false;  // false for a word not counted in any part
  std::int32_t Range = 0;
  double RangePercent = 0;
  std::optional<double> JuillandD;  // none with a single part
  double DP = 0;
  std::optional<double> DPnorm;  // none when one part holds the whole corpus
};

// The dispersion of a word counted counts[i] times in part i of partSizes[i]
// running words. Parts of size 0 are left out.
TDispersion DispersionOf(std::span<const std::uint32_t> counts, std::span<const std::uint64_t> partSizes);

// What a word's dispersion numbers are: its counts and the part sizes, then
// each measure's formula with the values put in, its meaning and its source;
// LF lines.
std::string DispersionWorking(std::span<const std::uint32_t> counts, std::span<const std::uint64_t> partSizes);

class TPartCounts {
 public:
  // At the end of a part: keeps the tally's counts so far.
  void Cut(const TWordTally& tally);
  // After the last cut: folds the forms as a table with caseFolding in
  // language does (lower-cased), so that CountsOf finds the table's words.
  void Fold(const LanguageState& language, bool caseFolding);

  std::size_t PartCount() const { return sizes_.size(); }
  // Running words of each part.
  const std::vector<std::uint64_t>& PartSizes() const { return sizes_; }
  // A word's count in each part (PartCount of them), or none when it was
  // not counted.
  const std::vector<std::uint32_t>* CountsOf(std::string_view word) const;
  // The dispersion of a word of the corpus word table.
  TDispersion DispersionOfWord(std::string_view word) const;

 private:
  std::vector<std::vector<std::uint32_t>> cuts_;  // each form's count at each cut
  std::vector<std::uint64_t> sizes_;
  std::uint64_t lastTotal_ = 0;
  std::vector<std::string> forms_;  // as of the last cut
  std::unordered_map<std::string, std::vector<std::uint32_t>> words_;
};

}  // namespace korvane
