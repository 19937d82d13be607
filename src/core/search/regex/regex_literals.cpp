// The needles of an expression (see regex_literals.h).
#include "search/regex/regex_literals.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

using TKind = TRegexNode::TKind;

// Bounds that keep the sets of exact texts small.
constexpr std::size_t kMaxTexts = 16;      // texts in one set
constexpr std::size_t kMaxTextLength = 16;  // bytes in one text
constexpr std::size_t kMaxSetBytes = 4;     // bytes a literal position may hold
// Needles that stand at more than this share of the places of a text are
// no help: the scan would stop at nearly every byte.
constexpr double kMaxNeedleShare = 0.3;

using TLiterals = std::vector<TRegexLiteral>;

// What is known of the texts a node matches.
struct TInfo {
  bool ExactKnown = true;  // Exact holds every text the node matches
  TLiterals Exact{TRegexLiteral{}};
  TLiterals Required;      // every match contains one of these; empty when none is known
};

double SetShare(const TByteSet& set) {
  double share = 0;
  for (int c = 0; c < 256; ++c)
    if (set[c]) share += UsualByteFrequency(static_cast<unsigned char>(c)) / 10000.0;
  return std::min(share, 1.0);
}


void KeepBetter(TLiterals& best, const TLiterals& candidate) {
  if (UsualShare(candidate) < UsualShare(best)) best = candidate;
}

bool LiteralByte(const TByteSet& set) {
  return set.count() <= kMaxSetBytes && !set[0] && !set[' '] && !set['\n'] && !set['\r'];
}

// The texts of a followed by those of b, or nothing when there would be too
// many or too long ones.
bool Product(const TLiterals& a, const TLiterals& b, TLiterals& out) {
  if (a.size() * b.size() > kMaxTexts) return false;
  out.clear();
  for (const TRegexLiteral& x : a)
    for (const TRegexLiteral& y : b) {
      if (x.size() + y.size() > kMaxTextLength) return false;
      TRegexLiteral joined = x;
      joined.insert(joined.end(), y.begin(), y.end());
      out.push_back(std::move(joined));
    }
  return true;
}

void AddUnique(TLiterals& to, const TLiterals& from) {
  for (const TRegexLiteral& literal : from)
    if (std::find(to.begin(), to.end(), literal) == to.end()) to.push_back(literal);
}

TInfo Unknown() {
  TInfo info;
  info.ExactKnown = false;
  info.Exact.clear();
  return info;
}

// The best set of literals one of which every match contains.
TLiterals Best(const TInfo& info) {
  TLiterals best = info.Required;
  if (info.ExactKnown) KeepBetter(best, info.Exact);
  return best;
}

TInfo Analyse(const TRegexNode& node) {
  switch (node.Kind) {
    case TKind::nkEmpty:
    case TKind::nkAssert:  // zero-width: adds no text
      return TInfo{};
    case TKind::nkSet: {
      if (!LiteralByte(node.Set)) return Unknown();
      TInfo info;
      info.Exact = {TRegexLiteral{node.Set}};
      return info;
    }
    case TKind::nkGroup:
      return Analyse(*node.Children.front());
    case TKind::nkBackRef:
      return Unknown();
    case TKind::nkConcat: {
      TInfo result;
      TLiterals run{TRegexLiteral{}};  // the exact texts of the children since the last break
      TLiterals product;
      for (const auto& child : node.Children) {
        const TInfo info = Analyse(*child);
        KeepBetter(result.Required, info.Required);
        if (info.ExactKnown && Product(run, info.Exact, product)) {
          run.swap(product);
          continue;
        }
        // The run of exact texts breaks here: what it holds is required.
        KeepBetter(result.Required, run);
        result.ExactKnown = false;
        run = info.ExactKnown ? info.Exact : TLiterals{TRegexLiteral{}};
      }
      if (result.ExactKnown) {
        result.Exact = run;
      } else {
        KeepBetter(result.Required, run);
        result.Exact.clear();
      }
      return result;
    }
    case TKind::nkAlternate: {
      TInfo result;
      result.Exact.clear();
      bool allRequire = true;
      for (const auto& child : node.Children) {
        const TInfo info = Analyse(*child);
        if (result.ExactKnown && info.ExactKnown) {
          AddUnique(result.Exact, info.Exact);
          if (result.Exact.size() > kMaxTexts) result.ExactKnown = false;
        } else {
          result.ExactKnown = false;
        }
        const TLiterals best = Best(info);
        if (best.empty() || UsualShare(best) == HUGE_VAL) allRequire = false;
        else if (allRequire) AddUnique(result.Required, best);
      }
      if (!result.ExactKnown) result.Exact.clear();
      if (!allRequire || result.Required.size() > kMaxTexts) result.Required.clear();
      return result;
    }
    case TKind::nkRepeat: {
      const TInfo body = Analyse(*node.Children.front());
      TInfo result = Unknown();
      if (node.Min >= 1) result.Required = Best(body);
      if (body.ExactKnown && node.Max >= 0 && node.Max <= 4) {
        // A few copies: the exact texts of each count.
        TLiterals all;
        TLiterals power{TRegexLiteral{}};
        TLiterals next;
        bool fits = true;
        for (int count = 0; count <= node.Max && fits; ++count) {
          if (count >= node.Min) AddUnique(all, power);
          if (count < node.Max) {
            fits = Product(power, body.Exact, next);
            power.swap(next);
          }
        }
        if (fits && all.size() <= kMaxTexts) {
          result.ExactKnown = true;
          result.Exact = std::move(all);
        }
      }
      return result;
    }
  }
  return Unknown();
}

}  // namespace

double UsualShare(const std::vector<TRegexLiteral>& literals) {
  if (literals.empty()) return HUGE_VAL;
  double cost = 0;
  for (const TRegexLiteral& literal : literals) {
    if (literal.empty()) return HUGE_VAL;
    double share = 1;
    for (const TByteSet& set : literal) share *= SetShare(set);
    cost += share;
  }
  return cost;
}

int UsualByteFrequency(unsigned char c) {
  // Letters of English prose, in parts per ten thousand of all bytes.
  static constexpr int kLetters[26] = {650, 120, 250, 330, 1000, 180, 160, 450, 560, 10, 60, 330, 200,
                                       560, 600, 150, 8,  480, 510, 720, 220, 80,  150, 15, 150, 8};
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return std::max(1, kLetters[c - 'A'] / 10);
  if (c >= '0' && c <= '9') return 25;
  switch (c) {
    case ' ': return 1500;
    case '\n': return 200;
    case '\r': return 100;
    case '.': case ',': return 100;
    case '-': case '\'': case '"': case '(': case ')': case ':': case ';': case '/': case '_': case '=':
      return 20;
    case '\t': return 20;
  }
  return c < 128 ? 5 : 2;
}

std::vector<TRegexLiteral> RegexNeedles(const TRegexTree& tree, const TByteSet& firstBytes) {
  if (tree.HasBackRefs) return {};
  TLiterals best = Best(Analyse(*tree.Root));
  if (!firstBytes.all()) {
    // A match begins with one of these; in a view where line breaks are
    // spaces, a space may stand for either line break.
    TByteSet first = firstBytes;
    if (first[' ']) first.set('\n').set('\r');
    KeepBetter(best, TLiterals{TRegexLiteral{first}});
  }
  if (UsualShare(best) > kMaxNeedleShare) return {};
  return best;
}

}  // namespace korvane
