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
// every line in font with tab stops at screenTabStops (screen pixels from
// the left, as the window's columns stand; converted at the printer's
// resolution). Returns false, with nothing printed, when there is no printer
// or the setup dialog is cancelled. The job is ended after an error too, so
// that the pages laid out so far are printed; the error passes on.
bool PrintTable(TPrintPainter& painter, Host& host, const TFont& systemFont, const TFont& font,
                const std::string& title, const std::string& footer, const std::vector<std::string>& lines,
                const std::vector<int>& screenTabStops);

// The lines of a CR LF text, the empty text after a final line break left
// out.
std::vector<std::string> SplitTextLines(const std::string& text);

}  // namespace korvane
