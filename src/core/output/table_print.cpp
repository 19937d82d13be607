// Printing tables of tab-separated lines.
#include "output/table_print.h"

#include "output/print_layout.h"

namespace korvane {

bool PrintTable(TPrintPainter& painter, Host& host, const TFont& systemFont, const TFont& font,
                const std::string& title, const std::string& footer, const std::vector<std::string>& lines,
                const std::vector<int>& screenTabStops) {
  TPrintLayout layout(painter, host, systemFont);
  if (!layout.Begin(title, footer)) return false;
  std::vector<int> stops;
  for (int stop : screenTabStops) stops.push_back(ScreenToDevice(stop, layout.ResolutionX()));
  try {
    for (const std::string& line : lines) layout.TabbedLine(font, line, stops);
  } catch (...) {
    layout.End();
    throw;
  }
  layout.End();
  return true;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::size_t cut = end;
    if (cut > from && text[cut - 1] == '\r') --cut;
    lines.push_back(text.substr(from, cut - from));
    from = end + 1;
  }
  return lines;
}

}  // namespace korvane
