// Counting the n-grams of a corpus.
//
// Each text is read once with the word count's scanner; every word becomes
// its folded number, and the last MaxSize numbers are kept in a small window
// from which each word adds the sequences of MinSize..MaxSize words that end
// with it.
#include "frequency/ngrams.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "corpus/buf_stream.h"
#include "corpus/corpus_texts.h"
#include "corpus/word_scanner.h"
#include "frequency/frequency_state.h"
#include "frequency/sequence_table.h"
#include "frequency/word_count.h"

namespace korvane {

std::vector<TSequenceRow> CountNgrams(FrequencyState& state, const TNgramOptions& options) {
  const int low = std::clamp(options.MinSize, kMinNgramSize, kMaxNgramSize);
  const int high = std::clamp(options.MaxSize, low, kMaxNgramSize);
  const std::unique_ptr<TProgressForm> progress = state.host.CreateProgress(false);
  progress->Caption = "Counting n-grams";
  progress->Show();
  const std::int64_t size = std::max<std::int64_t>(1, state.corpus.SizeUndetermined() ? 1 : state.corpus.TotalSize());
  TFoldedWords folded(state, options.StopList);
  TSequenceTable table;
  std::int64_t characters = 0;
  std::uint32_t lastCheck = state.host.GetTickCount();
  const bool skipTags = state.FreqSettings.SkipTags;

  for (std::size_t t = 0; t < state.corpus.Texts.size(); ++t) {
    TCorpusText& text = state.corpus.Texts[t];
    TBufStream reader(text.CorpusStreams.get(), state.ConcordConfig.DelimiterSet());
    if (skipTags) reader.ApplySettings(state.ConcordConfig);
    TWordScanner scanner(reader, state.ConcordConfig, skipTags, kMaxCountedWordLength);
    progress->ProgressLabel = "Scanning " + text.CorpusFiles + "...";
    progress->Update();
    // The last words of the text, newest at the end; a stop word empties it.
    std::array<std::uint32_t, kMaxNgramSize> window{};
    int held = 0;
    const auto textIndex = static_cast<std::int32_t>(t);
    const auto onWord = [&](std::string_view word) {
      const std::uint32_t number = folded.Number(word);
      if (number == TFoldedWords::kStopWord) {
        held = 0;
        return;
      }
      if (held == high) std::copy(window.begin() + 1, window.begin() + high, window.begin());
      else ++held;
      window[static_cast<std::size_t>(held - 1)] = number;
      for (int n = low; n <= held; ++n)
        table.Add(std::span<const std::uint32_t>(window.data() + held - n, static_cast<std::size_t>(n)), textIndex);
    };
    bool more = true;
    while (more) {
      more = scanner.ScanBlock(onWord);
      const std::uint32_t now = state.host.GetTickCount();
      if (now - lastCheck > kCountCheckMillis) {
        lastCheck = now;
        progress->ProgressBar = static_cast<int>((characters + scanner.BytesRead()) * 100 / size);
        progress->Update();
        state.host.ProcessMessages();
        if (progress->Tag != 0) throw EAbort();
      }
    }
    characters += scanner.BytesRead();
  }
  return SequenceRows(table, folded, options.Limits, state.Language);
}

}  // namespace korvane
