// Printing tables of tab-separated lines.
#include "output/table_print.h"

#include <algorithm>

#include "output/print_layout.h"

namespace korvane {
namespace {

// The tab stops of lines in the painter's current font: each column ends one
// "0" width right of its widest cell, and never left of where the window's
// column ends (minimum, device units), so that a cell wider on paper than on
// screen moves its column's edge and not the rest of its line.
std::vector<int> MeasuredTabStops(TPrintPainter& painter, const std::vector<std::string>& lines,
                                  const std::vector<int>& minimum) {
  std::vector<int> widths;  // of each column's widest cell
  std::size_t columns = 0;  // that a tab follows somewhere
  for (const std::string& line : lines) {
    std::size_t from = 0;
    for (std::size_t column = 0;; ++column) {
      const std::size_t tab = line.find('\t', from);
      const std::size_t end = tab == std::string::npos ? line.size() : tab;
      if (widths.size() <= column) widths.push_back(0);
      widths[column] = std::max(widths[column], painter.TextWidth(line.substr(from, end - from)));
      if (tab == std::string::npos) break;
      columns = std::max(columns, column + 1);
      from = tab + 1;
    }
  }
  const int gap = painter.TextWidth("0");
  std::vector<int> stops;
  int edge = 0;
  for (std::size_t column = 0; column < columns; ++column) {
    edge = std::max(edge + widths[column] + gap, column < minimum.size() ? minimum[column] : 0);
    stops.push_back(edge);
  }
  return stops;
}

}  // namespace

bool PrintTable(TPrintPainter& painter, Host& host, const TFont& systemFont, const TFont& font,
                const std::string& title, const std::string& footer, const std::vector<std::string>& lines,
                const std::vector<int>& screenTabStops) {
  TPrintLayout layout(painter, host, systemFont);
  if (!layout.Begin(title, footer)) return false;
  std::vector<int> screen;
  for (int stop : screenTabStops) screen.push_back(ScreenToDevice(stop, layout.ResolutionX()));
  try {
    painter.SetFont(font);
    const std::vector<int> stops = MeasuredTabStops(painter, lines, screen);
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
