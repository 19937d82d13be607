// The window of a statistics table.
#include "gui/frequency/statistics_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include <sstream>

#include "app/program_state.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "language/hash_strings.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/frequency/frequency_print.h"
#include "output/table_print.h"

namespace korvane::gui {

TStatisticsForm::TStatisticsForm(ProgramState& state, TFrameServices& frame, const std::string& caption,
                                 std::unique_ptr<TStatTable> table, QWidget* parent)
    : TChildForm(ChildKind::Statistics, parent), state_(state), frame_(frame), caption_(caption) {
  // The caption may hold code-page bytes, so it is decoded with the frame's codec.
  setWindowTitle(frame.Codec().Decode(caption));
  // The raw pointer is taken before ownership moves into the grid, which keeps the table for as
  // long as the form needs it.
  table_ = table.get();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  Grid = new TFrequencyGrid(QStringLiteral("StatGrid"), std::move(table), frame.Codec(),
                            TFrequencyGrid::Selecting::Rows, splitter);
  Grid->SortOnHeaderClick(true);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Details = new QPlainTextEdit(splitter);
  Details->setObjectName(QStringLiteral("StatDetails"));
  Details->setReadOnly(true);
  Details->setPlaceholderText(QStringLiteral("Select a row to see how its numbers are made."));
  splitter->addWidget(Grid);
  splitter->addWidget(Details);
  // The splitter gives the table three parts of the height for each one given to the details pane.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  setFocusProxy(Grid);
  // The details are refreshed when the current row changes and after a model reset, so the pane
  // always describes the row that is now current.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ShowDetails(); });
  connect(&Grid->Model(), &QAbstractItemModel::modelReset, this, [this] { ShowDetails(); });
  connect(Grid, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    // The row is passed on only when the window has an activation and the index is valid.
    if (activate_ && index.isValid()) activate_(static_cast<std::size_t>(index.row()));
  });
  // The stored frequency font is applied before the columns are sized to their contents, so the
  // widths fit that font.
  ApplyFont(ToQFont(state.FreqSettings.Font));
  Grid->resizeColumnsToContents();
}

TStatisticsForm::~TStatisticsForm() = default;

void TStatisticsForm::ShowDetails() {
  const QModelIndex current = Grid->currentIndex();
  // With no current row, the pane is cleared and shows its placeholder.
  Details->setPlainText(current.isValid()
                            ? frame_.Codec().Decode(table_->Details(static_cast<std::size_t>(current.row())))
                            : QString());
}

void TStatisticsForm::keyPressEvent(QKeyEvent* event) {
  // Enter on the grid is its activation; anywhere else in the window too.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && activate_ &&
      Grid->currentIndex().isValid()) {
    activate_(static_cast<std::size_t>(Grid->currentIndex().row()));
    return;
  }
  // Any other key, and Enter when there is no activation or no current row, goes to the base form.
  TChildForm::keyPressEvent(event);
}

void TStatisticsForm::CopyToClipboard() {
  // Only the selected rows are copied, decoded from code-page bytes.
  QApplication::clipboard()->setText(frame_.Codec().Decode(Grid->SelectedRowsText()));
}

void TStatisticsForm::SaveAsFile() {
  SaveFrequencyFile(this, QStringLiteral("Select filename to save to"), false, state_.General.FreqPath,
                    [this](const QString& path) { return SaveToFile(path); });
}

bool TStatisticsForm::SaveToFile(const QString& path) {
  // The Saving busy flag is held while the table is written out.
  BusyScope busy(state_.Busy, BusyKind::Saving);
  try {
    std::ostringstream text;
    // The whole table is written to memory first, so the file is only written once the text is
    // complete.
    table_->Write(text);
    WriteFileAtomically(S(path), text.str(), UnableToSaveMessage(S(path)));
    return true;
  } catch (const Exception& e) {
    // Only errors derived from Exception are caught here; they are shown, and SaveFrequencyFile
    // gets false.
    state_.host.ShowError(e.what());
    return false;
  }
}

std::vector<std::string> TStatisticsForm::PrintLines() const {
  std::ostringstream text;
  // Print uses the same text as Save, so the printed and the saved tables match.
  table_->Write(text);
  return SplitTextLines(text.str());
}

void TStatisticsForm::Print() { PrintFrequencyTable(this, state_, frame_, caption_, PrintLines(), {}); }

void TStatisticsForm::ChangeFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, Grid->font(), this);
  if (!ok) return;
  // The chosen font is stored as the frequency font but keeps the stored colour, since the font
  // dialog does not set one.
  state_.FreqSettings.Font = ToTFont(font, ToQColor(state_.FreqSettings.Font.Color), state_.FreqSettings.Font);
  ApplyFont(font);
}

// The grid is given the colour from the settings, which the font dialog leaves unchanged.
void TStatisticsForm::ApplyFont(const QFont& font) { Grid->ApplyFont(font, state_.FreqSettings.Font.Color); }

}  // namespace korvane::gui
