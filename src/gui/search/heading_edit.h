// THeadingEdit: the heading editor, titled "New heading" or "Edit heading".
// A heading has a name and two pairs of markers: where the heading starts
// and stops, and where the text under it starts and stops. OK is enabled
// only while all five fields hold more than spaces; the name's uniqueness
// is checked by HeadingsList::Accept, which keeps the editor open when it
// refuses.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include "search/headings.h"

class QLineEdit;
class QPushButton;

namespace korvane {
struct SearchState;
}

namespace korvane::gui {

class TextCodec;

class THeadingEdit : public QDialog {
  Q_OBJECT

 public:
  // editedIndex is the heading being edited, -1 for a new one.
  THeadingEdit(SearchState& state, const TextCodec& codec, int editedIndex, QWidget* parent = nullptr);

  // The fields as typed (markers untrimmed).
  THeading Heading() const;

  QLineEdit* NameEdit = nullptr;
  QLineEdit* HeadStartEdit = nullptr;
  QLineEdit* HeadStopEdit = nullptr;
  QLineEdit* TextStartEdit = nullptr;
  QLineEdit* TextStopEdit = nullptr;
  QPushButton* OkButton = nullptr;

 public slots:
  void accept() override;

 private:
  void UpdateOk();

  SearchState& state_;
  const TextCodec& codec_;
  int editedIndex_;
};

// Opens the editor on the heading at index (-1: a new heading) and adds or
// replaces it on OK. Returns whether the list changed.
bool ExecuteHeadingEdit(SearchState& state, const TextCodec& codec, int index, QWidget* parent);

}  // namespace korvane::gui
