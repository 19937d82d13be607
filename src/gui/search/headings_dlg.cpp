// The headings dialog.
#include "gui/search/headings_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/app/side_buttons.h"
#include "gui/app/text_codec.h"
#include "gui/search/heading_edit.h"
#include "search/search_state.h"

namespace korvane::gui {

THeadingsDlg::THeadingsDlg(SearchState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  setWindowTitle(QStringLiteral("Headings configuration"));
  auto* layout = new QGridLayout(this);
  HeadingList = new QListWidget(this);
  // The filter lets Insert, Enter and Delete on the list run Add, Edit and Remove, see eventFilter
  // below.
  HeadingList->installEventFilter(this);
  auto* caption = new QLabel(QStringLiteral("&Headings:"), this);
  caption->setBuddy(HeadingList);
  layout->addWidget(caption, 0, 0);
  layout->addWidget(HeadingList, 1, 0);
  auto* side = new QVBoxLayout;
  const auto button = [&](const char* text) { return AddSideButton(*side, this, text); };
  AddButton = button("&Add...");
  EditButton = button("&Edit");
  RemoveButton = button("&Remove");
  side->addStretch();
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Vertical, this);
  side->addWidget(close);
  layout->addLayout(side, 1, 1);
  connect(AddButton, &QPushButton::clicked, this, &THeadingsDlg::Add);
  connect(EditButton, &QPushButton::clicked, this, &THeadingsDlg::Edit);
  connect(RemoveButton, &QPushButton::clicked, this, &THeadingsDlg::Remove);
  connect(HeadingList, &QListWidget::itemDoubleClicked, this, &THeadingsDlg::Edit);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Fills the list from the state and selects the first heading; this also sets whether Edit and
  // Remove are enabled.
  ShowHeadings(0);
  resize(360, 260);
}

void THeadingsDlg::ShowHeadings(int row) {
  HeadingList->clear();
  // Rows follow the order of state_.Headings, so a row number is also the heading's index that
  // Edit and Remove pass on.
  for (const THeading& heading : state_.Headings.Items()) HeadingList->addItem(codec_.Decode(heading.Name));
  const bool any = HeadingList->count() > 0;
  // With no headings no row is current, and Edit and Remove then return early because currentRow()
  // is below zero. Clamping keeps the selection inside the list: row 5 with 3 headings selects row
  // 2.
  if (any) HeadingList->setCurrentRow(std::clamp(row, 0, HeadingList->count() - 1));
  EditButton->setEnabled(any);
  RemoveButton->setEnabled(any);
}

void THeadingsDlg::Add() {
  // A new heading is added at the end, so the last row is selected; a cancelled editor leaves the
  // list as it was.
  if (ExecuteHeadingEdit(state_, codec_, -1, this)) ShowHeadings(state_.Headings.Count() - 1);
}

void THeadingsDlg::Edit() {
  const int row = HeadingList->currentRow();
  if (row < 0) return;
  // An edited heading moves to the end of the list.
  if (ExecuteHeadingEdit(state_, codec_, row, this)) ShowHeadings(state_.Headings.Count() - 1);
}

void THeadingsDlg::Remove() {
  const int row = HeadingList->currentRow();
  if (row < 0) return;
  // Passing the same row after a removal selects the heading that moved up into it, or, through
  // the clamp in ShowHeadings, the new last heading when the last one went.
  if (state_.Headings.AskRemove(state_.host, row)) ShowHeadings(row);
}

bool THeadingsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HeadingList && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Insert:
        Add();
        // Returning true consumes the key so the list does not handle it as well.
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        Edit();
        return true;
      case Qt::Key_Delete:
        Remove();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ExecuteHeadingsDlg(SearchState& state, const TextCodec& codec, QWidget* parent) {
  THeadingsDlg dialog(state, codec, parent);
  // The dialog lives on the stack only for the modal run; every change has already reached state_
  // when exec returns.
  dialog.exec();
}

}  // namespace korvane::gui
