// Results written for scripts: tab-separated values or JSON Lines, both in
// UTF-8 with LF line ends, one record per row of what the command's human
// format prints. A command names its fields once and then hands over each
// row's values in that order; numbers stay numbers (no thousands
// separators, no percent signs), text is converted from the code page of
// the language, and a value that does not exist is empty (TSV) or null
// (JSON). What produced the result comes first: a JSON record of its own,
// or "# " comment lines above the TSV header when asked for.
//
// TSV: a header row of the field names, then one row per record. A value
// that holds a tab or a line break, or begins with a double quote, is
// enclosed in double quotes with inner ones doubled, which Python's csv,
// pandas and R read back as it was.
// JSON Lines: {"provenance": {...}} on the first line, then one object per
// record with the fields in their order.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/code_page_decoder.h"

namespace korvane {

enum class TRecordFormat { Tsv, JsonLines };

// What produced a result. Program, version, command, arguments and text
// names are UTF-8; setting names and values are in the code page.
struct TProvenance {
  std::string Program;
  std::string Version;
  std::string Command;
  std::vector<std::string> Arguments;
  // "Section.Key" and value, in the order of the configuration file.
  std::vector<std::pair<std::string, std::string>> Settings;
  struct Text {
    std::string Name;
    std::int64_t Size = 0;
    std::string Sha256;
  };
  std::vector<Text> Texts;
};

class TRecordWriter {
 public:
  // A writer into out; text values are in the code page of tables, which
  // must outlive it. TSV writes the provenance only when tsvProvenance.
  TRecordWriter(std::ostream& out, TRecordFormat format, const CodePageTables& tables, bool tsvProvenance);

  TRecordFormat Format() const { return format_; }

  // Starts the output: the provenance, then (TSV) the header row of fields,
  // whose names are in the code page. Call once, before any record.
  void Begin(const TProvenance& provenance, const std::vector<std::string>& fields);

  // The values of one record, in the order of the fields.
  void Integer(std::int64_t value);
  // A number with digits decimals, as the human format rounds it; a value
  // that is not finite is written as the C library prints it (TSV) or null
  // (JSON).
  void Decimal(long double value, int digits);
  // Text in the code page.
  void Text(std::string_view text);
  // Text already in UTF-8 (a file name, say).
  void Utf8(std::string_view text);
  void Null();
  // Ends the record and writes it.
  void EndRecord();

 private:
  // Opens the next value: the separator and (JSON) the field's name.
  void Next();
  // Appends UTF-8 text as a TSV field or a JSON string.
  void AppendText(std::string_view utf8);
  void WriteProvenanceJson(const TProvenance& provenance);
  void WriteProvenanceComments(const TProvenance& provenance);

  std::ostream& out_;
  TRecordFormat format_;
  TCodePageDecoder decoder_;
  bool tsvProvenance_;
  // JSON: "\"name\":" of every field, made once.
  std::vector<std::string> keys_;
  std::size_t field_ = 0;
  std::string record_;
  std::string scratch_;
};

}  // namespace korvane
