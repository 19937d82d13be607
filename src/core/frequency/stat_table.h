// The tables of the statistics features (n-grams, clusters, collocates with
// their association measures, word lists with dispersion, keyness effect
// sizes) described once, column by column, over the core's rows: a column's
// heading, whether its cells are corpus text, a cell's text, and the number
// a sort by the column orders rows by. The command-line tool writes them with
// WriteStatTable; the desktop program's table model shows and sorts the
// same columns.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvane {

template <class Row>
struct TStatColumn {
  std::string Heading;
  // The cells are words of the corpus (bytes of the language's code page).
  bool CorpusText = false;
  std::function<std::string(const Row&)> Cell;
  // The value a numeric column sorts by (none: the row has no value and
  // sorts after those that have one); empty for a text column.
  std::function<std::optional<double>(const Row&)> Value;
};

// The headings joined by tabs, then one line per row with the cells joined by
// tabs; lines end with CR LF, as every table the program saves.
template <class Row>
void WriteStatTable(std::ostream& out, const std::vector<TStatColumn<Row>>& columns, const std::vector<Row>& rows) {
  for (std::size_t c = 0; c < columns.size(); ++c) out << (c > 0 ? "\t" : "") << columns[c].Heading;
  out << "\r\n";
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < columns.size(); ++c) out << (c > 0 ? "\t" : "") << columns[c].Cell(row);
    out << "\r\n";
  }
}

// "%.3f" of a value, empty for none.
std::string StatNumberCell(std::optional<double> value);
// "%.2f%%" of a percentage, empty for none.
std::string StatPercentCell(std::optional<double> value);

}  // namespace korvane
