// The tag-information collection pass.
#include "tags/tag_collector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "tags/tags_state.h"
#include "base/temp_file.h"
#include "corpus/corpus_texts.h"
#include "corpus/synchro_stream.h"
#include "language/hash_strings.h"
#include "frequency/word_count.h"
#include "corpus/indexed_stream.h"
#include "tags/collect_scanner.h"

namespace korvane {

namespace {

// References longer than this from tag start to tag stop are skipped. It is no more than
// kCollectOverlap, so a tag start left pending at the end of a block still lies in the kept bytes
// of the next block.
constexpr std::int32_t kMaxCocoaTagLength = 512;
// Caps the core taken from a page delimiter that ends in "#".
constexpr std::size_t kMaxHashDelimiterLength = 254;

// Ends a COCOA reference when the tag stop is set to "#".
bool IsWhiteStop(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }

// A table being built; unless finished, it deletes its file and empties its
// slot when it goes.
class TTableBuild {
 public:
  // Releasing the slot first makes a rebuilt table replace the old one. If the stream cannot be
  // created, the new file is removed and the slot name cleared before the exception passes on, so
  // the slot is left empty.
  TTableBuild(TIndexSlot& slot, const char* prefix, std::int32_t width, TFilePool& pool) : slot_(slot) {
    // A table built again replaces the old one, whose files go with it.
    slot_.Release();
    slot_.Name = TempFileName(prefix);
    try {
      table_ = TIndexedStream::Create(slot_.Name, width, &pool);
    } catch (...) {
      std::remove(slot_.Name.c_str());
      slot_.Name.clear();
      throw;
    }
    table_->Fresh = true;
  }
  TTableBuild(const TTableBuild&) = delete;
  TTableBuild& operator=(const TTableBuild&) = delete;
  // Does work only for a build that was never finished, as on cancel or error. The stream is
  // closed before its companion and main files are removed, and the slot is left empty.
  ~TTableBuild() {
    if (!table_) return;
    table_.reset();
    std::remove(CompanionFileName(slot_.Name).c_str());
    std::remove(slot_.Name.c_str());
    slot_.Index.reset();
    slot_.Name.clear();
  }
  TIndexedStream& Table() { return *table_; }
  // Hands the stream to the slot. table_ is then null, so the destructor keeps the files.
  void Finish() { slot_.Index = std::move(table_); }

 private:
  TIndexSlot& slot_;
  std::unique_ptr<TIndexedStream> table_;
};

// Finds every occurrence of core followed by one of followers (any follower
// when followers is empty) that starts at or after from and ends inside
// buffer. Returns their starts, in order, not overlapping.
std::vector<std::size_t> FindOccurrences(std::string_view buffer, std::size_t from, std::string_view core,
                                         std::string_view followers) {
  std::vector<std::size_t> found;
  // length counts the follower byte. An occurrence whose follower would lie past the buffer is
  // left for the next block. After a hit the search skips its whole length, so hits never overlap.
  const std::size_t length = core.size() + (followers.empty() ? 0 : 1);
  std::size_t at = from;
  while ((at = buffer.find(core, at)) != std::string_view::npos) {
    if (at + length > buffer.size()) break;
    if (followers.empty() || followers.find(buffer[at + core.size()]) != std::string_view::npos) {
      found.push_back(at);
      at += length;
    } else {
      // A follower that does not match moves the search on by one byte only, since the core can
      // start again inside the rejected match.
      ++at;
    }
  }
  return found;
}

// The pattern of a delimiter or element start: its text before the last
// character, or before "#" with white space after it.
struct TOccurrencePattern {
  std::string Core;
  std::string Followers;
};

// A delimiter ending in "#" matches its text before "#" followed by a space, CR or LF, so "<PB#"
// finds "<PB " and "<PB\n". Any other delimiter matches exactly as written.
TOccurrencePattern PageSeparatorPattern(const std::string& separator) {
  if (!separator.empty() && separator.back() == '#')
    return {separator.substr(0, std::min(separator.size() - 1, kMaxHashDelimiterLength)), " \r\n"};
  return {separator, ""};
}

// Callers pass a non-empty start. For a start ending in "#", the core must be followed by white
// space. Otherwise the last character is dropped and the core must be followed by a space or the
// tag stop, so "<div>" with stop ">" finds both "<div>" and "<div class".
TOccurrencePattern ElementStartPattern(const std::string& start, char tagStop) {
  if (start.back() == '#') return {start.substr(0, start.size() - 1), "\n\r "};
  return {start.substr(0, start.size() - 1), std::string(" ") + tagStop};
}

// Holds the state of one pass over one text. Run creates the requested table builds, then feeds
// each block to ProcessBlock, which passes it to the word counter and then to the line, page and
// tag collectors.
class TCollectPass {
 public:
  TCollectPass(TagsState& state, TCorpusText& text, const TCollectRequest& request, bool countWords)
      : state_(state), text_(text), request_(request), countWords_(countWords) {}

