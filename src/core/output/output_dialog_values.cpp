// The "Output Information" dialog's answers as writer settings.
#include "output/output_dialog_values.h"

#include <algorithm>
#include <cctype>

#include "output/concordance_writer.h"

namespace korvane {

// Leading spaces are skipped, then every remaining character must be a digit, else spinPosition
// comes back unchanged: "  250" gives 250, while "", "-5", "12a" and "250 " all give spinPosition.
std::int32_t OutputLinesFromText(const std::string& text, std::int32_t spinPosition) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return spinPosition;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) return spinPosition;
    // Saturating at 32001 keeps the sum from overflowing on long digit runs; the clamp then turns
    // "99999" into 32000.
    value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), kMaximumOutputLines + 1);
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kMaximumOutputLines));
}

void ApplyOutputDialog(const TOutputDialogValues& values, bool batch,
                       TConcordanceOutputOptions& options) {
  // The batch form leaves MaximumLines, SortLabels and ConcealCollocates as options already held
  // them.
  if (!batch) {
    options.MaximumLines = OutputLinesFromText(values.LinesText, values.SpinPosition);
    options.SortLabels = values.SortLabels;
    options.ConcealCollocates = values.ConcealCollocates;
  }
  options.ShowFileNames = values.ShowFileNames;
  options.ConcealHits = values.ConcealHits;
  options.LineNumbers = values.LineNumbers;
  options.PageNumbers = values.PageNumbers;
  // Counts only when ticked, enabled and Page Numbers is on.
  options.RelativeLines = values.PageNumbers && values.RelativeLinesEnabled && values.RelativeLines;
  options.TrackedTags = values.TrackedTags;
  options.Html = values.Html;
}

}  // namespace korvane
