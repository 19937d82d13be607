// The "Select language" dialog.
#include "gui/search/lang_config.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "base/errors.h"
#include "app/program_state.h"
#include "app/settings_changes.h"
#include "gui/app/qt_convert.h"
#include "language/language_table.h"

namespace korvane::gui {

TLangConfig::TLangConfig(ProgramState& state, QWidget* parent) : QDialog(parent), state_(state) {
  setWindowTitle(QStringLiteral("Select language"));
  auto* layout = new QGridLayout(this);
  LanguageList = new QListWidget(this);
  LanguageList->setMinimumSize(260, 240);
  auto* listLabel = new QLabel(QStringLiteral("&Languages:"), this);
  listLabel->setBuddy(LanguageList);
  std::vector<std::string> names = InstalledLanguages();
  // Sorted so the languages are listed alphabetically, whatever order InstalledLanguages returns.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) LanguageList->addItem(Q(name));
  const QList<QListWidgetItem*> current =
      LanguageList->findItems(Q(LanguageName(state.Language.CurrentLanguage())), Qt::MatchExactly);
  // If the language in force is not among the installed names, the first row is selected instead.
  LanguageList->setCurrentRow(current.isEmpty() ? 0 : LanguageList->row(current.front()));

  SystemFontLabel = new QLabel(this);
  SystemFontLabel->setMinimumHeight(40);
  FontButton = new QPushButton(QStringLiteral("&Font ..."), this);
  // font_ starts as the program's system font; Cancel leaves the state untouched, while OK writes
  // font_ back.
  ShowFont(ToQFont(state.General.SystemFont));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TLangConfig::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FontButton, &QPushButton::clicked, this, &TLangConfig::ChooseFont);
  connect(LanguageList, &QListWidget::itemDoubleClicked, this, [this] {
    if (ConfirmSelection()) QDialog::accept();
  });

  layout->addWidget(listLabel, 0, 0);
  layout->addWidget(LanguageList, 1, 0, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("System Font:"), this), 0, 1);
  layout->addWidget(SystemFontLabel, 1, 1);
  layout->addWidget(FontButton, 2, 1, Qt::AlignTop);
  layout->addWidget(buttons, 4, 0, 1, 2);
  LanguageList->setFocus();
}

void TLangConfig::ShowFont(const QFont& font) {
  // font_ is the font that accept writes into the state and the one ChooseFont opens on.
  font_ = font;
  SystemFontLabel->setFont(font);
  SystemFontLabel->setText(font.family());
}

void TLangConfig::ChooseFont() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font_, this);
  if (ok) ShowFont(chosen);
}

bool TLangConfig::ConfirmSelection() {
  const QListWidgetItem* item = LanguageList->currentItem();
  try {
    // Without a current item, an empty name goes to ConfirmLanguage. changed_ is set only when the
    // call returns, so it holds the result of the last successful confirmation that
    // LanguageChanged reports.
    changed_ = ConfirmLanguage(state_, item != nullptr ? S(item->text()) : std::string());
  } catch (const Exception& e) {
    // A refused selection shows the error and returns false, and both callers then keep the dialog
    // open.
    state_.host.ShowError(e.what());
    return false;
  }
  return true;
}

void TLangConfig::accept() {
  // The font is stored before the language is confirmed, so it stays in the state even when the
  // confirmation fails and the dialog stays open. The colour and the remaining fields are taken
  // from the current system font.
  state_.General.SystemFont = ToTFont(font_, ToQColor(state_.General.SystemFont.Color), state_.General.SystemFont);
  if (ConfirmSelection()) QDialog::accept();
}

bool ExecuteLanguageDialog(ProgramState& state, QWidget* parent) {
  TLangConfig dialog(state, parent);
  // Returns false on Cancel, and also after OK when ConfirmLanguage reported no change.
  return dialog.exec() == QDialog::Accepted && dialog.LanguageChanged();
}

}  // namespace korvane::gui
