// Pattern splitting, batch options and the batch run.
#include "app/batch_search.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/errors.h"
#include "base/host.h"
#include "base/ini_file.h"
#include "base/regular_file.h"
#include "app/program_state.h"
#include "results/advanced_sort_settings.h"
#include "results/sort.h"
#include "corpus/context_settings.h"
#include "search/search.h"

namespace korvane {

namespace {

// The one ini section that holds every batch search setting read and written below.
constexpr const char* kSection = "BatchSearchConfiguration";
// Indexed by context type 0 to 3, in the same order as BatchContextSizes and its defaults {40, 8,
// 3, 1}.
constexpr const char* kContextSizeKeys[4] = {"batchContextChars", "batchContextWords",
                                             "batchContextLines", "batchContextSentences"};
constexpr const char* kSortKeys[3] = {"First sort", "Second sort", "Third sort"};
constexpr const char* kReverseKeys[3] = {"First Reverse", "Second Reverse", "Third Reverse"};

// The status line while hits come in.
std::string MatchesText(std::int64_t count) {
  return " Batch search matches: " + std::to_string(count);
}
constexpr const char* kSortingText = " Sorting batch matches... (Press Escape to stop)";
constexpr const char* kSavingText = " Saving batch matches...";

std::string WriteErrorMessage(const std::string& path) {
  return "Unable to write to file: " + path + ".";
}

// Trims only the space character, not tabs. A string of nothing but spaces becomes empty, for
// example "  ab c " gives "ab c".
std::string TrimSpaces(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool AllUnsorted(const TAdvancedSortColOptions& options) {
  return options.FirstKey == pcUnsorted && options.SecondKey == pcUnsorted &&
         options.ThirdKey == pcUnsorted;
}

// Whatever the caller passed, batch output has no line limit and no sort labels, and it takes its
// context type, context sizes and suppression switches from the batch settings.
TConcordanceOutputOptions BatchOutputOptions(const ConcordConfig& config,
                                             TConcordanceOutputOptions options) {
  options.MaximumLines = 0;
  options.SortLabels = false;
  options.ContextType = config.BatchContextType;
  std::copy(std::begin(config.BatchContextSizes), std::end(config.BatchContextSizes),
            std::begin(options.ContextSizes));
  options.SuppressTags = config.BatchSuppressTags;
  options.SuppressPartOfSpeech = config.BatchSuppressWordTags;
  options.SuppressWords = config.BatchSuppressWords;
  return options;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string title;
  for (const auto& name : names) title += (title.empty() ? "" : ", ") + name;
  return title;
}

}  // namespace

std::string EmptyPatternsListMessage() { return "This is an empty patterns list."; }

// Trims every line in place, then gives each pattern an offset: the start of its line plus its
// column in the trimmed line, where each line counts its trimmed length plus 2. In regex mode a
// line is one pattern, commas included. Otherwise it is split at commas, and the commas and spaces
// after each piece are skipped. For example, the lines "a, b" and "c" give "a" at 0 and "b" at 3;
// the first line adds 4 + 2 = 6, so "c" is at 6. Empty pieces, as in ",,a", add nothing.
TBatchPatterns SplitBatchPatterns(std::vector<std::string>& lines, TSearchMode mode) {
  TBatchPatterns result;
  std::int32_t lineOffset = 0;
  for (std::string& line : lines) {
    line = TrimSpaces(line);
    auto add = [&](std::string pattern, std::size_t column) {
      result.Patterns.push_back(std::move(pattern));
      result.Offsets.push_back(lineOffset + static_cast<std::int32_t>(column));
    };
    if (mode == smRegex) {
      if (!line.empty()) add(line, 0);
    } else {
      std::size_t start = 0;
      while (start < line.size()) {
        const std::size_t comma = std::min(line.find(',', start), line.size());
        std::string piece = line.substr(start, comma - start);
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (!piece.empty()) add(std::move(piece), start);
        start = comma;
        while (start < line.size() && (line[start] == ',' || line[start] == ' ')) ++start;
      }
    }
    lineOffset += static_cast<std::int32_t>(line.size()) + 2;
  }
  return result;
}

// A caption is tried first. Otherwise a plain integer is shifted: 0 stays 0, 1 to 6 gain 1 (3
// gives 4), and 7 and above gain 2 (7 gives 9). Anything negative, beyond pcTrackedTag or not a
// number falls back to pcUnsorted.
std::uint8_t ReadBatchSortKey(std::string_view value) {
  if (auto code = SortKeyFromCaption(value)) return *code;
  const auto number = PlainInteger(value);
  if (!number) return pcUnsorted;
  std::int64_t code = *number;
  if (code > 6)
    code += 2;
  else if (code >= 1)
    code += 1;
  if (code < 0 || code > pcTrackedTag) return pcUnsorted;
  return static_cast<std::uint8_t>(code);
}

void ReadBatchOptions(const IniFile& ini, ConcordConfig& config) {
  const std::int32_t type = ini.ReadInteger(kSection, "BatchContextType", 0);
  // A context type outside 0 to 3 falls back to 0.
  config.BatchContextType = type >= 0 && type < 4 ? static_cast<std::uint8_t>(type) : 0;
  const std::int32_t defaults[4] = {40, 8, 3, 1};
  for (int i = 0; i < 4; ++i) {
    // As the concordance's sizes: those that cut lines (not the sentence's)
    // are kept to their unit's range.
    config.BatchContextSizes[i] = ini.ReadInteger(kSection, kContextSizeKeys[i], defaults[i]);
    if (i < 3) config.BatchContextSizes[i] = ClampContextSize(i, config.BatchContextSizes[i]);
  }
  config.BatchSuppressTags = ini.ReadBool(kSection, "SuppressTags", false);
  config.BatchSuppressWordTags = ini.ReadBool(kSection, "SuppressPartOfSpeech", false);
  config.BatchSuppressWords = ini.ReadBool(kSection, "SuppressWords", false);
  // When all three suppress switches are on, SuppressWords is turned off, so all three are never
  // in force together.
  if (config.BatchSuppressTags && config.BatchSuppressWordTags && config.BatchSuppressWords)
    config.BatchSuppressWords = false;

  TAdvancedSortColOptions& sort = config.BatchSortOptions;
  std::uint8_t* keys[3] = {&sort.FirstKey, &sort.SecondKey, &sort.ThirdKey};
  bool* reverses[3] = {&sort.FirstReverse, &sort.SecondReverse, &sort.ThirdReverse};
  for (int i = 0; i < 3; ++i) {
    *keys[i] = ReadBatchSortKey(ini.ReadString(kSection, kSortKeys[i], ""));
    *reverses[i] = ini.ReadBool(kSection, kReverseKeys[i], false);
  }
  // The custom text is read only when AdvCollocation is true; otherwise it is cleared, whatever
  // AdvCollocationText holds.
  sort.CustomText = ini.ReadBool(kSection, "AdvCollocation", false)
                        ? ini.ReadString(kSection, "AdvCollocationText", "")
                        : std::string();
  sort.TagName = ini.ReadString(kSection, "Sort Tag Name", "");
}

// Sort keys are written as captions, which ReadBatchSortKey tries before numbers. AdvCollocation
// is written as whether the custom text is non-empty, so a read after this write gives back the
// same text. Context sizes are written as stored; clamping happens only on reading.
void WriteBatchOptions(IniFile& ini, const ConcordConfig& config) {
  ini.WriteInteger(kSection, "BatchContextType", config.BatchContextType);
  for (int i = 0; i < 4; ++i)
    ini.WriteInteger(kSection, kContextSizeKeys[i], config.BatchContextSizes[i]);
  ini.WriteBool(kSection, "SuppressTags", config.BatchSuppressTags);
  ini.WriteBool(kSection, "SuppressPartOfSpeech", config.BatchSuppressWordTags);
  ini.WriteBool(kSection, "SuppressWords", config.BatchSuppressWords);
  const TAdvancedSortColOptions& sort = config.BatchSortOptions;
  const std::uint8_t keys[3] = {sort.FirstKey, sort.SecondKey, sort.ThirdKey};
  const bool reverses[3] = {sort.FirstReverse, sort.SecondReverse, sort.ThirdReverse};
  for (int i = 0; i < 3; ++i) {
    ini.WriteString(kSection, kSortKeys[i], SortKeyCaption(keys[i]));
    ini.WriteBool(kSection, kReverseKeys[i], reverses[i]);
  }
  ini.WriteBool(kSection, "AdvCollocation", !sort.CustomText.empty());
  ini.WriteString(kSection, "AdvCollocationText", sort.CustomText);
  ini.WriteString(kSection, "Sort Tag Name", sort.TagName);
}

// Sorting is needed when the caller gives custom keys or any of the three batch sort keys is set.
// When it is not needed, hits go to the file as they arrive.
TBatchSearch::TBatchSearch(ProgramState& state, const TTagQuery& tags, const TBatchOutput& output)
    : state_(state),
      tags_(tags),
      output_(output),
      sorted_(output.CustomKeys != nullptr || !AllUnsorted(state.ConcordConfig.BatchSortOptions)),
      hits_(state),
      file_(output.Path, UnableToOpenFileMessage(output.Path)),
      out_(file_.Stream()),
      writer_(state, hits_, tags, BatchOutputOptions(state.ConcordConfig, output.Options)) {
  // Stores the same batch options that writer_ was built with, so that the writer and WriteHit use
  // the same context and suppression settings.
  output_.Options = BatchOutputOptions(state.ConcordConfig, output.Options);
  // Appending starts the new file with the old one's bytes, so that the old
  // file stays as it was until the new one is whole. A target that is not a
  // regular file (a pipe, a terminal) is written in place: there is nothing
  // to read back.
  if (output.Append && std::filesystem::exists(output.Path)) CopyPreviousOutput();
}

// A target that is not a regular file is skipped, and a regular file that cannot be opened throws.
// The Closer closes the descriptor on every exit, including the throws. The loop copies 64 KiB
// chunks until read returns 0, retries reads interrupted by EINTR, and throws on a read or write
// failure.
void TBatchSearch::CopyPreviousOutput() {
  const int fd = OpenRegularFile(output_.Path, O_RDONLY);
  if (fd == kNotRegular) return;
  if (fd < 0) throw Exception(UnableToOpenFileMessage(output_.Path));
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || !out_.write(chunk, n)) throw Exception(UnableToOpenFileMessage(output_.Path));
    if (n == 0) break;
  }
}

