// The "Part of Speech Tags Settings" dialog.
#include "gui/tags/word_tags_cfg_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/program_state.h"
#include "app/settings_changes.h"
#include "gui/app/dialog_buttons.h"
#include "gui/app/gui_messages.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/tags/edit_meta_tags_dlg.h"

namespace korvane::gui {
namespace {

// The tag-starts grid always shows at least this many rows, so there are blank rows to type new
// starts into even when the configuration holds fewer.
constexpr int kTagStartRows = 4;

// Builds the one-character edit used for the delimiter and the stop; the text may still encode to
// more than one byte, and EditChar reads only the first.
QLineEdit* CharEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(1);
  edit->setFixedWidth(32);
  return edit;
}

// The buddy makes the caption's &-shortcut move focus to that widget, e.g. Alt+D to the delimiter
// edit.
QLabel* BuddyLabel(const char* caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(buddy);
  return label;
}

// Encodes the edit's text with the codec and returns its first byte. A cleared edit yields the old
// value, so emptying the delimiter box keeps config.wTagDelimiter.
char EditChar(const QLineEdit* edit, const TextCodec& codec, char old) {
  const std::string bytes = codec.Encode(edit->text());
  return bytes.empty() ? old : bytes.front();  // a character is required
}

}  // namespace

// Builds the two panels, then loads the values in force. The meta-tags are copied into
// metaTagRows_, and all editing works on that copy; state_.ConcordConfig changes only through
// ConfirmWordTagSettings in accept.
TWordTagsCfgDialog::TWordTagsCfgDialog(ProgramState& state, const TextCodec& codec, QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  const ConcordConfig& config = state.ConcordConfig;
  setWindowTitle(QStringLiteral("Part of Speech Tags Settings"));
  auto* layout = new QVBoxLayout(this);

  auto* general = new QGroupBox(QStringLiteral(" General Settings "), this);
  auto* grid = new QGridLayout(general);
  EmbeddedBox = new QCheckBox(QStringLiteral("&Embedded in Word"), general);
  OutsideBox = new QCheckBox(QStringLiteral("&Outside Word"), general);
  DelimiterEdit = CharEdit(general);
  DelimiterLabel = BuddyLabel("&Delimiter:", DelimiterEdit, general);
  TagStartsGrid = new QTableWidget(kTagStartRows, 1, general);
  TagStartsGrid->horizontalHeader()->hide();
  TagStartsGrid->verticalHeader()->hide();
  TagStartsGrid->horizontalHeader()->setStretchLastSection(true);
  TagStartsGrid->setFixedWidth(120);
  // The minimum height fits four rows plus a few pixels for the frame.
  TagStartsGrid->setMinimumHeight(TagStartsGrid->rowHeight(0) * kTagStartRows + 4);
  StartsLabel = BuddyLabel("Tag S&tarts:", TagStartsGrid, general);
  StopEdit = CharEdit(general);
  StopLabel = BuddyLabel("Tag Sto&p:", StopEdit, general);
  BeforeWordBox = new QCheckBox(QStringLiteral("&Before Word"), general);
  grid->addWidget(EmbeddedBox, 0, 0, 1, 2);
  grid->addWidget(DelimiterLabel, 1, 0);
  grid->addWidget(DelimiterEdit, 1, 1);
  grid->addWidget(OutsideBox, 0, 2, 1, 2);
  grid->addWidget(StartsLabel, 1, 2);
  // The starts grid spans rows 1 to 3 of column 3, which is why the stop row sits at grid row 4.
  grid->addWidget(TagStartsGrid, 1, 3, 3, 1);
  grid->addWidget(StopLabel, 4, 2);
  grid->addWidget(StopEdit, 4, 3);
  grid->addWidget(BeforeWordBox, 5, 3);
  layout->addWidget(general);

  auto* meta = new QGroupBox(QStringLiteral(" &Meta-tags "), this);
  auto* metaLayout = new QGridLayout(meta);
  MetaTagsGrid = new QTableWidget(0, 2, meta);
  MetaTagsGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Tags")});
  MetaTagsGrid->verticalHeader()->hide();
  MetaTagsGrid->setColumnWidth(0, 100);
  MetaTagsGrid->setColumnWidth(1, 150);
  MetaTagsGrid->horizontalHeader()->setStretchLastSection(true);
  // Cells are never edited in place; a meta-tag changes only through TEditMetaTagsDlg.
  MetaTagsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MetaTagsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  MetaTagsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  MetaTagsGrid->setMinimumSize(280, 110);
  AddButton = new QPushButton(QStringLiteral("&Add"), meta);
  EditButton = new QPushButton(QStringLiteral("Ed&it"), meta);
  RemoveButton = new QPushButton(QStringLiteral("&Remove"), meta);
  metaLayout->addWidget(MetaTagsGrid, 0, 0, 4, 1);
  metaLayout->addWidget(AddButton, 0, 1);
  metaLayout->addWidget(EditButton, 1, 1);
  metaLayout->addWidget(RemoveButton, 2, 1);
  layout->addWidget(meta);

  const TOkCancelButtons buttons = AddOkCancelButtons(*this);
  // Without this, a focused Add, Edit or Remove button would become the default button and take
  // the Enter key away from OK.
  for (QPushButton* b : {AddButton, EditButton, RemoveButton}) b->setAutoDefault(false);
  connect(AddButton, &QPushButton::clicked, this, &TWordTagsCfgDialog::AddMetaTag);
  connect(EditButton, &QPushButton::clicked, this, &TWordTagsCfgDialog::EditMetaTag);
  connect(RemoveButton, &QPushButton::clicked, this, &TWordTagsCfgDialog::RemoveMetaTag);
  // Double-clicking a row does the same as Edit.
  connect(MetaTagsGrid, &QTableWidget::cellDoubleClicked, this, &TWordTagsCfgDialog::EditMetaTag);
  layout->addWidget(buttons.Box);

  // The values in force.
  DelimiterEdit->setText(codec_.Decode(std::string(1, config.wTagDelimiter)));
  StopEdit->setText(codec_.Decode(std::string(1, config.wTagStop)));
  BeforeWordBox->setChecked(config.wTagBefore);
  // Row count is the larger of four and the stored starts: six starts give six rows, two give four
  // rows with two blank.
  TagStartsGrid->setRowCount(std::max<int>(kTagStartRows, static_cast<int>(config.wTagStarts.size())));
  for (int r = 0; r < TagStartsGrid->rowCount(); ++r) {
    const bool filled = r < static_cast<int>(config.wTagStarts.size());
    // Every row gets an item, blank ones included, so the grid holds an item in each row for
    // Values to read.
    TagStartsGrid->setItem(r, 0, new QTableWidgetItem(filled ? codec_.Decode(config.wTagStarts[r]) : QString()));
  }
  // WordTag 1 ticks Embedded and 2 ticks Outside; any other value leaves both unticked.
  EmbeddedBox->setChecked(config.WordTag == 1);
  OutsideBox->setChecked(config.WordTag == 2);
  for (const TMetaTag& metaTag : config.MetaTags) metaTagRows_.push_back({metaTag.Name, JoinMetaTagList(metaTag.Tags)});
  // The list is never empty. An empty placeholder row stands in for "no meta-tags"; AddMetaTag
  // overwrites it and RemoveMetaTag refuses to remove it.
  if (metaTagRows_.empty()) metaTagRows_.emplace_back();
  ShowMetaTagRows();
  // A null argument applies the enabled states for the loaded ticks without unticking anything.
  PlacementChanged(nullptr);
  connect(EmbeddedBox, &QCheckBox::clicked, this, [this] { PlacementChanged(EmbeddedBox); });
  connect(OutsideBox, &QCheckBox::clicked, this, [this] { PlacementChanged(OutsideBox); });
  (config.WordTag == 2 ? OutsideBox : EmbeddedBox)->setFocus();
}

