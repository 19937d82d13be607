// TWordTagsCfgDialog: the "Part of Speech Tags Settings" dialog. It edits
// where part-of-speech tags stand ("Embedded in Word" after a delimiter
// character, or "Outside Word" between tag starts and a stop character) and
// the meta-tags. OK hands the values to the core's ConfirmWordTagSettings,
// which stores them and discards the word counts that depended on the old
// reading of words. Cancel leaves everything as it was, meta-tags included.
//
// User-interface thread only.
#pragma once

#include <QDialog>

#include <vector>

#include "tags/word_tag_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TextCodec;

class TWordTagsCfgDialog : public QDialog {
  Q_OBJECT

 public:
  TWordTagsCfgDialog(ProgramState& state, const TextCodec& codec, QWidget* parent = nullptr);

  TWordTagDialogValues Values() const;
  // Whether the last OK changed the reading of words.
  bool ReadingChanged() const { return changed_; }

  // The meta-tag grid's buttons.
  void AddMetaTag();
  void EditMetaTag();
  void RemoveMetaTag();

  QCheckBox* EmbeddedBox = nullptr;
  QCheckBox* OutsideBox = nullptr;
  QLabel* DelimiterLabel = nullptr;
  QLineEdit* DelimiterEdit = nullptr;
  QLabel* StartsLabel = nullptr;
  QTableWidget* TagStartsGrid = nullptr;
  QLabel* StopLabel = nullptr;
  QLineEdit* StopEdit = nullptr;
  QCheckBox* BeforeWordBox = nullptr;
  QTableWidget* MetaTagsGrid = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* EditButton = nullptr;
  QPushButton* RemoveButton = nullptr;

 public slots:
  void accept() override;

 private:
  // Ticking one placement unticks the other; each enables its own panel.
  void PlacementChanged(QCheckBox* ticked);
  void ShowMetaTagRows();
  int CurrentMetaTagRow() const;

  ProgramState& state_;
  const TextCodec& codec_;
  std::vector<TMetaTagRow> metaTagRows_;
  bool changed_ = false;
};

}  // namespace korvane::gui
