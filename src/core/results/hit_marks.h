// Copying concordance text with its hit marked: "[[" before the hit's first
// character and "]]" after its last, in a display line or in a selection
// of the larger context.
#pragma once

#include <cstdint>
#include <string>

#include "search/sv_format.h"

namespace korvane {

// The line with "[[" and "]]" around its hit segment, when it has one of
// some length; otherwise the line unchanged.
std::string MarkHitInLine(const std::string& line, const TSVFormatArray& format);

// Whether a selection [selStart, selEnd) of the larger context touches the
// hit [hitStart, hitEnd): it neither ends before the hit's start nor starts
// behind its end.
bool SelectionTouchesHit(std::int32_t selStart, std::int32_t selEnd, std::int32_t hitStart, std::int32_t hitEnd);

// The selected text [selStart, selEnd) of text with "[[" before the hit's
// first character and "]]" after its last; a marker outside the selection
// goes to its nearer end.
std::string MarkHitInSelection(const std::string& text, std::int32_t selStart, std::int32_t selEnd,
                               std::int32_t hitStart, std::int32_t hitEnd);

}  // namespace korvane
