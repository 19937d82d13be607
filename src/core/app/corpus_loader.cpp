// The corpus loader: LoadTexts/LoadText add texts in order and then collect
// what each new text needs (index tables, word count); RemoveText and
// UnloadCorpus release everything a text owns. The corpus panel texts are
// computed here too, since they describe what the loader built.
#include "app/corpus_loader.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "app/program_state.h"
#include "base/errors.h"
#include "base/temp_file.h"
#include "corpus/buf_stream.h"
#include "corpus/file_flags.h"
#include "corpus/file_handle.h"
#include "corpus/synchro_stream.h"
#include "corpus/unicode_text.h"
#include "language/code_page_encoder.h"
#include "language/hash_strings.h"
#include "net/url_loading.h"
#include "corpus/indexed_stream.h"
#include "tags/tag_collector.h"

namespace korvane {
namespace {

std::string NotATextFileQuestion(const std::string& name) {
  return name + "\r\n" + "does not seem to be a text file. Open anyway?";
}

// Cuts the corpus back to n texts (a failed LoadText).
void TruncateCorpus(Corpus& corpus, int n) {
  while (corpus.Count() > n) corpus.Texts.pop_back();
}

// True when a data-file value of a flag string may be used; any other value
// is shown as a warning and never opened, written or deleted.
bool UsableDataFileName(ProgramState& state, const std::string& value) {
  if (IsPlainDataFileName(value)) return true;
  state.host.ShowWarning(UnsafeDataFileMessage(value));
  return false;
}

// Opens the tables and the word count that a workspace saved for text, as
// its flag string names them. A table that cannot be opened shows its error
// and stays missing (it is built again); a word count that does not parse
// stays missing (it is counted again).
void ReuseSavedData(ProgramState& state, TCorpusText& text) {
  const std::string& flags = text.CorpusFileFlags;
  if (flags.empty()) return;
  const std::pair<char, TIndexSlot*> tables[] = {
      {'L', &text.LineTables}, {'P', &text.PageTables}, {'T', &text.WatchedTagTables}};
  for (const auto& [letter, slot] : tables) {
    const std::string value = FlagValue(flags, letter);
    if (value.empty() || !UsableDataFileName(state, value)) continue;
    const std::string path = FlagDataFile(state.corpus.WorkspaceDataDir, value);
    try {
      std::unique_ptr<TIndexedStream> table = TIndexedStream::OpenStored(path, true, &state.corpus.OpenFiles);
      // Line and page tables start at 0; a tracked tag has no position (-1)
      // before its first occurrence.
      table->CheckRecords(text.CorpusStreams->GetSize(), letter == 'T', letter != 'T');
      slot->Index = std::move(table);
      slot->Index->SavedAs = path;
      slot->Name = path;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      state.host.ShowError(e.what());
    }
  }
  const std::string words = FlagValue(flags, 'W');
  std::int32_t count = 0;
  const auto [end, error] = std::from_chars(words.data(), words.data() + words.size(), count);
  if (!words.empty() && error == std::errc() && end == words.data() + words.size()) text.WordCount = count;
}

// Collects the tag information and the word count of the texts added by one
// request, building only the tables a text lacks. Counting words into the
// corpus word table is switched off for the request when the workspace holds
// the table already, and after a cancelled text (the table would hold part of
// that text's words; it is discarded and counted again when needed).
// A text of a load request opened as it stands while its check for UTF-8 is
// still open: its first piece was all ASCII, which reads the same in either
// form, and the collect pass carries the check on over the rest.
struct TOpenUnicodeCheck {
  std::string Name;
  TUnicodeDecision Decision;
  bool Shown = false;  // the request showed the text in the viewer
};

TUnicodeDecision* OpenDecisionOf(std::vector<TOpenUnicodeCheck>& open, const std::string& name) {
  for (TOpenUnicodeCheck& check : open)
    if (check.Name == name) return &check.Decision;
  return nullptr;
}

void CollectNewTexts(ProgramState& state, int first, int end, std::vector<TOpenUnicodeCheck>& open) {
  Corpus& corpus = state.corpus;
  const bool counting = corpus.CountWordsWhileLoading;
  if (counting && !corpus.WorkspaceDataDir.empty() &&
      std::filesystem::exists(corpus.WorkspaceDataDir + "FREQ" + ".tmp"))
    corpus.CountWordsWhileLoading = false;
  state.CancelAllTagCollection = false;
  for (int i = first; i < std::min(end, corpus.Count()); ++i) {
    TCorpusText& text = corpus.Texts[static_cast<std::size_t>(i)];
    for (TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables})
      if (slot->IsPlaceholder()) slot->Name.clear();
    ReuseSavedData(state, text);
    const bool watchedPresent = text.WatchedTagTables.Index || state.WatchedTags.empty();
    if (text.LineTables.Index && text.PageTables.Index && watchedPresent && text.WordCount > 0) {
      state.CorpusWordTable.reset();
      corpus.CountWordsWhileLoading = false;
      continue;
    }
    TCollectRequest request;
    request.Lines = !text.LineTables.Index;
    request.Pages = !text.PageTables.Index;
    request.WatchedTags = !watchedPresent;
    request.CancelAllOffered = true;
    if (TUnicodeDecision* decision = OpenDecisionOf(open, text.CorpusFiles))
      request.OnRead = [decision](std::int32_t position, std::string_view bytes) { decision->Follow(position, bytes); };
    std::int32_t words = 0;
    try {
      CollectTagInfo(state, text.CorpusFiles, request, words);
      text.WordCount = words;
    } catch (const EAbort&) {
      state.CorpusWordTable.reset();
      corpus.CountWordsWhileLoading = false;
    } catch (const Exception& e) {
      state.CorpusWordTable.reset();
      state.host.ShowError(e.what());
      break;
    }
  }
  corpus.CountWordsWhileLoading = counting;
}

}  // namespace

