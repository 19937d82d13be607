// TViewSentExceptsDlg ("Sentence Delimiters Exceptions List"): the words
// whose following full stop does not end a sentence. The work is the core's
// SentenceExceptionsEditor, which changes the live list at once and undoes
// the changes on Cancel; the dialog shows the words and asks for names.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include <memory>

#include "gui/app/word_file_list.h"


namespace korvane {
struct SearchState;
class SentenceExceptionsEditor;
}  // namespace korvane

namespace korvane::gui {

class TextCodec;

class TViewSentExceptsDlg : public QDialog, public TWordFileList {
  Q_OBJECT

 public:
  TViewSentExceptsDlg(SearchState& state, const TextCodec& codec, QWidget* parent = nullptr);
  ~TViewSentExceptsDlg() override;

  void Add();
  void Remove();
  void Clear();
  void Save();
  void Load();


 public slots:
  void reject() override;

 private:
  // Refills the list; selects row when it is one.
  void ShowWords(int row = -1);
  void EnableButtons();

  SearchState& state_;
  const TextCodec& codec_;
  std::unique_ptr<SentenceExceptionsEditor> editor_;
};

// Opens the dialog modally; returns whether OK was chosen.
bool ExecuteViewSentExceptsDlg(SearchState& state, const TextCodec& codec, QWidget* parent);

}  // namespace korvane::gui
