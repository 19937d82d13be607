// The corpus comparison window.
#include "gui/frequency/corpus_comp_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "base/errors.h"
#include "app/program_state.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/frequency/cc_sort_form.h"
#include "gui/frequency/corpus_comp_cols_select_form.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/frequency/frequency_print.h"
#include "gui/output/output_config_dlg.h"
#include "language/language.h"
#include "output/table_print.h"

namespace korvane::gui {

namespace {
// This is the starting pixel width of every grid column.
constexpr int kDefaultColumnWidth = 80;
}  // namespace

// Each column carries its heading, left alignment, a corpus-text flag set only for Current Word, a
// cell function and a less-than comparator built on CompareComparisonRows.
std::unique_ptr<TTableRows> ComparisonTable(std::vector<TComparisonRow>& rows, const LanguageState& language) {
  std::vector<TColumnOf<TComparisonRow>> columns;
  for (int column = 0; column < kComparisonColumns; ++column) {
    // The columns stand in the order of the sort keys, which begin with "Unsorted".
    const auto key = static_cast<TComparisonKey>(column + 1);
    columns.push_back({{QString::fromLatin1(ComparisonHeading(column)), Qt::AlignLeft | Qt::AlignVCenter,
                        key == ckCurrentWord},
                       [column](const TComparisonRow& row) { return ComparisonCell(row, column); },
                       [key, &language](const TComparisonRow& a, const TComparisonRow& b) {
                         return CompareComparisonRows(key, a, b, language) < 0;
                       }});
  }
  return std::make_unique<TRowVector<TComparisonRow>>(rows, std::move(columns));
}

TCorpusCompForm::TCorpusCompForm(ProgramState& state, TFrameServices& frame, TCorpusComparison comparison,
                                 QWidget* parent)
    : TChildForm(ChildKind::CorpusComparison, parent),
      state_(state),
      frame_(frame),
      comparison_(std::move(comparison)) {
  setWindowTitle(QStringLiteral("Corpus Comparison"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The table reads comparison_.Rows, which this form owns, and the grid selects cells so that a
  // rectangular block can be copied.
  CompGrid = new TFrequencyGrid(QStringLiteral("CompGrid"), ComparisonTable(comparison_.Rows, state.Language),
                                frame.Codec(), TFrequencyGrid::Selecting::Cells, this);
  CompGrid->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
  layout->addWidget(CompGrid);
  setFocusProxy(CompGrid);

  PopupMenu = new QMenu(this);
  QAction* sort = PopupMenu->addAction(QStringLiteral("Sort"));
  connect(sort, &QAction::triggered, this, &TCorpusCompForm::ShowSortDialog);
  // The pop-up position arrives in grid coordinates and is mapped through the viewport to the
  // screen.
  CompGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(CompGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(CompGrid->viewport()->mapToGlobal(at)); });
  // The grid starts in the saved frequency font.
  ApplyFont(ToQFont(state.FreqSettings.Font));
}

TCorpusCompForm::~TCorpusCompForm() = default;

void TCorpusCompForm::ShowSortDialog() {
  // The sort dialog is made on first use, parented to the form and reused afterwards.
  if (sortForm_ == nullptr) sortForm_ = new TCCSortForm(this);
  // The dialog edits a copy, so a cancel leaves sort_ unchanged.
  TComparisonSort sort = sort_;
  if (sortForm_->Execute(sort)) SortRows(sort);
}

void TCorpusCompForm::SortRows(const TComparisonSort& sort) {
  sort_ = sort;
  BusyCursor cursor(state_.host);
  // The reset brackets the in-place sort so the view rereads every row.
  CompGrid->Model().BeginReset();
  SortComparisonRows(comparison_.Rows, sort_, state_.Language);
  CompGrid->Model().EndReset();
}

void TCorpusCompForm::CopyToClipboard() {
  int top = 0, left = 0, bottom = 0, right = 0;
  // SelectedBlock fills the four bounds; the text is built in corpus encoding and decoded for the
  // clipboard.
  CompGrid->SelectedBlock(top, left, bottom, right);
  const std::string text = ComparisonClipboardText(comparison_.Rows, top, left, bottom, right);
  QApplication::clipboard()->setText(frame_.Codec().Decode(text));
}

void TCorpusCompForm::SaveAsFile() {
  TComparisonColumns columns;
  TCorpusCompColsSelectForm choice(this);
  // Columns are chosen first; a cancel ends before any file dialog opens.
  if (!choice.Execute(columns)) return;
  SaveFrequencyFile(this, QStringLiteral("Save Corpus Comparison"), true, state_.General.FreqPath,
                    [&](const QString& path) { return SaveToFile(path, columns); });
}

bool TCorpusCompForm::SaveToFile(const QString& path, const TComparisonColumns& columns) {
  // The program is marked busy saving while busy is in scope, including on the error path.
  BusyScope busy(state_.Busy, BusyKind::Saving);
  try {
    SaveComparisonFile(state_, S(path), comparison_.Rows, columns);
    return true;
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    return false;
  }
}

std::vector<int> TCorpusCompForm::TabStops(const TComparisonColumns& columns) const {
  std::vector<int> stops;
  int x = 0;
  // Only chosen columns add a stop, and each stop accumulates the widths so far. For example, with
  // only columns 0 and 2 shown at widths 80 and 120, the stops are 80 and 200.
  for (int c = 0; c < 7; ++c)
    if (columns.Show[c]) stops.push_back(x += CompGrid->columnWidth(c));
  return stops;
}

void TCorpusCompForm::Print() {
  TComparisonColumns columns;
  TCorpusCompColsSelectForm choice(this);
  if (!choice.Execute(columns)) return;
  std::int32_t maxLines = 0;
  // Only a line limit is asked; a cancel ends without printing.
  if (!TOutputConfigDlg::RunLinesOnly(this, TOutputWord::Print, maxLines)) return;
  std::string text;
  try {
    // The whole text is built before printing, so an error stops before any page is sent.
    text = ComparisonPrintText(state_, comparison_.Rows, columns, maxLines);
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    return;
  }
  // The tab stops follow the same chosen columns as the text.
  PrintFrequencyTable(this, state_, frame_, "Corpus Comparison", SplitTextLines(text), TabStops(columns));
}

void TCorpusCompForm::ChangeFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, CompGrid->font(), this);
  if (ok) SetFrequencyFont(font);
}

void TCorpusCompForm::SetFrequencyFont(const QFont& font) {
  // The font dialog chooses no colour, so the colour already stored is kept with the new font.
  state_.FreqSettings.Font = ToTFont(font, ToQColor(state_.FreqSettings.Font.Color), state_.FreqSettings.Font);
  ApplyFont(font);
}

void TCorpusCompForm::ApplyFont(const QFont& font) {
  // The grid gets the stored colour along with the font.
  CompGrid->ApplyFont(font, state_.FreqSettings.Font.Color);
}

}  // namespace korvane::gui
