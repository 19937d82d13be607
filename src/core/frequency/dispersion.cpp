// Range, Juilland's D and Gries's DP of a word over the parts of a corpus.
#include "frequency/dispersion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frequency/word_tally.h"
#include "language/language.h"

namespace korvane {

// Works in two passes over the shorter of the two spans, skipping every part of size 0. The first
// pass sums the corpus size, the word's frequency f and its range. The second pass needs those
// totals for the shares s_i and the relative frequencies. With no sized part or f of 0, the
// default result comes back with Defined false.
TDispersion DispersionOf(std::span<const std::uint32_t> counts, std::span<const std::uint64_t> partSizes) {
  TDispersion d;
  double corpus = 0, frequency = 0;
  std::size_t parts = 0;
  for (std::size_t i = 0; i < counts.size() && i < partSizes.size(); ++i) {
    if (partSizes[i] == 0) continue;
    ++parts;
    corpus += static_cast<double>(partSizes[i]);
    frequency += counts[i];
    if (counts[i] > 0) ++d.Range;
  }
  if (parts == 0 || frequency <= 0) return d;
  d.Defined = true;
  // Example: the word occurs in 3 of 4 sized parts, so 100 * 3 / 4 = 75.
  d.RangePercent = 100.0 * d.Range / static_cast<double>(parts);
  // smallest starts at 1 because no share can exceed 1, so the first part's share always replaces
  // it.
  double dp = 0, smallest = 1, sum = 0, squares = 0;
  for (std::size_t i = 0; i < counts.size() && i < partSizes.size(); ++i) {
    if (partSizes[i] == 0) continue;
    const double share = static_cast<double>(partSizes[i]) / corpus;
    smallest = std::min(smallest, share);
    // Example: parts of 100 and 300 words give shares 0.25 and 0.75. Counts 4 and 0 give f = 4, so
    // the sum is |1 - 0.25| + |0 - 0.75| = 1.5 and DP is 0.75.
    dp += std::fabs(counts[i] / frequency - share);
    const double relative = counts[i] / static_cast<double>(partSizes[i]);
    sum += relative;
    squares += relative * relative;
  }
  d.DP = dp / 2;
  // smallest is 1 only when a single sized part holds the whole corpus, so DPnorm stays empty
  // there. In the example above it is 0.75 / (1 - 0.25) = 1.
  if (smallest < 1) d.DPnorm = d.DP / (1 - smallest);
  if (parts > 1) {
    const double n = static_cast<double>(parts);
    const double mean = sum / n;
    // The population variance comes from the mean of squares minus the square of the mean.
    // Rounding can push it slightly below 0, so it is clamped before the square root. The mean is
    // positive here because f > 0 puts a count in some sized part.
    const double deviation = std::sqrt(std::max(0.0, squares / n - mean * mean));
    // Example: two parts with equal relative frequencies give deviation 0 and D = 1.
    d.JuillandD = 1 - deviation / mean / std::sqrt(n - 1);
  }
  return d;
}

namespace {

// Formats value with a fixed number of decimals into a small buffer.
std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// Lists the counts and sizes with the same skipping of zero-size parts as DispersionOf, so the
// shown values and n match the measures. An undefined result stops after these two lines.
std::string DispersionWorking(std::span<const std::uint32_t> counts, std::span<const std::uint64_t> partSizes) {
  const TDispersion d = DispersionOf(counts, partSizes);
  std::string text = "Counts in the parts (v): ";
  std::string sizes = "Part sizes in words: ";
  double frequency = 0;
  std::size_t parts = 0;
  for (std::size_t i = 0; i < counts.size() && i < partSizes.size(); ++i) {
    if (partSizes[i] == 0) continue;
    text += (parts > 0 ? ", " : "") + std::to_string(counts[i]);
    sizes += (parts > 0 ? ", " : "") + std::to_string(partSizes[i]);
    frequency += counts[i];
    ++parts;
  }
  text += " (f = " + Fixed(frequency, 0) + ")\n" + sizes + "\n";
  if (!d.Defined) return text;
  text += "Range = " + std::to_string(d.Range) + " of " + std::to_string(parts) + " parts = " +
          Fixed(d.RangePercent, 2) + "%\n  In how many parts the word occurs at all.\n";
  text += "Juilland's D = 1 - CV / sqrt(n - 1) = " +
          (d.JuillandD ? "1 - CV / sqrt(" + std::to_string(parts - 1) + ") = " + Fixed(*d.JuillandD, 3)
                       : std::string("not defined for one part")) +
          "\n  1 for a perfectly even spread, 0 for a word in one part only.\n"
          "  Source: Juilland, A. and E. Chang-Rodriguez (1964). Frequency Dictionary of Spanish Words. "
          "Mouton.\n";
  text += "DP = 0.5 * sum of |v / f - s| = " + Fixed(d.DP, 3) +
          "\n  0 when the word is spread as the part sizes lead one to expect, towards 1 the more it clusters.\n"
          "  Source: Gries, S. Th. (2008). Dispersions and adjusted frequencies in corpora. International "
          "Journal of Corpus Linguistics 13(4): 403-437.\n";
  text += "DPnorm = DP / (1 - min s) = " + (d.DPnorm ? Fixed(*d.DPnorm, 3) : std::string("not defined")) +
          "\n  DP scaled to reach 1 for a word found only in the smallest part.\n"
          "  Source: Lijffijt, J. and S. Th. Gries (2012). Correction to Stefan Th. Gries' \"Dispersions and "
          "adjusted frequencies in corpora\". International Journal of Corpus Linguistics 17(1): 147-149.\n";
  return text;
}

// Snapshots the tally's cumulative count of each form, in ForEachForm order, at the end of a part.
// Counts are capped at UINT32_MAX. forms_ is replaced by the latest form list. The part's size is
// the growth of the tally total since the previous cut.
void TPartCounts::Cut(const TWordTally& tally) {
  std::vector<std::uint32_t> counts;
  counts.reserve(tally.FormCount());
  forms_.clear();
  forms_.reserve(tally.FormCount());
  tally.ForEachForm([&](std::string_view form, std::uint64_t count) {
    counts.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(count, UINT32_MAX)));
    forms_.emplace_back(form);
  });
  cuts_.push_back(std::move(counts));
  sizes_.push_back(tally.Total() - lastTotal_);
  lastTotal_ = tally.Total();
}

