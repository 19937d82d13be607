// THdCtxForm ("Headings/Contexts Search"): restricts a search to texts under
// a chosen heading whose text matches a pattern, and to stretches between a
// left and a right context pattern. Each pattern box keeps its history;
// "&Edit..." opens the headings dialog. The search dialog checks the
// patterns when the search is accepted and may send the user back here with
// the focus on the pattern it refused.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include "app/search_dialog_rules.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace korvane {
struct SearchState;
}

namespace korvane::gui {

class TextCodec;

class THdCtxForm : public QDialog {
  Q_OBJECT

 public:
  THdCtxForm(SearchState& state, const TextCodec& codec, QWidget* parent = nullptr);

  // Shows state.HeadingContext with the focus on focus (one of the pattern
  // boxes, or none) and runs modally; "Close" stores the settings back.
  void Execute(TSearchFocus focus = TSearchFocus::None);
  // Fills the controls from state.HeadingContext (Execute's first step).
  void Load(TSearchFocus focus);

  QCheckBox* HeadingSearchBox = nullptr;
  QComboBox* HeadingChoice = nullptr;
  QPushButton* EditHeadingsButton = nullptr;
  QComboBox* HeadingPatternBox = nullptr;
  QCheckBox* ContextSearchBox = nullptr;
  QComboBox* LeftBox = nullptr;
  QComboBox* RightBox = nullptr;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowHeadings();
  void UpdateEnabled();

  SearchState& state_;
  const TextCodec& codec_;
  QWidget* focusTarget_ = nullptr;
};

}  // namespace korvane::gui
