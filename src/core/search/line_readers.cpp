// The reader a line is cut with.
#include "search/line_readers.h"

#include "base/errors.h"
#include "corpus/concord_config.h"
#include "corpus/corpus.h"

namespace korvane {

std::string TextNotInCorpusMessage() { return "The hit's text is no longer in the corpus."; }

// Returns the text's own reader, not a copy, prepared for cutting a line: the configuration's
// settings applied and its tag state cleared.
TBufStream& LineReaderOf(Corpus& corpus, const ConcordConfig& config, std::int32_t textIndex) {
  // An index outside the corpus and a text without a reader both throw the same message.
  if (textIndex < 0 || textIndex >= corpus.Count() ||
      !corpus.Texts[static_cast<std::size_t>(textIndex)].CorpusReaders)
    throw Exception(TextNotInCorpusMessage());
  TBufStream& reader = *corpus.Texts[static_cast<std::size_t>(textIndex)].CorpusReaders;
  // BuildConcordLine requires a reader with the current tag settings applied and its tag state
  // cleared.
  reader.ApplySettings(config);
  reader.ClearTagState();
  return reader;
}

}  // namespace korvane
