// Printing a frequency window's table.
#include "gui/frequency/frequency_print.h"

#include "app/program_state.h"
#include "base/busy_flags.h"
#include "base/errors.h"
#include "gui/app/child_form.h"
#include "gui/output/qt_print_painter.h"
#include "output/table_print.h"

namespace korvane::gui {

bool PrintFrequencyTable(QWidget* parent, ProgramState& state, TFrameServices& frame, const std::string& title,
                         const std::vector<std::string>& lines, const std::vector<int>& screenTabStops) {
  BusyScope busy(state.Busy, BusyKind::Printing);
  frame.UpdateCommandStates();
  QtPrintPainter painter(frame.Printer(), frame.Codec(), parent);
  try {
    BusyCursor cursor(state.host);
    return PrintTable(painter, state.host, state.General.SystemFont, state.FreqSettings.Font, title,
                      CurrentPrintFooter(), lines, screenTabStops);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    state.host.ShowError(e.what());
  }
  return false;
}

}  // namespace korvane::gui
