// The heading editor.
#include "gui/search/heading_edit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/text_codec.h"
#include "search/search_state.h"

namespace korvane::gui {
namespace {

// The longest marker a heading takes.
constexpr int kMarkerMaxLength = 255;

// Captions are read as Latin-1; the ampersand gives the label a mnemonic that focuses the edit.
QLineEdit* AddField(QFormLayout* form, QWidget* parent, const char* caption) {
  auto* edit = new QLineEdit(parent);
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setBuddy(edit);
  form->addRow(label, edit);
  return edit;
}

// A pair of markers ("&Start:", "S&top:") in a frame of its own.
QGroupBox* MarkerGroup(QWidget* parent, const char* title, const char* start, const char* stop, QLineEdit*& startEdit,
                       QLineEdit*& stopEdit) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* form = new QFormLayout(group);
  startEdit = AddField(form, group, start);
  stopEdit = AddField(form, group, stop);
  startEdit->setMaxLength(kMarkerMaxLength);
  stopEdit->setMaxLength(kMarkerMaxLength);
  return group;
}

}  // namespace

// A negative editedIndex creates a new heading; an index past the end of the list leaves the
// fields empty.
THeadingEdit::THeadingEdit(SearchState& state, const TextCodec& codec, int editedIndex, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec), editedIndex_(editedIndex) {
  setWindowTitle(editedIndex < 0 ? QStringLiteral("New heading") : QStringLiteral("Edit heading"));
  auto* layout = new QVBoxLayout(this);
  auto* nameForm = new QFormLayout;
  NameEdit = AddField(nameForm, this, "Heading &name:");
  layout->addLayout(nameForm);
  layout->addWidget(MarkerGroup(this, "Header", "&Start:", "S&top:", HeadStartEdit, HeadStopEdit));
  layout->addWidget(MarkerGroup(this, "Text", "St&art:", "Sto&p:", TextStartEdit, TextStopEdit));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &THeadingEdit::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Every change in any of the five fields rechecks whether OK may be pressed.
  for (QLineEdit* edit : {NameEdit, HeadStartEdit, HeadStopEdit, TextStartEdit, TextStopEdit})
    connect(edit, &QLineEdit::textChanged, this, &THeadingEdit::UpdateOk);
  if (editedIndex >= 0 && editedIndex < state.Headings.Count()) {
    const THeading& heading = state.Headings.Items()[static_cast<std::size_t>(editedIndex)];
    NameEdit->setText(codec.Decode(heading.Name));
    HeadStartEdit->setText(codec.Decode(heading.Record.HeadStart));
    HeadStopEdit->setText(codec.Decode(heading.Record.HeadStop));
    TextStartEdit->setText(codec.Decode(heading.Record.TextStart));
    TextStopEdit->setText(codec.Decode(heading.Record.TextStop));
  }
  // Run once here so OK starts disabled when the loaded or empty fields are incomplete.
  UpdateOk();
  setMinimumWidth(340);
}

// Builds the heading from the current fields, each encoded with the language's codec.
THeading THeadingEdit::Heading() const {
  THeading heading;
  heading.Name = codec_.Encode(NameEdit->text());
  heading.Record.HeadStart = codec_.Encode(HeadStartEdit->text());
  heading.Record.HeadStop = codec_.Encode(HeadStopEdit->text());
  heading.Record.TextStart = codec_.Encode(TextStartEdit->text());
  heading.Record.TextStop = codec_.Encode(TextStopEdit->text());
  return heading;
}

void THeadingEdit::UpdateOk() { OkButton->setEnabled(HeadingFieldsComplete(Heading())); }

void THeadingEdit::accept() {
  // An incomplete heading never reaches Accept, whatever route led here.
  if (!OkButton->isEnabled()) return;
  // When Accept refuses the heading, the editor stays open with the focus on the name;
  // editedIndex_ is passed along, negative for a new heading.
  if (!state_.Headings.Accept(state_.host, state_.Language, editedIndex_, Heading())) {
    NameEdit->setFocus();
    return;
  }
  QDialog::accept();
}

// The editor lives only for this call; true means the heading was accepted and stored.
bool ExecuteHeadingEdit(SearchState& state, const TextCodec& codec, int index, QWidget* parent) {
  THeadingEdit editor(state, codec, index, parent);
  return editor.exec() == QDialog::Accepted;
}

}  // namespace korvane::gui
