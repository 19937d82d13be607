// TCorpusCompForm: the "Corpus Comparison" child window: the rows of a
// comparison in a grid of seven columns, sorted on three levels through the
// "Sort Options" dialog (the menu's "Sort..." or the grid's pop-up "Sort"),
// copied, and saved with a choice of columns. The window is a snapshot; it
// owns the rows and the reference table.
//
// User-interface thread.
#pragma once

#include <memory>

#include "frequency/corpus_comparison.h"
#include "gui/app/child_form.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/frequency/frequency_window.h"

class QMenu;

namespace korvane {
class LanguageState;
class ProgramState;
}

namespace korvane::gui {

class TCCSortForm;

// The seven columns "Current Count" ... "LL" over rows (which, and language,
// must outlive the result), each sorting as the sort dialog's key of the
// same name.
std::unique_ptr<TTableRows> ComparisonTable(std::vector<TComparisonRow>& rows, const LanguageState& language);

class TCorpusCompForm : public TChildForm, public TFrequencyWindow {
  Q_OBJECT

 public:
  TCorpusCompForm(ProgramState& state, TFrameServices& frame, TCorpusComparison comparison,
                  QWidget* parent = nullptr);
  ~TCorpusCompForm() override;

  const std::vector<TComparisonRow>& Rows() const { return comparison_.Rows; }
  // The running words of the current corpus and of the reference.
  std::pair<std::int32_t, std::int32_t> Totals() const {
    return {comparison_.CurrentTotal, comparison_.ReferenceTotal};
  }
  const TComparisonSort& SortSettings() const { return sort_; }

  // "Sort...": the sort dialog, then the sort.
  void ShowSortDialog();
  // Sorts the rows on the levels given and shows them.
  void SortRows(const TComparisonSort& sort);

  void CopyToClipboard() override;
  void SaveAsFile() override;
  void Print() override;
  void ChangeFont() override;
  // Writes the chosen columns to path; shows the error and returns false
  // when it cannot be written.
  bool SaveToFile(const QString& path, const TComparisonColumns& columns);
  // Tab stops at the accumulated grid widths of the chosen columns.
  std::vector<int> TabStops(const TComparisonColumns& columns) const;
  void SetFrequencyFont(const QFont& font);

  TFrequencyGrid* CompGrid = nullptr;
  QMenu* PopupMenu = nullptr;

 private:
  void ApplyFont(const QFont& font);

  ProgramState& state_;
  TFrameServices& frame_;
  TCorpusComparison comparison_;
  TComparisonSort sort_;
  TCCSortForm* sortForm_ = nullptr;
};

}  // namespace korvane::gui
