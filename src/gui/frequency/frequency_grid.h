// TFrequencyGrid: the table view of a frequency window over its
// TFrequencyTableModel: read-only, one line per row, no row headers, rows as
// high as the frequency font's text plus 4 pixels, text in the frequency
// font's colour. The windows differ only in what a selection takes (whole
// rows or a block of cells) and in whether a click on a heading sorts; the
// rest of a frequency window's grid lives here, with the selection the
// window's Copy reads.
//
// User-interface thread.
#pragma once

#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "gui/frequency/frequency_table_model.h"

namespace korvane::gui {

class TextCodec;

class TFrequencyGrid : public QTableView {
  Q_OBJECT

 public:
  enum class Selecting { Rows, Cells };

  // A grid named name over rows, its cells decoded through codec (which must
  // outlive the grid).
  TFrequencyGrid(const QString& name, std::unique_ptr<TTableRows> rows, const TextCodec& codec,
                 Selecting selecting, QWidget* parent);

  TFrequencyTableModel& Model() { return *model_; }
  const TFrequencyTableModel& Model() const { return *model_; }

  // font in colour (a Windows colour value) for the cells; rows one text
  // line plus 4 pixels high.
  void ApplyFont(const QFont& font, std::int32_t colour);
  // A click on a column's heading sorts by it (numbers largest first, words
  // from A); a second click reverses.
  void SortOnHeaderClick(bool on);

  // The selected rows in ascending order, or the current row when none is
  // selected; empty in an empty table.
  std::vector<int> SelectedRows() const;
  // The selected block of cells (the bounding rectangle of the selection), or
  // the current cell; false in an empty table.
  bool SelectedBlock(int& top, int& left, int& bottom, int& right) const;
  // The selected rows' cells from column from to the last, as the model's
  // RowsText gives them.
  std::string SelectedRowsText(int from = 0) const;

 private:
  TFrequencyTableModel* model_ = nullptr;
};

}  // namespace korvane::gui
