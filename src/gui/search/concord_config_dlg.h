// TConcordConfigDlg: the "Set Search Parameters" dialog. It edits the search
// options of ConcordConfig (hits, context, wildcards, word-count wildcard,
// tag-search separator, delimiters, skipping and equal characters,
// collocate highlighting) and the size of the larger context pane beside it.
// OK hands the values to the core's ConfirmSearchOptions, which stores them
// and discards what depended on the old word definition; the dialog only
// clamps numbers and keeps the three combo boxes' histories.
//
// User-interface thread only.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "corpus/concord_config.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TextCodec;

class TConcordConfigDlg : public QDialog {
  Q_OBJECT

 public:
  // contextEnabled: the context type and size take part (off while the
  // search dialog saves to a file).
  TConcordConfigDlg(ProgramState& state, const TextCodec& codec, bool contextEnabled, QWidget* parent = nullptr);

  // The values the controls hold, numbers clamped to their ranges.
  TSearchOptionsValues Values();

  QLineEdit* MaximumHitsEdit = nullptr;
  QSpinBox* FrequencyOfHitsEdit = nullptr;
  QComboBox* ContextTypeBox = nullptr;
  QLabel* ContextSizeLabel = nullptr;
  QSpinBox* ContextSizeEdit = nullptr;
  QPushButton* SentenceOptionsButton = nullptr;
  QComboBox* BigContextBox = nullptr;
  QLineEdit* WildCard0orMoreEdit = nullptr;
  QLineEdit* WildCard0or1Edit = nullptr;
  QLineEdit* WildCardExactly1Edit = nullptr;
  QLineEdit* WildCardMatchWordsEdit = nullptr;
  QSpinBox* MatchWordsLoEdit = nullptr;
  QSpinBox* MatchWordsHiEdit = nullptr;
  QLineEdit* TagSearchSeparatorEdit = nullptr;
  QComboBox* DelimitersBox = nullptr;
  QComboBox* SkippingBox = nullptr;
  QComboBox* EqualCharsBox = nullptr;
  QCheckBox* HighlightCollocatesBox = nullptr;
  QCheckBox* UnicodeTextsBox = nullptr;
  QPushButton* RevertButton = nullptr;
  QPushButton* HeadingsButton = nullptr;
  QPushButton* OKButton = nullptr;

 public slots:
  void accept() override;
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ContextTypeChanged(int type);
  void WordCountsChanged();
  void RevertToDefault();
  // A combo box's text moves to the top of its history.
  void KeepInHistory(QComboBox* box);
  QComboBox* HistoryBox(const std::vector<std::string>& history);
  std::vector<std::string>& HistoryOf(QComboBox* box);

  ProgramState& state_;
  const TextCodec& codec_;
  std::int32_t contextSizes_[4] = {};
};

}  // namespace korvane::gui
