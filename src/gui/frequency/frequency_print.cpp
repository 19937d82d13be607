// Printing and saving a frequency window's table.
#include "gui/frequency/frequency_print.h"

#include <QFileDialog>

#include <filesystem>

#include "app/program_state.h"
#include "base/busy_flags.h"
#include "base/errors.h"
#include "gui/app/child_form.h"
#include "gui/app/qt_convert.h"
#include "gui/output/qt_print_painter.h"
#include "output/table_print.h"

namespace korvane::gui {

// Prints a frequency table through the core's PrintTable under the printing busy flag, and runs
// the save dialog that the frequency windows share. The busy scope is raised before the painter is
// made and lasts for the whole call, so the menu shows the printing state throughout.
bool PrintFrequencyTable(QWidget* parent, ProgramState& state, TFrameServices& frame, const std::string& title,
                         const std::vector<std::string>& lines, const std::vector<int>& screenTabStops) {
  BusyScope busy(state.Busy, BusyKind::Printing);
  frame.UpdateCommandStates();
  QtPrintPainter painter(frame.Printer(), frame.Codec(), parent);
  try {
    // The busy cursor is scoped to the try, so it is restored before any error message appears.
    BusyCursor cursor(state.host);
    return PrintTable(painter, state.host, state.General.SystemFont, state.FreqSettings.Font, title,
                      CurrentPrintFooter(), lines, screenTabStops);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    state.host.ShowError(e.what());
  }
  // Reached only after an exception; an abort counts as nothing printed.
  return false;
}

void SaveFrequencyFile(QWidget* parent, const QString& title, bool lowerCaseFilters, std::string& folder,
                       const std::function<bool(const QString&)>& save) {
  QFileDialog dialog(parent, title, Q(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (lowerCaseFilters)
    dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
  else
    dialog.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  // folder changes only when save succeeds: saving /data/out/list.txt makes it /data/out/.
  if (save(path)) folder = std::filesystem::path(S(path)).parent_path().string() + "/";
}

}  // namespace korvane::gui
