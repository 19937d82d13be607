// TWordListForm: the child window of a word list ("Corpus Frequency List",
// "Alphabetical Word List", or a result of advanced collocation): a grid of
// count, percentage and word over the window's own copy of the rows, and a
// status line at the bottom right ("N words, M types") that stays hidden
// until a text is set. The window copies selected rows, saves the list and
// changes the frequency font.
//
// User-interface thread.
#pragma once

#include <QString>

#include <memory>

#include "frequency/word_list.h"
#include "gui/app/child_form.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/frequency/frequency_window.h"

class QLineEdit;

namespace korvane {
class LanguageState;
class ProgramState;
}

namespace korvane::gui {

// The columns "Count", "Pct" and "Word" over rows (which, and language, must
// outlive the result); words sort in the language's collation.
std::unique_ptr<TTableRows> WordListTable(std::vector<TWordListRow>& rows, const LanguageState& language);

class TWordListForm : public TChildForm, public TFrequencyWindow {
  Q_OBJECT

 public:
  TWordListForm(ProgramState& state, TFrameServices& frame, QWidget* parent = nullptr);
  ~TWordListForm() override;

  // Takes the list's caption and rows; shows its status text when it has one.
  void FillFromList(TWordList list);
  void SetStatusText(const QString& text);
  const TWordList& List() const { return list_; }

  void CopyToClipboard() override;
  void SaveAsFile() override;
  void Print() override;
  void ChangeFont() override;
  // Writes the list as "Sa&ve as File..." does, once the file is chosen.
  // Shows the error and returns false when it cannot be written.
  bool SaveToFile(const QString& path, std::int32_t maxLines, bool withFrequencies);
  // What Print sends: the title and the lines, and the tab stops at the
  // right edges of the first two columns (none without frequencies).
  std::vector<std::string> PrintLines(std::int32_t maxLines, bool withFrequencies, std::string& title) const;
  std::vector<int> TabStops(bool withFrequencies) const;
  // Makes font the grid's font and the program's frequency font.
  void SetFrequencyFont(const QFont& font);

  TFrequencyGrid* FreqGrid = nullptr;
  QWidget* StatusBarPanel = nullptr;
  QLineEdit* StatusBarEdit = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyFont(const QFont& font);
  void LayoutColumns();

  ProgramState& state_;
  TFrameServices& frame_;
  TWordList list_;
};

}  // namespace korvane::gui
