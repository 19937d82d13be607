// Fuzz target for the text and tag search-pattern tokenizers and the word
// matcher behind them: a pattern is checked as the search dialog checks it,
// compiled into terms, and every word term is matched against the words
// that follow it in the input. Input: a language byte, a switch byte (tag
// search, case, skipping and equal characters, part-of-speech tags), the
// pattern up to a line end, then words separated by spaces. Refusals
// (Exception, ERegExp) are expected; crashes, hangs and terms that hold a
// blank are not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "fuzz_files.h"
#include "search/pattern_validation.h"
#include "search/search_context.h"
#include "search/word_match.h"

namespace {

using namespace korvane;

// The settings a switch byte changes, and their values to put back.
struct Switches {
  explicit Switches(ConcordConfig& config, std::uint8_t bits) : config_(config), saved_(config) {
    if (bits & 8) {
      config.EqualChars = "a\xe0\xe1;e\xe8\xe9";
      config.CompileEqualChars();
    }
    if (bits & 16) {
      config.WordTag = (bits & 32) ? 2 : 1;
      config.wTagStarts = {"<w "};
      config.MetaTags = {{"NOUN", {"nn*", "np%"}}};
    }
    if (bits & 64) config.SkippingChars = "-'";
  }
  ~Switches() { config_ = saved_; }
  Switches(const Switches&) = delete;
  Switches& operator=(const Switches&) = delete;

 private:
  ConcordConfig& config_;
  ConcordConfig saved_;
};

// Compiles the pattern under the switches and matches its terms.
void Run(ProgramState& state, std::uint8_t bits, const std::string& pattern,
         const std::vector<std::string>& words) {
  Switches switches(state.ConcordConfig, bits);
  if (bits & 8) state.Language.RebuildCharTables(state.ConcordConfig);
  const TSearchMode mode = (bits & 1) ? smTag : smText;
  const bool caseSensitive = (bits & 2) != 0;
  const bool skipEqual = (bits & 4) != 0;
  try {
    (void)ValidatePattern(state, pattern, TPatternRole::SearchTerm, mode, skipEqual);
    const TPatternRules rules = MakePatternRules(state.ConcordConfig, state.Language.CodePageData().Lower, mode,
                                                 caseSensitive, skipEqual, state.ConcordConfig.SkippingChars);
    TSearchContext context(pattern, rules);
    context.ResolveMetaTags(state.ConcordConfig.MetaTags);
    for (const TTerm& term : context.Terms) {
      fuzz::Check(term.Text.find_first_of(" \t") == std::string::npos);
      if (term.Kind == tkTag || term.Kind == tkMetaTag) {
        for (const std::string& word : words) (void)context.MatchTag(word, term);
      } else if (term.Kind == tkWord) {
        for (const std::string& word : words) (void)MatchWordPattern(rules.Tables, rules.Fold(word), term.Text);
      }
    }
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  ProgramState& state = fuzz::SharedState(input.Byte());
  const std::uint8_t bits = input.Byte();
  const std::string pattern = input.Text('\n');
  std::vector<std::string> words;
  for (std::string rest = input.Rest(); !rest.empty();) {
    const std::size_t space = rest.find(' ');
    words.push_back(rest.substr(0, space));
    rest.erase(0, space == std::string::npos ? rest.size() : space + 1);
  }
  Run(state, bits, pattern, words);
  // The equal characters are back as they were: so must the tables be.
  if (bits & 8) state.Language.RebuildCharTables(state.ConcordConfig);
  return 0;
}
