// The stop-list dialog.
#include "gui/frequency/view_stop_list_dlg.h"

#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "app/program_state.h"
#include "frequency/stop_list_editor.h"
#include "gui/app/input_form.h"
#include "gui/app/qt_convert.h"
#include "gui/app/side_buttons.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {
namespace {

const QStringList& StopListFilters() {
  // The static list is built once and shared by the Save and Load file dialogs.
  static const QStringList filters = {QStringLiteral("Text Files (*.TXT *.txt)"), QStringLiteral("All Files (*)")};
  return filters;
}

}  // namespace

TViewStopListDlg::TViewStopListDlg(ProgramState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), TWordFileList(*this, "Words in stop list:"), state_(state), codec_(codec) {
  setWindowTitle(QStringLiteral("View Stop List"));
  // The dialog's own Close button accepts the dialog. The other buttons come from TWordFileList,
  // and this dialog only connects them.
  CloseButton = AddSideButton(*Buttons, this, "C&lose");
  connect(AddButton, &QPushButton::clicked, this, &TViewStopListDlg::Add);
  connect(RemoveButton, &QPushButton::clicked, this, &TViewStopListDlg::Remove);
  connect(ClearButton, &QPushButton::clicked, this, &TViewStopListDlg::Clear);
  connect(SaveButton, &QPushButton::clicked, this, &TViewStopListDlg::Save);
  connect(LoadButton, &QPushButton::clicked, this, &TViewStopListDlg::Load);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(WordList, &QListWidget::itemSelectionChanged, this, &TViewStopListDlg::EnableButtons);
  resize(360, 320);
}

TViewStopListDlg::~TViewStopListDlg() = default;

void TViewStopListDlg::Execute() {
  // A fresh editor over the stored stop-list path is made for each showing and lives only while
  // the dialog runs.
  editor_ = std::make_unique<TStopListEditor>(state_, state_.General.StopListPath);
  ShowWords();
  exec();
  editor_.reset();
}

void TViewStopListDlg::done(int result) {
  // done is called however the dialog ends (Close, Escape or the title bar), so the editor is
  // closed before the dialog finishes.
  if (editor_) editor_->Close();
  QDialog::done(result);
}

void TViewStopListDlg::ShowWords() {
  // The list is refilled from the editor's sorted words after every change, then the buttons are
  // updated to match.
  Fill(editor_->SortedWords(), state_.StopList.StopListFileName, codec_);
  EnableButtons();
}

void TViewStopListDlg::EnableButtons() {
  // Remove needs a selection, and Save needs at least one word.
  RemoveButton->setEnabled(!WordList->selectedItems().isEmpty());
  SaveButton->setEnabled(WordList->count() > 0);
}

void TViewStopListDlg::Add() {
  QString text;
  if (!ExecuteInputQuery(QStringLiteral("Add to Stop List"), QStringLiteral("Enter word(s) to add to stop list:"),
                         ToTFont(WordList->font(), Qt::black, state_.FreqSettings.Font), text, this))
    return;
  // The text is encoded to code-page bytes and passed whole to the editor; the prompt allows
  // several words.
  editor_->Add(codec_.Encode(text));
  ShowWords();
}

void TViewStopListDlg::Remove() {
  editor_->Remove(SelectedWords(codec_));
  ShowWords();
}

void TViewStopListDlg::Clear() {
  // The list is refreshed only when the editor reports that it cleared.
  if (editor_->Clear()) ShowWords();
}

void TViewStopListDlg::Save() {
  std::string path = state_.StopList.StopListFileName;
  // The current stop-list file is saved in place; only when there is none is the user asked for a
  // path.
  if (path.empty()) {
    QFileDialog dialog(this, QStringLiteral("Save Stop List"), Q(state_.General.StopListPath));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(StopListFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    path = S(dialog.selectedFiles().front());
  }
  editor_->Save(path);
  ShowWords();
}

void TViewStopListDlg::Load() {
  QFileDialog dialog(this, QStringLiteral("Load New Stop List"), Q(state_.General.StopListPath));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(StopListFilters());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The chosen file becomes the editor's content, and the list is shown again.
  editor_->Load(S(dialog.selectedFiles().front()));
  ShowWords();
}

}  // namespace korvane::gui
