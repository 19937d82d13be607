// The records written for scripts: the TSV header and its quoting, JSON
// escaping, numbers, nulls, text converted from the code page, and the
// provenance first (a JSON record, or comment lines when asked for in TSV).
#include "output/record_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace korvane {
namespace {

// One argument holds a space, which TSV shows in single quotes. The setting value mixes a
// code-page byte with a double quote and a backslash, so the conversion and both escapings are
// exercised.
TProvenance SampleProvenance() {
  TProvenance p;
  p.Program = "korvane-cli";
  p.Version = "2.2";
  p.Command = "wordlist";
  p.Arguments = {"--format", "json", "wordlist", "caf\xC3\xA9 file.txt"};
  p.Settings = {{"ConcordanceConfiguration.NonWordChars", "\x93\"\\"}};
  p.Texts = {{"/data/a.txt", 12, "ab12"}};
  return p;
}

// Writes two records of every kind of value: a code-page text that needs
// care in either format, an integer, a decimal, a UTF-8 text and a null.
std::string WriteSample(TRecordFormat format, bool provenance) {
  // Text values are converted from code page 1252 to UTF-8 through these tables, while Utf8 values
  // are written unchanged.
  const CodePageTables cp1252 = BuildCodePageTables(1252);
  std::ostringstream out;
  TRecordWriter records(out, format, cp1252, provenance);
  records.Begin(SampleProvenance(), {"word", "count", "percent", "text", "line"});
  const struct {
    std::string word;
    std::int64_t count;
    long double percent;
  } rows[] = {{"\x93" "Caf\xE9\x94", 3, 12.34567L}, {"\"quoted\"\ttab\r\nnew", -7, 1.0L / 3}};
  for (const auto& row : rows) {
    records.Text(row.word);
    records.Integer(row.count);
    records.Decimal(row.percent, 4);
    records.Utf8("na\xC3\xAFve");
    records.Null();
    records.EndRecord();
  }
  return out.str();
}

// Only the field holding a quote, tab or line break is quoted, with its inner quotes doubled. A
// Null is an empty field, and with provenance off no comment lines appear.
TEST(RecordWriterTest, TsvHasAHeaderAndQuotesOnlyWhatMustBe) {
  EXPECT_EQ(WriteSample(TRecordFormat::Tsv, false),
            "word\tcount\tpercent\ttext\tline\n"
            "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D\t3\t12.3457\tna\xC3\xAFve\t\n"
            "\"\"\"quoted\"\"\ttab\r\nnew\"\t-7\t0.3333\tna\xC3\xAFve\t\n");
}

TEST(RecordWriterTest, TsvProvenanceIsCommentLinesAboveTheHeader) {
  const std::string out = WriteSample(TRecordFormat::Tsv, true);
  // Each provenance line starts with "# ". The command line joins the program and its arguments,
  // quoting the one with a space, and the setting's code-page byte is converted like any Text
  // value.
  EXPECT_EQ(out.substr(0, out.find("word\t")),
            "# korvane-cli 2.2\n"
            "# command: korvane-cli --format json wordlist 'caf\xC3\xA9 file.txt'\n"
            "# setting: ConcordanceConfiguration.NonWordChars=\xE2\x80\x9C\"\\\n"
            "# text: /data/a.txt\t12\tab12\n");
}

TEST(RecordWriterTest, JsonLinesBeginWithTheProvenance) {
  // JSON Lines output starts with the provenance record even though provenance is false here.
  // Quote, backslash, tab, CR and LF are escaped, and Null is written as null.
  EXPECT_EQ(WriteSample(TRecordFormat::JsonLines, false),
            "{\"provenance\":{\"program\":\"korvane-cli\",\"version\":\"2.2\",\"command\":\"wordlist\","
            "\"arguments\":[\"--format\",\"json\",\"wordlist\",\"caf\xC3\xA9 file.txt\"],"
            "\"settings\":{\"ConcordanceConfiguration.NonWordChars\":\"\xE2\x80\x9C\\\"\\\\\"},"
            "\"texts\":[{\"name\":\"/data/a.txt\",\"size\":12,\"sha256\":\"ab12\"}]}}\n"
            "{\"word\":\"\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D\",\"count\":3,\"percent\":12.3457,"
            "\"text\":\"na\xC3\xAFve\",\"line\":null}\n"
            "{\"word\":\"\\\"quoted\\\"\\ttab\\r\\nnew\",\"count\":-7,\"percent\":0.3333,"
            "\"text\":\"na\xC3\xAFve\",\"line\":null}\n");
}

TEST(RecordWriterTest, ControlCharactersAndNumbersThatAreNotFinite) {
  const CodePageTables cp1252 = BuildCodePageTables(1252);
  for (const TRecordFormat format : {TRecordFormat::Tsv, TRecordFormat::JsonLines}) {
    std::ostringstream out;
    TRecordWriter records(out, format, cp1252, false);
    records.Begin(TProvenance{}, {"a", "b"});
    records.Text(std::string("x\x01y", 3));
    records.Decimal(INFINITY, 2);
    records.EndRecord();
    const std::string text = out.str();
    // The search for the newline starts before the final one, so the substring is the last record
    // with its line end.
    const std::string last = text.substr(text.rfind('\n', text.size() - 2) + 1);
    if (format == TRecordFormat::JsonLines)
      EXPECT_EQ(last, "{\"a\":\"x\\u0001y\",\"b\":null}\n");
    else
      EXPECT_EQ(last, "x\x01y\tinf\n");
  }
}

}  // namespace
}  // namespace korvane
