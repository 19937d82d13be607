// The "Tag Settings" dialog.
#include "gui/tags/tag_cfg_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/errors.h"
#include "app/program_state.h"
#include "app/settings_changes.h"
#include "gui/app/dialog_buttons.h"
#include "gui/app/gui_messages.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/tags/edit_watch_tags_dlg.h"

namespace korvane::gui {
namespace {

// The tag character fields take one character; EditChar still uses only the first encoded byte of
// it.
QLineEdit* TagCharEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(1);
  edit->setFixedWidth(32);
  return edit;
}

}  // namespace

TTagCfgDialog::TTagCfgDialog(ProgramState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  setWindowTitle(QStringLiteral("Tag Settings"));
  // oldStart_ and oldStop_ hold the characters the row texts and the page delimiter are wrapped in
  // right now; Rewrap moves them from these to the characters in the edits.
  const TTagDialogValues values = TagDialogValues(state.ConcordConfig, state.WatchedTags);
  rows_ = values.Rows;
  oldStart_ = values.TagStart;
  oldStop_ = values.TagStop;

  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  TagStartEdit = TagCharEdit(this);
  TagStopEdit = TagCharEdit(this);
  PageDelimiterEdit = new QLineEdit(this);
  const auto label = [this](const char* caption, QWidget* buddy) {
    auto* l = new QLabel(QString::fromUtf8(caption), this);
    l->setBuddy(buddy);
    return l;
  };
  fields->addWidget(label("Tag &Start:", TagStartEdit), 0, 0);
  fields->addWidget(TagStartEdit, 0, 1);
  fields->addWidget(label("Tag Sto&p:", TagStopEdit), 0, 2);
  fields->addWidget(TagStopEdit, 0, 3);
  fields->addWidget(label("Page &Delimiter: ", PageDelimiterEdit), 1, 0);
  fields->addWidget(PageDelimiterEdit, 1, 1, 1, 3);
  layout->addLayout(fields);
  ShowLinesBox = new QCheckBox(QStringLiteral("Display &Line Numbers"), this);
  ShowPagesBox = new QCheckBox(QStringLiteral("Display Page &Numbers"), this);
  RelativeLinesBox = new QCheckBox(QStringLiteral("&Relative Lines"), this);
  for (QCheckBox* box : {ShowLinesBox, ShowPagesBox, RelativeLinesBox}) layout->addWidget(box);

  auto* tracked = new QGroupBox(QStringLiteral(" &Tracked Tags "), this);
  auto* trackedLayout = new QGridLayout(tracked);
  TrackedTagsGrid = new QTableWidget(0, 3, tracked);
  TrackedTagsGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Start"), QStringLiteral("Stop")});
  TrackedTagsGrid->verticalHeader()->hide();
  TrackedTagsGrid->setColumnWidth(0, 130);
  TrackedTagsGrid->setColumnWidth(1, 55);
  TrackedTagsGrid->setColumnWidth(2, 55);
  TrackedTagsGrid->horizontalHeader()->setStretchLastSection(true);
  TrackedTagsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TrackedTagsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  TrackedTagsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  TrackedTagsGrid->setMinimumSize(280, 120);
  AddButton = new QPushButton(QStringLiteral("&Add"), tracked);
  EditButton = new QPushButton(QStringLiteral("&Edit"), tracked);
  RemoveButton = new QPushButton(QStringLiteral("Re&move"), tracked);
  trackedLayout->addWidget(TrackedTagsGrid, 0, 0, 4, 1);
  trackedLayout->addWidget(AddButton, 0, 1);
  trackedLayout->addWidget(EditButton, 1, 1);
  trackedLayout->addWidget(RemoveButton, 2, 1);
  layout->addWidget(tracked);

  const TOkCancelButtons buttons = AddOkCancelButtons(*this);
  // OK is auto-default and the grid's buttons are not, so Enter in a field goes to accept rather
  // than to Add, Edit or Remove.
  buttons.OK->setAutoDefault(true);
  for (QPushButton* b : {AddButton, EditButton, RemoveButton}) b->setAutoDefault(false);
  connect(AddButton, &QPushButton::clicked, this, &TTagCfgDialog::AddTag);
  connect(EditButton, &QPushButton::clicked, this, &TTagCfgDialog::EditTag);
  connect(RemoveButton, &QPushButton::clicked, this, &TTagCfgDialog::RemoveTag);
  // A double-click acts like Edit, on the row CurrentRow reports.
  connect(TrackedTagsGrid, &QTableWidget::cellDoubleClicked, this, &TTagCfgDialog::EditTag);
  layout->addWidget(buttons.Box);

  TagStartEdit->setText(codec_.Decode(std::string(1, values.TagStart)));
  TagStopEdit->setText(codec_.Decode(std::string(1, values.TagStop)));
  PageDelimiterEdit->setText(codec_.Decode(values.PageDelimiter));
  ShowLinesBox->setChecked(values.ShowLines);
  ShowPagesBox->setChecked(values.ShowPages);
  RelativeLinesBox->setChecked(values.RelativeLines);
  // Relative Lines can be changed only while page numbers are shown; the connection below keeps
  // this as the box is toggled.
  RelativeLinesBox->setEnabled(values.ShowPages);
  connect(ShowPagesBox, &QCheckBox::toggled, RelativeLinesBox, &QCheckBox::setEnabled);
  ShowRows();
  // The filter handles the focus leaving these three fields; see eventFilter.
  for (QLineEdit* edit : {TagStartEdit, TagStopEdit, PageDelimiterEdit}) edit->installEventFilter(this);
  TagStartEdit->setFocus();
}

