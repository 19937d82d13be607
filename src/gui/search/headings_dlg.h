// THeadingsDlg ("Headings configuration"): the list of named headings with
// "&Add..." (Insert), "&Edit" (Enter, double click) and "&Remove" (Delete).
// Edits reach the live list at once; the heading editor checks names and
// the list asks before removing.
//
// User-interface thread.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace korvane {
struct SearchState;
}

namespace korvane::gui {

class TextCodec;

class THeadingsDlg : public QDialog {
  Q_OBJECT

 public:
  THeadingsDlg(SearchState& state, const TextCodec& codec, QWidget* parent = nullptr);

  void Add();
  void Edit();
  void Remove();

  QListWidget* HeadingList = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* RemoveButton = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Refills the list and selects row (clamped).
  void ShowHeadings(int row);

  SearchState& state_;
  const TextCodec& codec_;
};

// Opens the dialog modally.
void ExecuteHeadingsDlg(SearchState& state, const TextCodec& codec, QWidget* parent);

}  // namespace korvane::gui
