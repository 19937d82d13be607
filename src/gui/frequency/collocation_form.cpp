// The collocation window.
#include "gui/frequency/collocation_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

#include "app/program_state.h"
#include "base/errors.h"
#include "frequency/word_count.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/frequency/collocation_table.h"
#include "gui/frequency/frequency_print.h"
#include "gui/output/output_config_dlg.h"
#include "gui/results/concordance_form.h"
#include "output/table_print.h"

namespace korvane::gui {
namespace {

// The fixed column widths, in pixels, used by LayoutColumns.
constexpr int kCountColumnWidth = 40;
constexpr int kMeasureColumnWidth = 64;
constexpr int kMinimumWordWidth = 40;

}  // namespace

TCollocationForm::TCollocationForm(ProgramState& state, TFrameServices& frame, TConcordanceForm& concordance,
                                   int first, int last, QWidget* parent)
    : TChildForm(ChildKind::CollocateFrequency, parent),
      state_(state),
      frame_(frame),
      concordance_(&concordance),
      pattern_(concordance.Pattern()),
      first_(first),
      last_(last) {
  setWindowTitle(QStringLiteral("Filling list..."));
  // The rows are built once, from the concordance items between slots first and last and capped at
  // MaximumLines; ranking and measures later work on this copy.
  rows_ = CollocationRows(concordance.Items(), state, first, last, state.FreqSettings.MaximumLines);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // A table of last - first + 1 slots is built: first -2 and last 2 give 5 slots.
  auto table = std::make_unique<TCollocationTable>(rows_, first, last - first + 1);
  // A raw pointer is kept because ownership of the table moves to the grid.
  table_ = table.get();
  CollocList = new TFrequencyGrid(QStringLiteral("CollocList"), std::move(table), frame.Codec(),
                                  TFrequencyGrid::Selecting::Rows, this);
  CollocList->setShowGrid(false);
  // A zero minimum section size lets each slot's separator column be 0 wide.
  CollocList->horizontalHeader()->setMinimumSectionSize(0);
  connect(CollocList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Header clicks sort only while measures are shown, the same condition ShowMeasures uses to
    // make the header clickable.
    if (table_->MeasuresShown()) CollocList->Model().sort(column);
  });
  layout->addWidget(CollocList);
  setFocusProxy(CollocList);
  CreateMenu();
  ApplyFont(ToQFont(state.FreqSettings.Font));
  setWindowTitle(frame.Codec().Decode(CollocationCaption(pattern_)));
  // The window reads its concordance's tables: it goes with it.
  connect(&concordance, &QObject::destroyed, this, [this] {
    // The window reads its concordance's tables, so when the concordance is destroyed it marks
    // itself closing and closes its parent widget, if it has one.
    MarkClosing();
    if (parentWidget() != nullptr) parentWidget()->close();
  });
}

TCollocationForm::~TCollocationForm() = default;

void TCollocationForm::CreateMenu() {
  DisplayMenu = new QMenu(QStringLiteral("&Display"), this);
  CMD_ChangeFont = DisplayMenu->addAction(QStringLiteral("Change &Font..."));
  CMD_ChangeFont->setStatusTip(QStringLiteral("Change font of the list"));
  connect(CMD_ChangeFont, &QAction::triggered, this, &TCollocationForm::ChangeFont);
  DisplayMenu->addSeparator();
  CMD_Measures = DisplayMenu->addAction(QStringLiteral("&Association Measures"));
  CMD_Measures->setCheckable(true);
  CMD_Measures->setStatusTip(
      QStringLiteral("Show mutual information, t-score and log-likelihood of every collocate"));
  connect(CMD_Measures, &QAction::triggered, this, [this](bool on) { ShowMeasures(on); });
  // The rank items start disabled; UpdateCommands enables them only while measures are shown and
  // nothing is busy.
  const std::pair<const char*, TCollocKey> ranks[] = {
      {"Rank by &Count", TCollocKey::ckCount},
      {"Rank by &Mutual Information", TCollocKey::ckMutualInformation},
      {"Rank by &T-score", TCollocKey::ckTScore},
      {"Rank by &Log-likelihood", TCollocKey::ckLogLikelihood}};
  for (const auto& [caption, key] : ranks) {
    QAction* item = DisplayMenu->addAction(QString::fromLatin1(caption));
    // The key is copied into a plain variable because a C++17 lambda cannot capture a structured
    // binding.
    const TCollocKey k = key;
    connect(item, &QAction::triggered, this, [this, k] { RankBy(k); });
    item->setEnabled(false);
    RankItems.push_back(item);
  }
}