void AnnounceCorpusChange(ProgramState& state) {
  state.CorpusWordTable.reset();
  state.host.CorpusChanged();
}

namespace {

// The cached copy of a URL document that a workspace saved, or none when
// there is no usable copy (its error is shown and the URL is fetched again).
std::unique_ptr<TSynchroStream> OpenCachedCopy(ProgramState& state, const std::string& flags) {
  const std::string cached = FlagValue(flags, 'U');
  if (state.corpus.WorkspaceFile.empty() || cached.empty() || !UsableDataFileName(state, cached)) return nullptr;
  try {
    const std::string path = FlagDataFile(state.corpus.WorkspaceDataDir, cached);
    auto copy = std::make_unique<TFileSynchroStream>(path, TFileOpenMode::ReadWriteShareWrite, &state.corpus.OpenFiles);
    copy->SavedAs = path;
    return copy;
  } catch (const Exception& e) {
    state.host.ShowError(e.what());
    return nullptr;
  }
}

// The three-letter prefix of the temporary file that holds a converted text.
constexpr const char* kConvertedTextPrefix = "UCT";
// Converting a text smaller than this shows no progress (it takes a moment).
constexpr std::int64_t kConversionProgressSize = 8 << 20;

std::string ConvertingCaption() { return "Converting Unicode text"; }

// The workspace kept the converted copy of this text (a known form and a
// document).
bool HasKeptConversion(const ProgramState& state, const std::string& flags) {
  return !state.corpus.WorkspaceFile.empty() && UnicodeFormNamed(FlagValue(flags, 'C')) != TUnicodeForm::None &&
         !FlagValue(flags, 'U').empty();
}

// Converts the Unicode text name into a private temporary file in the code
// page of the language and returns that file's source; text learns what it
// was converted from and how many characters were replaced. A large text
// shows progress, whose Cancel ends the load silently (EAbort). Lets pending
// messages run.
std::unique_ptr<TSynchroStream> OpenConvertedText(ProgramState& state, const std::string& name, TUnicodeForm form,
                                                  TCorpusText& text) {
  TCodePageEncoder encoder(state.Language.CodePageData());
  struct RemoveUnlessKept {
    std::string path;
    bool keep = false;
    ~RemoveUnlessKept() {
      if (!keep) std::remove(path.c_str());
    }
  } copy{TempFileName(kConvertedTextPrefix)};
  std::unique_ptr<TProgressForm> progress;
  text.ReplacedChars = ConvertUnicodeFile(name, form, encoder, copy.path, [&](std::int64_t done, std::int64_t total) {
    if (!progress && total >= kConversionProgressSize) {
      progress = state.host.CreateProgress(false);
      progress->Caption = ConvertingCaption();
      progress->ProgressLabel = name;
      progress->Show();
    }
    if (!progress) return;
    progress->ProgressBar = static_cast<int>(done * 100 / total);
    progress->Update();
    state.host.ProcessMessages();
    if (progress->Tag != 0) throw EAbort();
  });
  progress.reset();
  auto stream = std::make_unique<TFileSynchroStream>(copy.path, TFileOpenMode::ReadShareWrite, &state.corpus.OpenFiles);
  stream->PrivateCopy = true;
  copy.keep = true;
  text.ConvertedFrom = UnicodeFormName(form);
  return stream;
}

// A text taken as it stands turned out to be UTF-8 beyond its first piece:
// it is converted now. Its tables and word count were built on the bytes
// before conversion and are built again from the converted copy; the corpus
// word table, which took those words too, is discarded and counted again
// when needed. A conversion that fails or is cancelled removes the text, as
// it would have kept the text from loading. Lets pending messages run.
void ConvertLateUtf8Text(ProgramState& state, int i, bool shown) {
  Corpus& corpus = state.corpus;
  TCorpusText& text = corpus.Texts[static_cast<std::size_t>(i)];
  state.host.CloseTextViewer(i);
  try {
    auto converted = OpenConvertedText(state, text.CorpusFiles, TUnicodeForm::UTF8, text);
    text.CorpusReaders.reset();
    text.CorpusStreams = std::move(converted);
    text.CorpusReaders = std::make_unique<TBufStream>(text.CorpusStreams.get(), state.ConcordConfig.DelimiterSet());
  } catch (const EAbort&) {
    RemoveText(state, i);
    return;
  } catch (const Exception& e) {
    RemoveText(state, i);
    state.host.ShowError(e.what());
    return;
  }
  for (TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables}) slot->Release();
  text.WordCount = 0;
  AnnounceCorpusChange(state);
  if (shown) state.host.ShowText(i);
  const bool counting = corpus.CountWordsWhileLoading;
  corpus.CountWordsWhileLoading = false;
  std::vector<TOpenUnicodeCheck> none;
  CollectNewTexts(state, i, i + 1, none);
  corpus.CountWordsWhileLoading = counting;
}

