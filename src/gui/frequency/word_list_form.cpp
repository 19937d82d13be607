// The word-list window.
#include "gui/frequency/word_list_form.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

#include "base/errors.h"
#include "app/program_state.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/frequency/frequency_print.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/output/output_config_dlg.h"
#include "language/language.h"
#include "output/table_print.h"

namespace korvane::gui {

std::unique_ptr<TTableRows> WordListTable(std::vector<TWordListRow>& rows, const LanguageState& language) {
  // Count and Pct sort by their numeric fields, not by the text their cells show, so a count of 9
  // sorts before 10; Word sorts by the sign of the language's CompareStr, which is why the lambda
  // holds language by reference.
  std::vector<TColumnOf<TWordListRow>> columns{
      {{QStringLiteral("Count")}, CountCell,
       [](const TWordListRow& a, const TWordListRow& b) { return a.Count < b.Count; }},
      {{QStringLiteral("Pct")}, PercentageCell,
       [](const TWordListRow& a, const TWordListRow& b) { return a.Percentage < b.Percentage; }},
      {{QStringLiteral("Word"), Qt::AlignLeft | Qt::AlignVCenter, true},
       [](const TWordListRow& row) { return row.Word; },
       [&language](const TWordListRow& a, const TWordListRow& b) {
         return language.CompareStr(a.Word, b.Word, false) < 0;
       }}};
  // rows is taken by non-const reference and the form never rebuilds this table, so its later
  // changes to that same vector reach the grid only through the model reset in FillFromList.
  return std::make_unique<TRowVector<TWordListRow>>(rows, std::move(columns));
}

TWordListForm::TWordListForm(ProgramState& state, TFrameServices& frame, QWidget* parent)
    : TChildForm(ChildKind::WordList, parent), state_(state), frame_(frame) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The table is built over list_.Rows while it is still empty; the member is already constructed
  // here, and FillFromList later fills this same vector rather than handing the grid a new one.
  FreqGrid = new TFrequencyGrid(QStringLiteral("FreqGrid"), WordListTable(list_.Rows, state.Language), frame.Codec(),
                                TFrequencyGrid::Selecting::Rows, this);
  layout->addWidget(FreqGrid);
  StatusBarPanel = new QWidget(this);
  // The edit sits at the right end of the panel, no wider than its text.
  auto* statusLayout = new QHBoxLayout(StatusBarPanel);
  statusLayout->setContentsMargins(0, 2, 2, 2);
  // The stretch ahead of the edit pushes it to the right end; its stretch factor of 1 lets it grow
  // only up to the maximum width SetStatusText gives it.
  statusLayout->addStretch();
  StatusBarEdit = new QLineEdit(StatusBarPanel);
  statusLayout->addWidget(StatusBarEdit, 1);
  StatusBarEdit->setObjectName(QStringLiteral("StatusBarEdit"));
  StatusBarEdit->setReadOnly(true);
  StatusBarEdit->setFrame(false);
  // The panel takes no room until SetStatusText shows it.
  StatusBarPanel->hide();
  layout->addWidget(StatusBarPanel);
  // Focus given to the form passes to the grid, so keys reach the rows.
  setFocusProxy(FreqGrid);
  // ApplyFont also lays out the columns, so the first layout uses the saved frequency font.
  ApplyFont(ToQFont(state.FreqSettings.Font));
}

TWordListForm::~TWordListForm() = default;

void TWordListForm::FillFromList(TWordList list) {
  setWindowTitle(Q(list.Caption));
  // The rows are replaced between BeginReset and EndReset so that the view drops its cached rows
  // and indexes before the vector's contents move.
  FreqGrid->Model().BeginReset();
  list_.Caption = std::move(list.Caption);
  list_.Rows = std::move(list.Rows);
  FreqGrid->Model().EndReset();
  // The columns are laid out again because the Count width depends on the largest count in the new
  // rows.
  LayoutColumns();
  // StatusText is read here before it is moved below; an empty text leaves the panel as it was, so
  // a form that never got a text keeps it hidden.
  if (!list.StatusText.empty()) SetStatusText(Q(list.StatusText));
  list_.StatusText = std::move(list.StatusText);
}

void TWordListForm::SetStatusText(const QString& text) {
  StatusBarEdit->setText(text);
  // A window narrower than the text shows its beginning.
  StatusBarEdit->setCursorPosition(0);
  // The text and the line edit's own margins (2 pixels a side, and room
  // for the cursor).
  StatusBarEdit->setMaximumWidth(StatusBarEdit->fontMetrics().horizontalAdvance(text) + 8);
  // The panel is the font's line height plus 6: the layout's 2-pixel top and bottom margins, with
  // 2 pixels to spare.
  StatusBarPanel->setFixedHeight(StatusBarEdit->fontMetrics().height() + 6);
  StatusBarPanel->show();
}

void TWordListForm::ApplyFont(const QFont& font) {
  FreqGrid->ApplyFont(font, state_.FreqSettings.Font.Color);
  LayoutColumns();
}

