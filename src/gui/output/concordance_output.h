// The concordance window's Save and Print commands: the "Output Information"
// dialog, then the file dialog or the printer, then the core's writer.
#pragma once

#include <string>

class QPrinter;
class QWidget;

namespace korvane {
class ProgramState;
class TConcordItems;
class TTagQuery;
}  // namespace korvane

namespace korvane::gui {

class TextCodec;

// "Sa&ve as File...": the dialog in its save form, "Select filename to save
// to" in ConcordancePath (which becomes the chosen folder), and the export
// under the title pattern. Returns whether a file was written.
bool SaveConcordance(QWidget* parent, ProgramState& state, TConcordItems& list,
                     const TTagQuery& tags, const std::string& pattern);

// "&Print...": the dialog in its print form, then the print job titled with
// the window's caption (UTF-8). Errors show as messages. Returns whether a
// job was printed.
bool PrintConcordanceCommand(QWidget* parent, ProgramState& state, TConcordItems& list,
                             const TTagQuery& tags, const std::string& caption,
                             QPrinter& printer, const TextCodec& codec);

}  // namespace korvane::gui
