// The corpus word count and the batch frequency lines.
//
// The count reads each text once, a buffer block at a time, through a reader
// of its own; a run of word characters is one token. Every running word is
// tallied by its exact bytes, and the frequency table is filled from the
// distinct forms at the end. Progress is shown and Cancel polled after a
// block once 200 ms have passed.
#include "frequency/word_count.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <fstream>
#include <limits>

#include "base/busy_flags.h"
#include "frequency/frequency_state.h"
#include "base/errors.h"
#include "corpus/buf_stream.h"
#include "corpus/corpus_texts.h"
#include "corpus/word_scanner.h"
#include "frequency/dispersion.h"
#include "frequency/word_tally.h"

namespace korvane {
namespace {


std::string DisplayName(const std::string& name) {
  if (IsURL(name)) return name;
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Progress of one count: the dialog, and when it was last updated.
class CountProgress {
 public:
  CountProgress(Host& host, std::int64_t corpusSize)
      : host_(host), form_(host.CreateProgress(false)), lastTime_(host.GetTickCount()) {
    divisor_ = corpusSize > 0 ? static_cast<double>(corpusSize) : 1.0;
    form_->Caption = "Counting words in corpus";
    form_->Show();
  }
  void StartText(const std::string& name) {
    form_->ProgressLabel = "Scanning " + DisplayName(name) + "...";
    form_->Update();
  }
  // Called after every block of a text; false when the user cancelled.
  bool Check(std::uint32_t characters, std::uint32_t tokens) {
    const std::uint32_t now = host_.GetTickCount();
    const std::uint32_t elapsed = now - lastTime_;
    if (elapsed <= kCountCheckMillis) return true;
    host_.ProcessMessages();
    if (Cancelled()) return false;
    form_->ProgressBar = static_cast<int>(std::lround(characters / divisor_ * 100.0));
    const double rate = (tokens - lastTokens_) / (elapsed / 1000.0);
    form_->SpecialText = FormatRate(rate);
    form_->Update();
    lastTime_ = now;
    lastTokens_ = tokens;
    host_.ProcessMessages();
    return true;
  }
  bool Cancelled() const { return form_->Tag != 0; }

 private:
  static std::string FormatRate(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%d words/sec", static_cast<int>(std::lround(rate)));
    return text;
  }

  Host& host_;
  std::unique_ptr<TProgressForm> form_;
  double divisor_ = 1.0;
  std::uint32_t lastTime_;
  std::uint32_t lastTokens_ = 0;
};

}  // namespace

std::unique_ptr<THashStrings> NewCorpusWordTable(const FrequencyState& state) {
  constexpr int kCorpusTableBuckets = 4096;
  auto table = std::make_unique<THashStrings>(kCorpusTableBuckets, state.Language);
  table->CaseFolding = state.FreqSettings.IgnoreCase;
  return table;
}

std::unique_ptr<THashStrings> CountCorpusWords(FrequencyState& state, TPartCounts* parts,
                                               std::uint64_t wordsPerPart) {
  Corpus& corpus = state.corpus;
  std::unique_ptr<THashStrings> table = NewCorpusWordTable(state);
  const std::int64_t size =
      corpus.SizeUndetermined() ? std::numeric_limits<std::int32_t>::max() : corpus.TotalSize();
  CountProgress progress(state.host, size);
  TWordTally tally;
  std::int64_t characters = 0;

  for (TCorpusText& text : corpus.Texts) {
    TBufStream reader(text.CorpusStreams.get(), state.ConcordConfig.DelimiterSet());
    if (state.FreqSettings.SkipTags) reader.ApplySettings(state.ConcordConfig);
    TWordScanner scanner(reader, state.ConcordConfig, state.FreqSettings.SkipTags, kMaxCountedWordLength);
    progress.StartText(text.CorpusFiles);
    bool more = true;
    std::uint64_t nextCut = tally.Total() + wordsPerPart;
    // Cuts inside a text are made word by word; without them the loop adds
    // nothing to the plain count.
    const auto addCutting = [&](std::string_view word) {
      tally.AddPadded(word);
      if (tally.Total() == nextCut) {
        parts->Cut(tally);
        nextCut += wordsPerPart;
      }
    };
    const bool cutting = parts != nullptr && wordsPerPart > 0;
    while (more) {
      more = cutting ? scanner.ScanBlock(addCutting)
                     : scanner.ScanBlock([&tally](std::string_view word) { tally.AddPadded(word); });
      if (!progress.Check(static_cast<std::uint32_t>(characters + scanner.BytesRead()),
                          static_cast<std::uint32_t>(tally.Total())))
        return nullptr;
    }
    characters += scanner.BytesRead();
    if (progress.Cancelled()) return nullptr;
    if (parts != nullptr && wordsPerPart == 0) parts->Cut(tally);
  }
  if (parts != nullptr) {
    // The rest of the last text is the last part.
    if (wordsPerPart > 0 && (parts->PartCount() == 0 || tally.Total() % wordsPerPart != 0)) parts->Cut(tally);
    parts->Fold(state.Language, table->CaseFolding);
  }
  table->Reserve(tally.FormCount());
  // Each distinct form is folded and collated once, in the order of its
  // first occurrence, which gives the table of adding word by word.
  THashStrings::TFormFiller filler(*table);
  tally.ForEachForm([&filler](std::string_view form, std::uint64_t count) {
    filler.Add(form, static_cast<std::int32_t>(std::min<std::uint64_t>(count, INT32_MAX)));
  });
  filler.Finish();
  const auto tokens = static_cast<std::uint32_t>(tally.Total());
  corpus.TotalWords = static_cast<std::int32_t>(tokens);
  table->SortBy(foFrequency);
  return table;
}

std::unique_ptr<TPartCounts> CountCorpusParts(FrequencyState& state) {
  std::uint64_t wordsPerPart = 0;
  if (state.corpus.Texts.size() == 1) {
    if (state.corpus.TotalWords <= 0 && !EnsureCorpusWordTable(state)) return nullptr;
    const auto total = static_cast<std::uint64_t>(std::max(state.corpus.TotalWords, 1));
    wordsPerPart = (total + kSingleTextParts - 1) / kSingleTextParts;
  }
  auto parts = std::make_unique<TPartCounts>();
  std::unique_ptr<THashStrings> table = CountCorpusWords(state, parts.get(), wordsPerPart);
  if (!table) return nullptr;
  state.CorpusWordTable = std::move(table);
  state.host.CorpusInfoChanged();
  return parts;
}

bool EnsureCorpusWordTable(FrequencyState& state) {
  if (state.CorpusWordTable) return true;
  std::unique_ptr<THashStrings> table = CountCorpusWords(state);
  if (!table) return false;
  state.CorpusWordTable = std::move(table);
  state.host.CorpusInfoChanged();
  return true;
}

long double Percentage(std::int32_t count, std::int32_t total) {
  if (total <= 0) return 0.0L;
  return static_cast<long double>(count) / total * 100.0L;
}

std::vector<TFrequencyLine> FrequencyLines(THashStrings& table, bool alphabetical, const FrequencyState& state) {
  const TFreqSettings& settings = state.FreqSettings;
  table.SortBy(alphabetical ? foAlphabetical : foFrequency);
  std::vector<TFrequencyLine> lines;
  for (int i = 0; i < table.EntryCount(); ++i) {
    const std::int32_t f = table.CountAt(i);
    if (!settings.WithinLimits(f) || state.StopList.IsStopWord(table.WordAt(i), settings.IgnoreCase)) continue;
    lines.push_back({f, Percentage(f, state.corpus.TotalWords), &table.WordAt(i)});
  }
  return lines;
}

void WriteFrequencyLines(std::ostream& out, THashStrings& table, bool alphabetical,
                         const FrequencyState& state) {
  char text[64];
  for (const TFrequencyLine& line : FrequencyLines(table, alphabetical, state)) {
    std::snprintf(text, sizeof text, "%10.d: %1.4Lf%% ", line.Count, line.Percentage);
    out << text << *line.Word << "\r\n";
  }
}

void WriteBatchFrequencyFile(std::ostream& out, FrequencyState& state, bool alphabetical) {
  BusyScope busy(state.Busy, BusyKind::WordList);
  if (!EnsureCorpusWordTable(state)) return;
  out << (alphabetical ? "Batch Frequency Data - Alphabetical Order" : "Batch Frequency Data - Frequency Order")
      << "\r\n"
      << std::string(38, '-') << "\r\n";
  WriteFrequencyLines(out, *state.CorpusWordTable, alphabetical, state);
}

void SaveBatchFrequencyFile(const std::string& path, FrequencyState& state, bool alphabetical) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw Exception(UnableToSaveMessage(path));
  WriteBatchFrequencyFile(file, state, alphabetical);
  file.flush();
  if (!file) throw Exception(UnableToSaveMessage(path));
}

}  // namespace korvane
