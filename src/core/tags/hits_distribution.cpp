// The hits distribution: bars per text or per slice of lines, their texts,
// and the preparation of the line tables the slices are cut by.
#include "tags/hits_distribution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/errors.h"
#include "base/ini_file.h"
#include "tags/tags_state.h"
#include "corpus/corpus.h"
#include "corpus/corpus_texts.h"
#include "corpus/synchro_stream.h"
#include "results/concord_items.h"
#include "search/search_rec.h"
#include "corpus/indexed_stream.h"
#include "tags/tag_collector.h"

namespace korvane {

namespace {

// The texts of a scope (consecutive corpus texts) laid end to end: where
// each starts and how many lines it has.
struct TScopeText {
  int Index = 0;
  std::int64_t Start = 0;
  std::int64_t Size = 0;
  std::int32_t Lines = 0;
  // Null when the text has no line table; Lines is then 0, so SliceEndPosition returns or moves on
  // before it would read this.
  const TIndexedStream* LineTable = nullptr;
};

std::int32_t LineCount(const TCorpusText& text) {
  return text.LineTables.Index ? text.LineTables.Index->RecordCount() : 0;
}

std::int64_t TextSize(const TCorpusText& text) {
  // A negative size from the stream counts as 0 and so shifts no later text's Start.
  return text.CorpusStreams ? std::max<std::int32_t>(text.CorpusStreams->GetSize(), 0) : 0;
}

std::vector<TScopeText> ScopeTexts(const Corpus& corpus, std::int32_t scope) {
  std::vector<TScopeText> texts;
  std::int64_t start = 0;
  for (int i = 0; i < corpus.Count(); ++i) {
    // A one-text scope keeps only text scope - 2, starting at 0; otherwise texts start end to end,
    // e.g. sizes 100 and 250 give starts 0 and 100.
    if (scope != kScopeEntireCorpus && scope - kScopeFirstText != i) continue;
    const TCorpusText& text = corpus.Texts[static_cast<std::size_t>(i)];
    texts.push_back({i, start, TextSize(text), LineCount(text), text.LineTables.Index.get()});
    start += texts.back().Size;
  }
  return texts;
}

// The step actually used for a scope of lines lines: very short scopes get
// coarser slices so that no slice is empty of lines.
std::int32_t EffectiveStep(std::int64_t lines, std::int32_t chosen) {
  // The step must leave slices of at least one line: 2 lines give 2 slices, 3 give 3 (100 / 33), 4
  // give 4 or 2, 5 give 5.
  switch (lines) {
    case 2: return 50;
    case 3: return 33;
    case 4: return chosen == 50 ? 50 : 25;
    case 5: return 20;
    default: return chosen;
  }
}

// The last line of slice c of slices: lines ÷ slices × c in floating point,
// rounded to the nearest line with halves going to the even neighbour.
std::int64_t SliceEndLine(std::int64_t lines, std::int32_t slices, std::int32_t c) {
  const double h = static_cast<double>(lines) / slices * c;
  // Ties are detected by an exact .5 fraction; e.g. 7 lines in 2 slices gives h = 3.5 for c = 1,
  // rounded to 4, while 9 lines gives 4.5, also rounded to 4.
  const double rounded = std::fabs(h - std::trunc(h)) == 0.5 ? 2.0 * std::round(h / 2.0) : std::round(h);
  return static_cast<std::int64_t>(rounded);
}

// Where the slice that ends with scope line h ends: at the line break that
// closes that line, or, when the line is a text's last, where the next text
// starts (the scope's end after the last text).
std::int64_t SliceEndPosition(const std::vector<TScopeText>& texts, std::int64_t h) {
  std::int64_t before = 0;
  // before holds the lines of the texts already passed; e.g. texts of 4 and 6 lines with h = 7
  // read the second text's table at row 3, offset by its Start.
  for (const TScopeText& text : texts) {
    if (before + text.Lines == h) return text.Start + text.Size;
    if (before + text.Lines > h)
      return text.Start + text.LineTable->ValueAt(static_cast<std::int32_t>(h - before), 0);
    before += text.Lines;
  }
  return texts.empty() ? 0 : texts.back().Start + texts.back().Size;
}

// Counts each hit of a text in the scope in the first slice that ends at or
// after it; the slices' ends never decrease, so that slice is found by
// bisection.
void CountSliceHits(const std::vector<TScopeText>& texts, const TConcordItems& list,
                    std::vector<TDistribItem>& items) {
  if (texts.empty()) return;
  const int first = texts.front().Index;
  for (int k = 0; k < list.Count(); ++k) {
    const TConcordItem& hit = list.Item(k);
    // slot is the hit's place in texts, counted from the scope's first text; hits of texts outside
    // the scope fall outside 0..size and are skipped.
    const std::int64_t slot = static_cast<std::int64_t>(hit.TextIndex) - first;
    if (slot < 0 || slot >= static_cast<std::int64_t>(texts.size())) continue;
    const std::int64_t position = texts[static_cast<std::size_t>(slot)].Start + hit.HitStart;
    // The first bar whose EndPosition is at least the hit's position; with ends 120 and 300, a hit
    // at 120 goes to the first bar, one at 121 to the second, one past 300 to none.
    const auto bar = std::lower_bound(items.begin(), items.end(), position,
                                      [](const TDistribItem& item, std::int64_t at) { return item.EndPosition < at; });
    if (bar != items.end()) ++bar->Hits;
  }
}

void ComputeSlices(const Corpus& corpus, const TConcordItems& list, TDistribution& dist, int stepIndex) {
  const std::vector<TScopeText> texts = ScopeTexts(corpus, dist.Scope);
  std::int64_t lines = 0;
  for (const TScopeText& text : texts) lines += text.Lines;
  // No lines in the scope: no bars, and Step stays 0.
  if (lines == 0) return;
  const std::int64_t scopeEnd = texts.back().Start + texts.back().Size;
  if (lines == 1) {
    dist.Step = 100;
    // A one-line scope is a single bar ending at the scope's end, to which CountSliceHits then
    // gives every hit that lies within it.
    dist.Items.push_back({100, 1, 0, scopeEnd});
  } else {
    dist.Step = EffectiveStep(lines, kDistribSteps[static_cast<std::size_t>(stepIndex)]);
    // Integer division: steps 20 and 33 give 5 and 3 slices, so with 33 the last bar's Percent is
    // 99.
    const std::int32_t slices = 100 / dist.Step;
    for (std::int32_t c = 1; c <= slices; ++c) {
      const std::int64_t h = SliceEndLine(lines, slices, c);
      dist.Items.push_back({dist.Step * c, static_cast<std::int32_t>(h), 0, SliceEndPosition(texts, h)});
    }
  }
  CountSliceHits(texts, list, dist.Items);
}

void ComputePerText(const Corpus& corpus, const TConcordItems& list, TDistribution& dist) {
  std::int64_t lines = 1;
  std::int64_t end = 0;
  for (const TCorpusText& text : corpus.Texts) {
    lines += LineCount(text);
    end += TextSize(text);
    dist.Items.push_back({0, static_cast<std::int32_t>(std::min<std::int64_t>(lines, INT32_MAX)), 0, end});
    dist.TextNames.push_back(DistribTextName(text.CorpusFiles));
  }
  for (int k = 0; k < list.Count(); ++k) {
    // Items has one bar per corpus text in order, so TextIndex picks the bar directly; indices
    // outside the corpus are skipped.
    const std::int32_t index = list.Item(k).TextIndex;
    if (index >= 0 && index < corpus.Count()) ++dist.Items[static_cast<std::size_t>(index)].Hits;
  }
}

std::string Printf(const char* format, auto... values) {
  char buffer[64];
  // snprintf returns the length it needed; clamping to 63 keeps an over-long result cut to the
  // buffer and turns a negative error result into an empty string.
  const int n = std::snprintf(buffer, sizeof buffer, format, values...);
  return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

std::string StepCaption(int stepIndex) {
  return std::to_string(kDistribSteps.at(static_cast<std::size_t>(stepIndex))) + "%";
}

int StepIndexOf(std::int32_t percent) {
  const auto found = std::find(kDistribSteps.begin(), kDistribSteps.end(), percent);
  return found == kDistribSteps.end() ? -1 : static_cast<int>(found - kDistribSteps.begin());
}

std::string DistribTextName(const std::string& corpusName) {
  // A URL is shown whole; anything else is reduced to the last part of its path.
  if (IsURL(corpusName)) return corpusName;
  return std::filesystem::path(corpusName).filename().string();
}

std::vector<std::string> ScopeNames(const Corpus& corpus) {
  std::vector<std::string> names = {"Entire corpus", "Files"};
  for (const TCorpusText& text : corpus.Texts) names.push_back(DistribTextName(text.CorpusFiles));
  return names;
}

std::int32_t DefaultScope(const Corpus& corpus) {
  return corpus.Count() < 2 ? kScopeEntireCorpus : kScopeFiles;
}

TDistribution ComputeDistribution(const Corpus& corpus, const TConcordItems& list, std::int32_t scope,
                                  int stepIndex) {
  // Valid scopes run from 0 to 1 + the text count, one per entry of ScopeNames.
  if (scope < 0 || scope >= kScopeFirstText + corpus.Count())
    throw Exception("There is no scope " + std::to_string(scope) + ".");
  if (stepIndex < 0 || stepIndex >= static_cast<int>(kDistribSteps.size()))
    throw Exception("There is no step " + std::to_string(stepIndex) + ".");
  TDistribution dist;
  dist.Scope = scope;
  if (scope == kScopeFiles)
    ComputePerText(corpus, list, dist);
  else
    ComputeSlices(corpus, list, dist, stepIndex);
  // TotalHits is summed from the bars, so hits that fell in no bar are not in it.
  for (const TDistribItem& item : dist.Items) dist.TotalHits += item.Hits;
  return dist;
}

std::vector<std::string> BarLabels(const TDistribution& dist, bool percent) {
  if (dist.Scope == kScopeFiles) return dist.TextNames;
  std::vector<std::string> labels;
  std::int32_t previous = percent ? 0 : 1;
  for (const TDistribItem& item : dist.Items) {
    const std::int32_t bound = percent ? item.Percent : item.Lines;
    labels.push_back(std::to_string(previous) + " - " + std::to_string(bound));
    previous = percent ? bound : bound + 1;
  }
  return labels;
}

std::string LeftAxisTitle(std::int32_t scope, bool percent) {
  if (scope == kScopeFiles) return "Files";
  return percent ? "Percent" : "Lines";
}

std::string BarMark(std::int32_t hits, std::int32_t totalHits) {
  if (totalHits == 0) return "0 (0%)";
  return Printf("%d (%.2f%%)", hits, static_cast<double>(hits) / totalHits * 100.0);
}

THitsAxis HitsAxis(std::int32_t highest) {
  // room is a quarter above highest, rounded up and at least 1; e.g. highest 37 gives (185 + 3) /
  // 4 = 47, and a negative highest counts as 0.
  const std::int64_t room = std::max<std::int64_t>(1, (std::int64_t{std::max(highest, 0)} * 5 + 3) / 4);
  const auto ticksNeeded = [room](std::int64_t step) { return (room + step - 1) / step; };
  std::int64_t step = 1;
  // Steps go 1, 2, 5, 10, 20, 50, ... until one needs at most six ticks; for room 47, step 10 is
  // first (5 ticks), so the axis runs to 50.
  for (std::int64_t power = 1; ticksNeeded(step) > kHitsAxisIntervals; power *= 10) {
    for (const std::int64_t factor : {1, 2, 5}) {
      step = power * factor;
      if (ticksNeeded(step) <= kHitsAxisIntervals) break;
    }
  }
  return THitsAxis{ticksNeeded(step) * step, step};
}

std::string DistributionCaption(const std::string& pattern) { return "Hits Distribution for: " + pattern; }

std::vector<std::pair<std::string, std::string>> DistributionHeader(const std::string& pattern,
                                                                    std::int32_t totalHits,
                                                                    const TSearchRec& request) {
  std::vector<std::pair<std::string, std::string>> lines = {
      {"Search pattern:", pattern},
      {"Hits:", std::to_string(totalHits)},
      {"Search:", SearchModeName(request.Mode)},
      {"Ignore case:", OnOff(!request.Has(sfCaseSensitive))},
      {"Freq. of hits:", std::to_string(request.FrequencyOfHits)},
      {"Sent. mode:", OnOff(request.Has(sfSentenceMode))},
  };
  if (request.Has(sfSkipEqual)) {
    lines.emplace_back("Skipping characters:", request.SkippingChars);
    lines.emplace_back("Equal characters:", request.EqualChars);
  }
  if (request.Has(sfHeadingSearch)) {
    lines.emplace_back("Heading start:", request.HeadStart);
    lines.emplace_back("Heading stop:", request.HeadStop);
    lines.emplace_back("Heading match:", request.HeadingPattern);
    lines.emplace_back("Text start:", request.TextStart);
    lines.emplace_back("Text stop:", request.TextStop);
  }
  if (request.Has(sfContextSearch)) {
    lines.emplace_back("Left context:", request.LeftContext);
    lines.emplace_back("Right context:", request.RightContext);
  }
  return lines;
}

std::string DistributionTableText(const TDistribution& dist) {
  std::string text;
  if (dist.Scope == kScopeFiles) {
    text = "File name                  Hits\r\n-------------------------------\r\n";
    for (std::size_t i = 0; i < dist.Items.size(); ++i) {
      std::string name = dist.TextNames[i];
      // Names shorter than 24 characters are padded to 24; longer ones are kept whole and push
      // their hits column right.
      if (name.size() < 24) name.resize(24, ' ');
      text += name + Printf("%7d", dist.Items[i].Hits) + "\r\n";
    }
  } else {
    text = "  %     Line    Hits\r\n--------------------\r\n";
    for (const TDistribItem& item : dist.Items)
      text += Printf("%3d%8d%7d", item.Percent, item.Lines, item.Hits) + "\r\n";
  }
  return text;
}

void SaveDistribution(const std::string& path, const TDistribution& dist) {
  WriteFileAtomically(path, DistributionTableText(dist), UnableToOpenFileMessage(path));
}

bool PrepareLineTables(TagsState& state) {
  Corpus& corpus = state.corpus;
  const auto lacksLines = [](const TCorpusText& text) { return !text.LineTables.Index; };
  // When every text already has a table nothing is read, and the cancel flag and corpus
  // information are left as they are.
  if (std::none_of(corpus.Texts.begin(), corpus.Texts.end(), lacksLines)) return true;
  state.CancelAllTagCollection = false;
  TCollectRequest request;
  request.Lines = true;
  request.Pages = false;
  request.WatchedTags = false;
  request.CancelAllOffered = true;
  // Only the texts without a line table are read: their words would make a
  // corpus word table that holds part of the corpus.
  request.IntoCorpusWordTable = false;
  for (int i = 0; i < corpus.Count(); ++i) {
    if (!lacksLines(corpus.Texts[static_cast<std::size_t>(i)])) continue;
    // The collection lets messages run; look the text up again afterwards.
    const std::string name = corpus.Texts[static_cast<std::size_t>(i)].CorpusFiles;
    // The text's current count goes to the collection and is stored back only when the collection
    // returns normally.
    std::int32_t words = corpus.Texts[static_cast<std::size_t>(i)].WordCount;
    try {
      CollectTagInfo(state, name, request, words);
    } catch (const EAbort&) {
      // A cancelled text is skipped and left without a table; the loop goes on to the next one.
      continue;
    } catch (const Exception& e) {
      state.host.ShowError(e.what());
      // An error ends the loop, but the totals are still recomputed and the information refreshed
      // below.
      break;
    }
    const int index = corpus.IndexOf(name);
    // A text no longer in the corpus after the collection has its count dropped.
    if (index >= 0) corpus.Texts[static_cast<std::size_t>(index)].WordCount = words;
  }
  RecomputeTotalWords(corpus);
  state.host.CorpusInfoChanged();
  // Checked again rather than assumed, since skipped, failed or unread texts still lack a table.
  return std::none_of(corpus.Texts.begin(), corpus.Texts.end(), lacksLines);
}

}  // namespace korvane
