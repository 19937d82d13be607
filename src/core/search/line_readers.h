// The reader a line is cut with: the text's own reader, made ready for the
// line builder.
//
// The line builder reads the text around a hit through a reader that has
// the tag settings applied and its tag state cleared. The texts' own readers
// (CorpusReaders) keep their buffer and the classes they worked out between
// lines when the settings stay the same, so the lines of hits that lie close
// together in a text cost no new reading and no new classifying. Runs on the
// user-interface thread, which owns those readers.
#pragma once

#include <cstdint>
#include <string>

#include "corpus/buf_stream.h"

namespace korvane {

class ConcordConfig;
class Corpus;

// "The hit's text is no longer in the corpus."
std::string TextNotInCorpusMessage();

// The reader of a corpus text for building a line: with the tag settings of
// config applied and its tag state cleared. Throws Exception
// TextNotInCorpusMessage() when the corpus has no such text.
TBufStream& LineReaderOf(Corpus& corpus, const ConcordConfig& config, std::int32_t textIndex);

}  // namespace korvane