TBatchSearch::~TBatchSearch() { hits_.Clear(); }

// Start must come first, because an unsorted HTML run writes its head before the first hit. The
// int32 maximum means the batch has no hit limit of its own. Finish writes the rest and commits
// the file.
void TBatchSearch::Run(TSearch& search, const std::vector<std::string>& patternNames) {
  Start(patternNames);
  search.Execute(std::numeric_limits<std::int32_t>::max(),
                 [this](TConcordItem& item) { AddHit(item); });
  Finish();
}

// The title is kept for Finish, which writes the HTML head only after sorting when hits are
// sorted.
void TBatchSearch::Start(const std::vector<std::string>& patternNames) {
  title_ = JoinNames(patternNames);
  if (!sorted_ && output_.Options.Html) {
    TConcordanceWriter::WriteHtmlHead(out_, state_.ConcordConfig, state_.Language.CodePage(),
                                      output_.Options.ContextType, title_);
    CheckStream();
  }
}

// When hits are not sorted, each hit is written at once and the list is cleared afterwards, even
// when writing fails, so the list never holds more than this one hit. Hits are numbered from 0,
// because matchCount_ goes up only after the write. The status line shows the count that includes
// this hit.
void TBatchSearch::AddHit(TConcordItem& item) {
  item.Serial = serial_;
  const int index = hits_.Add(item);
  ++serial_;
  if (!sorted_) {
    try {
      WriteHit(index, matchCount_);
      CheckStream();
    } catch (...) {
      hits_.Clear();
      throw;
    }
    hits_.Clear();
  }
  ++matchCount_;
  state_.host.StatusText(MatchesText(matchCount_));
}

