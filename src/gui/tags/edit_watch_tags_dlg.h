// TEditWatchTagsDlg: the editor of one tracked tag, captioned "Add new tag" or
// "Edit tag". OK is enabled only while the fields make a tag
// (TrackedTagAcceptable); pressing it refuses a name that another row of the
// grid already has ("Duplicated tag name.") and keeps the editor open.
//
// User-interface thread only.
#pragma once

#include <QDialog>

#include <vector>

#include "tags/tag_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {
class Host;
class LanguageState;
}  // namespace korvane

namespace korvane::gui {

class TextCodec;

class TEditWatchTagsDlg : public QDialog {
  Q_OBJECT

 public:
  // Edits rows[editedRow], or adds a row when editedRow is -1; rows are the
  // grid's rows as they stand.
  TEditWatchTagsDlg(const std::vector<TTrackedTagRow>& rows, int editedRow, const LanguageState& language,
                    Host& host, const TextCodec& codec, QWidget* parent = nullptr);

  // The row as entered; a COCOA reference has an empty stop.
  TTrackedTagRow Row() const;

  QLineEdit* NameEdit = nullptr;
  QLabel* StartLabel = nullptr;
  QLineEdit* StartEdit = nullptr;
  QLabel* StopLabel = nullptr;
  QLineEdit* StopEdit = nullptr;
  QCheckBox* CocoaBox = nullptr;
  QPushButton* OKButton = nullptr;

 public slots:
  void accept() override;

 private:
  void FieldsChanged();

  const std::vector<TTrackedTagRow>& rows_;
  int editedRow_;
  const LanguageState& language_;
  Host& host_;
  const TextCodec& codec_;
};

}  // namespace korvane::gui
