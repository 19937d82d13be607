// TSentCfgDlg ("Show Full Sentence Options"): the characters that end a
// sentence and how abbreviations are told apart: by their form ("Smart
// Abbreviations Detect") or by the exceptions list, edited through
// "Exceptions ...". OK stores the delimiters without spaces.
//
// User-interface thread.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvane {
struct SearchState;
}

namespace korvane::gui {

class TextCodec;

class TSentCfgDlg : public QDialog {
  Q_OBJECT

 public:
  TSentCfgDlg(SearchState& state, const TextCodec& codec, QWidget* parent = nullptr);

  QLineEdit* DelimitersEdit = nullptr;
  QCheckBox* SmartBox = nullptr;
  QPushButton* ExceptionsButton = nullptr;

 public slots:
  void accept() override;

 private:
  SearchState& state_;
  const TextCodec& codec_;
};

// Opens the dialog modally; returns whether OK was chosen.
bool ExecuteSentCfgDlg(SearchState& state, const TextCodec& codec, QWidget* parent);

}  // namespace korvane::gui
