// The concordance window's sort command and its texts.
#include "results/window_sort.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "base/errors.h"
#include "search/search_state.h"
#include "results/concord_items.h"
#include "results/sort.h"

namespace korvane {

namespace {

// Key code 10 marks a key slot with no key, and SortKeyLabel gives it an empty label; code 9 is
// "Original text order", the order the hits were found in.
constexpr std::uint8_t kUnset = 10;
constexpr std::uint8_t kOrderOfFinding = 9;

}  // namespace

std::string SortingCaptionSuffix() { return " - [Sorting]"; }
std::string SortingStatusText() { return " Sorting... "; }
std::string OriginalOrderText() { return "Original text order"; }
std::string UnorderedText() { return "Unordered"; }

std::string SortKeyLabel(std::uint8_t code) {
  // Indexed by key code, so each label's position must match its code; any code past the end, 13
  // and up, gets an empty label from the bound check below.
  static constexpr const char* kLabels[] = {
      "Search word", "4th left",  "3th left",  "2nd left", "1st left",
      "1st right",   "2nd right", "3th right", "4th right", "Original text order",
      "",            "Defined",   "Tracked tag"};
  return code < std::size(kLabels) ? kLabels[code] : "";
}

std::string SortOrderText(const TAdvancedSortColOptions& options, bool advanced) {
  if (advanced) return "Advanced sort";
  std::string text = SortKeyLabel(options.FirstKey);
  // Only the first two keys are shown, even when a third is set; for example, FirstKey 5 and
  // SecondKey 4 give "1st right, 1st left".
  if (options.SecondKey != kUnset) text += ", " + SortKeyLabel(options.SecondKey);
  return text;
}

bool RunWindowSort(SearchState& state, TConcordItems& list, const TTagQuery& tags,
                   TAdvancedSortColOptions options, const TAdvancedSortColList* custom,
                   bool advanced, TAdvancedSortColOptions& lastSort, std::string& sortOrder,
                   TWindowSortFeedback& feedback) {
  // A menu command works on two keys only, so the third key and every reverse flag are reset
  // before the redundancy check compares options with lastSort.
  if (!advanced) {
    options.ThirdKey = kUnset;
    options.FirstReverse = options.SecondReverse = options.ThirdReverse = false;
  }
  // Three "Unsorted" keys without a customised sequence ask for no order.
  if (SortLevels(options, custom).empty()) return false;
  if (SortIsRedundant(options, lastSort, custom != nullptr)) return false;

  // Calls SortEnded on every exit after SortStarted: a normal return, the Cancel return and any
  // propagating error; an early return above it calls neither.
  struct Ending {
    TWindowSortFeedback& feedback;
    ~Ending() { feedback.SortEnded(); }
  };
  feedback.SortStarted();
  Ending ending{feedback};

  std::unique_ptr<TProgressForm> progress;
  TSortProgress report;
  // Smaller lists sort with an empty report and no form, so they never check for Cancel.
  if (list.Count() >= kSortProgressThreshold) {
    progress = state.host.CreateProgress(false);
    progress->Caption = "Sorting";
    progress->ProgressLabel.clear();
    progress->Show();
    progress->Update();
    // The max with 1 avoids dividing by zero when total is 0; done 30000 of 60000 gives 50.
    // ProcessMessages lets a Cancel click set the form's Tag, and the EAbort thrown then unwinds
    // out of SortConcordance.
    report = [&state, &progress](std::int64_t done, std::int64_t total) {
      progress->ProgressBar = static_cast<int>(done * 100 / std::max<std::int64_t>(1, total));
      progress->Update();
      state.host.ProcessMessages();
      if (progress->Tag != 0) throw EAbort();
    };
  }
  // Copied before sorting so that a cancelled sort can put the keys back as they were.
  const auto keys = list.SortKeys;
  try {
    SortConcordance(list, options, custom, tags, state, TSortMethod::PrecomputedKeys, report);
  } catch (const EAbort&) {
    list.SortKeys = keys;
    return false;
  }
  // Reached only after a completed sort, so lastSort and sortOrder never describe a cancelled one.
  lastSort = options;
  sortOrder = SortOrderText(options, advanced);
  return true;
}

bool ForgetSortAfterAppend(TAdvancedSortColOptions& lastSort, std::string& sortOrder) {
  // Plain order of finding means first key 9, no other key, no reverse flag and no custom
  // sequence; only this order stays valid after hits are appended.
  const bool plainOrder = lastSort.FirstKey == kOrderOfFinding && lastSort.SecondKey == kUnset &&
                          lastSort.ThirdKey == kUnset && !lastSort.FirstReverse &&
                          !lastSort.SecondReverse && !lastSort.ThirdReverse && !lastSort.Custom;
  if (plainOrder) return false;
  // Any other order, custom ones included, is replaced by a default-constructed record.
  lastSort = TAdvancedSortColOptions{};
  sortOrder = UnorderedText();
  return true;
}

}  // namespace korvane
