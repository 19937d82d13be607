// TLangConfig: the "Select language" dialog. It lists the installed
// languages by name with the language in force selected, and shows the
// program's system font (the font of the search dialogs) with "&Font ..." to
// choose another. OK takes over the font and hands the chosen language to the
// core's ConfirmLanguage, which closes every window and unloads the corpus
// when the language changes. A double click on a language does the same
// without taking over the font.
//
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QFont>

class QLabel;
class QListWidget;
class QPushButton;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TLangConfig : public QDialog {
  Q_OBJECT

 public:
  explicit TLangConfig(ProgramState& state, QWidget* parent = nullptr);

  // Whether the last OK (or double click) changed the language.
  bool LanguageChanged() const { return changed_; }
  // Opens the font dialog on the shown font; a chosen font is shown.
  void ChooseFont();

  QListWidget* LanguageList = nullptr;
  QLabel* SystemFontLabel = nullptr;
  QPushButton* FontButton = nullptr;

 public slots:
  void accept() override;

 private:
  void ShowFont(const QFont& font);
  // Confirms the selected language; false when the dialog stays open.
  bool ConfirmSelection();

  ProgramState& state_;
  QFont font_;
  bool changed_ = false;
};

// Runs the dialog; true when the language changed.
bool ExecuteLanguageDialog(ProgramState& state, QWidget* parent);

}  // namespace korvane::gui