  std::int32_t Run();

 private:
  void ProcessBlock(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart);
  void CollectLines(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart);
  void CollectTags(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart);
  void CheckCancel(TProgressForm& progress);

  TagsState& state_;
  TCorpusText& text_;
  const TCollectRequest& request_;
  const bool countWords_;
  // Each is null when its table is not requested, and watched_ is also null when no tag is
  // tracked. A build left unfinished deletes its table when the pass ends by exception.
  std::unique_ptr<TTableBuild> lines_, pages_, watched_;
  // Null when words are not counted.
  std::unique_ptr<TWordCounter> words_;
  std::vector<std::int32_t> lineBreaks_;  // the line breaks of one block
  bool findPages_ = false;  // a page delimiter is set: its occurrences go into pages_
  TOccurrencePattern pagePattern_;
  // Holds one entry per tracked tag, in the same order. An empty Core marks a COCOA tag or one
  // without start text, and FindOccurrences is never run for those.
  std::vector<TOccurrencePattern> elementPatterns_;
  std::int64_t pendingCocoa_ = -1;  // a COCOA tag start whose stop was beyond the last buffer
};

std::int32_t TCollectPass::Run() {
  const ConcordConfig& config = state_.ConcordConfig;
  std::vector<TWatchedTag>& tags = state_.WatchedTags;
  // The page table is built whenever asked, so that a text without a page
  // delimiter lacks nothing; it then holds only the first page's start.
  if (request_.Pages) {
    pages_ = std::make_unique<TTableBuild>(text_.PageTables, "PGT", 1, state_.corpus.OpenFiles);
    // Both the page table and the line table start with position 0, the start of the first page or
    // line.
    pages_->Table().AppendValue(0);
    findPages_ = !config.PageSeparator.empty();
    if (findPages_) pagePattern_ = PageSeparatorPattern(config.PageSeparator);
  }
  if (request_.Lines) {
    lines_ = std::make_unique<TTableBuild>(text_.LineTables, "LNT", 1, state_.corpus.OpenFiles);
    lines_->Table().AppendValue(0);
  }
  if (request_.WatchedTags && !tags.empty()) {
    watched_ = std::make_unique<TTableBuild>(text_.WatchedTagTables, "WTT", static_cast<std::int32_t>(tags.size()),
                                             state_.corpus.OpenFiles);
    for (TWatchedTag& tag : tags) {
      tag.HitCount = 0;
      tag.LastPosition = -1;
      // Hit counts and last positions restart at each pass, so a column holds -1 until its tag is
      // first seen.
      elementPatterns_.push_back(tag.WatchCocoa || tag.WatchStart.empty() ? TOccurrencePattern{}
                                                                          : ElementStartPattern(tag.WatchStart, config.TagStop));
    }
  }

  std::unique_ptr<TProgressForm> progress = state_.host.CreateProgress(request_.CancelAllOffered);
  progress->Caption = "Collecting tag information";
  progress->ProgressLabel = text_.CorpusFiles;
  progress->Show();

  Corpus& corpus = state_.corpus;
  // Words reach the corpus word table only when the request allows it and the corpus counts words
  // on load. The table is created the first time it is needed.
  const bool intoTable = request_.IntoCorpusWordTable && corpus.CountWordsWhileLoading;
  if (!state_.CorpusWordTable && intoTable) {
    state_.CorpusWordTable = NewCorpusWordTable(state_);
  }
  if (countWords_)
    words_ = std::make_unique<TWordCounter>(state_, intoTable ? state_.CorpusWordTable.get() : nullptr);

  TSynchroStream& stream = *text_.CorpusStreams;
  // At least 1, so an empty text cannot divide by zero in the progress percentage.
  const std::int64_t size = std::max<std::int64_t>(1, stream.GetSize());
  std::string buffer(static_cast<std::size_t>(kCollectBlockSize), '\0');
  std::size_t kept = 0;
  std::int32_t readPosition = 0;
  std::int32_t bufferStart = 0;
  // Each turn lets messages run and checks for cancel before reading, so a cancel clicked during
  // one block stops the pass before the next block.
  for (;;) {
    state_.host.ProcessMessages();
    progress->ProgressBar = static_cast<int>(std::min<std::int64_t>(100, readPosition * 100LL / size));
    progress->Update();
    CheckCancel(*progress);
    const std::int32_t n = stream.ReadAt(buffer.data() + kept, kCollectBlockSize - static_cast<std::int32_t>(kept),
                                         readPosition);
    if (n <= 0) break;
    // readPosition - n is the text position of the first new byte, the one placed after the kept
    // overlap.
    if (request_.OnRead) request_.OnRead(readPosition - n, std::string_view(buffer.data() + kept, static_cast<std::size_t>(n)));
    const std::string_view block(buffer.data(), kept + static_cast<std::size_t>(n));
    ProcessBlock(block, kept, bufferStart);
    // The last kCollectOverlap bytes, or the whole block when it is shorter, move to the front for
    // the next turn. Example: a first full block of 65536 bytes keeps 512, bufferStart becomes
    // 65024, and the next read fills at most 65024 bytes after the kept ones.
    const std::size_t keep = std::min<std::size_t>(kCollectOverlap, block.size());
    std::memmove(buffer.data(), buffer.data() + block.size() - keep, keep);
    bufferStart += static_cast<std::int32_t>(block.size() - keep);
    kept = keep;
  }
  // Reached only when no exception was thrown, so a cancel or error leaves the word counter
  // unfinished.
  if (words_) words_->Finish();

  // Finishing hands each table to its slot, so the TTableBuild destructors no longer delete them.
  for (TTableBuild* build : {lines_.get(), pages_.get(), watched_.get()})
    if (build != nullptr) build->Finish();
  // The per-block hit positions are not needed once the pass is done.
  for (TWatchedTag& tag : tags) tag.HitPositions = {};
  return words_ ? words_->Words : 0;
}

void TCollectPass::CheckCancel(TProgressForm& progress) {
  // Tag 0 means no cancel was asked. Any other value aborts the pass with EAbort. Value 2, or any
  // cancel when "Cancel All" is not offered, also stops the collection of the remaining texts.
  const int tag = progress.Tag.load();
  if (tag == 0) return;
  if (tag == 2 || !progress.CancelAllOffered) state_.CancelAllTagCollection = true;
  throw EAbort();
}

void TCollectPass::ProcessBlock(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart) {
  if (words_) words_->Classify(buffer, fresh);
  if (lines_) CollectLines(buffer, fresh, bufferStart);
  if (findPages_) {
    const std::size_t span = pagePattern_.Core.size() + (pagePattern_.Followers.empty() ? 0 : 1);
    // from starts span - 1 bytes before the new bytes, because an occurrence lying wholly in the
    // kept bytes ended inside the previous buffer and was found there. Example: with span 5 and
    // fresh 512, from is 508. A hit at 507, ending at byte 511, is not counted twice, while one at
    // 508, which reaches the first new byte, is found.
    const std::size_t from = fresh >= span - 1 ? fresh - (span - 1) : 0;
    for (std::size_t at : FindOccurrences(buffer, from, pagePattern_.Core, pagePattern_.Followers))
      pages_->Table().AppendValue(bufferStart + static_cast<std::int32_t>(at));
  }
  if (watched_) CollectTags(buffer, fresh, bufferStart);
}

void TCollectPass::CollectLines(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart) {
  // Sized once for a whole block plus slack, then reused. FindLineBreaks fills it, and only the
  // first count entries are appended.
  if (lineBreaks_.empty()) lineBreaks_.resize(static_cast<std::size_t>(kCollectBlockSize) + kPositionSlack);
  const std::size_t count = FindLineBreaks(buffer, fresh, bufferStart, lineBreaks_);
  lines_->Table().AppendValues(std::span<const std::int32_t>(lineBreaks_).first(count));
}

void TCollectPass::CollectTags(std::string_view buffer, std::size_t fresh, std::int32_t bufferStart) {
  const ConcordConfig& config = state_.ConcordConfig;
  std::vector<TWatchedTag>& tags = state_.WatchedTags;
  // Hit positions cover this block only; LastPosition carries over between blocks.
  for (TWatchedTag& tag : tags) tag.HitPositions.clear();

  bool anyCocoa = false;
  for (std::size_t t = 0; t < tags.size(); ++t) {
    const TOccurrencePattern& pattern = elementPatterns_[t];
    if (tags[t].WatchCocoa) anyCocoa = true;
    if (pattern.Core.empty()) continue;
    // Every element pattern has a follower, so its span is its core plus 1, with the same overlap
    // rule as for pages.
    const std::size_t span = pattern.Core.size() + 1;
    const std::size_t from = fresh >= span - 1 ? fresh - (span - 1) : 0;
    for (std::size_t at : FindOccurrences(buffer, from, pattern.Core, pattern.Followers))
      tags[t].HitPositions.push_back(bufferStart + static_cast<std::int32_t>(at));
  }

  if (anyCocoa) {
    const CharSet separators = config.DelimiterSet();
    const auto isStop = [&](unsigned char c) {
      return config.TagStop == '#' ? IsWhiteStop(c) : c == static_cast<unsigned char>(config.TagStop);
    };
    std::size_t i = fresh;
    // The scan resumes at a tag start left pending by the previous block, or else begins at the
    // new bytes. Example: a start at 65100 in a first block of 65536 has 436 bytes left, so it
    // becomes pending, and in the next buffer, which starts at 65024, the scan resumes at 76.
    if (pendingCocoa_ >= bufferStart) i = static_cast<std::size_t>(pendingCocoa_ - bufferStart);
    pendingCocoa_ = -1;
    for (; i < buffer.size(); ++i) {
      // Only a tag start matters; the C library finds the next one fastest.
      const void* start = std::memchr(buffer.data() + i, config.TagStart, buffer.size() - i);
      if (start == nullptr) break;
      i = static_cast<std::size_t>(static_cast<const char*>(start) - buffer.data());
      std::size_t stop = i + 1;
      while (stop < buffer.size() && !isStop(static_cast<unsigned char>(buffer[stop]))) ++stop;
      // No stop was found before the buffer ends. The start is kept pending only when at most
      // kMaxCocoaTagLength bytes remain, which the overlap keeps for the next block. Scanning of
      // this block ends either way.
      if (stop >= buffer.size()) {
        if (buffer.size() - i <= static_cast<std::size_t>(kMaxCocoaTagLength)) pendingCocoa_ = bufferStart + static_cast<std::int64_t>(i);
        break;
      }
      // A reference that is too long is skipped, and the search goes on from the byte after its
      // tag start.
      if (stop - i + 1 > static_cast<std::size_t>(kMaxCocoaTagLength)) continue;
      // The name runs from after the tag start to the first byte in the delimiter set or to the
      // tag stop, and it must equal WatchStart exactly. The recorded hit is the position of the
      // tag start.
      std::size_t nameEnd = i + 1;
      while (nameEnd < stop && !separators.test(static_cast<unsigned char>(buffer[nameEnd]))) ++nameEnd;
      const std::string_view name = buffer.substr(i + 1, nameEnd - i - 1);
      for (TWatchedTag& tag : tags)
        if (tag.WatchCocoa && name == tag.WatchStart) tag.HitPositions.push_back(bufferStart + static_cast<std::int32_t>(i));
      // Going on after the stop keeps a tag start inside this reference from being read as a new
      // one.
      i = stop;
    }
  }

  std::size_t rows = 0;
  // The block adds as many records as the tag with the most hits has. Each column takes its tag's
  // next hit or repeats the tag's last position, which is -1 before its first hit. Example: hits
  // for A at 10 and 50 and for B at 30 give rows {10, 30} and {50, 30}.
  for (const TWatchedTag& tag : tags) rows = std::max(rows, tag.HitPositions.size());
  std::vector<std::int32_t> row(tags.size());
  for (std::size_t j = 0; j < rows; ++j) {
    for (std::size_t t = 0; t < tags.size(); ++t) {
      if (j < tags[t].HitPositions.size()) tags[t].LastPosition = tags[t].HitPositions[j];
      row[t] = tags[t].LastPosition;
    }
    watched_->Table().AppendRecord(row);
  }
  for (TWatchedTag& tag : tags) tag.HitCount = static_cast<std::int32_t>(tag.HitPositions.size());
}

}  // namespace

void CollectTagInfo(TagsState& state, const std::string& name, const TCollectRequest& request,
                    std::int32_t& wordCount) {
  if (state.CancelAllTagCollection) return;
  const int index = state.corpus.IndexOf(name);
  if (index < 0) return;
  TCorpusText& text = state.corpus.Texts[static_cast<std::size_t>(index)];
  if (!text.CorpusStreams) return;
  // A count of 0 or less means the text has not been counted yet, and only then is wordCount
  // overwritten.
  const bool countWords = wordCount < 1;
  TCollectPass pass(state, text, request, countWords);
  const std::int32_t words = pass.Run();
  if (countWords) wordCount = words;
}

bool CollectAllTagInfo(TagsState& state) {
  // Reset so that a "Cancel All" from an earlier run does not stop this one.
  state.CancelAllTagCollection = false;
  bool finished = true;
  // The loop ends after the first cancel or error.
  for (int i = 0; i < state.corpus.Count() && finished; ++i) {
    TCorpusText& text = state.corpus.Texts[static_cast<std::size_t>(i)];
    TCollectRequest request;
    // Only missing tables are asked for. A text that has all its tables and a positive word count
    // is skipped.
    request.Lines = !text.LineTables.Index;
    request.Pages = !text.PageTables.Index;
    request.WatchedTags = !text.WatchedTagTables.Index && !state.WatchedTags.empty();
    if (!request.Lines && !request.Pages && !request.WatchedTags && text.WordCount > 0) continue;
    try {
      std::int32_t words = text.WordCount;
      CollectTagInfo(state, text.CorpusFiles, request, words);
      text.WordCount = words;
    } catch (const EAbort&) {
      finished = false;
    } catch (const Exception& e) {
      state.host.ShowError(e.what());
      finished = false;
    }
  }
  // Runs after a cancel or error too, so counts made before it are included in the total.
  RecomputeTotalWords(state.corpus);
  state.host.CorpusInfoChanged();
  return finished;
}

}  // namespace korvane
