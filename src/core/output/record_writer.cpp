// The writer of results for scripts; see record_writer.h. A record is
// gathered in one string and written whole, so that a reader of a pipe never
// sees half a record.
#include "output/record_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace korvane {
namespace {

void AppendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast keeps bytes of 0x80 and above, negative as a plain char, from counting as
        // controls.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendTsvField(std::string& out, std::string_view utf8) {
  // Only a tab, a line break or a leading double quote triggers quoting: a"b stays as it is, while
  // "a" becomes """a""".
  const bool quoted = utf8.find_first_of("\t\r\n") != std::string_view::npos || (!utf8.empty() && utf8[0] == '"');
  if (!quoted) {
    out += utf8;
    return;
  }
  out += '"';
  for (const char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Appends the comment line "# " + label + text; a line break in text
// becomes a space, so that the comment stays one line.
void AppendComment(std::string& out, std::string_view label, std::string_view text) {
  out += "# ";
  out += label;
  for (const char c : text) out += c == '\r' || c == '\n' ? ' ' : c;
  out += '\n';
}

// An argument as a shell would need it typed: in single quotes when it holds
// anything but letters, digits and a few safe signs.
std::string ShellWord(const std::string& argument) {
  // An empty argument fails this test and comes out as '', so it still shows as an argument.
  if (!argument.empty() &&
      argument.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+=.,:/@%") ==
          std::string::npos)
    return argument;
  std::string quoted = "'";
  for (const char c : argument) {
    // A single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace

TRecordWriter::TRecordWriter(std::ostream& out, TRecordFormat format, const CodePageTables& tables,
                             bool tsvProvenance)
    : out_(out), format_(format), decoder_(tables, "UTF-8"), tsvProvenance_(tsvProvenance) {}

// JSON writes no header row. It prepares each field's quoted, decoded name with its colon for Next
// to reuse, while TSV sends the names through Text as one ordinary record, so they are decoded and
// quoted like values.
void TRecordWriter::Begin(const TProvenance& provenance, const std::vector<std::string>& fields) {
  keys_.clear();
  record_.clear();
  if (format_ == TRecordFormat::JsonLines) {
    WriteProvenanceJson(provenance);
    for (const std::string& field : fields) {
      std::string key;
      scratch_.clear();
      decoder_.DecodeAll(field, scratch_);
      AppendJsonString(key, scratch_);
      keys_.push_back(key + ":");
    }
    return;
  }
  if (tsvProvenance_) WriteProvenanceComments(provenance);
  for (const std::string& field : fields) {
    keys_.emplace_back();
    Text(field);
  }
  EndRecord();
}

void TRecordWriter::Next() {
  if (format_ == TRecordFormat::JsonLines) {
    // field_ counts the values of the current record: the first value opens the object, later ones
    // add a comma, and a value beyond the named fields gets no key.
    record_ += field_ == 0 ? '{' : ',';
    if (field_ < keys_.size()) record_ += keys_[field_];
  } else if (field_ > 0) {
    record_ += '\t';
  }
  ++field_;
}

void TRecordWriter::AppendText(std::string_view utf8) {
  if (format_ == TRecordFormat::JsonLines) AppendJsonString(record_, utf8);
  else AppendTsvField(record_, utf8);
}

void TRecordWriter::Integer(std::int64_t value) {
  Next();
  // 24 bytes hold any 64-bit integer, whose longest form is 20 characters including the minus
  // sign.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  record_.append(digits, end);
}

void TRecordWriter::Decimal(long double value, int digits) {
  // A non-finite value in JSON still takes its field's place, since Null calls Next.
  if (!std::isfinite(value) && format_ == TRecordFormat::JsonLines) {
    Null();
    return;
  }
  Next();
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*Lf", digits, value);
  // Values whose fixed-point form exceeds 63 characters, such as 1e70, are printed a second time
  // straight into record_. The extra byte gives snprintf room for its terminator and is then
  // trimmed. A negative length appends nothing, leaving an empty value after its separator.
  if (length < static_cast<int>(sizeof text)) {
    record_.append(text, static_cast<std::size_t>(std::max(length, 0)));
    return;
  }
  const std::size_t at = record_.size();
  record_.resize(at + static_cast<std::size_t>(length) + 1);
  std::snprintf(record_.data() + at, static_cast<std::size_t>(length) + 1, "%.*Lf", digits, value);
  record_.resize(at + static_cast<std::size_t>(length));
}

void TRecordWriter::Text(std::string_view text) {
  Next();
  scratch_.clear();
  decoder_.DecodeAll(text, scratch_);
  AppendText(scratch_);
}

void TRecordWriter::Utf8(std::string_view text) {
  Next();
  AppendText(text);
}

void TRecordWriter::Null() {
  Next();
  // In TSV a missing value is just its separator, an empty field.
  if (format_ == TRecordFormat::JsonLines) record_ += "null";
}

void TRecordWriter::EndRecord() {
  // A record with no values is still an object in JSON, "{}". The record goes out in one write,
  // and field_ restarts at zero for the next.
  if (format_ == TRecordFormat::JsonLines) record_ += field_ == 0 ? "{}" : "}";
  record_ += '\n';
  out_.write(record_.data(), static_cast<std::streamsize>(record_.size()));
  record_.clear();
  field_ = 0;
}

// record_ serves as the line's buffer and is written and cleared here, so Begin must run before
// any values are added. Program, version, command, arguments, text names and hashes are copied as
// UTF-8, while setting names and values are decoded from the code page.
void TRecordWriter::WriteProvenanceJson(const TProvenance& provenance) {
  std::string& r = record_;
  r += "{\"provenance\":{\"program\":";
  AppendJsonString(r, provenance.Program);
  r += ",\"version\":";
  AppendJsonString(r, provenance.Version);
  r += ",\"command\":";
  AppendJsonString(r, provenance.Command);
  r += ",\"arguments\":[";
  for (std::size_t i = 0; i < provenance.Arguments.size(); ++i) {
    if (i > 0) r += ',';
    AppendJsonString(r, provenance.Arguments[i]);
  }
  r += "],\"settings\":{";
  for (std::size_t i = 0; i < provenance.Settings.size(); ++i) {
    if (i > 0) r += ',';
    scratch_.clear();
    decoder_.DecodeAll(provenance.Settings[i].first, scratch_);
    AppendJsonString(r, scratch_);
    r += ':';
    scratch_.clear();
    decoder_.DecodeAll(provenance.Settings[i].second, scratch_);
    AppendJsonString(r, scratch_);
  }
  r += "},\"texts\":[";
  for (std::size_t i = 0; i < provenance.Texts.size(); ++i) {
    const TProvenance::Text& text = provenance.Texts[i];
    r += i > 0 ? ",{\"name\":" : "{\"name\":";
    AppendJsonString(r, text.Name);
    r += ",\"size\":";
    r += std::to_string(text.Size);
    r += ",\"sha256\":";
    AppendJsonString(r, text.Sha256);
    r += '}';
  }
  r += "]}}\n";
  out_.write(r.data(), static_cast<std::streamsize>(r.size()));
  r.clear();
}

void TRecordWriter::WriteProvenanceComments(const TProvenance& provenance) {
  std::string& r = record_;
  // The command comment rebuilds a shell line from Program and the arguments, each quoted only
  // when needed; AppendComment turns any line break in a name or value into a space.
  AppendComment(r, "", provenance.Program + " " + provenance.Version);
  std::string command = ShellWord(provenance.Program);
  for (const std::string& argument : provenance.Arguments) {
    command += ' ';
    command += ShellWord(argument);
  }
  AppendComment(r, "command: ", command);
  for (const auto& [name, value] : provenance.Settings) {
    scratch_.clear();
    decoder_.DecodeAll(name, scratch_);
    scratch_ += '=';
    decoder_.DecodeAll(value, scratch_);
    AppendComment(r, "setting: ", scratch_);
  }
  for (const TProvenance::Text& text : provenance.Texts) {
    std::string line = text.Name;
    line += '\t';
    line += std::to_string(text.Size);
    line += '\t';
    line += text.Sha256;
    AppendComment(r, "text: ", line);
  }
  out_.write(r.data(), static_cast<std::streamsize>(r.size()));
  r.clear();
}

}  // namespace korvane
