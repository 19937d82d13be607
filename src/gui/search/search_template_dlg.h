// TSearchTemplateDlg ("Generate Concordance"): where a search is specified.
// The simple form shows the pattern box; the advanced form adds the syntax,
// the general options and the additional options (headings/contexts,
// append, batch search, save to file). Each syntax has its own pattern
// history and its own batch pattern list; the dialog swaps them when the
// syntax changes. OK runs the checks of CheckSearchChoices and leaves the
// focus where a refusal points; accepted, the dialog fills the request.
//
// One dialog lives for the whole run. User-interface thread.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "app/search_dialog_rules.h"
#include "search/search_histories.h"
#include "search/search_rec.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TextCodec;

// "Text Search" or "Advanced Search".
QString SearchDialogCaption(bool advanced);

class TSearchTemplateDlg : public QDialog {
  Q_OBJECT

 public:
  // Patterns are typed as characters and searched for as bytes of codec's
  // code page.
  TSearchTemplateDlg(ProgramState& state, TSearchHistories& histories, const TextCodec& codec,
                     QWidget* parent = nullptr);

  // Shows the dialog in its simple or advanced form; canAppend says whether
  // the active child window is a concordance. On OK fills request and
  // returns true.
  bool Execute(bool advanced, bool canAppend, TSearchRec& request);
  // After OK: the choices and the name of the search.
  const TSearchChoices& Choices() const { return choices_; }
  bool AppendSearch() const { return append_; }
  bool SaveToFile() const { return saveToFile_; }

  // Set by the owner: "&Options..." (the search options) and the buttons of
  // other dialogs; the dialog refreshes its examples after "&Options...".
  std::function<void()> OnSearchOptions;
  // "&Edit..." of "&Headings/Contexts", and a refused heading or context
  // pattern: the headings/contexts dialog with the focus on that pattern.
  std::function<void(TSearchFocus)> OnHeadingsContexts;
  std::function<void()> OnBatchOptions;
  std::function<void()> OnSaveOptions;

  // The current syntax.
  TSearchMode Mode() const;
  void SetMode(TSearchMode mode);
  void SetAdvanced(bool advanced);
  bool Advanced() const { return advanced_; }
  // The box's text goes to the top of the current history (trimmed).
  void LeavePatternBox();
  // The batch list of the current syntax.
  std::vector<std::string>& BatchList();
  // Opens the patterns editor on the batch list with a range selected.
  bool EditPatterns(std::int32_t selStart = 0, std::int32_t selLength = 0);
  // Loads a patterns file into the batch list.
  void ImportPatterns(const QString& path);

  QComboBox* PatternBox = nullptr;
  QLabel* PatternLabel = nullptr;
  QLabel* ExamplesLabel = nullptr;
  QLabel* BatchPrompt = nullptr;
  QPushButton* EditPatternsButton = nullptr;
  QPushButton* ImportPatternsButton = nullptr;
  QPushButton* BatchOptionsButton = nullptr;
  QWidget* AdvancedPanel = nullptr;
  QRadioButton* TextSearchButton = nullptr;
  QRadioButton* RegexButton = nullptr;
  QRadioButton* TagSearchButton = nullptr;
  QCheckBox* IgnoreCaseBox = nullptr;
  QCheckBox* SkipEqualBox = nullptr;
  QCheckBox* SentenceModeBox = nullptr;
  QCheckBox* HeadingsContextsBox = nullptr;
  QPushButton* HeadingsEditButton = nullptr;
  QCheckBox* AppendBox = nullptr;
  QCheckBox* BatchBox = nullptr;
  QCheckBox* SaveToFileBox = nullptr;
  QPushButton* SaveOptionsButton = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* OptionsButton = nullptr;
  QPushButton* AdvancedButton = nullptr;

 public slots:
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void SyntaxChanged();
  void BatchChanged();
  void SaveToFileChanged();
  void ShowHistory();
  void StoreBoxIntoHistory(TSearchMode mode);
  void FocusPattern();
  void Recentre();

  ProgramState& state_;
  TSearchHistories& histories_;
  const TextCodec& codec_;
  TSearchMode shownMode_ = smText;
  bool advanced_ = false;
  bool canAppend_ = false;
  bool append_ = false;
  bool saveToFile_ = false;
  TSearchChoices choices_;
  std::vector<std::string> patterns_;
};

}  // namespace korvane::gui
