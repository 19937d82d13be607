// The concordance window under load, measured in the running program on the
// offscreen platform:
//
//   1. a search through the search command, as the user starts it, over the
//      texts named on the command line: when the first line is in the window
//      (while the search still runs), how long the longest pause of the
//      window's event loop lasts during the search, and the whole time;
//   2. paging through the resulting concordance: the time of one Page Down
//      with its repaint, and of one repaint alone.
//
//   concordance_gui_bench [--pattern WORD] [--hits N] TEXT...
//
// A 200 MB corpus: bench/gen_corpus.py --size-mb 200 --files 4 --out DIR.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QComboBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/corpus_loader.h"
#include "app/program_state.h"
#include "gui/app/frame_commands.h"
#include "gui/app/frame_form.h"
#include "gui/app/qt_host.h"
#include "gui/results/concordance_form.h"
#include "gui/results/strings_view.h"
#include "gui/search/search_command.h"
#include "gui/search/search_template_dlg.h"

namespace korvane::gui {
namespace {

// Sends one key press and release to widget.
void Key(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

int Run(const std::string& pattern, int hits, const std::vector<std::string>& texts) {
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("korvane-gui-bench-" + std::to_string(QCoreApplication::applicationPid()));
  std::filesystem::create_directories(settings / "user");
  QtHost host;
  ProgramState state(host);
  TFrameForm frame(state, host, ConfigLocations{settings.string() + "/", (settings / "user").string() + "/"}, {});
  host.SetFrame(&frame);
  frame.AskBeforeQuit = false;
  frame.resize(1200, 800);
  frame.show();
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  LoadTexts(state, texts);
  std::uintmax_t bytes = 0;
  for (const std::string& text : texts) bytes += std::filesystem::file_size(text);
  std::printf("corpus: %zu texts, %.1f MB, loaded in %lld ms\n", texts.size(), bytes / 1e6,
              static_cast<long long>(clock.elapsed()));
  state.ConcordConfig.MaximumHits = hits;

  // A timer at 5 ms stands for the user: every tick is a moment the window
  // could answer. The longest time between two ticks is the longest freeze.
  TSearchCommand& command = frame.Commands().SearchCommand();
  qint64 started = -1, firstLine = -1, lastTick = -1, longestPause = 0;
  int ticks = 0;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (started >= 0) {
      if (lastTick >= 0) longestPause = std::max(longestPause, now - lastTick);
      lastTick = now;
      ++ticks;
      TConcordanceForm* form = command.LastWindow();
      if (firstLine < 0 && form != nullptr && form->Items().Count() > 0 && form->ConcordWindow->Count() > 0)
        firstLine = now - started;
    }
  });
  watch.start();

  TSearchTemplateDlg& dialog = command.Dialog();
  QTimer::singleShot(0, &dialog, [&] {
    dialog.PatternBox->setEditText(QString::fromStdString(pattern));
    started = clock.elapsed();
    dialog.OkButton->click();
  });
  frame.Commands().Search(false);
  const qint64 searchTime = clock.elapsed() - started;
  watch.stop();
  TConcordanceForm* form = command.LastWindow();
  if (form == nullptr) {
    std::fprintf(stderr, "no concordance window\n");
    return 1;
  }
  const int count = form->Items().Count();
  std::printf("search \"%s\": %d hits in %lld ms (%.1f MB/s); first line shown after %lld ms;\n"
              "  event loop ran %d times, longest pause %lld ms\n",
              pattern.c_str(), count, static_cast<long long>(searchTime),
              searchTime > 0 ? bytes / 1e3 / searchTime : 0.0, static_cast<long long>(firstLine), ticks,
              static_cast<long long>(longestPause));

  // Paging: the view lays out and draws only the visible lines.
  TStringsView* view = form->ConcordWindow;
  view->setFocus();
  QApplication::processEvents();
  constexpr int kPages = 400;
  clock.restart();
  for (int i = 0; i < kPages; ++i) {
    Key(view, Qt::Key_PageDown);
    view->viewport()->repaint();
  }
  const double perPage = static_cast<double>(clock.nsecsElapsed()) / kPages / 1e6;
  clock.restart();
  for (int i = 0; i < kPages; ++i) view->viewport()->repaint();
  const double perRepaint = static_cast<double>(clock.nsecsElapsed()) / kPages / 1e6;
  clock.restart();
  Key(view, Qt::Key_End);
  view->viewport()->repaint();
  const double toEnd = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  std::printf("paging %d lines (view %dx%d): %.2f ms per Page Down with repaint, %.2f ms per repaint, "
              "End %.2f ms; top line now %d\n",
              count, view->viewport()->width(), view->viewport()->height(), perPage, perRepaint, toEnd,
              view->TopIndex());
  frame.close();
  host.SetFrame(nullptr);
  std::filesystem::remove_all(settings);
  return 0;
}

}  // namespace
}  // namespace korvane::gui

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string pattern = "the";
  int hits = 500000;
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--pattern" && i + 1 < argc)
      pattern = argv[++i];
    else if (arg == "--hits" && i + 1 < argc)
      hits = std::atoi(argv[++i]);
    else
      texts.push_back(arg);
  }
  if (texts.empty()) {
    std::fprintf(stderr, "usage: concordance_gui_bench [--pattern WORD] [--hits N] TEXT...\n");
    return 2;
  }
  return korvane::gui::Run(pattern, hits, texts);
}
