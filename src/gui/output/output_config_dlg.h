// TOutputConfigDlg, the "Output Information" dialog: how many lines to save
// or print, and what goes with each line. Its full form serves the
// concordance's Save and Print (and, with the line limit greyed, the batch
// search's save options); the lines-only form serves tables; the word-list
// form asks only whether frequencies go with the words. The dialog copies
// its controls into TOutputDialogValues; ApplyOutputDialog in the core turns
// them into the writer's settings.
#pragma once

#include <QDialog>

#include <cstdint>

#include "output/output_dialog_values.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {
struct TConcordanceOutputOptions;
}

namespace korvane::gui {

enum class TOutputForm { Full, Batch, LinesOnly, WordList };
// The word of the prompt.
enum class TOutputWord { Save = 0, Print = 1 };

class TOutputConfigDlg : public QDialog {
  Q_OBJECT

 public:
  TOutputConfigDlg(TOutputForm form, TOutputWord word, QWidget* parent = nullptr);

  // The full and batch forms over the writer's options: the limit, file
  // names and conceal states as given, everything else off. On OK options
  // receive the answers. Returns whether OK was chosen.
  static bool RunFull(QWidget* parent, TOutputWord word, bool batch,
                      TConcordanceOutputOptions& options);
  // The lines-only form; maximumLines in and out.
  static bool RunLinesOnly(QWidget* parent, TOutputWord word, std::int32_t& maximumLines);
  // The word-list form with "Include &frequencies with words".
  static bool RunWordList(QWidget* parent, TOutputWord word, std::int32_t& maximumLines,
                          bool& includeFrequencies);

  // Sets the controls as the dialog opens.
  void Load(std::int32_t maximumLines, bool showFileNames, bool concealHits,
            bool concealCollocates);
  // The controls as they stand.
  TOutputDialogValues Values() const;

  QLineEdit* LinesEdit() const { return linesEdit_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int direction);

  TOutputForm form_;
  std::int32_t spinPosition_ = 0;
  QGroupBox* frame_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLineEdit* linesEdit_ = nullptr;
  QWidget* spin_ = nullptr;
  QLabel* noLimit_ = nullptr;
  QCheckBox* showFileNames_ = nullptr;
  QCheckBox* concealHits_ = nullptr;
  QCheckBox* concealCollocates_ = nullptr;
  QCheckBox* lineNumbers_ = nullptr;
  QCheckBox* pageNumbers_ = nullptr;
  QCheckBox* relativeLines_ = nullptr;
  QCheckBox* sortLabels_ = nullptr;
  QCheckBox* trackedTags_ = nullptr;
  QCheckBox* html_ = nullptr;
};

}  // namespace korvane::gui
