// The tags command: collects the tag information of the loaded texts and
// prints, for every text, its name, its lines, its pages and its words
// ("N/A" where a table is missing; with --format such a value is empty or
// null).
#include <string>

#include "commands.h"
#include "encoding.h"
#include "records.h"
#include "base/errors.h"
#include "corpus/indexed_stream.h"
#include "tags/tag_collector.h"

namespace korvane::cli {

namespace {

std::string RecordsOrNone(const TIndexSlot& slot) {
  return slot.Index ? std::to_string(slot.Index->RecordCount()) : "N/A";
}

void IntegerOrNull(TRecordWriter& records, const TIndexSlot& slot) {
  if (slot.Index) records.Integer(slot.Index->RecordCount());
  else records.Null();
}

const std::vector<Column<const TCorpusText*>> kTagColumns = {
    {"text", [](TRecordWriter& r, const TCorpusText* const& t) { r.Utf8(TextNameUtf8(t->CorpusFiles)); }},
    {"lines", [](TRecordWriter& r, const TCorpusText* const& t) { IntegerOrNull(r, t->LineTables); }},
    {"pages", [](TRecordWriter& r, const TCorpusText* const& t) { IntegerOrNull(r, t->PageTables); }},
    {"words", [](TRecordWriter& r, const TCorpusText* const& t) { r.Integer(t->WordCount); }},
};

}  // namespace

bool CollectTagInformation(CommandContext& context) {
  try {
    return CollectAllTagInfo(context.state);
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    context.host.ShowError(e.what());
    return false;
  }
}

int RunTags(CommandContext& context, CommandArgs& args) {
  LoadTextArguments(context, args.Positionals());
  ProgramState& state = context.state;
  if (!CollectTagInformation(context)) return 1;
  if (context.records) {
    WriteRecords(context, kTagColumns, TextRows(state.corpus));
    return 0;
  }
  context.out << "Text\tLines\tPages\tWords\r\n";
  for (const TCorpusText& text : state.corpus.Texts) {
    context.out << ArgumentText(state, text.CorpusFiles) << "\t" << RecordsOrNone(text.LineTables) << "\t"
                << RecordsOrNone(text.PageTables) << "\t" << text.WordCount << "\r\n";
  }
  return 0;
}

}  // namespace korvane::cli
