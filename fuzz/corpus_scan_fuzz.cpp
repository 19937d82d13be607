// Fuzz target for the corpus scan: the input's text is loaded as a corpus
// text in the language the first byte picks (Western, Cyrillic, Central
// European or Greek code page), its tag information (lines, pages, tracked
// tags) is collected, and a search runs over it with the pattern and
// switches the input gives: text, regular-expression or tag search, with
// sentence mode, heading search and part-of-speech tags embedded or
// outside the word. Every hit must lie inside the text, and its line must
// build in every context unit with segments in order inside the line.
//
// Input: language byte, switch byte, pattern, a zero byte, the text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/corpus_loader.h"
#include "base/errors.h"
#include "corpus/context_settings.h"
#include "fuzz_files.h"
#include "search/line_builder.h"
#include "search/regex/regex_error.h"
#include "search/search.h"
#include "tags/tag_collector.h"
#include "tags/tag_info.h"
#include "tags/tag_settings.h"

namespace {

using namespace korvane;

// The tag settings and the search request that a switch byte chooses.
TSearchRec Configure(ProgramState& state, std::uint8_t bits, const std::string& pattern) {
  ConcordConfig& config = state.ConcordConfig;
  config.PageSeparator = "<pb>";
  if (bits & 32) {
    config.WordTag = (bits & 64) ? 2 : 1;
    config.wTagStarts = {"<w "};
  }
  state.General.UnicodeTexts = (bits & 128) != 0;
  state.WatchedTags = {TWatchedTag::Make("speaker", "<sp who=", ">"), TWatchedTag::Make("", "<s>", "")};

  TSearchRec request;
  const int mode = bits & 3;
  request.Mode = mode == 1 ? smRegex : mode == 2 ? smTag : smText;
  if (bits & 4) request.Flags |= sfSentenceMode;
  if (bits & 8) request.Flags |= sfCaseSensitive;
  if (bits & 16) {
    request.Flags |= sfHeadingSearch;
    request.HeadStart = "<head>";
    request.HeadStop = "</head>";
    request.TextStart = "<body>";
    request.TextStop = "</body>";
    request.HeadingPattern = "a*";
  }
  request.Patterns = {pattern};
  request.PatternNames = {pattern};
  return request;
}

// Builds the hit's line in every context unit.
void CheckLine(ProgramState& state, TCorpusText& text, const TConcordItem& hit) {
  TBufStream& reader = *text.CorpusReaders;
  for (std::uint8_t unit = 0; unit < 4; ++unit) {
    TLineSettings settings;
    settings.ContextType = unit;
    settings.ContextSize = kContextSizeRanges[unit].Max;
    reader.ApplySettings(state.ConcordConfig);
    reader.ClearTagState();
    const TConcordLine line = BuildConcordLine(reader, hit, settings, LineFontsOf(state.ConcordConfig),
                                               state.Sentences, state.Language);
    std::int32_t end = 1;
    for (const TSVFormatInfo& segment : line.Format) {
      fuzz::Check(segment.Start >= end && segment.Length >= 0);
      end = segment.Start + segment.Length;
      fuzz::Check(end <= static_cast<std::int32_t>(line.Text.size()) + 1);
    }
  }
}

void Scan(ProgramState& state, std::uint8_t bits, const std::string& pattern, const std::string& body) {
  const TSearchRec request = Configure(state, bits, pattern);
  const std::string path = fuzz::WriteFile("text.txt", body);
  LoadTexts(state, {path});
  if (state.corpus.Count() != 1) return;
  TCorpusText& text = state.corpus.Texts[0];
  const std::int32_t size = text.CorpusReaders->Size();

  std::int32_t words = 0;
  CollectTagInfo(state, path, TCollectRequest{}, words);
  fuzz::Check(words >= 0);

  TSearch search(state);
  std::string message;
  if (search.Prepare(request, message) != esNone) return;
  std::vector<std::unique_ptr<TConcordItem>> hits;
  search.Execute(64, [&](TConcordItem& hit) { hits.push_back(std::make_unique<TConcordItem>(hit)); });
  const TTagInfo tags(state);
  for (const auto& hit : hits) {
    fuzz::Check(hit->TextIndex == 0);
    fuzz::Check(0 <= hit->HitStart && hit->HitStart <= hit->HitEnd && hit->HitEnd <= size);
    for (int slot = 1; slot < kWordSlots; ++slot)
      if (hit->Words[slot]) fuzz::Check(0 <= hit->WordStart[slot] && hit->WordEnd[slot] <= size);
    (void)LocationText(state.ConcordConfig, tags, 0, hit->HitStart);
    for (int tag = 0; tag < tags.TrackedTagCount(); ++tag) (void)tags.TagValueAt(0, hit->HitStart, tag);
    CheckLine(state, text, *hit);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  ProgramState& state = fuzz::SharedState(input.Byte());
  const std::uint8_t bits = input.Byte();
  const std::string pattern = input.Text('\0');
  const std::string body = input.Rest();
  const ConcordConfig saved = state.ConcordConfig;
  const bool unicode = state.General.UnicodeTexts;
  try {
    Scan(state, bits, pattern, body);
  } catch (const EAbort&) {
  } catch (const Exception&) {
  } catch (const ERegExp&) {
  }
  UnloadCorpus(state);
  state.ConcordConfig = saved;
  state.General.UnicodeTexts = unicode;
  state.WatchedTags.clear();
  return 0;
}
