// Association and keyness measures over a two-by-two table.
#include "frequency/contingency.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "base/errors.h"

namespace korvane {
namespace {

// A number in a working: up to six significant digits, no trailing zeros.
std::string Num(double value) {
  // %.6g switches to exponent form for large values: 1234567 gives 1.23457e+06, while
  // 0.000123456789 gives 0.000123457.
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// o * ln(o / e); an empty cell adds nothing.
double LogTerm(double o, double e) { return o > 0 && e > 0 ? o * std::log(o / e) : 0; }

// A table that matches independence gives 0: 10, 90, 90, 810 has E11 = 100 * 100 / 1000 = 10 and
// every expected count equal to its observed one, so each term is a multiple of ln 1 = 0.
double LogLikelihood(const TContingency& t) {
  return 2 * (LogTerm(t.O11, t.E11()) + LogTerm(t.O12, t.E12()) + LogTerm(t.O21, t.E21()) +
              LogTerm(t.O22, t.E22()));
}

// The log-likelihood of a keyness comparison over the word's two cells, as
// the corpus comparison computes it (Rayson and Garside 2000).
double WordCellsLogLikelihood(const TContingency& t) {
  // Only the word's column enters, two terms instead of four; BIC subtracts ln N from this.
  return 2 * (LogTerm(t.O11, t.E11()) + LogTerm(t.O21, t.E21()));
}

// Log Ratio's and %DIFF's stand-ins for zero counts.
constexpr double kZeroCount = 0.5;
// Keeps %DIFF finite when the second row has no occurrence.
constexpr double kZeroRelativeFrequency = 1e-18;

// MeasureInfo indexes this table by the enum's value, so the entries must stay in TMeasure order;
// MeasureByName accepts both Key and Heading.
const std::vector<TMeasureInfo> kMeasures = {
    {TMeasure::kMI, "mi", "MI", "log2(O11 / E11)",
     "How many times more often (as a power of 2) the word occurs near the node than chance predicts; "
     "it favours rare words.",
     "Church, K. W. and P. Hanks (1990). Word association norms, mutual information, and lexicography. "
     "Computational Linguistics 16(1): 22-29."},
    {TMeasure::kMI3, "mi3", "MI3", "log2(O11^3 / E11)",
     "Mutual information with the observed count cubed, which lifts frequent collocates that plain MI "
     "ranks below rare ones.",
     "Daille, B. (1994). Approche mixte pour l'extraction automatique de terminologie. PhD thesis, "
     "Universite Paris 7; Oakes, M. P. (1998). Statistics for Corpus Linguistics. Edinburgh University Press."},
    {TMeasure::kTScore, "t", "T-score", "(O11 - E11) / sqrt(O11)",
     "How confidently the word occurs near the node more often than chance predicts; it favours frequent "
     "words.",
     "Church, K. W., W. Gale, P. Hanks and D. Hindle (1991). Using statistics in lexical analysis. In U. "
     "Zernik (ed.), Lexical Acquisition, 115-164. Lawrence Erlbaum."},
    {TMeasure::kZScore, "z", "Z-score", "(O11 - E11) / sqrt(E11)",
     "How many standard deviations the observed count lies above the expected one; large for rare words.",
     "Berry-Rogghe, G. L. M. (1973). The computation of collocations and their relevance in lexical "
     "studies. In A. J. Aitken et al. (eds.), The Computer and Literary Studies, 103-112. Edinburgh "
     "University Press."},
    {TMeasure::kLogLikelihood, "ll", "LL", "2 * sum of Oij * ln(Oij / Eij)",
     "How surprising the table is if the word and the node (or the two corpora) were independent; above "
     "3.84 the difference is significant at p < 0.05, above 10.83 at p < 0.001.",
     "Dunning, T. (1993). Accurate methods for the statistics of surprise and coincidence. Computational "
     "Linguistics 19(1): 61-74."},
    {TMeasure::kDice, "dice", "Dice", "2 * O11 / (R1 + C1)",
     "The share of the node's positions and the word's occurrences that they have in common, from 0 to 1.",
     "Smadja, F., K. R. McKeown and V. Hatzivassiloglou (1996). Translating collocations for bilingual "
     "lexicons: a statistical approach. Computational Linguistics 22(1): 1-38."},
    {TMeasure::kLogDice, "logdice", "logDice", "14 + log2(2 * O11 / (R1 + C1))",
     "Dice on a scale whose maximum is 14, independent of the corpus size; one point more means the pair "
     "is twice as exclusive.",
     "Rychly, P. (2008). A lexicographer-friendly association score. Proceedings of Recent Advances in "
     "Slavonic Natural Language Processing (RASLAN 2008), 6-9."},
    {TMeasure::kDeltaPWordGivenNode, "deltap21", "DeltaP w|n", "O11 / R1 - O21 / R2",
     "How much more likely the word becomes near the node than elsewhere: the node's attraction of the "
     "word, from -1 to 1.",
     "Ellis, N. C. (2007). Language acquisition as rational contingency learning. Applied Linguistics "
     "27(1): 1-24; Gries, S. Th. (2013). 50-something years of work on collocations. International "
     "Journal of Corpus Linguistics 18(1): 137-165."},
    {TMeasure::kDeltaPNodeGivenWord, "deltap12", "DeltaP n|w", "O11 / C1 - O12 / C2",
     "How much more likely the node's surroundings become where the word stands than where other words "
     "stand: the word's attraction of the node, from -1 to 1.",
     "Ellis, N. C. (2007). Language acquisition as rational contingency learning. Applied Linguistics "
     "27(1): 1-24; Gries, S. Th. (2013). 50-something years of work on collocations. International "
     "Journal of Corpus Linguistics 18(1): 137-165."},
    {TMeasure::kLogRatio, "logratio", "Log Ratio", "log2((O11 / R1) / (O21 / R2))",
     "The binary logarithm of the ratio of the word's relative frequencies in the two rows: 1 means twice "
     "as frequent, -1 half as frequent (a zero count is taken as 0.5).",
     "Hardie, A. (2014). Log Ratio - an informal introduction. ESRC Centre for Corpus Approaches to Social "
     "Science (CASS), Lancaster University."},
    {TMeasure::kPercentDiff, "pctdiff", "%DIFF", "(O11 / R1 - O21 / R2) * 100 / (O21 / R2)",
     "By how many percent the word's relative frequency in the first row exceeds that in the second (a "
     "zero relative frequency in the second row is taken as 1e-18).",
     "Gabrielatos, C. and A. Marchi (2012). Keyness: appropriate metrics and practical issues. CADS "
     "International Conference 2012, University of Bologna."},
    {TMeasure::kBIC, "bic", "BIC", "2 * (O11 ln(O11 / E11) + O21 ln(O21 / E21)) - ln(N)",
     "The Bayes factor approximation of the comparison's log-likelihood (over the word's two cells, as "
     "the corpus comparison's LL): above 2 the evidence for a difference is positive, above 6 strong, "
     "above 10 very strong.",
     "Wilson, A. (2013). Embracing Bayes factors for key item analysis in corpus linguistics. In M. "
     "Bieswanger and A. Koll-Stobbe (eds.), New Approaches to the Study of Linguistic Variability, 3-11. "
     "Peter Lang."},
};

// Compares byte by byte after tolower, so only ASCII case may differ: ll matches LL and logdice
// matches logDice; strings of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// With R1 400, C1 50 and N 100000, E11 = 400 * 50 / 100000 = 0.2; an empty table gives 0 instead
// of dividing by zero.
double TContingency::E11() const { return N() > 0 ? R1() * C1() / N() : 0; }
double TContingency::E12() const { return N() > 0 ? R1() * C2() / N() : 0; }
double TContingency::E21() const { return N() > 0 ? R2() * C1() / N() : 0; }
double TContingency::E22() const { return N() > 0 ? R2() * C2() / N() : 0; }

// A negative cell, such as a CollocationTable whose observed count exceeds the collocate's
// frequency, leaves every measure undefined.
bool TContingency::Valid() const { return O11 >= 0 && O12 >= 0 && O21 >= 0 && O22 >= 0 && N() > 0; }

TContingency CollocationTable(std::int64_t observed, std::int64_t windowPositions, std::int64_t collocateFrequency,
                              std::int64_t corpusSize) {
  TContingency t;
  t.O11 = static_cast<double>(observed);
  t.O12 = static_cast<double>(windowPositions - observed);
  t.O21 = static_cast<double>(collocateFrequency - observed);
  // Observed 5 in 400 window positions, frequency 50 and corpus 100000 give O12 395, O21 45 and
  // O22 100000 - 400 - 50 + 5 = 99555; observed is added back because it was subtracted in both
  // the window and the frequency.
  t.O22 = static_cast<double>(corpusSize - windowPositions - collocateFrequency + observed);
  return t;
}

// Rows are the two corpora and columns the word and the rest, so N is total1 + total2: 30 of 10000
// against 10 of 20000 gives O12 9970 and O22 19990.
TContingency KeynessTable(std::int64_t count1, std::int64_t total1, std::int64_t count2, std::int64_t total2) {
  TContingency t;
  t.O11 = static_cast<double>(count1);
  t.O12 = static_cast<double>(total1 - count1);
  t.O21 = static_cast<double>(count2);
  t.O22 = static_cast<double>(total2 - count2);
  return t;
}

const std::vector<TMeasureInfo>& AllMeasures() { return kMeasures; }

const TMeasureInfo& MeasureInfo(TMeasure measure) { return kMeasures[static_cast<std::size_t>(measure)]; }

// Either the short key or the display heading matches, case ignored; the first entry in table
// order wins.
std::optional<TMeasure> MeasureByName(std::string_view key) {
  for (const TMeasureInfo& info : kMeasures)
    if (SameName(key, info.Key) || SameName(key, info.Heading)) return info.Measure;
  return std::nullopt;
}

// Pieces between commas are trimmed of spaces only, empty ones are skipped and duplicates are
// kept: mi, LL,,deltap gives MI, LL, DeltaP w|n and DeltaP n|w.
std::vector<TMeasure> ParseMeasureList(std::string_view list) {
  std::vector<TMeasure> measures;
  std::size_t from = 0;
  // The <= lets the piece after the last comma be read; an empty list yields one empty piece and
  // so no measures.
  while (from <= list.size()) {
    std::size_t comma = list.find(',', from);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view name = list.substr(from, comma - from);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) {
      // deltap names no single entry, so it is expanded here before the lookup.
      if (SameName(name, "deltap")) {
        measures.push_back(TMeasure::kDeltaPWordGivenNode);
        measures.push_back(TMeasure::kDeltaPNodeGivenWord);
      } else if (const std::optional<TMeasure> m = MeasureByName(name)) {
        measures.push_back(*m);
      } else {
        // Any unknown name stops the whole parse; nothing parsed so far is returned.
        throw Exception("Unknown measure: " + std::string(name));
      }
    }
    // After the last piece, comma equals the list's size, so from passes it and the loop ends.
    from = comma + 1;
  }
  return measures;
}

std::optional<double> MeasureValue(TMeasure measure, const TContingency& t) {
  // An invalid table gives no value for any measure; each case below returns nullopt where its log
  // or division would fail.
  if (!t.Valid()) return std::nullopt;
  const double e11 = t.E11();
  switch (measure) {
    case TMeasure::kMI:
      if (t.O11 <= 0 || e11 <= 0) return std::nullopt;
      // O11 5 and E11 0.2 give log2(25) = 4.644.
      return std::log2(t.O11 / e11);
    case TMeasure::kMI3:
      if (t.O11 <= 0 || e11 <= 0) return std::nullopt;
      return std::log2(t.O11 * t.O11 * t.O11 / e11);
    case TMeasure::kTScore:
      if (t.O11 <= 0) return std::nullopt;
      // Same table: (5 - 0.2) / sqrt(5) = 2.147; the z-score below divides by sqrt(0.2) instead,
      // giving 10.733.
      return (t.O11 - e11) / std::sqrt(t.O11);
    case TMeasure::kZScore:
      if (e11 <= 0) return std::nullopt;
      return (t.O11 - e11) / std::sqrt(e11);
    case TMeasure::kLogLikelihood:
      // No guard beyond Valid, as LogTerm already drops empty cells.
      return LogLikelihood(t);
    case TMeasure::kDice:
      if (t.R1() + t.C1() <= 0) return std::nullopt;
      // With R1 400 and C1 50: 2 * 5 / 450 = 0.022222.
      return 2 * t.O11 / (t.R1() + t.C1());
    case TMeasure::kLogDice:
      // The same table gives 14 + log2(0.022222) = 8.508.
      if (t.O11 <= 0) return std::nullopt;
      return 14 + std::log2(2 * t.O11 / (t.R1() + t.C1()));
    case TMeasure::kDeltaPWordGivenNode:
      // Both rows need positions, as each total is a divisor.
      if (t.R1() <= 0 || t.R2() <= 0) return std::nullopt;
      return t.O11 / t.R1() - t.O21 / t.R2();
    case TMeasure::kDeltaPNodeGivenWord:
      if (t.C1() <= 0 || t.C2() <= 0) return std::nullopt;
      return t.O11 / t.C1() - t.O12 / t.C2();
    case TMeasure::kLogRatio: {
      if (t.R1() <= 0 || t.R2() <= 0 || (t.O11 <= 0 && t.O21 <= 0)) return std::nullopt;
      // A zero on one side is taken as 0.5, and both zero gives no value: O11 4 of R1 1000 against
      // O21 0 of R2 1000 gives log2((4 / 1000) / (0.5 / 1000)) = 3.
      const double o11 = t.O11 > 0 ? t.O11 : kZeroCount;
      const double o21 = t.O21 > 0 ? t.O21 : kZeroCount;
      return std::log2((o11 / t.R1()) / (o21 / t.R2()));
    }
    case TMeasure::kPercentDiff: {
      if (t.R1() <= 0 || t.R2() <= 0 || (t.O11 <= 0 && t.O21 <= 0)) return std::nullopt;
      const double nf1 = t.O11 / t.R1();
      // 30 of 10000 against 10 of 20000: (0.003 - 0.0005) * 100 / 0.0005 = 500.
      const double nf2 = t.O21 > 0 ? t.O21 / t.R2() : kZeroRelativeFrequency;
      return (nf1 - nf2) * 100 / nf2;
    }
    case TMeasure::kBIC:
      // Natural log of N, which Valid keeps positive.
      return WordCellsLogLikelihood(t) - std::log(t.N());
  }
  // Reached only by a value outside the enum's cases.
  return std::nullopt;
}

std::string MeasureCell(TMeasure measure, const TContingency& table) {
  const std::optional<double> value = MeasureValue(measure, table);
  if (!value) return {};
  // Dice and the two DeltaP lie in narrow ranges, so they get six decimals and the others three;
  // 0.0222222 shows as 0.022222.
  const bool fraction = measure == TMeasure::kDice || measure == TMeasure::kDeltaPWordGivenNode ||
                        measure == TMeasure::kDeltaPNodeGivenWord;
  char text[64];
  std::snprintf(text, sizeof text, fraction ? "%.6f" : "%.3f", *value);
  return text;
}

// Builds heading = formula = formula with values = result; the values use Num's six significant
// digits while the result uses MeasureCell's fixed decimals, and an undefined result reads not
// defined.
std::string MeasureWorking(TMeasure measure, const TContingency& t) {
  const TMeasureInfo& info = MeasureInfo(measure);
  std::string put;  // the formula with the values put in
  switch (measure) {
    case TMeasure::kMI:
      // For O11 5 and E11 0.2: MI = log2(O11 / E11) = log2(5 / 0.2) = 4.644.
      put = "log2(" + Num(t.O11) + " / " + Num(t.E11()) + ")";
      break;
    case TMeasure::kMI3:
      put = "log2(" + Num(t.O11) + "^3 / " + Num(t.E11()) + ")";
      break;
    case TMeasure::kTScore:
      put = "(" + Num(t.O11) + " - " + Num(t.E11()) + ") / sqrt(" + Num(t.O11) + ")";
      break;
    case TMeasure::kZScore:
      put = "(" + Num(t.O11) + " - " + Num(t.E11()) + ") / sqrt(" + Num(t.E11()) + ")";
      break;
    case TMeasure::kLogLikelihood:
      // All four cells are written out, empty ones too, though LogTerm counts those as 0.
      put = "2 * (" + Num(t.O11) + " ln(" + Num(t.O11) + " / " + Num(t.E11()) + ") + " + Num(t.O12) + " ln(" +
            Num(t.O12) + " / " + Num(t.E12()) + ") + " + Num(t.O21) + " ln(" + Num(t.O21) + " / " +
            Num(t.E21()) + ") + " + Num(t.O22) + " ln(" + Num(t.O22) + " / " + Num(t.E22()) + "))";
      break;
    case TMeasure::kDice:
      put = "2 * " + Num(t.O11) + " / (" + Num(t.R1()) + " + " + Num(t.C1()) + ")";
      break;
    case TMeasure::kLogDice:
      put = "14 + log2(2 * " + Num(t.O11) + " / (" + Num(t.R1()) + " + " + Num(t.C1()) + "))";
      break;
    case TMeasure::kDeltaPWordGivenNode:
      put = Num(t.O11) + " / " + Num(t.R1()) + " - " + Num(t.O21) + " / " + Num(t.R2());
      break;
    case TMeasure::kDeltaPNodeGivenWord:
      put = Num(t.O11) + " / " + Num(t.C1()) + " - " + Num(t.O12) + " / " + Num(t.C2());
      break;
    case TMeasure::kLogRatio:
      // The same 0.5 replacement as MeasureValue, so the working shows the numbers the result came
      // from.
      put = "log2((" + Num(t.O11 > 0 ? t.O11 : kZeroCount) + " / " + Num(t.R1()) + ") / (" +
            Num(t.O21 > 0 ? t.O21 : kZeroCount) + " / " + Num(t.R2()) + "))";
      break;
    case TMeasure::kPercentDiff: {
      // The second row's relative frequency appears twice, as subtrahend and as divisor, so its
      // text is built once.
      const std::string nf2 = t.O21 > 0 ? Num(t.O21) + " / " + Num(t.R2()) : Num(kZeroRelativeFrequency);
      put = "(" + Num(t.O11) + " / " + Num(t.R1()) + " - " + nf2 + ") * 100 / (" + nf2 + ")";
      break;
    }
    case TMeasure::kBIC:
      put = "2 * (" + Num(t.O11) + " ln(" + Num(t.O11) + " / " + Num(t.E11()) + ") + " + Num(t.O21) + " ln(" +
            Num(t.O21) + " / " + Num(t.E21()) + ")) - ln(" + Num(t.N()) + ")";
      break;
  }
  const std::string cell = MeasureCell(measure, t);
  return std::string(info.Heading) + " = " + info.Formula + " = " + put + " = " +
         (cell.empty() ? std::string("not defined") : cell);
}

// The observed block gives both rows with their totals R1 and R2, then the column totals C1, C2
// and N; the expected block gives the two rows only. With the example table the first row reads
// rowCaption: 5 | 395 | total 400. Lines end in LF, not in CR LF as in the saved collocate table.
std::string ContingencyText(const TContingency& t, const std::string& rowCaption,
                            const std::string& otherCaption) {
  auto row = [](const std::string& caption, double a, double b, double total) {
    return caption + ": " + Num(a) + " | " + Num(b) + " | total " + Num(total) + "\n";
  };
  return "Observed (the word | other words):\n" + row(rowCaption, t.O11, t.O12, t.R1()) +
         row(otherCaption, t.O21, t.O22, t.R2()) + row("total", t.C1(), t.C2(), t.N()) +
         "Expected under independence:\n" + row(rowCaption, t.E11(), t.E12(), t.R1()) +
         row(otherCaption, t.E21(), t.E22(), t.R2());
}

}  // namespace korvane
