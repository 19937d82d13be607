// The two-by-two contingency table that every association and keyness
// measure is read from, the measures themselves, and what each one means.
//
// One table serves both uses. Its first row is the node's surroundings (the
// word positions counted around the hits of a search) or the study corpus;
// its second row the rest of the corpus or the reference corpus. Its first
// column is the word in question, its second all other words:
//
//                      the word    other words
//   near the node /    O11         O12           R1 = O11 + O12
//     study corpus
//   elsewhere /        O21         O22           R2 = O21 + O22
//     reference
//                      C1          C2            N
//
// The expected count of a cell under independence is its row total times its
// column total over N: E11 = R1 * C1 / N. A collocate is then a word that is
// "key" in the node's surroundings against the rest of the corpus, and the
// same formulas (log-likelihood, Log Ratio, %DIFF) serve both.
//
// Every measure comes with its heading, its formula, a sentence on what it
// means and the publication that defines it (MeasureInfo), and can write its
// formula with the values of a table put in (MeasureWorking): the windows'
// details and the help page say the same thing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct TContingency {
  double O11 = 0, O12 = 0, O21 = 0, O22 = 0;

  double R1() const { return O11 + O12; }
  double R2() const { return O21 + O22; }
  double C1() const { return O11 + O21; }
  double C2() const { return O12 + O22; }
  double N() const { return O11 + O12 + O21 + O22; }
  // Expected counts under independence (0 when N is 0).
  double E11() const;
  double E12() const;
  double E21() const;
  double E22() const;
  // No negative cell and at least one observation.
  bool Valid() const;
};

// A collocate: observed times near the node, windowPositions word positions
// counted around the node's hits (hits x positions per hit), the collocate's
// frequency in the corpus and the corpus size in running words.
TContingency CollocationTable(std::int64_t observed, std::int64_t windowPositions, std::int64_t collocateFrequency,
                              std::int64_t corpusSize);
// A word counted count1 times in a study corpus of total1 running words and
// count2 times in a reference corpus of total2.
TContingency KeynessTable(std::int64_t count1, std::int64_t total1, std::int64_t count2, std::int64_t total2);

enum class TMeasure : int {
  kMI,         // mutual information
  kMI3,        // cubed mutual information
  kTScore,
  kZScore,
  kLogLikelihood,
  kDice,
  kLogDice,
  kDeltaPWordGivenNode,  // P(word | near the node) - P(word | elsewhere)
  kDeltaPNodeGivenWord,  // P(near the node | word) - P(near the node | other words)
  kLogRatio,
  kPercentDiff,
  kBIC,
};
inline constexpr int kMeasureCount = 12;

struct TMeasureInfo {
  TMeasure Measure;
  const char* Key;      // the name on the command line: "mi", "logdice", ...
  const char* Heading;  // the column heading: "MI", "logDice", ...
  const char* Formula;  // in the cells' names: "log2(O11 / E11)"
  const char* Meaning;  // one sentence for a linguist
  const char* Source;   // the publication that defines it
};

const TMeasureInfo& MeasureInfo(TMeasure measure);
// Every measure, in the order of TMeasure.
const std::vector<TMeasureInfo>& AllMeasures();
// The measure named key (its Key or its Heading, case ignored).
std::optional<TMeasure> MeasureByName(std::string_view key);
// The measures of a comma-separated list of names ("mi,t,ll,logdice,deltap"):
// "t" and "z" stand for the t- and z-score, "deltap" for both Delta P. Throws
// Exception "Unknown measure: NAME" naming the first name not known.
std::vector<TMeasure> ParseMeasureList(std::string_view list);

// The value of measure on table, or none where the table gives none (a zero
// cell that the formula divides by or takes the logarithm of).
//
// Zero cells: Log Ratio counts a zero O11 or O21 as 0.5 (Hardie 2014), so a
// word found on one side only still gets a ratio; %DIFF counts a zero
// relative frequency of the second row as 1e-18 (Gabrielatos and Marchi
// 2012), so that words absent from the reference rank above all others; the
// log-likelihood's empty cells add nothing (0 ln 0 = 0).
std::optional<double> MeasureValue(TMeasure measure, const TContingency& table);

// The value as a cell shows it: three decimals ("%.3f"), six for Delta P and
// Dice, which live between -1 and 1; empty when the value is none.
std::string MeasureCell(TMeasure measure, const TContingency& table);

// The formula with the table's values put in and its result, e.g.
// "MI = log2(O11 / E11) = log2(3 / 0.75) = 2.000".
std::string MeasureWorking(TMeasure measure, const TContingency& table);
// The table as text for a details pane: observed counts with their row and
// column totals, and the expected counts, one row a line (LF), the first
// row's caption rowCaption and the second's otherCaption.
std::string ContingencyText(const TContingency& table, const std::string& rowCaption,
                            const std::string& otherCaption);

}  // namespace korvane
