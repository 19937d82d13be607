// TRegExp (see reg_exp.h): compiles the three programs and chains the
// forward DFA, the reverse DFA and, for back-references, the backtracker.
#include "search/regex/reg_exp.h"

#include "search/regex/regex_backtracker.h"
#include "search/regex/regex_dfa.h"
#include "search/regex/regex_program.h"

namespace korvane {

// Parses once and compiles the tree into a forward and a reverse program, and into a third program
// only when it has back-references; the DFAs keep references to these programs and to skip_, so
// they are built last.
TRegExp::TRegExp(std::string_view pattern, const TRegExpTables& tables, const TRegExpLimits& limits)
    : backRefSteps_(limits.BackRefSteps) {
  const TRegexTree tree = ParseRegex(pattern, tables);
  forward_ = std::make_unique<TRegexProgram>(CompileRegex(tree, tables, TRegexProgramKind::pkForward));
  reverse_ = std::make_unique<TRegexProgram>(CompileRegex(tree, tables, TRegexProgramKind::pkReverse));
  if (tree.HasBackRefs) {
    backtrack_ = std::make_unique<TRegexProgram>(CompileRegex(tree, tables, TRegexProgramKind::pkBacktrack));
    backtracker_ = std::make_unique<TRegexBacktracker>(*backtrack_);
  }
  // With back-references the first bytes come from the backtracking program, since that is the one
  // matched at each candidate start.
  fastmap_ = RegexFirstBytes(backtrack_ ? *backtrack_ : *forward_);
  needles_ = RegexNeedles(tree, fastmap_);
  // MatchBytes is the union of every byte set the forward program consumes.
  for (const TRegexInst& inst : forward_->Insts)
    if (inst.Op == TRegexOp::opSet) matchBytes_ |= forward_->Sets[inst.Arg];
  // When every byte can begin a match the forward DFA gets a null skip, so it never runs the skip
  // loop.
  if (!fastmap_.all()) skip_ = std::make_unique<TRegexSkip>(fastmap_);
  forwardDfa_ = std::make_unique<TRegexDfa>(*forward_, TRegexDfa::TDirection::drForward, limits.DfaCacheBytes,
                                            skip_.get());
  reverseDfa_ = std::make_unique<TRegexDfa>(*reverse_, TRegexDfa::TDirection::drReverse, limits.DfaCacheBytes);
}

TRegExp::~TRegExp() = default;
TRegExp::TRegExp(TRegExp&&) noexcept = default;
TRegExp& TRegExp::operator=(TRegExp&&) noexcept = default;

TRegExpMatch TRegExp::Search(std::string_view text, std::int32_t start, std::int32_t limit) {
  TRegExpMatch result;
  // A negative start counts as 0. A start at or past the end, including any start in an empty
  // text, finds nothing.
  const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
  if (from >= text.size()) return result;
  // A negative limit acts as 0, so the scan may give up as soon as nothing has begun.
  const std::ptrdiff_t end = forwardDfa_->FindMatchEnd(text, from, limit < 0 ? 0 : static_cast<std::size_t>(limit));
  if (end < 0) return result;
  // Anchored at end, the reverse DFA gives the smallest start at or after from.
  const std::ptrdiff_t first = reverseDfa_->FindMatchStart(text, from, static_cast<std::size_t>(end));
  if (first < 0) throw ERegExp(TRegExpError::reInternal);  // the two DFAs disagree
  if (!backtracker_) {
    result = {true, static_cast<std::int32_t>(first), static_cast<std::int32_t>(end)};
    return result;
  }
  // With back-references the DFA read each as "any text": no real match
  // starts before its leftmost one.
  std::uint64_t steps = 0;
  // steps is shared by every start tried, so BackRefSteps bounds the whole call.
  for (std::size_t s = static_cast<std::size_t>(first); s < text.size(); ++s) {
    if (!fastmap_[static_cast<std::uint8_t>(text[s])]) continue;
    const std::ptrdiff_t e = backtracker_->LongestMatchAt(text, s, steps, backRefSteps_);
    // The first start that matches is the leftmost, and the backtracker gives its longest end.
    if (e >= 0) return {true, static_cast<std::int32_t>(s), static_cast<std::int32_t>(e)};
  }
  return result;
}

}  // namespace korvane
