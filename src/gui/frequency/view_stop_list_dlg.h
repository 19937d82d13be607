// TViewStopListDlg: the "View Stop List" dialog. A sorted list of the stop
// words with the stop list's file name, and "&Add...", "&Remove", "&Clear",
// "&Save...", "&Load..." and "C&lose". The work is the core's
// TStopListEditor; the dialog shows the words and asks for names.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include <memory>

#include "gui/app/word_file_list.h"

class QPushButton;

namespace korvane {
class ProgramState;
class TStopListEditor;
}  // namespace korvane

namespace korvane::gui {

class TextCodec;

class TViewStopListDlg : public QDialog, public TWordFileList {
  Q_OBJECT

 public:
  TViewStopListDlg(ProgramState& state, const TextCodec& codec, QWidget* parent = nullptr);
  ~TViewStopListDlg() override;

  // Shows the dialog modally on the stop list; closing may ask "Save
  // changes?" and, on Cancel, puts the old words back.
  void Execute();

  void Add();
  void Remove();
  void Clear();
  void Save();
  void Load();

  QPushButton* CloseButton = nullptr;

 protected:
  void done(int result) override;

 private:
  void ShowWords();
  void EnableButtons();

  ProgramState& state_;
  const TextCodec& codec_;
  std::unique_ptr<TStopListEditor> editor_;
};

}  // namespace korvane::gui
