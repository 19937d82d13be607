// The concordance window's sorting, saving and printing: the "&Sort" menu
// joined to the window's menus, the window sort command with the window's
// signs of a running sort, and the Save and Print commands of the main
// window's "Concordance" menu for the active concordance.
#pragma once

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

#include "base/busy_flags.h"
#include "results/window_sort.h"

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TChildForm;
class TConcordanceForm;
class TConcordanceSortMenu;
class TFrameServices;

class TConcordanceSortCommands : public QObject, public TWindowSortFeedback {
  Q_OBJECT

 public:
  // Adds the "&Sort" menu to form, which owns the commands.
  TConcordanceSortCommands(TConcordanceForm& form, ProgramState& state, TFrameServices& frame);

  TConcordanceSortMenu* Menu() const { return menu_; }
  // A menu sort by first and second key (10: none).
  void MenuSort(std::uint8_t first, std::uint8_t second);
  // "&Advanced Sort ...".
  void AdvancedSort();
  // "Sa&ve as File..." and "&Print..." of the main window for this window.
  void Save();
  void Print();

  void SortStarted() override;
  void SortEnded() override;

 private:
  TConcordanceForm& form_;
  ProgramState& state_;
  TFrameServices& frame_;
  TConcordanceSortMenu* menu_ = nullptr;
  std::optional<BusyScope> busy_;
  QString savedCaption_;
  QString savedStatus_;
};

// The commands of child when it is a concordance window, else null.
TConcordanceSortCommands* ConcordanceCommandsOf(TChildForm* child);

}  // namespace korvane::gui