// Closes the checks for UTF-8 that the collect pass carried on, reading what
// it did not read (a cancelled or skipped pass), and converts the texts
// found to be UTF-8 after all.
void FinishUnicodeChecks(ProgramState& state, std::vector<TOpenUnicodeCheck>& open) {
  for (TOpenUnicodeCheck& check : open) {
    const int i = state.corpus.IndexOf(check.Name);
    if (i < 0) continue;
    check.Decision.Finish(*state.corpus.Texts[static_cast<std::size_t>(i)].CorpusStreams);
    if (check.Decision.Form() == TUnicodeForm::UTF8) ConvertLateUtf8Text(state, i, check.Shown);
  }
}

// The source of a text: a cached or live URL document, the converted copy a
// workspace kept, a new conversion of a Unicode file, or the file itself.
std::unique_ptr<TSynchroStream> OpenSource(ProgramState& state, std::string& name, const std::string& flags,
                                           TUnicodeForm form, TCorpusText& text) {
  if (IsURL(name)) {
    if (auto cached = OpenCachedCopy(state, flags)) return cached;
    return OpenURLText(state, name);
  }
  if (HasKeptConversion(state, flags)) {
    if (auto cached = OpenCachedCopy(state, flags)) {
      text.ConvertedFrom = FlagValue(flags, 'C');
      return cached;
    }
    // The kept copy is unusable: the original is converted again.
    if (state.General.UnicodeTexts) form = DetectUnicodeFile(name);
  }
  if (form != TUnicodeForm::None) return OpenConvertedText(state, name, form, text);
  auto file = std::make_unique<TFileSynchroStream>(name, TFileOpenMode::ReadShareWrite, &state.corpus.OpenFiles);
  file->SavedAs = name;
  return file;
}

