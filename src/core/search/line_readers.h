// TLineReaders: one thread's readers of the corpus texts for cutting lines.
//
// The line builder reads the text around a hit through a reader that has
// the tag settings applied. Such a reader keeps its buffer and the classes
// it worked out between lines, so the lines of hits that lie close together
// in a text cost no new reading and no new classifying. The texts' own
// readers (CorpusReaders) serve the user-interface thread; a thread that
// builds lines beside it (a save that runs on every core) takes readers of
// its own on the same sources, made when it first needs one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

class TLineReaders {
 public:
  // Readers over the sources of corpus with the settings of config; both
  // must outlive them and keep their texts and settings meanwhile.
  TLineReaders(const Corpus& corpus, const ConcordConfig& config);
  ~TLineReaders();
  TLineReaders(TLineReaders&&) noexcept;
  TLineReaders& operator=(TLineReaders&&) = delete;

  // The reader of text textIndex, ready for the line builder. Throws
  // Exception TextNotInCorpusMessage() when the corpus has no such text.
  TBufStream& Reader(std::int32_t textIndex);

 private:
  const Corpus& corpus_;
  const ConcordConfig& config_;
  std::vector<std::unique_ptr<TBufStream>> readers_;  // by text index, made on first use
};

}  // namespace korvane
