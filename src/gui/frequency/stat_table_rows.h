// TStatTable: a statistics table (clusters, n-grams, collocates with their
// measures, a word list with dispersion) as the frequency table model reads
// it: the rows it owns, the core's column descriptions (TStatColumn), the
// saved table, and the details of a row that the window shows below the
// table. Numeric columns sort by their value, rows without one last; text
// columns in the language's order.
//
// User-interface thread.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frequency/stat_table.h"
#include "gui/frequency/frequency_table_model.h"
#include "language/language.h"

namespace korvane::gui {

class TStatTable : public TTableRows {
 public:
  // The table as a saved file has it: headings and rows, tab-separated.
  virtual void Write(std::ostream& out) const = 0;
  // What the window's details pane says of a row (code-page text, LF lines).
  virtual std::string Details(std::size_t row) const = 0;
};

template <class Row>
class TStatRows final : public TStatTable {
 public:
  // language must outlive the table.
  TStatRows(std::vector<Row> rows, std::vector<TStatColumn<Row>> columns, const LanguageState& language,
            std::function<std::string(const Row&)> details)
      : rows_(std::move(rows)), columns_(std::move(columns)), language_(language), details_(std::move(details)) {
    for (const TStatColumn<Row>& c : columns_)
      looks_.push_back({QString::fromStdString(c.Heading),
                        (c.CorpusText ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, c.CorpusText});
  }

  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  const TTableColumn& Column(int column) const override { return looks_[Index(column)]; }
  std::size_t RowCount() const override { return rows_.size(); }
  std::string Cell(std::size_t row, int column) const override { return columns_[Index(column)].Cell(rows_[row]); }
  bool Sort(int column, bool descending) override {
    const TStatColumn<Row>& c = columns_[Index(column)];
    if (c.Value) {
      // Rows without a value stay last in either direction.
      std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const std::optional<double> x = c.Value(a), y = c.Value(b);
        if (x.has_value() != y.has_value()) return x.has_value();
        return x && (descending ? *x > *y : *x < *y);
      });
    } else {
      std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const int order = language_.CompareStr(c.Cell(a), c.Cell(b), false);
        return descending ? order > 0 : order < 0;
      });
    }
    return true;
  }
  void Write(std::ostream& out) const override { WriteStatTable(out, columns_, rows_); }
  std::string Details(std::size_t row) const override {
    return details_ && row < rows_.size() ? details_(rows_[row]) : std::string();
  }
  const Row& At(std::size_t row) const { return rows_[row]; }

 private:
  static std::size_t Index(int column) { return static_cast<std::size_t>(column); }

  std::vector<Row> rows_;
  std::vector<TStatColumn<Row>> columns_;
  std::vector<TTableColumn> looks_;
  const LanguageState& language_;
  std::function<std::string(const Row&)> details_;
};

}  // namespace korvane::gui