void TBatchSearch::WriteHit(int index, std::int64_t number) {
  const auto& options = output_.Options;
  const std::uint8_t type = options.ContextType;
  TConcordLine line;
  // A failure to build the line does not stop the batch; the hit is written with kOutOfMemoryLine
  // instead.
  try {
    line = hits_.BuildLine(index, hits_.LineSettingsFor(type, options.ContextSizes[type],
                                                        DisplayMask(options.SuppressTags,
                                                                    options.SuppressPartOfSpeech,
                                                                    options.SuppressWords)));
  } catch (const std::exception&) {
    line = TConcordLine{kOutOfMemoryLine, {}};
  }
  std::replace(line.Text.begin(), line.Text.end(), '\t', ' ');
  writer_.WriteRecord(out_, static_cast<int>(number), hits_.Item(index), std::move(line), 0);
  CheckStream();
}

void TBatchSearch::Finish() {
  // Sorted runs write everything here: sort, HTML head, every hit numbered from 0 as in the
  // unsorted path, then the tail. Unsorted runs have already written the head and the hits, so
  // only the tail is left.
  if (sorted_) {
    BusyCursor cursor(state_.host);
    state_.host.StatusText(kSortingText);
    SortConcordance(hits_, state_.ConcordConfig.BatchSortOptions, output_.CustomKeys, tags_,
                    state_);
    state_.host.StatusText(kSavingText);
    state_.host.ProcessMessages();
    if (output_.Options.Html)
      TConcordanceWriter::WriteHtmlHead(out_, state_.ConcordConfig, state_.Language.CodePage(),
                                        output_.Options.ContextType, title_);
    for (int i = 0; i < hits_.Count(); ++i) WriteHit(i, i);
    if (output_.Options.Html) TConcordanceWriter::WriteHtmlTail(out_);
  } else if (output_.Options.Html) {
    TConcordanceWriter::WriteHtmlTail(out_);
  }
  // The stream is flushed and checked before Commit, so a failed write is reported as a write
  // error. A failing Commit is reported with the same message.
  out_.flush();
  CheckStream();
  try {
    file_.Commit();
  } catch (const Exception&) {
    throw Exception(WriteErrorMessage(output_.Path));
  }
}

// Any failure state of the output stream becomes an Exception that names the output path.
void TBatchSearch::CheckStream() {
  if (!out_) throw Exception(WriteErrorMessage(output_.Path));
}

}  // namespace korvane