// The placements exclude each other but may both be off. Unticking one leaves the other as it is,
// and the edits of an unticked panel are disabled.
void TWordTagsCfgDialog::PlacementChanged(QCheckBox* ticked) {
  // Only a box that has just been ticked clears its partner.
  if (ticked != nullptr && ticked->isChecked()) (ticked == EmbeddedBox ? OutsideBox : EmbeddedBox)->setChecked(false);
  const bool embedded = EmbeddedBox->isChecked();
  const bool outside = OutsideBox->isChecked();
  DelimiterEdit->setEnabled(embedded);
  for (QWidget* w : {static_cast<QWidget*>(TagStartsGrid), static_cast<QWidget*>(StopEdit),
                     static_cast<QWidget*>(BeforeWordBox)})
    w->setEnabled(outside);
  // The labels of an unticked panel are drawn in the grey-text colour.
  const auto paint = [](QLabel* label, bool active) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     QApplication::palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    label->setPalette(palette);
  };
  // Only the labels need repainting; the checkbox BeforeWordBox is disabled directly above.
  paint(DelimiterLabel, embedded);
  paint(StartsLabel, outside);
  paint(StopLabel, outside);
}

// Rebuilds every cell from metaTagRows_ and keeps the selection in range. With three rows and row
// 2 current, removing row 2 leaves two rows and clamps the current row to 1.
void TWordTagsCfgDialog::ShowMetaTagRows() {
  // Read before setRowCount, because shrinking the grid can move or clear the current row.
  const int current = CurrentMetaTagRow();
  MetaTagsGrid->setRowCount(static_cast<int>(metaTagRows_.size()));
  for (int r = 0; r < static_cast<int>(metaTagRows_.size()); ++r) {
    MetaTagsGrid->setItem(r, 0, new QTableWidgetItem(codec_.Decode(metaTagRows_[r].Name)));
    MetaTagsGrid->setItem(r, 1, new QTableWidgetItem(codec_.Decode(metaTagRows_[r].Tags)));
  }
  MetaTagsGrid->setCurrentCell(std::clamp(current, 0, static_cast<int>(metaTagRows_.size()) - 1), 0);
}

