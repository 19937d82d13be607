// The sentence exceptions dialog.
#include "gui/search/view_sent_excepts_dlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>


#include "gui/app/input_form.h"
#include "gui/app/qt_convert.h"
#include "gui/app/side_buttons.h"
#include "gui/app/text_codec.h"
#include "search/search_state.h"
#include "search/sentence_exceptions_editor.h"

namespace korvane::gui {
namespace {

// Built once, on the first call, and shared by the open and save file dialogs.
const QStringList& ExceptionsFilters() {
  static const QStringList filters = {QStringLiteral("Text files (*.TXT *.txt)"), QStringLiteral("All files (*)")};
  return filters;
}

// Asks for an exceptions file in the exceptions folder; "TXT" is added to a
// name without an extension. Empty when the user cancels.
QString AskExceptionsFile(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, QString(), folder);
  dialog.setAcceptMode(mode);
  // Opening accepts only an existing file; saving may name a new one.
  if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(ExceptionsFilters());
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  // A cancelled dialog and an empty selection both give an empty string, which Save and Load treat
  // as doing nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

// The editor works on the live state.Sentences list from the start. This dialog only shows the
// editor's words and file name and passes on the user's actions, using the word list and buttons
// it inherits from TWordFileList.
TViewSentExceptsDlg::TViewSentExceptsDlg(SearchState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent),
      TWordFileList(*this, "Words in file:"),
      state_(state),
      codec_(codec),
      editor_(std::make_unique<SentenceExceptionsEditor>(state.Sentences, state.Language, state.host)) {
  setWindowTitle(QStringLiteral("Sentence Delimiters Exceptions List"));
  QPushButton* ok = AddSideButton(*Buttons, this, "&OK");
  QPushButton* cancel = AddSideButton(*Buttons, this, "C&ancel");
  connect(AddButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Add);
  connect(RemoveButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Remove);
  connect(ClearButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Clear);
  connect(SaveButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Save);
  connect(LoadButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Load);
  // OK closes at once because the editor's changes are already live; Cancel goes through reject so
  // that they can be undone.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TViewSentExceptsDlg::reject);
  connect(WordList, &QListWidget::itemSelectionChanged, this, &TViewSentExceptsDlg::EnableButtons);
  ShowWords();
  resize(380, 320);
}

TViewSentExceptsDlg::~TViewSentExceptsDlg() = default;

void TViewSentExceptsDlg::ShowWords(int row) {
  Fill(editor_->Words(), editor_->FileName(), codec_, row);
  EnableButtons();
}

void TViewSentExceptsDlg::EnableButtons() {
  // Remove needs a selection, and Clear needs a non-empty list.
  RemoveButton->setEnabled(!WordList->selectedItems().isEmpty());
  ClearButton->setEnabled(WordList->count() > 0);
}

void TViewSentExceptsDlg::Add() {
  QString text;
  if (!ExecuteInputQuery(QStringLiteral("Add to List"), QStringLiteral("Enter word to add:"),
                         ToTFont(WordList->font(), Qt::black, TFont{}), text, this))
    return;
  // A negative row from the editor means nothing was added, and the list is then left as shown.
  const int row = editor_->Add(codec_.Encode(text));
  if (row >= 0) ShowWords(row);
}

void TViewSentExceptsDlg::Remove() {
  // The selected words are encoded back to code-page bytes before the editor removes them.
  editor_->Remove(SelectedWords(codec_));
  ShowWords();
}

void TViewSentExceptsDlg::Clear() {
  // The list is refilled only when the editor reports that it cleared.
  if (editor_->Clear()) ShowWords();
}

void TViewSentExceptsDlg::Save() {
  std::string path = editor_->FileName();
  // A list that already has a file is saved back to it without asking; only an unnamed list asks,
  // starting in the SentDelimitersPath folder.
  if (path.empty()) {
    const QString chosen = AskExceptionsFile(this, Q(state_.Sentences.SentDelimitersPath), QFileDialog::AcceptSave);
    if (chosen.isEmpty()) return;
    path = S(chosen);
  }
  editor_->Save(path);
  // Refilling keeps the current row selected.
  ShowWords(WordList->currentRow());
}

void TViewSentExceptsDlg::Load() {
  const QString chosen = AskExceptionsFile(this, Q(state_.Sentences.SentDelimitersPath), QFileDialog::AcceptOpen);
  if (chosen.isEmpty()) return;
  editor_->Load(S(chosen));
  ShowWords();
}

// The dialog closes only when the editor's Cancel returns true; otherwise it stays open.
void TViewSentExceptsDlg::reject() {
  if (editor_->Cancel()) QDialog::reject();
}

bool ExecuteViewSentExceptsDlg(SearchState& state, const TextCodec& codec, QWidget* parent) {
  TViewSentExceptsDlg dialog(state, codec, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace korvane::gui
