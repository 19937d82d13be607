// TFrequencyTableModel: the one table model of the frequency windows (word
// lists, corpus comparison, collocates, and every table of counts and
// measures beside them).
//
// A table describes its columns once, in a TTableRows: each column's heading,
// alignment and whether its cells are corpus text (bytes of the language's
// code page, decoded through the window's codec) or plain ASCII numbers, the
// text of a cell, and how the rows order by a column. The model makes a
// cell's text only when the view asks for it, so a table of a million rows
// opens and scrolls at once, and sorts by any column through the rows' own
// order. The rows stay the core's rows, owned by the window; the model only
// reads and reorders them.
//
// TRowVector adapts a std::vector of the core's rows to TTableRows from a list
// of column descriptions; a table whose columns are not one per field (the
// collocates' slots side by side) implements TTableRows itself.
//
// User-interface thread.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane::gui {

class TextCodec;

// How a column looks.
struct TTableColumn {
  QString Heading;
  Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
  // The cells are corpus text in the language's code page.
  bool CorpusText = false;
};

// The rows of one table as the model reads them.
class TTableRows {
 public:
  virtual ~TTableRows() = default;
  virtual int ColumnCount() const = 0;
  virtual const TTableColumn& Column(int column) const = 0;
  virtual std::size_t RowCount() const = 0;
  // The text of a cell: code-page bytes for a corpus-text column, else ASCII.
  virtual std::string Cell(std::size_t row, int column) const = 0;
  // Reorders the rows by column, largest first when descending. Returns false
  // (and leaves the rows) when the column gives no order.
  virtual bool Sort(int column, bool descending) = 0;
};

// A column of a vector of rows: its look, its cell text, and the order of
// two rows by it (none: the column does not sort).
template <class Row>
struct TColumnOf {
  TTableColumn Look;
  std::function<std::string(const Row&)> Text;
  std::function<bool(const Row&, const Row&)> Less;
};

// The rows of a std::vector, which must outlive this object. Sorting is
// stable, so rows equal by a column keep their order among themselves.
template <class Row>
class TRowVector final : public TTableRows {
 public:
  TRowVector(std::vector<Row>& rows, std::vector<TColumnOf<Row>> columns)
      : rows_(rows), columns_(std::move(columns)) {}

  int ColumnCount() const override { return static_cast<int>(columns_.size()); }
  const TTableColumn& Column(int column) const override { return columns_[Index(column)].Look; }
  std::size_t RowCount() const override { return rows_.size(); }
  std::string Cell(std::size_t row, int column) const override { return columns_[Index(column)].Text(rows_[row]); }
  bool Sort(int column, bool descending) override {
    const auto& less = columns_[Index(column)].Less;
    if (!less) return false;
    if (descending)
      std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return less(b, a); });
    else
      std::stable_sort(rows_.begin(), rows_.end(), less);
    return true;
  }

 private:
  static std::size_t Index(int column) { return static_cast<std::size_t>(column); }

  std::vector<Row>& rows_;
  std::vector<TColumnOf<Row>> columns_;
};

class TFrequencyTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // codec must outlive the model.
  TFrequencyTableModel(std::unique_ptr<TTableRows> rows, const TextCodec& codec, QObject* parent = nullptr);
  ~TFrequencyTableModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Reorders the rows by column (see TTableRows::Sort); the view follows.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  TTableRows& Rows() { return *rows_; }
  const TTableRows& Rows() const { return *rows_; }
  // A cell's text as the view shows it.
  QString CellText(int row, int column) const;
  // The given rows' cells of columns from..to (inclusive), joined by tabs,
  // the rows joined by CR LF with none after the last: the copy of selected
  // rows, in the code page.
  std::string RowsText(const std::vector<int>& rows, int from, int to) const;

  // Around a change of the rows or columns as a whole.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }

 private:
  std::unique_ptr<TTableRows> rows_;
  const TextCodec& codec_;
};

}  // namespace korvane::gui