// Fold treats position i in every cut as the form forms_[i]. It turns cumulative snapshots into
// per-part counts: snapshots 2, 5, 5 give 2, 3, 0. A form missing from an earlier, shorter cut
// counts 0 there. Forms that fold to the same word add up in one vector.
void TPartCounts::Fold(const LanguageState& language, bool caseFolding) {
  words_.clear();
  const std::size_t parts = cuts_.size();
  for (std::size_t form = 0; form < forms_.size(); ++form) {
    const std::string word = caseFolding ? language.LowerCaseCopy(forms_[form]) : forms_[form];
    std::vector<std::uint32_t>& counts = words_[word];
    counts.resize(parts);
    std::uint32_t before = 0;  // the form's count at the previous cut
    for (std::size_t part = 0; part < parts; ++part) {
      const std::vector<std::uint32_t>& cut = cuts_[part];
      const std::uint32_t now = form < cut.size() ? cut[form] : 0;
      counts[part] += now - before;
      before = now;
    }
  }
  // The snapshots are freed; only words_ and sizes_ are needed afterwards.
  cuts_.clear();
  cuts_.shrink_to_fit();
  forms_.clear();
  forms_.shrink_to_fit();
}

// Finds only the folded spelling. The pointer refers into words_ and stays valid until the next
// Fold.
const std::vector<std::uint32_t>* TPartCounts::CountsOf(std::string_view word) const {
  const auto found = words_.find(std::string(word));
  return found == words_.end() ? nullptr : &found->second;
}

// A word with no counts gives the default TDispersion, with Defined false.
TDispersion TPartCounts::DispersionOfWord(std::string_view word) const {
  const std::vector<std::uint32_t>* counts = CountsOf(word);
  if (counts == nullptr) return {};
  return DispersionOf(*counts, sizes_);
}

}  // namespace korvane
