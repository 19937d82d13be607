// Marking the hit in copied text.
#include "results/hit_marks.h"

#include <algorithm>

namespace korvane {

namespace {
// The markers that MarkHitInLine and MarkHitInSelection put around a hit.
constexpr const char* kHitOpen = "[[";
constexpr const char* kHitClose = "]]";
}  // namespace

// Only the first segment flagged Hit is used. If that segment has no length or a Start below 1,
// the line comes back unchanged and later segments are not looked at. Start is 1-based and both
// ends are clamped to the line. For example, "abcdef" with Start 2 and Length 3 gives start 1 and
// end 4, so the result is "a[[bcd]]ef".
std::string MarkHitInLine(const std::string& line, const TSVFormatArray& format) {
  for (const TSVFormatInfo& segment : format) {
    if (!segment.Hit) continue;
    if (segment.Length <= 0 || segment.Start < 1) return line;
    const std::size_t start = std::min(static_cast<std::size_t>(segment.Start - 1), line.size());
    const std::size_t end = std::min(start + static_cast<std::size_t>(segment.Length), line.size());
    return line.substr(0, start) + kHitOpen + line.substr(start, end - start) + kHitClose + line.substr(end);
  }
  return line;
}

// Both ends count as touching, so a selection that ends exactly at hitStart still touches the hit.
bool SelectionTouchesHit(std::int32_t selStart, std::int32_t selEnd, std::int32_t hitStart, std::int32_t hitEnd) {
  return !(selEnd < hitStart || selStart > hitEnd);
}

std::string MarkHitInSelection(const std::string& text, std::int32_t selStart, std::int32_t selEnd,
                               std::int32_t hitStart, std::int32_t hitEnd) {
  const auto size = static_cast<std::int32_t>(text.size());
  selStart = std::clamp(selStart, 0, size);
  selEnd = std::clamp(selEnd, selStart, size);
  // The marker offsets are relative to the selected text.
  const std::int32_t open = std::clamp(hitStart, selStart, selEnd) - selStart;
  const std::int32_t close = std::clamp(hitEnd, selStart, selEnd) - selStart;
  std::string selected = text.substr(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart));
  // The close marker goes in first, because close is never below open; inserting "[[" first would
  // shift close's offset. For text "hello world" with selection 0..11 and hit 6..11, the result is
  // "hello [[world]]".
  selected.insert(static_cast<std::size_t>(close), kHitClose);
  selected.insert(static_cast<std::size_t>(open), kHitOpen);
  return selected;
}

}  // namespace korvane