// One message for the texts from first on whose conversion replaced
// characters.
void ReportReplacedCharacters(ProgramState& state, int first) {
  std::string message;
  for (int i = std::max(first, 0); i < state.corpus.Count(); ++i) {
    const TCorpusText& text = state.corpus.Texts[static_cast<std::size_t>(i)];
    if (text.ReplacedChars <= 0) continue;
    if (!message.empty()) message += "\r\n";
    message += ReplacedCharactersMessage(text.ReplacedChars, text.CorpusFiles, state.Language.CodePage());
  }
  if (!message.empty()) state.host.ShowWarning(message);
}


// LoadText; with open given, a file whose first piece is all ASCII is opened
// as it stands and its check for UTF-8 is left open there.
bool AddText(ProgramState& state, std::string& name, const std::string& flags,
             std::vector<TOpenUnicodeCheck>* open) {
  Corpus& corpus = state.corpus;
  const int existing = corpus.IndexOf(name);
  if (existing >= 0) {
    state.host.ShowText(existing);
    return false;
  }
  // A Unicode text is converted rather than asked about: UTF-16 holds bytes
  // that would make it look binary.
  const bool file = !IsURL(name);
  const bool plain = !file || HasKeptConversion(state, flags) || !state.General.UnicodeTexts;
  TUnicodeDecision decision = plain ? TUnicodeDecision() : TUnicodeDecision::Start(name);
  // The question below is never asked about a UTF-8 file, so it needs the
  // whole answer.
  if (decision.IsOpen() && (open == nullptr || !IsTextFile(name))) decision = TUnicodeDecision::Whole(name);
  const TUnicodeForm form = decision.Form();
  if (file && form == TUnicodeForm::None && !HasKeptConversion(state, flags) && !IsTextFile(name) &&
      !state.host.AskOKCancel(NotATextFileQuestion(name), true))
    return false;

  const int n = corpus.Count();
  try {
    TCorpusText text;
    text.CorpusStreams = OpenSource(state, name, flags, form, text);
    text.CorpusReaders =
        std::make_unique<TBufStream>(text.CorpusStreams.get(), state.ConcordConfig.DelimiterSet());
    text.CorpusFiles = name;
    text.WordCount = 0;
    corpus.Texts.push_back(std::move(text));
    if (decision.IsOpen()) open->push_back({name, std::move(decision)});
  } catch (const EAbort&) {
    TruncateCorpus(corpus, n);
    return false;
  } catch (const Exception& e) {
    TruncateCorpus(corpus, n);
    state.host.ShowError(e.what());
    return false;
  }
  AnnounceCorpusChange(state);
  return true;
}

}  // namespace

bool LoadText(ProgramState& state, std::string& name, const std::string& flags) {
  return AddText(state, name, flags, nullptr);
}

void ReloadURLTexts(ProgramState& state, const std::vector<int>& selection) {
  Corpus& corpus = state.corpus;
  for (int i : selection) {
    if (i < 0 || i >= corpus.Count()) continue;
    TCorpusText& text = corpus.Texts[static_cast<std::size_t>(i)];
    if (!IsURL(text.CorpusFiles) || IsLiveDownload(*text.CorpusStreams)) continue;
    try {
      std::string name = text.CorpusFiles;
      auto live = OpenURLText(state, name);
      state.host.CloseTextViewer(i);
      text.CorpusReaders.reset();
      // A private copy goes with its stream; a workspace's saved copy stays.
      text.CorpusStreams = std::move(live);
      text.CorpusReaders =
          std::make_unique<TBufStream>(text.CorpusStreams.get(), state.ConcordConfig.DelimiterSet());
      for (TIndexSlot* slot : {&text.LineTables, &text.PageTables, &text.WatchedTagTables}) slot->Release();
      text.WordCount = 0;
      RecomputeTotalWords(corpus);
      state.host.CorpusInfoChanged();
      AnnounceCorpusChange(state);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      state.host.ShowError(e.what());
    }
  }
}

