// Where a command's result goes and in what form. Commands write the
// program's own formats: text in the code page of the language with CR LF
// line ends. On the way out that text is turned into the terminal's
// conventions when it goes to standard output (the locale's charset, LF),
// kept as it is with --native or -o FILE (the desktop program's Save), and
// put into the charset of --encoding when one is asked for. With --format
// tsv|json the command hands its rows to a record writer instead, whose
// output is UTF-8 with LF wherever it goes.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "output/record_writer.h"

namespace korvane {
class ProgramState;
}

namespace korvane::cli {

struct GlobalOptions;

class OutputChannel {
 public:
  // destination is standard output, or the -o file when toFile. The
  // language of state gives the code page. Throws Exception "Unknown
  // encoding: NAME." for an --encoding that ICU does not know.
  OutputChannel(std::ostream& destination, bool toFile, const GlobalOptions& options, const ProgramState& state);
  ~OutputChannel();
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  // What the command writes its own format to.
  std::ostream& Stream() { return *stream_; }
  // The record writer of --format, or null.
  TRecordWriter* Records() { return records_.get(); }
  // The charset an HTML result declares: that of the output, or empty when
  // it is the code page.
  const std::string& HtmlCharset() const { return htmlCharset_; }

  // Converts and passes on what is still held. Returns the message that
  // counts the characters the output's charset lacks, which were written as
  // "?"; empty when there were none. Throws Exception when the conversion
  // fails.
  std::string Finish();

 private:
  class ConvertingBuffer;
  std::unique_ptr<ConvertingBuffer> buffer_;
  std::unique_ptr<std::ostream> converted_;
  std::ostream* stream_;
  std::unique_ptr<TRecordWriter> records_;
  std::string charset_;
  std::string htmlCharset_;
};

}  // namespace korvane::cli
