#include "commands.h"
#include "statistics_commands.h"

#include "app/corpus_loader.h"
#include "frequency/word_count.h"
#include "net/url_loading.h"
#include "corpus/synchro_stream.h"
#include "records.h"

namespace korvane::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"info", RunInfo},
      {"search", RunSearch},
      {"batch", RunBatch, true, false},
      {"wordlist", RunWordList},
      {"batchfreq", RunBatchFreq},
      {"compare", RunCompare},
      {"collocates", RunCollocates},
      {"advcolloc", RunAdvancedColloc},
      {"ngrams", RunNgrams},
      {"clusters", RunClusters},
      {"tags", RunTags},
      {"distribution", RunDistribution},
      {"workspace-save", RunWorkspaceSave, false, false},
  };
  return commands;
}

void LoadTextArguments(CommandContext& context, const std::vector<std::string>& names) {
  if (!names.empty()) LoadTexts(context.state, names);
  // A command works on complete texts: wait for the downloads it started.
  WaitForURLDownloads(context.state);
}

namespace {

// With --format, info gives a record per text: its name, its size in bytes,
// its words (when counted), and the Unicode form it was converted from with
// the characters replaced.
const std::vector<Column<const TCorpusText*>> kInfoColumns = {
    {"text", [](TRecordWriter& r, const TCorpusText* const& t) { r.Utf8(TextNameUtf8(t->CorpusFiles)); }},
    {"bytes", [](TRecordWriter& r, const TCorpusText* const& t) {
       if (t->CorpusStreams) r.Integer(t->CorpusStreams->GetSize());
       else r.Null();
     }},
    {"words", [](TRecordWriter& r, const TCorpusText* const& t) {
       if (t->WordCount > 0) r.Integer(t->WordCount);
       else r.Null();
     }},
    {"converted_from", [](TRecordWriter& r, const TCorpusText* const& t) {
       if (t->ConvertedFrom.empty()) r.Null();
       else r.Utf8(t->ConvertedFrom);
     }},
    {"replaced", [](TRecordWriter& r, const TCorpusText* const& t) { r.Integer(t->ReplacedChars); }},
};

}  // namespace

int RunInfo(CommandContext& context, CommandArgs& args) {
  const bool count = args.Flag("--count");
  LoadTextArguments(context, args.Positionals());
  if (count) EnsureCorpusWordTable(context.state);
  if (context.records) {
    WriteRecords(context, kInfoColumns, TextRows(context.state.corpus));
    return 0;
  }
  context.out << CorpusInfoText(context.state) << "\r\n"
              << StatusLineText(context.state.corpus) << "\r\n";
  // Then each text that was converted from Unicode at load.
  for (const TCorpusText& text : context.state.corpus.Texts)
    if (!text.ConvertedFrom.empty())
      context.out << ConvertedTextInfo(text, context.state.Language.CodePage()) << "\r\n";
  return 0;
}

}  // namespace korvane::cli
