// The body shared by the dialogs that edit a list of words kept in a file
// (the stop list, the sentence exceptions): a caption over the list, the
// file's name beside it, the list with several rows selectable, and the
// column of "&Add...", "&Remove", "&Clear", "&Save..." and "&Load..."
// buttons. Each dialog adds its own closing buttons below the stretch and
// connects the buttons to its editor. A dialog derives from it after
// QDialog, so that its widgets are the dialog's own members.
//
// User-interface thread.
#pragma once

#include <string>
#include <vector>

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace korvane::gui {

class TextCodec;

struct TWordFileList {
  // Lays the body out in dialog, with caption over the list.
  TWordFileList(QDialog& dialog, const char* caption);

  // Shows words (bytes of the code page) and the name of file, without its
  // folder; selects row when it is one.
  void Fill(const std::vector<std::string>& words, const std::string& file, const TextCodec& codec, int row = -1);
  // The selected words, as bytes of the code page.
  std::vector<std::string> SelectedWords(const TextCodec& codec) const;

  QListWidget* WordList = nullptr;
  QLabel* FileNameLabel = nullptr;
  QVBoxLayout* Buttons = nullptr;  // the column; the closing buttons go here
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* ClearButton = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* LoadButton = nullptr;
};

}  // namespace korvane::gui
