// The results of korvane-cli as records for scripts (--format tsv|json).
// Each command describes its fields once, as columns that write one value
// of a row, over the same rows its own format prints; the record writer of
// the core turns them into TSV or JSON Lines. The first record, or the TSV
// comment lines of --provenance, say what produced the result: the program
// and its version, the command line, the settings that shape results and
// every text's name, size and SHA-256.
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "corpus/corpus.h"
#include "output/record_writer.h"

namespace korvane::cli {

// One field of a command's records: its name and how a row gives its value.
template <class Row>
struct Column {
  const char* Name;
  void (*Value)(TRecordWriter& records, const Row& row);
};

// What produced the result of the command now running. Reads every text
// once to compute its digest (a URL's text as it was downloaded).
TProvenance MakeProvenance(const CommandContext& context);

// Starts the records: the provenance, then the header of fields.
void BeginRecords(CommandContext& context, const std::vector<std::string>& fields);

// The whole result: one record per row.
template <class Row>
void WriteRecords(CommandContext& context, const std::vector<Column<Row>>& columns, const std::vector<Row>& rows) {
  std::vector<std::string> fields;
  for (const Column<Row>& column : columns) fields.push_back(column.Name);
  BeginRecords(context, fields);
  for (const Row& row : rows) {
    for (const Column<Row>& column : columns) column.Value(*context.records, row);
    context.records->EndRecord();
  }
}

// A text's name for the records: its file name or URL in UTF-8.
std::string TextNameUtf8(const std::string& name);
// The texts of the corpus as rows, one per text.
std::vector<const TCorpusText*> TextRows(const Corpus& corpus);

}  // namespace korvane::cli
