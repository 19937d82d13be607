// TPatternsEditForm ("Edit search patterns"): edits the batch search's
// pattern list in a memo, loads it from and saves it to a text file, and
// asks before modified patterns are abandoned.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TextCodec;

// "Patterns modified. Abandon changes?"
QString PatternsModifiedQuestion();
// The title of the dialog that picks a patterns file to load.
QString SelectPatternsFileCaption();
// The file filter of patterns files.
QString PatternsFileFilter();
// Character position in a memo of lines joined by one line feed, of an
// offset counted with two-character line ends.
int MemoPosition(const std::vector<std::string>& lines, std::int32_t offset);

class TPatternsEditForm : public QDialog {
  Q_OBJECT

 public:
  // Lines are bytes of codec's code page.
  TPatternsEditForm(ProgramState& state, const TextCodec& codec, QWidget* parent = nullptr);

  // Shows lines with [selStart, selStart + selLength) selected (offsets
  // counted with two-character line ends); on OK the memo's lines go back
  // into lines.
  bool Execute(std::vector<std::string>& lines, std::int32_t selStart = 0, std::int32_t selLength = 0);

  // The memo's lines.
  std::vector<std::string> Lines() const;
  // "&Load..." and "&Save..." with a chosen file.
  void LoadFrom(const QString& path);
  void SaveTo(const QString& path);

  QPlainTextEdit* Memo = nullptr;

 public slots:
  void accept() override;
  void reject() override;

 private:
  void Load();
  void Save();
  // False when the memo was modified and the user keeps the changes.
  bool MayAbandon();

  ProgramState& state_;
  const TextCodec& codec_;
};

}  // namespace korvane::gui
