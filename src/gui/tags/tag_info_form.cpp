// The "Info" dialog of a hit.
#include "gui/tags/tag_info_form.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/program_state.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "tags/hit_info.h"
#include "tags/tag_info.h"

namespace korvane::gui {

TTagInfoForm::TTagInfoForm(const ProgramState& state, int textIndex, std::int32_t position, const QString& hitText,
                           QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info"));
  // The query is built from the program state and handed to HitInfoAt with the text index and the
  // position.
  const TTagInfo query(state);
  THitInfo info;
  try {
    info = HitInfoAt(state, query, textIndex, position);
  } catch (const std::exception&) {
    // On any std::exception the dialog still opens: absolute line, page and line show "N/A", while
    // the file and the tracked tags keep THitInfo's default values.
    info.AbsoluteLine = info.Page = info.Line = "N/A";
  }
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  const auto value = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  };
  MatchLabel = value(hitText);
  const TFont& hilite = state.ConcordConfig.HiliteFont;
  // The match is shown in the highlight font; its colour is set through the palette, since the
  // label's font carries no colour.
  MatchLabel->setFont(ToQFont(hilite));
  QPalette palette = MatchLabel->palette();
  palette.setColor(QPalette::WindowText, ToQColor(hilite.Color));
  MatchLabel->setPalette(palette);
  FileLabel = value(Q(info.File));
  AbsoluteLineLabel = value(Q(info.AbsoluteLine));
  PageLabel = value(Q(info.Page));
  LineLabel = value(Q(info.Line));
  form->addRow(QStringLiteral("Match:"), MatchLabel);
  form->addRow(QStringLiteral("File:"), FileLabel);
  form->addRow(QStringLiteral("Absolute Line:"), AbsoluteLineLabel);
  form->addRow(QStringLiteral("Page:"), PageLabel);
  form->addRow(QStringLiteral("Line:"), LineLabel);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Tracked Tags:"), this));
  // The grid gets one row per tracked tag before it is filled; with no tracked tags it stays
  // empty.
  TagsGrid = new QTableWidget(static_cast<int>(info.TrackedTags.size()), 2, this);
  TagsGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
  TagsGrid->verticalHeader()->hide();
  TagsGrid->setColumnWidth(0, 90);
  TagsGrid->setColumnWidth(1, 270);
  TagsGrid->setFont(ToQFont(state.ConcordConfig.NormalFont));
  TagsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tag names and values are corpus text, in the code page of the language.
  const TextCodec codec(state.Language);
  for (int row = 0; row < static_cast<int>(info.TrackedTags.size()); ++row) {
    // Each pair gives a name and a value, both decoded with the language codec into the two
    // columns.
    const auto& [name, tagValue] = info.TrackedTags[static_cast<std::size_t>(row)];
    TagsGrid->setItem(row, 0, new QTableWidgetItem(codec.Decode(name)));
    TagsGrid->setItem(row, 1, new QTableWidgetItem(codec.Decode(tagValue)));
  }
  layout->addWidget(TagsGrid);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setDefault(true);
  // Close only accepts; the dialog reports no other result.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(close);
  layout->addLayout(row);
  // The dialog opens at a fixed size, which the user can still change.
  resize(420, 320);
}

}  // namespace korvane::gui