void LoadTexts(ProgramState& state, const std::vector<std::string>& names,
               const std::vector<std::string>& flags) {
  Corpus& corpus = state.corpus;
  const int first = corpus.Count();
  corpus.StopURLLoading = false;
  std::vector<TOpenUnicodeCheck> open;
  {
    BusyScope busy(state.Busy, BusyKind::AddingTexts);
    for (std::size_t k = 0; k < names.size(); ++k) {
      std::string name = names[k];
      const bool url = IsURL(name);
      if (url && corpus.StopURLLoading) continue;
      if (!url) {
        name = NormalizePath(name);
        const std::filesystem::path dir = std::filesystem::path(name).parent_path();
        if (!dir.empty()) state.General.CorpusPath = dir.string() + "/";
      }
      const std::string flag = k < flags.size() ? flags[k] : std::string();
      if (AddText(state, name, flag, &open)) {
        corpus.Texts.back().CorpusFileFlags = flag;
        // Only the first name of a request opens in the viewer.
        if (k == 0) state.host.ShowText(corpus.Count() - 1);
        if (k == 0 && !open.empty()) open.back().Shown = true;
      }
      state.host.ProcessMessages();
    }
  }
  {
    BusyScope busy(state.Busy, BusyKind::CollectingTags);
    CollectNewTexts(state, first, corpus.Count(), open);
    FinishUnicodeChecks(state, open);
  }
  RecomputeTotalWords(corpus);
  state.host.CorpusInfoChanged();
  ReportReplacedCharacters(state, first);
}

void RemoveText(ProgramState& state, int i) {
  Corpus& corpus = state.corpus;
  if (i < 0 || i >= corpus.Count()) return;
  state.host.CloseTextViewer(i);
  corpus.TotalWords = 0;
  AnnounceCorpusChange(state);
  TCorpusText& text = corpus.Texts[static_cast<std::size_t>(i)];
  text.LineTables.Release();
  text.PageTables.Release();
  text.WatchedTagTables.Release();
  // The source deletes its file when it is a download or a private copy.
  text.CorpusReaders.reset();
  text.CorpusStreams.reset();
  corpus.Texts.erase(corpus.Texts.begin() + i);
  state.host.TextRemoved(i);
  RecomputeTotalWords(corpus);
}

void UnloadCorpus(ProgramState& state) {
  state.host.CloseAllChildWindows();
  for (int i = state.corpus.Count() - 1; i >= 0; --i) RemoveText(state, i);
  state.corpus.TotalWords = 0;
  state.host.CorpusInfoChanged();
  state.host.ProcessMessages();
}

namespace {
// "N word"/"N words": the plural unless the digits are exactly "1".
std::string Counted(std::int64_t n, const char* noun) {
  const std::string digits = WithThousands(n);
  return digits + " " + noun + (digits == "1" ? "" : "s");
}
}  // namespace

std::string CorpusInfoText(const FrequencyState& state) {
  const Corpus& corpus = state.corpus;
  if (state.CorpusWordTable)
    return Counted(corpus.TotalWords, "word") + ", " + Counted(state.CorpusWordTable->Count(), "type");
  if (corpus.SizeUndetermined()) return std::string();
  return SizeText(corpus.TotalSize()) + ", " + std::to_string(corpus.Count()) + " file" + (corpus.Count() == 1 ? "" : "s");
}

std::string ConvertedTextInfo(const TCorpusText& text, std::uint32_t codePage) {
  if (text.ConvertedFrom.empty()) return std::string();
  std::string info = text.CorpusFiles + ": converted from " + text.ConvertedFrom + " into code page " +
                     std::to_string(codePage);
  if (text.ReplacedChars > 0) info += ", " + Counted(text.ReplacedChars, "character") + " replaced";
  return info;
}

std::string StatusLineText(const Corpus& corpus, const std::string& hint) {
  if (!hint.empty()) return " " + hint;
  if (corpus.Empty()) return " No files loaded";
  return " " + std::to_string(corpus.Count()) + " file" + (corpus.Count() == 1 ? "" : "s") +
         " in current corpus";
}

}  // namespace korvane
