// Printing a table of tab-separated lines under a title: collocate tables,
// word lists and corpus comparisons go to paper this way, each line a tabbed
// line in the frequency font.
#pragma once

#include <string>
#include <vector>

#include "base/font.h"

namespace korvane {

class Host;
class TPrintPainter;

// Prints lines through the printing service: a job titled title with footer,
// every line in font, its tab-separated cells in columns. A column is as
// wide as its widest cell measured in font on the printer, plus one "0",
// and at least as wide as the window's: screenTabStops are the window's
// column edges (screen pixels from the left, converted at the printer's
// resolution). So the k-th cell of every line starts at one edge. Returns false, with nothing printed, when there is no printer
// or the setup dialog is cancelled. The job is ended after an error too, so
// that the pages laid out so far are printed; the error passes on.
bool PrintTable(TPrintPainter& painter, Host& host, const TFont& systemFont, const TFont& font,
                const std::string& title, const std::string& footer, const std::vector<std::string>& lines,
                const std::vector<int>& screenTabStops);

// The lines of a CR LF text, the empty text after a final line break left
// out.
std::vector<std::string> SplitTextLines(const std::string& text);

}  // namespace korvane
