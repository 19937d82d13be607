// A plain model of the concordance line builder for tests: the same rules,
// read one character at a time through the reader.
#pragma once

#include "corpus/buf_stream.h"
#include "search/line_builder.h"

namespace korvane::test {

// The line of hit as BuildConcordLine defines it, built character by
// character with the reader's typed reads (the reader as BuildConcordLine
// wants it).
TConcordLine BuildLineByCharacters(TBufStream& reader, const TConcordItem& hit, const TLineSettings& settings,
                                   const TLineFonts& fonts, const SentenceSettings& sentences,
                                   const LanguageState& language);

}  // namespace korvane::test
