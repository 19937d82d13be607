// TTagCfgDialog: the "Tag Settings" dialog. It edits the tag characters, the
// page delimiter, the line and page display switches and the tracked tags,
// keeping every tag text wrapped in the tag characters as they change
// (RewrapTagTexts). OK hands the values to the core's ConfirmTagSettings,
// which decides what changed, releases the tables that change invalidates and
// tells the windows.
//
// User-interface thread only.
#pragma once

#include <QDialog>

#include <vector>

#include "tags/tag_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TextCodec;

class TTagCfgDialog : public QDialog {
  Q_OBJECT

 public:
  TTagCfgDialog(ProgramState& state, const TextCodec& codec, QWidget* parent = nullptr);

  // The values the controls hold.
  TTagDialogValues Values() const;
  // The change the last OK reported.
  const TTagSettingsChange& Change() const { return change_; }

  // The grid's buttons.
  void AddTag();
  void EditTag();
  void RemoveTag();

  QLineEdit* TagStartEdit = nullptr;
  QLineEdit* TagStopEdit = nullptr;
  QLineEdit* PageDelimiterEdit = nullptr;
  QCheckBox* ShowLinesBox = nullptr;
  QCheckBox* ShowPagesBox = nullptr;
  QCheckBox* RelativeLinesBox = nullptr;
  QTableWidget* TrackedTagsGrid = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* RemoveButton = nullptr;

 public slots:
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Leaving "Tag Start:"; false when "#" was refused and the focus went back.
  bool LeaveTagStart();
  void LeaveTagStop();
  void LeavePageDelimiter();
  // Moves the page delimiter and the rows from the old tag characters to the
  // ones in the edits.
  void Rewrap();
  char EditChar(const QLineEdit* edit, char old) const;
  void ShowRows();
  int CurrentRow() const;

  ProgramState& state_;
  const TextCodec& codec_;
  std::vector<TTrackedTagRow> rows_;
  char oldStart_;
  char oldStop_;
  bool changedMark_ = false;
  TTagSettingsChange change_;
};

}  // namespace korvane::gui
