// TCollocationForm: the "Frequency Statistics" child window of a concordance:
// for each word position of the collocation span, the words found there with
// their counts, most frequent first, side by side. It copies selected rows,
// saves and prints the collocate table of its concordance, and changes the
// frequency font.
//
// Beyond the counts, its "&Display" menu can show for every collocate how
// strongly it is bound to the search term (mutual information, t-score and
// log-likelihood against the corpus word table, counting the corpus first
// when needed) and rank each position's column by one of them; a click on a
// column's heading ranks that position alone. With the measures hidden the
// window shows the plain table.
//
// The window shows the rows as they were when it opened; saving and printing
// read the concordance's tables afresh. It closes with its concordance.
//
// User-interface thread.
#pragma once

#include <QPointer>

#include <vector>

#include "frequency/collocates.h"
#include "gui/app/child_form.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/frequency/frequency_window.h"

class QAction;
class QMenu;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TCollocationTable;
class TConcordanceForm;

class TCollocationForm : public TChildForm, public TFrequencyWindow {
  Q_OBJECT

 public:
  // Fills the list from concordance's tables of slots first..last, which
  // must be built.
  TCollocationForm(ProgramState& state, TFrameServices& frame, TConcordanceForm& concordance, int first,
                   int last, QWidget* parent = nullptr);
  ~TCollocationForm() override;

  TConcordanceForm* Concordance() const { return concordance_.data(); }
  const std::vector<TCollocRow>& Rows() const { return rows_; }

  void CopyToClipboard() override;
  void SaveAsFile() override;
  void Print() override;
  void ChangeFont() override;
  // Writes the collocate table, at most maxLines rows (0: all); shows the
  // error and returns false when it cannot be written.
  bool SaveToFile(const QString& path, std::int32_t maxLines);
  // The lines that Print sends: the table without its first two lines.
  std::vector<std::string> PrintLines(std::int32_t maxLines);
  // Tab stops at the accumulated widths of the list's columns.
  std::vector<int> TabStops() const;
  void SetFrequencyFont(const QFont& font);

  // Shows or hides the association measures; showing counts the corpus
  // first when it has not been counted (a cancel leaves them hidden).
  void ShowMeasures(bool shown);
  // Ranks every position's column by key (a click on a column's heading
  // ranks that position alone, through the table's sort).
  void RankBy(TCollocKey key);

  QMenu* ChildMenu() override { return DisplayMenu; }
  void UpdateCommands(const BusyFlags& busy) override;

  TFrequencyGrid* CollocList = nullptr;
  QMenu* DisplayMenu = nullptr;
  QAction* CMD_ChangeFont = nullptr;
  QAction* CMD_Measures = nullptr;
  std::vector<QAction*> RankItems;  // count, MI, t-score, LL

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void CreateMenu();
  void ApplyFont(const QFont& font);
  void LayoutColumns();

  ProgramState& state_;
  TFrameServices& frame_;
  QPointer<TConcordanceForm> concordance_;
  std::string pattern_;
  int first_;
  int last_;
  std::vector<TCollocRow> rows_;
  TCollocationTable* table_ = nullptr;  // owned by the list's model
};

}  // namespace korvane::gui
