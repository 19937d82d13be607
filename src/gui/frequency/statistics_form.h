// TStatisticsForm: the child window of one statistics table (clusters,
// n-grams, collocates with association measures, a word list with
// dispersion, keyness with effect sizes): the table on the frequency grid,
// sorted by a click on any column's heading, and under it the details of the
// selected row, which say what each number is: its contingency table,
// observed and expected, and each measure's formula with the row's values put
// in, its meaning and its source. Copy, Save and Print of the Frequency menu
// act on it as on the other frequency windows; a double click (or Enter) on a
// row calls the window's activation, when it has one (a cluster opens its
// concordance).
//
// User-interface thread.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "gui/app/child_form.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/frequency/frequency_window.h"
#include "gui/frequency/stat_table_rows.h"

class QPlainTextEdit;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TStatisticsForm : public TChildForm, public TFrequencyWindow {
  Q_OBJECT

 public:
  // A window captioned caption (plain ASCII or code-page bytes) over table.
  TStatisticsForm(ProgramState& state, TFrameServices& frame, const std::string& caption,
                  std::unique_ptr<TStatTable> table, QWidget* parent = nullptr);
  ~TStatisticsForm() override;

  // What a double click or Enter on a row does (none: nothing).
  void SetActivation(std::function<void(std::size_t row)> activate) { activate_ = std::move(activate); }
  const TStatTable& Table() const { return *table_; }

  void CopyToClipboard() override;
  void SaveAsFile() override;
  void Print() override;
  void ChangeFont() override;
  // Writes the table to path; shows the error and returns false when it
  // cannot be written.
  bool SaveToFile(const QString& path);
  // What Print sends: the table's lines.
  std::vector<std::string> PrintLines() const;

  TFrequencyGrid* Grid = nullptr;
  QPlainTextEdit* Details = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowDetails();
  void ApplyFont(const QFont& font);

  ProgramState& state_;
  TFrameServices& frame_;
  std::string caption_;
  TStatTable* table_ = nullptr;  // owned by the grid's model
  std::function<void(std::size_t)> activate_;
};

}  // namespace korvane::gui