// Falls back to row 0 when nothing is selected or the grid's row lies past the list.
int TWordTagsCfgDialog::CurrentMetaTagRow() const {
  const int row = MetaTagsGrid->currentRow();
  return row >= 0 && row < static_cast<int>(metaTagRows_.size()) ? row : 0;
}

// Index -1 opens the editor on a new row, with the existing rows handed to it.
void TWordTagsCfgDialog::AddMetaTag() {
  TEditMetaTagsDlg editor(metaTagRows_, -1, state_.Language, state_.host, codec_, this);
  if (editor.exec() != QDialog::Accepted) return;
  // The lone empty placeholder is replaced rather than followed by the new row.
  if (metaTagRows_.size() == 1 && metaTagRows_.front().Name.empty() && metaTagRows_.front().Tags.empty())
    metaTagRows_.front() = editor.Row();
  else
    metaTagRows_.push_back(editor.Row());
  // The row count and current cell are set first so that ShowMetaTagRows reads the new last row as
  // current and keeps it selected.
  MetaTagsGrid->setRowCount(static_cast<int>(metaTagRows_.size()));
  MetaTagsGrid->setCurrentCell(static_cast<int>(metaTagRows_.size()) - 1, 0);
  ShowMetaTagRows();
}

void TWordTagsCfgDialog::EditMetaTag() {
  const int row = CurrentMetaTagRow();
  TEditMetaTagsDlg editor(metaTagRows_, row, state_.Language, state_.host, codec_, this);
  if (editor.exec() != QDialog::Accepted) return;
  // Cancel leaves the row untouched; OK overwrites it in place.
  metaTagRows_[static_cast<std::size_t>(row)] = editor.Row();
  ShowMetaTagRows();
}

void TWordTagsCfgDialog::RemoveMetaTag() {
  // A placeholder-only list has nothing to remove, so no question is asked.
  if (metaTagRows_.size() == 1 && metaTagRows_.front().Name.empty()) return;
  const int row = CurrentMetaTagRow();
  if (!state_.host.AskYesNo(S(RemoveMetaTagQuestion(codec_.Decode(metaTagRows_[static_cast<std::size_t>(row)].Name))),
                            true))
    return;
  // The last remaining row is cleared instead of erased, keeping at least one row.
  if (metaTagRows_.size() == 1)
    metaTagRows_.front() = {};
  else
    metaTagRows_.erase(metaTagRows_.begin() + row);
  ShowMetaTagRows();
}

// Gathers the dialog's state without touching the configuration. Empty character edits fall back
// to the stored values.
TWordTagDialogValues TWordTagsCfgDialog::Values() const {
  const ConcordConfig& config = state_.ConcordConfig;
  TWordTagDialogValues values;
  values.Embedded = EmbeddedBox->isChecked();
  values.Outside = OutsideBox->isChecked();
  values.Delimiter = EditChar(DelimiterEdit, codec_, config.wTagDelimiter);
  values.Stop = EditChar(StopEdit, codec_, config.wTagStop);
  values.Before = BeforeWordBox->isChecked();
  // Every grid row is passed on, blank rows as empty strings.
  for (int r = 0; r < TagStartsGrid->rowCount(); ++r) {
    const QTableWidgetItem* item = TagStartsGrid->item(r, 0);
    values.StartCells.push_back(item != nullptr ? codec_.Encode(item->text()) : std::string());
  }
  values.MetaTagRows = metaTagRows_;
  return values;
}

void TWordTagsCfgDialog::accept() {
  const TWordTagDialogValues values = Values();
  // The dialog stays open when the core refuses the values; focus goes to the tag starts and the
  // application beeps.
  if (!CanConfirmWordTags(values)) {
    TagStartsGrid->setFocus();
    QApplication::beep();
    return;
  }
  // Recorded for ReadingChanged; Cancel never reaches this line, so it stays false.
  changed_ = ConfirmWordTagSettings(state_, values);
  QDialog::accept();
}

}  // namespace korvane::gui
