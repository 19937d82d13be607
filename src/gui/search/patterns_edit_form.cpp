// The batch patterns editor.
#include "gui/search/patterns_edit_form.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/text_lines.h"
#include "gui/app/qt_convert.h"
#include "app/batch_search.h"
#include "gui/app/text_codec.h"
#include "base/field_text.h"

namespace korvane::gui {

QString PatternsModifiedQuestion() { return QStringLiteral("Patterns modified. Abandon changes?"); }
QString SelectPatternsFileCaption() { return QStringLiteral("Select patterns file to load"); }
QString PatternsFileFilter() { return QStringLiteral("Text files (*.txt);;All files (*.*)"); }

// Walks the lines keeping crlf, a line's start counted with two-character line ends, and memo, the
// same start counted with one. With lines "ab" and "cd" and offset 4, the first line gives no
// match, so crlf becomes 4 and memo 3; the second line matches and gives 3, the 'c' of "ab\ncd".
int MemoPosition(const std::vector<std::string>& lines, std::int32_t offset) {
  std::int32_t crlf = 0;
  int memo = 0;
  for (const std::string& line : lines) {
    const auto length = static_cast<std::int32_t>(line.size());
    // An offset inside a line end maps to the end of its line: offset 3 in the example above gives
    // 3 + (3 - 4) = 2, just after "ab".
    if (offset <= crlf + length) return memo + (offset - crlf);
    crlf += length + 2;
    memo += length + 1;
  }
  // An offset past the last line maps to the memo's end, which is memo minus the one line end that
  // is never written; no lines give 0.
  return memo > 0 ? memo - 1 : 0;
}

TPatternsEditForm::TPatternsEditForm(ProgramState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  setWindowTitle(QStringLiteral("Edit search patterns"));
  auto* layout = new QVBoxLayout(this);
  Memo = new QPlainTextEdit(this);
  // The patterns are shown in the program's system font.
  Memo->setFont(ToQFont(state.General.SystemFont));
  // A tab means nothing in a pattern line: Tab moves on to the buttons.
  Memo->setTabChangesFocus(true);
  auto* label = new QLabel(QStringLiteral("&Patterns:"), this);
  label->setBuddy(Memo);
  layout->addWidget(label);
  layout->addWidget(Memo, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* load = buttons->addButton(QStringLiteral("&Load..."), QDialogButtonBox::ActionRole);
  QPushButton* save = buttons->addButton(QStringLiteral("&Save..."), QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPatternsEditForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TPatternsEditForm::reject);
  connect(load, &QPushButton::clicked, this, &TPatternsEditForm::Load);
  connect(save, &QPushButton::clicked, this, &TPatternsEditForm::Save);
  resize(420, 360);
}

std::vector<std::string> TPatternsEditForm::Lines() const {
  std::vector<std::string> lines;
  for (QTextBlock block = Memo->document()->begin(); block.isValid(); block = block.next())
    lines.push_back(codec_.Encode(block.text()));
  // A document always has at least one block, so an empty memo yields no lines instead of one
  // empty line.
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}

bool TPatternsEditForm::Execute(std::vector<std::string>& lines, std::int32_t selStart, std::int32_t selLength) {
  QStringList text;
  for (const std::string& line : lines) text << codec_.Decode(line);
  Memo->setPlainText(text.join('\n'));
  // The text just shown counts as unmodified, so closing without edits asks nothing.
  Memo->document()->setModified(false);
  QTextCursor cursor(Memo->document());
  // Both ends of the selection are converted from offsets counted with two-character line ends
  // into memo positions.
  cursor.setPosition(MemoPosition(lines, selStart));
  cursor.setPosition(MemoPosition(lines, selStart + selLength), QTextCursor::KeepAnchor);
  Memo->setTextCursor(cursor);
  Memo->setFocus();
  if (exec() != QDialog::Accepted) return false;
  // The lines go back only on OK; on Cancel the caller's list is left as passed.
  lines = Lines();
  return true;
}

void TPatternsEditForm::accept() {
  bool blank = true;
  for (const std::string& line : Lines())
    if (!TrimField(line).empty()) blank = false;
  if (blank) {
    state_.host.ShowError(EmptyPatternsListMessage());
    return;
  }
  QDialog::accept();
}

bool TPatternsEditForm::MayAbandon() {
  // Only modified text is asked about; returns true when the user agrees to drop it.
  return !Memo->document()->isModified() || state_.host.WarnYesNo(S(PatternsModifiedQuestion()), false);
}

void TPatternsEditForm::reject() {
  if (MayAbandon()) QDialog::reject();
}

void TPatternsEditForm::Load() {
  // Loading replaces the memo, so unsaved edits are asked about first.
  if (!MayAbandon()) return;
  const QString path = QFileDialog::getOpenFileName(this, SelectPatternsFileCaption(), QString(), PatternsFileFilter());
  if (!path.isEmpty()) LoadFrom(path);
}

void TPatternsEditForm::LoadFrom(const QString& path) {
  try {
    QStringList text;
    for (const std::string& line : ReadTextLines(S(path))) text << codec_.Decode(line);
    Memo->setPlainText(text.join('\n'));
    // Loaded text counts as modified because it has not yet reached the caller's list, so Cancel
    // asks before dropping it.
    Memo->document()->setModified(true);
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
  }
}

void TPatternsEditForm::Save() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Saving patterns"), QString(), PatternsFileFilter());
  if (!path.isEmpty()) SaveTo(path);
}

void TPatternsEditForm::SaveTo(const QString& path) {
  try {
    // Saves the memo's current lines, not the list given to Execute; the modified flag is left
    // unchanged.
    WriteTextLines(S(path), Lines());
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
  }
}

}  // namespace korvane::gui