void TTagCfgDialog::ShowRows() {
  // The selected row is read before setRowCount changes the grid, so the selection survives the
  // rebuild.
  const int current = CurrentRow();
  TrackedTagsGrid->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const TTrackedTagRow& row = rows_[static_cast<std::size_t>(r)];
    int c = 0;
    for (const std::string* cell : {&row.Name, &row.Start, &row.Stop})
      TrackedTagsGrid->setItem(r, c++, new QTableWidgetItem(codec_.Decode(*cell)));
  }
  // The old row is clamped into the new range: with 3 rows and row 2 selected, removing row 2
  // leaves 2 rows and clamp(2, 0, 1) selects row 1.
  TrackedTagsGrid->setCurrentCell(std::clamp(current, 0, static_cast<int>(rows_.size()) - 1), 0);
}

int TTagCfgDialog::CurrentRow() const {
  const int row = TrackedTagsGrid->currentRow();
  // With no valid selection row 0 is returned, so Edit and Remove then act on the first row.
  return row >= 0 && row < static_cast<int>(rows_.size()) ? row : 0;
}

char TTagCfgDialog::EditChar(const QLineEdit* edit, char old) const {
  const std::string bytes = codec_.Encode(edit->text());
  // An emptied field keeps the old character instead of giving none; of the encoded text only the
  // first byte is used.
  return bytes.empty() ? old : bytes.front();  // a character is required
}

void TTagCfgDialog::Rewrap() {
  // page is handed to RewrapTagTexts by reference, which may rewrite it together with rows_; the
  // result goes back into the edit.
  std::string page = codec_.Encode(PageDelimiterEdit->text());
  const char start = EditChar(TagStartEdit, oldStart_);
  const char stop = EditChar(TagStopEdit, oldStop_);
  // The callers update oldStart_ and oldStop_ only after this call, so here the old characters are
  // still the ones the texts use.
  RewrapTagTexts(oldStart_, oldStop_, start, stop, page, rows_);
  PageDelimiterEdit->setText(codec_.Decode(page));
  ShowRows();
}

bool TTagCfgDialog::LeaveTagStart() {
  try {
    // The start character is checked before anything is rewrapped; on refusal the field is
    // refocused and selected, and the texts keep their old wrapping.
    CheckTagStart(EditChar(TagStartEdit, oldStart_));
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    TagStartEdit->setFocus();
    TagStartEdit->selectAll();
    return false;
  }
  Rewrap();
  // oldStart_ is moved only after Rewrap; writing the field back shows the kept character again
  // when it was emptied.
  oldStart_ = EditChar(TagStartEdit, oldStart_);
  TagStartEdit->setText(codec_.Decode(std::string(1, oldStart_)));
  return true;
}

void TTagCfgDialog::LeaveTagStop() {
  // The stop character has no check before the rewrap.
  Rewrap();
  oldStop_ = EditChar(TagStopEdit, oldStop_);
  TagStopEdit->setText(codec_.Decode(std::string(1, oldStop_)));
}

