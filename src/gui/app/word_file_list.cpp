// The body of the word-list dialogs; see word_file_list.h.
#include "gui/app/word_file_list.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "gui/app/qt_convert.h"
#include "gui/app/side_buttons.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {

TWordFileList::TWordFileList(QDialog& dialog, const char* caption) {
  // The caption and the file name share the top row, the list spans both columns below them, and
  // the buttons form a third column beside the list.
  auto* layout = new QGridLayout(&dialog);
  auto* label = new QLabel(QString::fromLatin1(caption), &dialog);
  FileNameLabel = new QLabel(&dialog);
  WordList = new QListWidget(&dialog);
  WordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The buddy lets the caption's & shortcut put the focus in the list.
  label->setBuddy(WordList);
  layout->addWidget(label, 0, 0);
  layout->addWidget(FileNameLabel, 0, 1);
  layout->addWidget(WordList, 1, 0, 1, 2);
  Buttons = new QVBoxLayout;
  AddButton = AddSideButton(*Buttons, &dialog, "&Add...");
  RemoveButton = AddSideButton(*Buttons, &dialog, "&Remove");
  ClearButton = AddSideButton(*Buttons, &dialog, "&Clear");
  SaveButton = AddSideButton(*Buttons, &dialog, "&Save...");
  LoadButton = AddSideButton(*Buttons, &dialog, "&Load...");
  Buttons->addStretch();
  layout->addLayout(Buttons, 1, 2);
}

void TWordFileList::Fill(const std::vector<std::string>& words, const std::string& file, const TextCodec& codec,
                         int row) {
  WordList->clear();
  // Each word is decoded byte by byte in the codec's code page, so character positions stay the
  // byte positions.
  for (const std::string& word : words) WordList->addItem(codec.Decode(word));
  // A row outside the list, such as -1, leaves no current row.
  if (row >= 0 && row < WordList->count()) WordList->setCurrentRow(row);
  // Only the last part of the path is shown, and an empty name clears the label.
  FileNameLabel->setText(file.empty() ? QString() : Q(std::filesystem::path(file).filename().string()));
}

std::vector<std::string> TWordFileList::SelectedWords(const TextCodec& codec) const {
  std::vector<std::string> words;
  // Each selected word is encoded back into code-page bytes; a character the code page lacks
  // becomes "?".
  for (const QListWidgetItem* item : WordList->selectedItems()) words.push_back(codec.Encode(item->text()));
  return words;
}

}  // namespace korvane::gui
