// The corpus comparison window.
#include "gui/frequency/corpus_comp_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "base/errors.h"
#include "app/program_state.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/frequency/cc_sort_form.h"
#include "gui/frequency/corpus_comp_cols_select_form.h"
#include "gui/frequency/corpus_comp_model.h"
#include "gui/frequency/frequency_print.h"
#include "gui/output/output_config_dlg.h"
#include "output/table_print.h"

namespace korvane::gui {

namespace {
constexpr int kDefaultColumnWidth = 80;
}  // namespace

TCorpusCompForm::TCorpusCompForm(ProgramState& state, TFrameServices& frame, TCorpusComparison comparison,
                                 QWidget* parent)
    : TChildForm(ChildKind::CorpusComparison, parent),
      state_(state),
      frame_(frame),
      comparison_(std::move(comparison)) {
  setWindowTitle(QStringLiteral("Corpus Comparison"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  CompGrid = new QTableView(this);
  CompGrid->setObjectName(QStringLiteral("CompGrid"));
  model_ = new TCorpusCompModel(comparison_.Rows, frame.Codec(), this);
  CompGrid->setModel(model_);
  CompGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  CompGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  CompGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CompGrid->setWordWrap(false);
  CompGrid->verticalHeader()->hide();
  CompGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  CompGrid->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
  CompGrid->horizontalHeader()->setSectionsClickable(false);
  CompGrid->horizontalHeader()->setHighlightSections(false);
  layout->addWidget(CompGrid);
  setFocusProxy(CompGrid);

  PopupMenu = new QMenu(this);
  QAction* sort = PopupMenu->addAction(QStringLiteral("Sort"));
  connect(sort, &QAction::triggered, this, &TCorpusCompForm::ShowSortDialog);
  CompGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(CompGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(CompGrid->viewport()->mapToGlobal(at)); });
  ApplyFont(ToQFont(state.FreqSettings.Font));
}

TCorpusCompForm::~TCorpusCompForm() = default;

void TCorpusCompForm::ShowSortDialog() {
  if (sortForm_ == nullptr) sortForm_ = new TCCSortForm(this);
  TComparisonSort sort = sort_;
  if (sortForm_->Execute(sort)) SortRows(sort);
}

void TCorpusCompForm::SortRows(const TComparisonSort& sort) {
  sort_ = sort;
  BusyCursor cursor(state_.host);
  model_->BeginReset();
  SortComparisonRows(comparison_.Rows, sort_, state_.Language);
  model_->EndReset();
}

void TCorpusCompForm::CopyToClipboard() {
  const QModelIndexList selected = CompGrid->selectionModel()->selectedIndexes();
  int top = INT32_MAX, left = INT32_MAX, bottom = -1, right = -1;
  for (const QModelIndex& index : selected) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  if (bottom < 0) {  // nothing selected: the current cell
    const QModelIndex current = CompGrid->currentIndex();
    top = bottom = current.isValid() ? current.row() : 0;
    left = right = current.isValid() ? current.column() : 0;
  }
  const std::string text = ComparisonClipboardText(comparison_.Rows, top, left, bottom, right);
  QApplication::clipboard()->setText(frame_.Codec().Decode(text));
}

void TCorpusCompForm::SaveAsFile() {
  TComparisonColumns columns;
  TCorpusCompColsSelectForm choice(this);
  if (!choice.Execute(columns)) return;
  QFileDialog dialog(this, QStringLiteral("Save Corpus Comparison"), Q(state_.General.FreqPath));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().front();
  if (SaveToFile(path, columns))
    state_.General.FreqPath = std::filesystem::path(S(path)).parent_path().string() + "/";
}

bool TCorpusCompForm::SaveToFile(const QString& path, const TComparisonColumns& columns) {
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
  for (int c = 0; c < 7; ++c)
    if (columns.Show[c]) stops.push_back(x += CompGrid->columnWidth(c));
  return stops;
}

void TCorpusCompForm::Print() {
  TComparisonColumns columns;
  TCorpusCompColsSelectForm choice(this);
  if (!choice.Execute(columns)) return;
  std::int32_t maxLines = 0;
  if (!TOutputConfigDlg::RunLinesOnly(this, TOutputWord::Print, maxLines)) return;
  std::string text;
  try {
    text = ComparisonPrintText(state_, comparison_.Rows, columns, maxLines);
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    return;
  }
  PrintFrequencyTable(this, state_, frame_, "Corpus Comparison", SplitTextLines(text), TabStops(columns));
}

void TCorpusCompForm::ChangeFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, CompGrid->font(), this);
  if (ok) SetFrequencyFont(font);
}

void TCorpusCompForm::SetFrequencyFont(const QFont& font) {
  state_.FreqSettings.Font = ToTFont(font, ToQColor(state_.FreqSettings.Font.Color), state_.FreqSettings.Font);
  ApplyFont(font);
}

void TCorpusCompForm::ApplyFont(const QFont& font) {
  CompGrid->setFont(font);
  QPalette palette = CompGrid->palette();
  palette.setColor(QPalette::Text, ToQColor(state_.FreqSettings.Font.Color));
  CompGrid->setPalette(palette);
  CompGrid->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}

}  // namespace korvane::gui
