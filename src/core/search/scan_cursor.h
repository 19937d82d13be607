// TScanCursor: where the scan of one pattern stands in a text.
//
// A pattern's scan — the word scan of its terms or the regular-expression
// scan — works on a reader and reports a hit as the range [HitStart, HitEnd).
// Both kinds of scan read and write these fields and nothing else of the
// pattern that owns them, so the two scans meet here and not in each other.
#pragma once

#include <cstdint>

namespace korvane {

class TBufStream;
class TSynchroStream;

struct TScanCursor {
  // The reader the scan works on now, and the source under it, which a scan
  // may read directly in large chunks (null: read through the reader).
  TBufStream* Reader = nullptr;
  TSynchroStream* Source = nullptr;
  // The last hit: where its attempt began and the position after it.
  std::int32_t HitStart = 0;
  std::int32_t HitEnd = 0;
  // True when the last token of the hit was ended by a delimiter that the
  // token reader consumed (so the hit's words end one character before HitEnd).
  bool LastDelimiterConsumed = false;
};

}  // namespace korvane
