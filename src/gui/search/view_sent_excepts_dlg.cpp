// The sentence exceptions dialog.
#include "gui/search/view_sent_excepts_dlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "gui/app/input_form.h"
#include "gui/app/qt_convert.h"
#include "gui/app/side_buttons.h"
#include "gui/app/text_codec.h"
#include "search/search_state.h"
#include "search/sentence_exceptions_editor.h"

namespace korvane::gui {
namespace {

const QStringList& ExceptionsFilters() {
  static const QStringList filters = {QStringLiteral("Text files (*.TXT *.txt)"), QStringLiteral("All files (*)")};
  return filters;
}

// Asks for an exceptions file in the exceptions folder; "TXT" is added to a
// name without an extension. Empty when the user cancels.
QString AskExceptionsFile(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, QString(), folder);
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(ExceptionsFilters());
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

TViewSentExceptsDlg::TViewSentExceptsDlg(SearchState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent),
      state_(state),
      codec_(codec),
      editor_(std::make_unique<SentenceExceptionsEditor>(state.Sentences, state.Language, state.host)) {
  setWindowTitle(QStringLiteral("Sentence Delimiters Exceptions List"));
  auto* layout = new QGridLayout(this);
  auto* caption = new QLabel(QStringLiteral("Words in file:"), this);
  FileNameLabel = new QLabel(this);
  WordList = new QListWidget(this);
  WordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  caption->setBuddy(WordList);
  layout->addWidget(caption, 0, 0);
  layout->addWidget(FileNameLabel, 0, 1);
  layout->addWidget(WordList, 1, 0, 1, 2);
  auto* side = new QVBoxLayout;
  const auto button = [&](const char* text) { return AddSideButton(*side, this, text); };
  AddButton = button("&Add...");
  RemoveButton = button("&Remove");
  ClearButton = button("&Clear");
  SaveButton = button("&Save...");
  LoadButton = button("&Load...");
  side->addStretch();
  QPushButton* ok = button("&OK");
  QPushButton* cancel = button("C&ancel");
  layout->addLayout(side, 1, 2);
  connect(AddButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Add);
  connect(RemoveButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Remove);
  connect(ClearButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Clear);
  connect(SaveButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Save);
  connect(LoadButton, &QPushButton::clicked, this, &TViewSentExceptsDlg::Load);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TViewSentExceptsDlg::reject);
  connect(WordList, &QListWidget::itemSelectionChanged, this, &TViewSentExceptsDlg::EnableButtons);
  ShowWords();
  resize(380, 320);
}

TViewSentExceptsDlg::~TViewSentExceptsDlg() = default;

void TViewSentExceptsDlg::ShowWords(int row) {
  WordList->clear();
  for (const std::string& word : editor_->Words()) WordList->addItem(codec_.Decode(word));
  if (row >= 0 && row < WordList->count()) WordList->setCurrentRow(row);
  const std::string& file = editor_->FileName();
  FileNameLabel->setText(file.empty() ? QString() : Q(std::filesystem::path(file).filename().string()));
  EnableButtons();
}

void TViewSentExceptsDlg::EnableButtons() {
  RemoveButton->setEnabled(!WordList->selectedItems().isEmpty());
  ClearButton->setEnabled(WordList->count() > 0);
}

void TViewSentExceptsDlg::Add() {
  QString text;
  if (!ExecuteInputQuery(QStringLiteral("Add to List"), QStringLiteral("Enter word to add:"),
                         ToTFont(WordList->font(), Qt::black, TFont{}), text, this))
    return;
  const int row = editor_->Add(codec_.Encode(text));
  if (row >= 0) ShowWords(row);
}

void TViewSentExceptsDlg::Remove() {
  std::vector<std::string> words;
  for (const QListWidgetItem* item : WordList->selectedItems()) words.push_back(codec_.Encode(item->text()));
  editor_->Remove(words);
  ShowWords();
}

void TViewSentExceptsDlg::Clear() {
  if (editor_->Clear()) ShowWords();
}

void TViewSentExceptsDlg::Save() {
  std::string path = editor_->FileName();
  if (path.empty()) {
    const QString chosen = AskExceptionsFile(this, Q(state_.Sentences.SentDelimitersPath), QFileDialog::AcceptSave);
    if (chosen.isEmpty()) return;
    path = S(chosen);
  }
  editor_->Save(path);
  ShowWords(WordList->currentRow());
}

void TViewSentExceptsDlg::Load() {
  const QString chosen = AskExceptionsFile(this, Q(state_.Sentences.SentDelimitersPath), QFileDialog::AcceptOpen);
  if (chosen.isEmpty()) return;
  editor_->Load(S(chosen));
  ShowWords();
}

void TViewSentExceptsDlg::reject() {
  if (editor_->Cancel()) QDialog::reject();
}

bool ExecuteViewSentExceptsDlg(SearchState& state, const TextCodec& codec, QWidget* parent) {
  TViewSentExceptsDlg dialog(state, codec, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace korvane::gui
