// What the "Output Information" dialog asks, and how its answers become the
// concordance writer's settings. The dialog only copies its controls into
// TOutputDialogValues; the rules (the line limit clamped, a text that is not
// a number keeping the spin control's value, "Relative Lines" counting only
// while it is enabled) live here, where tests and the command line reach
// them.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct TConcordanceOutputOptions;

// The line limit's range and the spin control's step.
inline constexpr std::int32_t kMaximumOutputLines = 32000;
inline constexpr std::int32_t kOutputLinesStep = 15;

// The dialog's controls as the user left them.
struct TOutputDialogValues {
  std::string LinesText;      // the line-limit edit as typed
  std::int32_t SpinPosition = 0;  // the spin control's position
  bool ShowFileNames = false;
  bool ConcealHits = false;
  bool ConcealCollocates = false;
  bool LineNumbers = false;
  bool PageNumbers = false;
  bool RelativeLines = false;
  bool RelativeLinesEnabled = false;
  bool SortLabels = false;
  bool TrackedTags = false;
  bool Html = false;
};

// The line limit of the edit's text clamped to 0..32000; a text that is not
// a number gives spinPosition.
std::int32_t OutputLinesFromText(const std::string& text, std::int32_t spinPosition);

// The writer's options after OK of the full form. batch: the dialog's batch
// form, where the line limit and the sort labels are not asked and keep
// their values in options.
void ApplyOutputDialog(const TOutputDialogValues& values, bool batch,
                       TConcordanceOutputOptions& options);

}  // namespace korvane