void TTagCfgDialog::LeavePageDelimiter() {
  // The delimiter is wrapped in oldStart_ and oldStop_, which leaving the tag character fields has
  // already brought up to date.
  PageDelimiterEdit->setText(
      codec_.Decode(WrapPageDelimiter(codec_.Encode(PageDelimiterEdit->text()), oldStart_, oldStop_)));
}

bool TTagCfgDialog::eventFilter(QObject* watched, QEvent* event) {
  // Leaving a field, not the window (a message box takes the focus away too).
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == TagStartEdit) LeaveTagStart();
      if (watched == TagStopEdit) LeaveTagStop();
      if (watched == PageDelimiterEdit) LeavePageDelimiter();
    }
  }
  // The event is always passed on to the base filter, so the fields still get their usual focus
  // handling.
  return QDialog::eventFilter(watched, event);
}

void TTagCfgDialog::AddTag() {
  TEditWatchTagsDlg editor(rows_, -1, state_.Language, state_.host, codec_, this);
  if (editor.exec() != QDialog::Accepted) return;
  // A single empty row stands for an empty list, so the first added tag replaces it instead of
  // following it.
  if (rows_.size() == 1 && rows_.front().Empty())
    rows_.front() = editor.Row();
  else
    rows_.push_back(editor.Row());
  // The new row is selected first, so the rebuild in Rewrap keeps it selected; Rewrap also wraps
  // its texts in the current tag characters.
  TrackedTagsGrid->setCurrentCell(static_cast<int>(rows_.size()) - 1, 0);
  Rewrap();
  changedMark_ = true;
}

void TTagCfgDialog::EditTag() {
  const int row = CurrentRow();
  TEditWatchTagsDlg editor(rows_, row, state_.Language, state_.host, codec_, this);
  if (editor.exec() == QDialog::Accepted) {
    const TTrackedTagRow edited = editor.Row();
    // changedMark_ is set only when the row really differs; accepting an unchanged row marks
    // nothing.
    if (!(edited == rows_[static_cast<std::size_t>(row)])) changedMark_ = true;
    rows_[static_cast<std::size_t>(row)] = edited;
  }
  // Rewrap also runs when the editor is cancelled, rebuilding the grid either way.
  Rewrap();
}

void TTagCfgDialog::RemoveTag() {
  // The empty placeholder row cannot be removed.
  if (rows_.size() == 1 && rows_.front().Empty()) return;
  const int row = CurrentRow();
  if (!state_.host.AskYesNo(S(RemoveTrackedTagQuestion(codec_.Decode(rows_[static_cast<std::size_t>(row)].Name))), true))
    return;
  // The last remaining row is cleared to the empty placeholder instead of erased, so the list
  // keeps one row.
  if (rows_.size() == 1)
    rows_.front() = {};
  else
    rows_.erase(rows_.begin() + row);
  ShowRows();
  changedMark_ = true;
}

TTagDialogValues TTagCfgDialog::Values() const {
  TTagDialogValues values;
  // Emptied character fields fall back to the last accepted characters, as in Rewrap.
  values.TagStart = EditChar(TagStartEdit, oldStart_);
  values.TagStop = EditChar(TagStopEdit, oldStop_);
  values.PageDelimiter = codec_.Encode(PageDelimiterEdit->text());
  values.ShowLines = ShowLinesBox->isChecked();
  values.ShowPages = ShowPagesBox->isChecked();
  values.RelativeLines = RelativeLinesBox->isChecked();
  values.Rows = rows_;
  // ChangedMark carries whether Add, Edit or Remove changed the rows.
  values.ChangedMark = changedMark_;
  return values;
}

void TTagCfgDialog::accept() {
  // Enter confirms without leaving the field it was pressed in.
  if (QWidget* focus = focusWidget()) {
    // Enter in Tag Start runs the same check as leaving it; a refused character stops OK here and
    // the dialog stays open.
    if (focus == TagStartEdit && !LeaveTagStart()) return;
    if (focus == TagStopEdit) LeaveTagStop();
    if (focus == PageDelimiterEdit) LeavePageDelimiter();
  }
  // Values is read only after the leave handlers, so it holds the rewrapped texts; the change is
  // kept for Change.
  change_ = ConfirmTagSettings(state_, Values());
  QDialog::accept();
}

}  // namespace korvane::gui