// Count: six widths of "0", or wider when the largest count needs it, so that
// the counts of a large corpus are never cut; Pct: ten; Word: the rest of the
// client width.
void TWordListForm::LayoutColumns() {
  const QFontMetrics metrics(FreqGrid->font());
  const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
  // Starting at 0 means an empty list measures "0", and six zero widths win.
  std::int32_t largest = 0;
  for (const TWordListRow& row : list_.Rows) largest = std::max(largest, row.Count);
  // For example, a focus-frame margin of 2 gives 2 * (2 + 1) + 2 = 8 pixels of padding.
  const int margins = 2 * (FreqGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FreqGrid) + 1) + 2;
  // For example, with a zero 7 pixels wide and a largest count of 1234567, the text is 49 + 8 = 57
  // pixels, which beats 6 * 7 = 42.
  const int count = std::max(6 * zero, metrics.horizontalAdvance(QString::number(largest)) + margins);
  FreqGrid->setColumnWidth(0, count);
  FreqGrid->setColumnWidth(1, 10 * zero);
  const int scrollBar = FreqGrid->verticalScrollBar()->sizeHint().width();
  // Before the viewport has a width, rest is 0; otherwise Word gets what is left after Count, Pct,
  // the scroll bar and 5 more pixels of frame.
  const int rest = FreqGrid->viewport()->width() > 0 ? FreqGrid->width() - count - 10 * zero - scrollBar - 2 - 3 : 0;
  // The floor of ten zero widths keeps Word from collapsing when the window is narrow or not yet
  // laid out.
  FreqGrid->setColumnWidth(2, std::max(rest, 10 * zero));
}

// Each resize recomputes the Word column, so it tracks the window's width.
void TWordListForm::resizeEvent(QResizeEvent* event) {
  TChildForm::resizeEvent(event);
  LayoutColumns();
}

void TWordListForm::CopyToClipboard() {
  QApplication::clipboard()->setText(frame_.Codec().Decode(FreqGrid->SelectedRowsText()));
}

void TWordListForm::SaveAsFile() {
  std::int32_t maxLines = 0;
  bool withFrequencies = true;
  // Each save starts from no limit and with frequencies; the answers are not kept between calls.
  if (!TOutputConfigDlg::RunWordList(this, TOutputWord::Save, maxLines, withFrequencies)) return;
  // The callback captures the locals by reference, which is sound only because SaveFrequencyFile
  // calls it before this function returns; its result is SaveToFile's.
  SaveFrequencyFile(this, QStringLiteral("Select filename to save to"), false, state_.General.CorpusFreqPath,
                    [&](const QString& path) { return SaveToFile(path, maxLines, withFrequencies); });
}

bool TWordListForm::SaveToFile(const QString& path, std::int32_t maxLines, bool withFrequencies) {
  // The busy mark lasts through the write and through any error message.
  BusyScope busy(state_.Busy, BusyKind::Saving);
  try {
    SaveWordListFile(S(path), list_, state_.corpus.TotalWords, maxLines, withFrequencies);
    return true;
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    return false;
  }
}

std::vector<std::string> TWordListForm::PrintLines(std::int32_t maxLines, bool withFrequencies,
                                                   std::string& title) const {
  std::ostringstream text;
  // This is the same writer the file save uses, aimed at memory instead of a file.
  WriteWordListFile(text, list_, state_.corpus.TotalWords, maxLines, withFrequencies);
  std::vector<std::string> lines = SplitTextLines(text.str());
  // The first written line becomes the title; with no output at all, the caption stands in.
  title = lines.empty() ? list_.Caption : lines.front();
  // The title and the line after it are dropped; the min keeps the erase inside a text of zero or
  // one line.
  lines.erase(lines.begin(), lines.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(lines.size())));
  return lines;
}

std::vector<int> TWordListForm::TabStops(bool withFrequencies) const {
  if (!withFrequencies) return {};
  const int count = FreqGrid->columnWidth(0);
  // Stops are pixel offsets: with Count at 42 and Pct at 70, this gives {42, 112}.
  return {count, count + FreqGrid->columnWidth(1)};
}

void TWordListForm::Print() {
  std::int32_t maxLines = 0;
  bool withFrequencies = true;
  // The dialog gets the same fresh defaults as SaveAsFile.
  if (!TOutputConfigDlg::RunWordList(this, TOutputWord::Print, maxLines, withFrequencies)) return;
  std::string title;
  const std::vector<std::string> lines = PrintLines(maxLines, withFrequencies, title);
  PrintFrequencyTable(this, state_, frame_, title, lines, TabStops(withFrequencies));
}

void TWordListForm::ChangeFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, FreqGrid->font(), this);
  // On Cancel, ok stays false and nothing changes.
  if (ok) SetFrequencyFont(font);
}

void TWordListForm::SetFrequencyFont(const QFont& font) {
  // The stored colour is passed back in, since the font dialog picks no colour.
  state_.FreqSettings.Font = ToTFont(font, ToQColor(state_.FreqSettings.Font.Color), state_.FreqSettings.Font);
  ApplyFont(font);
}

}  // namespace korvane::gui