void TCollocationForm::UpdateCommands(const BusyFlags& busy) {
  // Change Font is offered only while the list has focus.
  CMD_ChangeFont->setEnabled(CollocList->hasFocus());
  CMD_Measures->setEnabled(!busy.IsBusy());
  for (QAction* item : RankItems) item->setEnabled(table_->MeasuresShown() && !busy.IsBusy());
}

void TCollocationForm::focusInEvent(QFocusEvent* event) {
  TChildForm::focusInEvent(event);
  frame_.ShowChildStatus({});
}

void TCollocationForm::ShowMeasures(bool shown) {
  if (shown) {
    bool counted = false;
    try {
      BusyScope busy(state_.Busy, BusyKind::WordList);
      frame_.UpdateCommandStates();
      // EnsureCorpusWordTable reports whether the corpus word table is ready; after an abort or an
      // error counted stays false and the measures stay off.
      counted = EnsureCorpusWordTable(state_);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      state_.host.ShowError(e.what());
    }
    if (!counted) shown = false;
  }
  if (shown) {
    // The hit count is taken from the concordance, or 0 once it is gone.
    const int hits = concordance_ ? concordance_->Items().Count() : 0;
    CollocList->Model().BeginReset();
    // The measures are computed into rows_ from the corpus word table and the corpus's total word
    // count.
    MeasureCollocates(rows_, hits, state_.CorpusWordTable.get(), state_.corpus.TotalWords);
    CollocList->Model().EndReset();
  }
  CMD_Measures->setChecked(shown);
  // The model is reset only when the set of columns actually changes.
  if (shown != table_->MeasuresShown()) {
    CollocList->Model().BeginReset();
    table_->SetMeasuresShown(shown);
    CollocList->Model().EndReset();
  }
  CollocList->horizontalHeader()->setSectionsClickable(shown);
  // Turning the measures off ranks by count again, so the order matches the columns still shown.
  if (!shown) RankBy(TCollocKey::ckCount);
  LayoutColumns();
  UpdateCommands(state_.Busy);
}

void TCollocationForm::RankBy(TCollocKey key) {
  CollocList->Model().BeginReset();
  // Each slot is ranked separately, column by column.
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(last_ - first_ + 1); ++slot)
    SortCollocationColumn(rows_, slot, key);
  CollocList->Model().EndReset();
}

void TCollocationForm::ApplyFont(const QFont& font) {
  CollocList->ApplyFont(font, state_.FreqSettings.Font.Color);
  LayoutColumns();
}

// Per slot: the separator 0 wide, the count 40, the measures 64 each, and
// the word the rest of the list's width shared out among the slots.
void TCollocationForm::LayoutColumns() {
  const int slotCount = last_ - first_ + 1;
  const int perSlot = table_->ColumnsPerSlot();
  const int measures = perSlot - TCollocationTable::kPlainColumns;
  const int scrollBar = CollocList->verticalScrollBar()->sizeHint().width();
  const int fixed = slotCount * (kCountColumnWidth + measures * kMeasureColumnWidth);
  // With three slots of three measure columns each, fixed is 3 × (40 + 192) = 696; at a width of
  // 1200 with a 17-pixel scroll bar each word column gets (1200 - 696 - 17 - 5) / 3 = 160. Narrow
  // windows fall back to 40.
  const int word = std::max(kMinimumWordWidth, (CollocList->width() - fixed - scrollBar - 5) / slotCount);
  for (int slot = 0; slot < slotCount; ++slot) {
    const int base = slot * perSlot;
    // Column 0 of each slot is the separator, 1 the count, 2 the word, and any measure columns
    // follow from 3.
    CollocList->setColumnWidth(base, 0);
    CollocList->setColumnWidth(base + 1, kCountColumnWidth);
    CollocList->setColumnWidth(base + 2, word);
    for (int m = 0; m < measures; ++m) CollocList->setColumnWidth(base + 3 + m, kMeasureColumnWidth);
  }
}

