// The search dialog's rules without its widgets: the examples line of each
// syntax, what the dialog's OK accepts and where a refusal sends the user
// back to, and the request that accepted choices make.
//
// The desktop dialog keeps the controls and calls these; the command line
// and the tests reach the same rules directly. The pattern histories follow
// AddToHistory (field_text.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/search_rec.h"

namespace korvane {

class ConcordConfig;
class ProgramState;

// "e.g. ..." under the pattern box: examples of the syntax, written with the
// configured wildcards and tag separator.
std::string SearchExamples(const ConcordConfig& config, TSearchMode mode);

// What the user chose in the dialog.
struct TSearchChoices {
  TSearchMode Mode = smText;
  bool IgnoreCase = true;
  bool UseSkipEqual = false;
  bool SentenceMode = false;
  bool Batch = false;
  // Single search: the pattern box.
  std::string Pattern;
  // Batch search: the lines of the patterns editor. Checking trims them.
  std::vector<std::string> BatchLines;
  // "&Headings/Contexts": the search is restricted as state.HeadingContext says.
  bool HeadingsContexts = false;
};

// Where a refusal leaves the user.
enum class TSearchFocus { None, PatternBox, PatternsEditor, HeadingPattern, LeftContext, RightContext };

struct TSearchVerdict {
  bool Accepted = false;
  TSearchFocus Focus = TSearchFocus::None;
  // With PatternsEditor: the characters to select in the editor text (lines
  // joined by a two-character line end); length 0 selects nothing.
  std::int32_t SelectStart = 0;
  std::int32_t SelectLength = 0;
  // Accepted: the patterns to search for.
  std::vector<std::string> Patterns;
};

// The dialog's OK. Refuses Tag Search without part-of-speech tags; stores
// the options in the configuration and rebuilds the translate table; then
// checks the batch list or the pattern, and with Headings/Contexts the
// heading pattern (not empty), the left context (not empty) and the right
// context (may be empty). Every refusal but an empty pattern box or an
// empty batch list shows its message through the host; the skipping-
// characters question is asked there as well, so pending messages may run.
TSearchVerdict CheckSearchChoices(ProgramState& state, TSearchChoices& choices);

// The request of accepted choices and their patterns, with the chosen
// heading's markers and the context patterns of state.HeadingContext.
TSearchRec MakeSearchRequest(const ProgramState& state, const TSearchChoices& choices,
                             const std::vector<std::string>& patterns);

// The name of a search: "(multiple patterns)" for a batch, else the pattern.
std::string SearchName(const TSearchChoices& choices);

}  // namespace korvane
