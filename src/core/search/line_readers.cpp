// The readers a thread cuts lines with.
#include "search/line_readers.h"

#include "base/errors.h"
#include "corpus/concord_config.h"
#include "corpus/corpus.h"

namespace korvane {
namespace {

bool HasText(const Corpus& corpus, std::int32_t textIndex) {
  return textIndex >= 0 && textIndex < corpus.Count() &&
         corpus.Texts[static_cast<std::size_t>(textIndex)].CorpusStreams != nullptr;
}

}  // namespace

std::string TextNotInCorpusMessage() { return "The hit's text is no longer in the corpus."; }

TBufStream& LineReaderOf(Corpus& corpus, const ConcordConfig& config, std::int32_t textIndex) {
  if (!HasText(corpus, textIndex) || !corpus.Texts[static_cast<std::size_t>(textIndex)].CorpusReaders)
    throw Exception(TextNotInCorpusMessage());
  TBufStream& reader = *corpus.Texts[static_cast<std::size_t>(textIndex)].CorpusReaders;
  reader.ApplySettings(config);
  reader.ClearTagState();
  return reader;
}

TLineReaders::TLineReaders(const Corpus& corpus, const ConcordConfig& config) : corpus_(corpus), config_(config) {}
TLineReaders::~TLineReaders() = default;
TLineReaders::TLineReaders(TLineReaders&&) noexcept = default;

TBufStream& TLineReaders::Reader(std::int32_t textIndex) {
  if (!HasText(corpus_, textIndex)) throw Exception(TextNotInCorpusMessage());
  const auto index = static_cast<std::size_t>(textIndex);
  if (readers_.size() <= index) readers_.resize(index + 1);
  if (!readers_[index]) {
    readers_[index] =
        std::make_unique<TBufStream>(corpus_.Texts[index].CorpusStreams.get(), config_.DelimiterSet());
    readers_[index]->ApplySettings(config_);
  }
  TBufStream& reader = *readers_[index];
  reader.ClearTagState();
  return reader;
}

}  // namespace korvane
