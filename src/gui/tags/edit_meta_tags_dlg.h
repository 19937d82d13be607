// TEditMetaTagsDlg: the editor of one meta-tag, captioned "Add new meta-tag"
// or "Edit meta-tag". OK refuses an empty name or empty contents with a beep
// (the focus goes to that field) and a name that another row of the grid
// already has ("Duplicated meta-tag name."); the editor then stays open.
//
// User-interface thread only.
#pragma once

#include <QDialog>

#include <vector>

#include "tags/word_tag_settings.h"

class QLineEdit;

namespace korvane {
class Host;
class LanguageState;
}  // namespace korvane

namespace korvane::gui {

class TextCodec;

class TEditMetaTagsDlg : public QDialog {
  Q_OBJECT

 public:
  // Edits rows[editedRow], or adds a row when editedRow is -1.
  TEditMetaTagsDlg(const std::vector<TMetaTagRow>& rows, int editedRow, const LanguageState& language, Host& host,
                   const TextCodec& codec, QWidget* parent = nullptr);

  // Name and contents, trimmed.
  TMetaTagRow Row() const;

  QLineEdit* NameEdit = nullptr;
  QLineEdit* ContentsEdit = nullptr;

 public slots:
  void accept() override;

 private:
  const std::vector<TMetaTagRow>& rows_;
  int editedRow_;
  const LanguageState& language_;
  Host& host_;
  const TextCodec& codec_;
};

}  // namespace korvane::gui
