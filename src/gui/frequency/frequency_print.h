// Printing a frequency window's table: the printer (through the print
// dialog) and the core's table printing, under the printing busy flag, with
// errors shown as messages.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TFrameServices;

// Prints lines (tab-separated cells in the language's code page) titled
// title (code page bytes) in the frequency font, tabs at screenTabStops
// (pixels from the left). Returns whether a job was printed.
bool PrintFrequencyTable(QWidget* parent, ProgramState& state, TFrameServices& frame, const std::string& title,
                         const std::vector<std::string>& lines, const std::vector<int>& screenTabStops);

}  // namespace korvane::gui
