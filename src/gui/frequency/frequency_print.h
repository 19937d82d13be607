// The output of a frequency window's table: printing it (the printer
// through the print dialog, and the core's table printing under the printing
// busy flag, errors shown as messages), and the save dialog every frequency
// window asks for its file with.
#pragma once

#include <QString>

#include <functional>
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

// The save dialog titled title ("Text Files (*.txt)" and "All Files (*)"
// with lowerCaseFilters false, "Text files"/"All files" with it true;
// default suffix "TXT"), opening in folder; then save(path). When save
// returns true, folder becomes the chosen file's folder (with a final "/").
void SaveFrequencyFile(QWidget* parent, const QString& title, bool lowerCaseFilters, std::string& folder,
                       const std::function<bool(const QString&)>& save);

}  // namespace korvane::gui
