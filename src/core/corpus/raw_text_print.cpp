// The raw print of a corpus text: the chunk loop with its progress display.
#include "corpus/raw_text_print.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/host.h"
#include "corpus/synchro_stream.h"

namespace korvane {
namespace {

// The progress line shows the printing speed at most this often.
constexpr std::uint32_t kSpeedDisplayIntervalMs = 300;

// The part of a path or URL after its last slash.
std::string NamePart(const std::string& name) {
  // Only '/' splits the name: "docs/a.txt" gives "a.txt", a name with no slash comes back whole,
  // and a trailing slash gives an empty part.
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string PrintingLabel(const std::string& name) { return "Printing " + NamePart(name) + "..."; }

std::string LinesPerSecondText(long long linesPerSecond) {
  char text[48];
  // 48 bytes hold any long long together with the suffix.
  std::snprintf(text, sizeof text, "%lld lines/sec", linesPerSecond);
  return text;
}

}  // namespace

std::string PrintCorpusTextQuestion(std::int32_t lineCount) {
  return "Print complete text of corpus?\r\n(Approximately " + std::to_string(lineCount) + " lines)";
}

bool ConfirmPrintCorpusText(Host& host, std::int32_t lineCount) {
  // Short texts print without asking; for longer ones, Yes is the default answer.
  return lineCount <= kRawPrintQuestionLines || host.AskYesNo(PrintCorpusTextQuestion(lineCount), true);
}

void PrintRawText(Host& host, TSynchroStream& source, std::int32_t textSize, const std::string& name,
                  TRawTextPrinter& printer) {
  std::unique_ptr<TProgressForm> progress = host.CreateProgress(false);
  progress->Caption = "Printing Progress";
  progress->ProgressLabel = PrintingLabel(name);
  progress->SpecialText.clear();
  progress->Show();
  progress->Update();

  printer.BeginDoc("Korvane - " + name);
  // Any exception aborts the print job before it is rethrown, and a cancel aborts as well; only a
  // loop that runs out of text reaches EndDoc.
  try {
    const std::uint32_t start = host.GetTickCount();
    std::uint32_t lastShown = start;
    std::int64_t written = 0;
    std::int64_t lines = 0;
    std::int32_t position = 0;
    char chunk[kRawPrintChunkSize];
    for (;;) {
      // ReadAt advances position under the source's lock, so other readers of the same source are
      // undisturbed; 0 or less ends the text.
      const std::int32_t n = source.ReadAt(chunk, kRawPrintChunkSize, position);
      if (n <= 0) break;
      printer.Write(chunk, n);
      written += n;
      // Lines are counted by carriage returns, so a text that uses bare line feeds counts none.
      lines += std::count(chunk, chunk + n, '\r');
      // A size of 0 or less leaves the bar alone. Otherwise it is capped at 100: 50 bytes written
      // of 200 shows 25.
      if (textSize > 0)
        progress->ProgressBar = static_cast<int>(
            std::min<std::int64_t>(100, std::llround(100.0 * static_cast<double>(written) / textSize)));
      const std::uint32_t now = host.GetTickCount();
      // Unsigned subtraction still works across a tick-count wrap, and since now - start is at
      // least now - lastShown, seconds is above 0.3.
      if (now - lastShown > kSpeedDisplayIntervalMs) {
        const double seconds = (now - start) / 1000.0;
        progress->SpecialText = LinesPerSecondText(std::llround(static_cast<double>(lines) / seconds));
        lastShown = now;
      }
      progress->Update();
      host.ProcessMessages();
      // A nonzero Tag on the form ends printing; the print job is aborted, and the unique_ptr
      // disposes of the form.
      if (progress->Tag != 0) {
        printer.Abort();
        return;
      }
    }
  } catch (...) {
    printer.Abort();
    throw;
  }
  // The progress form goes away before the document is closed.
  progress.reset();
  printer.EndDoc();
}

}  // namespace korvane
