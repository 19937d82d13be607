// The sort command of a concordance window: which sorts run, what the
// window shows while and after one runs, and what an appended search does
// to the window's order.
//
// The window supplies its feedback (caption, status field, cursor, drawing
// of its line view) through TWindowSortFeedback, so the command runs the
// same in the desktop program and in tests. A sort of many hits shows a
// progress form with Cancel; a cancelled sort leaves the lines as they were.
// Everything here runs on the user-interface thread and lets pending
// messages run while a long sort reports progress.
#pragma once

#include <cstdint>
#include <string>

#include "results/custom_sort.h"
#include "corpus/concord_config.h"

namespace korvane {

struct SearchState;
class TConcordItems;
class TTagQuery;

// The window's signs of a running sort.
class TWindowSortFeedback {
 public:
  virtual ~TWindowSortFeedback() = default;
  // The hourglass, the main caption with " - [Sorting]", the status field
  // with " Sorting... " (painted before the sort starts), drawing of the
  // line view suspended.
  virtual void SortStarted() = 0;
  // Everything restored, the view's selection cleared and repainted, the
  // large-context pane emptied. Called after an error or a Cancel too.
  virtual void SortEnded() = 0;
};

// What the window shows during a sort.
std::string SortingCaptionSuffix();  // " - [Sorting]"
std::string SortingStatusText();     // " Sorting... "

// The label of a key in the sort-order box ("1st right", "Original text
// order"; empty for 10).
std::string SortKeyLabel(std::uint8_t code);
// The sort-order box after a sort: "Advanced sort" for the advanced command,
// else the first key's label and, when the second key is set, ", " and its
// label.
std::string SortOrderText(const TAdvancedSortColOptions& options, bool advanced);
// The sort-order box of a new window, and after an append that broke the order.
std::string OriginalOrderText();  // "Original text order"
std::string UnorderedText();      // "Unordered"

// Lists of at least this many hits sort under a progress form.
inline constexpr int kSortProgressThreshold = 50000;

// The window sort command. A menu command (advanced false) clears the third
// key and the reverse flags first. The sort is skipped when it has no level
// (every key "Unsorted" and no custom sequence) or would repeat lastSort
// (SortIsRedundant); otherwise the list is sorted between
// SortStarted and SortEnded, lastSort becomes options and sortOrder the
// new box text. Returns whether the list was sorted; false also after a
// Cancel, which leaves the list, lastSort and sortOrder unchanged. Errors
// propagate after SortEnded.
bool RunWindowSort(SearchState& state, TConcordItems& list, const TTagQuery& tags,
                   TAdvancedSortColOptions options, const TAdvancedSortColList* custom,
                   bool advanced, TAdvancedSortColOptions& lastSort, std::string& sortOrder,
                   TWindowSortFeedback& feedback);

// After an appended search: unless lastSort is the plain order of finding
// (first key 9, no other key, no reverse flag), lastSort becomes a fresh
// record and sortOrder "Unordered". Returns whether it changed.
bool ForgetSortAfterAppend(TAdvancedSortColOptions& lastSort, std::string& sortOrder);

}  // namespace korvane
