// TSearchCommand: "&Search..." and "&Advanced Search...". It asks about
// unfinished downloads, shows the search dialog, prepares the search and
// runs it: into a new concordance window, appended to the active one, or,
// for a batch search saved to a file, into that file without a window.
// While it runs the main window's caption ends in " - [Searching]" and the
// search's busy flag keeps other long operations off.
//
// User-interface thread; the search lets pending messages run.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "output/concordance_writer.h"
#include "results/custom_sort.h"

namespace korvane {
class ProgramState;
class TSearch;
}  // namespace korvane

namespace korvane::gui {

class TConcordanceForm;
class TFrameForm;
class TSearchTemplateDlg;

// The save dialog's title and filters of batch search results.
QString BatchSaveCaption();
QString BatchSaveFilter(bool html);
// The main window's caption while a search runs.
QString SearchingCaption(const QString& caption);

class TSearchCommand {
 public:
  TSearchCommand(ProgramState& state, TFrameForm& frame);
  ~TSearchCommand();

  // The command; advanced opens the dialog in its advanced form.
  void Run(bool advanced);

  TSearchTemplateDlg& Dialog();
  // The concordance window the last search ran into, or none.
  TConcordanceForm* LastWindow() const { return lastWindow_; }
  // The output options of batch results saved to a file.
  TConcordanceOutputOptions BatchOutputOptions;
  // The batch's customised sort sequence, in force while the batch sort
  // options say Custom.
  TAdvancedSortColList BatchCustomKeys;

 private:
  void RunSearch(bool advanced);
  void RunBatchToFile(std::unique_ptr<TSearch> search, const std::vector<std::string>& names, bool append);

  ProgramState& state_;
  TFrameForm& frame_;
  TSearchTemplateDlg* dialog_ = nullptr;
  TConcordanceForm* lastWindow_ = nullptr;
};

}  // namespace korvane::gui