void TCollocationForm::resizeEvent(QResizeEvent* event) {
  TChildForm::resizeEvent(event);
  LayoutColumns();
}

void TCollocationForm::CopyToClipboard() {
  std::vector<TCollocRow> selected;
  // Selected grid rows index rows_ directly.
  for (int i : CollocList->SelectedRows()) selected.push_back(rows_[static_cast<std::size_t>(i)]);
  QApplication::clipboard()->setText(frame_.Codec().Decode(CollocationClipboardText(selected)));
}

void TCollocationForm::SaveAsFile() {
  std::int32_t maxLines = 0;
  if (!TOutputConfigDlg::RunLinesOnly(this, TOutputWord::Save, maxLines)) return;
  SaveFrequencyFile(this, QStringLiteral("Select filename to save to"), false, state_.General.FreqPath,
                    [&](const QString& path) { return SaveToFile(path, maxLines); });
}

bool TCollocationForm::SaveToFile(const QString& path, std::int32_t maxLines) {
  // Once the concordance is gone nothing is saved, and the save reports failure.
  if (!concordance_) return false;
  BusyScope busy(state_.Busy, BusyKind::Saving);
  try {
    // The file is written afresh from the concordance items with the chosen line limit, not from
    // the rows shown.
    SaveCollocateTable(S(path), concordance_->Items(), state_, pattern_, maxLines);
    return true;
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    return false;
  }
}

std::vector<std::string> TCollocationForm::PrintLines(std::int32_t maxLines) {
  if (!concordance_) return {};
  std::ostringstream text;
  WriteCollocateTable(text, concordance_->Items(), state_, pattern_, maxLines);
  std::vector<std::string> lines = SplitTextLines(text.str());
  // The first two lines are dropped, or all of them when there are fewer; the title "Word: " plus
  // the pattern is passed to the print separately.
  lines.erase(lines.begin(), lines.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(lines.size())));
  return lines;
}

std::vector<int> TCollocationForm::TabStops() const {
  // The printed table has no measures: only the plain columns count.
  std::vector<int> stops;
  int x = 0;
  for (int column = 0; column < table_->ColumnCount(); ++column) {
    if (column % table_->ColumnsPerSlot() >= TCollocationTable::kPlainColumns) continue;
    x += CollocList->columnWidth(column);
    // A stop is added only when x grows, so a 0-wide separator does not repeat the previous stop:
    // widths 0, 40, 160 give stops 0, 40 and 200, and the next slot's separator adds nothing.
    if (stops.empty() || x > stops.back()) stops.push_back(x);
  }
  return stops;
}

void TCollocationForm::Print() {
  std::int32_t maxLines = 0;
  if (!TOutputConfigDlg::RunLinesOnly(this, TOutputWord::Print, maxLines)) return;
  // The lines and tab stops are built first, then handed to the shared frequency-table print.
  PrintFrequencyTable(this, state_, frame_, "Word: " + pattern_, PrintLines(maxLines), TabStops());
}

void TCollocationForm::ChangeFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, CollocList->font(), this);
  if (ok) SetFrequencyFont(font);
}

void TCollocationForm::SetFrequencyFont(const QFont& font) {
  // The current colour is passed through, since the font dialog chooses no colour.
  state_.FreqSettings.Font = ToTFont(font, ToQColor(state_.FreqSettings.Font.Color), state_.FreqSettings.Font);
  ApplyFont(font);
}

}  // namespace korvane::gui
