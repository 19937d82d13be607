/*
 * Charts how a concordance's hits spread over a scope of the corpus as horizontal bars, under a
 * header of caption/value pairs, and saves or prints the result. The constructor builds the
 * controls, fills the scope list and calls Compute. Compute asks the core for a TDistribution,
 * then ShowHeader rebuilds the header and DrawBars rebuilds the series, axes and marks; PlaceMarks
 * moves the marks whenever the plot area changes. dist_ holds the last result, and the header,
 * bars, marks, file and printout all read it. list_ refers to the concordance's hit list, so the
 * window must not outlive it.
 */
#include "gui/tags/distribution_form.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include "base/errors.h"
#include "app/program_state.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {
namespace {

constexpr int kValueGap = 5;  // pixels between a header caption and its value
// The header is a grid of caption/value pairs laid out row by row; the seventh pair (index 6) goes
// to row 2, column 0.
constexpr int kHeaderPairsPerRow = 3;

QFont AxisTitleFont() {
  QFont font(QStringLiteral("Arial"), 13);
  font.setBold(true);
  return font;
}

// "Printed by Korvane on <date> at <time>", in the platform's short formats.
QString PrintedByText() {
  const QDateTime now = QDateTime::currentDateTime();
  const QLocale locale;
  return QStringLiteral("Printed by Korvane on %1 at %2")
      .arg(locale.toString(now.date(), QLocale::ShortFormat), locale.toString(now.time(), QLocale::ShortFormat));
}

}  // namespace

TDistributionForm::TDistributionForm(ProgramState& state, TFrameServices& frame, const TConcordItems& list,
                                     std::string pattern, TSearchRec request, QWidget* parent)
    : TChildForm(ChildKind::None, parent),
      state_(state),
      frame_(frame),
      list_(list),
      pattern_(std::move(pattern)),
      request_(std::move(request)) {
  setWindowTitle(frame_.Codec().Decode(DistributionCaption(pattern_)));
  // The window opens on the corpus's default scope, and FillScopes selects the combo entry with
  // that index.
  scope_ = DefaultScope(state_.corpus);

  auto* layout = new QVBoxLayout(this);
  header_ = new QGridLayout;
  header_->setHorizontalSpacing(12);
  layout->addLayout(header_);

  auto* controls = new QHBoxLayout;
  auto* scopeLabel = new QLabel(QStringLiteral("Scope:"), this);
  FilesCombo = new QComboBox(this);
  FilesCombo->setObjectName(QStringLiteral("FilesCombo"));
  FilesCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  scopeLabel->setBuddy(FilesCombo);
  auto* stepLabel = new QLabel(QStringLiteral("Ste&p:"), this);
  StepCombo = new QComboBox(this);
  StepCombo->setObjectName(QStringLiteral("StepCombo"));
  // Step entries follow kDistribSteps in order, so a combo index is also an index into that table.
  for (int i = 0; i < static_cast<int>(kDistribSteps.size()); ++i) StepCombo->addItem(Q(StepCaption(i)));
  StepCombo->setCurrentIndex(stepIndex_);
  stepLabel->setBuddy(StepCombo);
  PercentCheck = new QCheckBox(QStringLiteral("Per&cent"), this);
  PercentCheck->setChecked(percent_);
  LabelsCheck = new QCheckBox(QStringLiteral("&Labels"), this);
  LabelsCheck->setChecked(true);
  SaveButton = new QPushButton(QStringLiteral("&Save..."), this);
  PrintButton = new QPushButton(QStringLiteral("&Print"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{scopeLabel, FilesCombo, stepLabel, StepCombo, PercentCheck,
                                                     LabelsCheck})
    controls->addWidget(w);
  controls->addStretch(1);
  controls->addWidget(SaveButton);
  controls->addWidget(PrintButton);
  layout->addLayout(controls);

  chart_ = new QChart;
  chart_->legend()->hide();
  chart_->setAnimationOptions(QChart::NoAnimation);
  ChartView = new QChartView(chart_, this);
  ChartView->setRenderHint(QPainter::Antialiasing);
  ChartView->setMinimumHeight(200);
  layout->addWidget(ChartView, 1);
  // The marks are text items placed at pixel positions, so each resize or relayout of the plot
  // area must move them again.
  connect(chart_, &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });

  FillScopes();
  Compute();

  // The handlers are connected after the first Compute, so the setChecked calls above reach none
  // of them; activated fires only on a user's choice.
  connect(FilesCombo, &QComboBox::activated, this, [this](int index) { SetScope(index); });
  connect(StepCombo, &QComboBox::activated, this, [this](int index) { SetStepIndex(index); });
  connect(PercentCheck, &QCheckBox::toggled, this, [this](bool on) { SetPercent(on); });
  connect(LabelsCheck, &QCheckBox::toggled, this, [this](bool on) { SetLabelsShown(on); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { Save(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
}

TDistributionForm::~TDistributionForm() = default;

void TDistributionForm::FillScopes() {
  FilesCombo->clear();
  for (const std::string& name : ScopeNames(state_.corpus)) FilesCombo->addItem(Q(name));
  FilesCombo->setCurrentIndex(scope_);
}

void TDistributionForm::Compute() {
  TDistribution next = ComputeDistribution(state_.corpus, list_, scope_, stepIndex_);
  // Under the files scope, Percent and Step are disabled; the other scopes enable them again.
  const bool files = scope_ == kScopeFiles;
  PercentCheck->setEnabled(!files);
  StepCombo->setEnabled(!files);
  // A computation without bars keeps the bars drawn before.
  if (next.Items.empty() && !dist_.Items.empty()) {
    // Only Scope is taken from the new result; the items and TotalHits stay those drawn before.
    dist_.Scope = next.Scope;
    ShowHeader();
    return;
  }
  dist_ = std::move(next);
  ShowHeader();
  DrawBars();
}

void TDistributionForm::ShowHeader() {
  // Deleting a pair widget also deletes its labels and inner layout, so the grid is empty before
  // the new pairs go in.
  while (QLayoutItem* item = header_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const auto lines = DistributionHeader(pattern_, dist_.TotalHits, request_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i) / kHeaderPairsPerRow;
    const int column = static_cast<int>(i) % kHeaderPairsPerRow;
    auto* pair = new QWidget(this);
    auto* box = new QHBoxLayout(pair);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kValueGap);
    auto* caption = new QLabel(Q(lines[i].first), pair);
    auto* value = new QLabel(frame_.Codec().Decode(lines[i].second), pair);
    // Each value label is named after its caption, so it can be found by that name.
    value->setObjectName(Q(lines[i].first));
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    box->addWidget(caption);
    box->addWidget(value);
    box->addStretch(1);
    header_->addWidget(pair, row, column);
  }
}

std::vector<std::string> TDistributionForm::Labels() const { return BarLabels(dist_, percent_); }

std::vector<std::string> TDistributionForm::Marks() const {
  std::vector<std::string> marks;
  for (const TDistribItem& item : dist_.Items) marks.push_back(BarMark(item.Hits, dist_.TotalHits));
  return marks;
}

// Everything from the last drawing is thrown away first. removeAllSeries deletes the old series,
// the axes are removed and deleted by hand, and the marks, which are children of chart_, are
// deleted and forgotten.
void TDistributionForm::DrawBars() {
  chart_->removeAllSeries();
  for (QAbstractAxis* axis : chart_->axes()) {
    chart_->removeAxis(axis);
    delete axis;
  }
  for (QGraphicsSimpleTextItem* mark : marks_) delete mark;
  marks_.clear();

  series_ = new QHorizontalBarSeries;
  auto* set = new QBarSet(QStringLiteral("Hits"));
  std::int32_t highest = 0;
  for (const TDistribItem& item : dist_.Items) {
    *set << item.Hits;
    highest = std::max(highest, item.Hits);
  }
  series_->append(set);
  series_->setBarWidth(0.7);
  chart_->addSeries(series_);

  auto* left = new QBarCategoryAxis;
  QStringList labels;
  for (const std::string& label : Labels()) labels << Q(label);
  left->append(labels);
  left->setTitleText(Q(LeftAxisTitle(dist_.Scope, percent_)));
  left->setTitleFont(AxisTitleFont());
  left->setLineVisible(false);
  left->setReverse(true);  // the first slice or text on top
  chart_->addAxis(left, Qt::AlignLeft);
  series_->attachAxis(left);

  auto* bottom = new QValueAxis;
  bottom->setTitleText(Q(kBottomAxisTitle));
  bottom->setTitleFont(AxisTitleFont());
  bottom->setLineVisible(false);
  bottom->setLabelFormat(QStringLiteral("%d"));
  // Whole-number ticks, with room to the right of the longest bar for its mark.
  const THitsAxis axis = HitsAxis(highest);
  bottom->setRange(0, static_cast<qreal>(axis.Maximum));
  // There is one tick per Step from zero: a Maximum of 50 with a Step of 10 gives 6 ticks, at 0,
  // 10, ..., 50.
  bottom->setTickCount(static_cast<int>(axis.Maximum / axis.Step) + 1);
  chart_->addAxis(bottom, Qt::AlignBottom);
  series_->attachAxis(bottom);

  for (const std::string& text : Marks()) {
    // There is one mark per bar, in the order of dist_.Items; the marks start hidden when Labels
    // is unchecked.
    auto* mark = new QGraphicsSimpleTextItem(Q(text), chart_);
    mark->setVisible(LabelsCheck->isChecked());
    marks_.push_back(mark);
  }
  PlaceMarks();
}

void TDistributionForm::PlaceMarks() {
  // There is nothing to place until DrawBars has made a series.
  if (series_ == nullptr) return;
  for (std::size_t i = 0; i < marks_.size() && i < dist_.Items.size(); ++i) {
    // Bar i sits at category i, so mapping (hits, i) gives the pixel point at the end of that bar.
    // The mark goes 4 pixels to its right, centred on it vertically.
    const QPointF end = chart_->mapToPosition(QPointF(dist_.Items[i].Hits, static_cast<qreal>(i)), series_);
    const QRectF box = marks_[i]->boundingRect();
    marks_[i]->setPos(end.x() + 4, end.y() - box.height() / 2);
  }
}

void TDistributionForm::SetScope(int scope) {
  // Out-of-range indices are ignored; choosing the current scope again still recomputes.
  if (scope < 0 || scope >= FilesCombo->count()) return;
  scope_ = scope;
  FilesCombo->setCurrentIndex(scope);
  Compute();
}

void TDistributionForm::SetStepIndex(int stepIndex) {
  if (stepIndex < 0 || stepIndex >= static_cast<int>(kDistribSteps.size()) || stepIndex == stepIndex_) return;
  stepIndex_ = stepIndex;
  StepCombo->setCurrentIndex(stepIndex);
  Compute();
}

void TDistributionForm::SetPercent(bool percent) {
  // When called from code with the box out of step, setting it emits toggled, which calls
  // SetPercent again with the same value. That inner call updates percent_ and redraws, and this
  // outer call then returns at the next check, so the bars are drawn once.
  if (PercentCheck->isChecked() != percent) PercentCheck->setChecked(percent);
  if (percent_ == percent) return;
  percent_ = percent;
  // percent_ feeds only the bar labels and the left axis title, so the bars are redrawn without
  // recomputing.
  DrawBars();
}

void TDistributionForm::SetLabelsShown(bool shown) {
  if (LabelsCheck->isChecked() != shown) LabelsCheck->setChecked(shown);
  // Hiding marks needs no redraw; DrawBars reads the box when it makes new marks.
  for (QGraphicsSimpleTextItem* mark : marks_) mark->setVisible(shown);
}

void TDistributionForm::TextRemoved(int /*index*/) {
  // The concordance drops or renumbers its hits on the same notification;
  // recompute after it has.
  QTimer::singleShot(0, this, [this] {
    // The recomputation is skipped when the corpus is now empty, or when an owner was set and
    // owner_ is now null.
    if (state_.corpus.Empty() || (hasOwner_ && owner_ == nullptr)) return;
    // The scope names are rebuilt from the changed corpus, so an old index could name another
    // entry or none; the scope falls back to the entire corpus.
    scope_ = kScopeEntireCorpus;
    FillScopes();
    Compute();
  });
}

void TDistributionForm::Save() {
  QFileDialog dialog(this, QStringLiteral("Select where to save hits distribution"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveTo(S(dialog.selectedFiles().front()));
}

bool TDistributionForm::SaveTo(const std::string& path) {
  try {
    SaveDistribution(path, dist_);
    return true;
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
    return false;
  }
}

void TDistributionForm::Print() {
  QPrinter& printer = frame_.Printer();
  const QPageLayout::Orientation previous = printer.pageLayout().orientation();
  // The printer belongs to the frame, so its orientation is set for this printout and put back
  // afterwards, whether the print dialog is accepted or not. A step value of 2 prints portrait,
  // and any other value prints landscape.
  printer.setPageOrientation(kDistribSteps[static_cast<std::size_t>(stepIndex_)] == 2 ? QPageLayout::Portrait
                                                                                      : QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) {
    QPainter painter;
    // If the painter cannot start on the printer, nothing is printed, and the orientation is still
    // restored.
    if (painter.begin(&printer)) {
      const QRect page = painter.viewport();
      PaintPage(painter, page);
      painter.end();
    }
  }
  printer.setPageOrientation(previous);
}

void TDistributionForm::PaintPage(QPainter& painter, const QRect& page) {
  // Each margin is a twentieth of the page's side: a 4000 by 3000 page leaves a 3600 by 2700 area.
  const int marginX = page.width() / 20;
  const int marginY = page.height() / 20;
  QRect area = page.adjusted(marginX, marginY, -marginX, -marginY);

  QFont title(QStringLiteral("Arial"), 12);
  title.setBold(true);
  painter.setFont(title);
  const int titleHeight = painter.fontMetrics().height();
  painter.drawText(QRect(area.left(), area.top(), area.width(), titleHeight), Qt::AlignHCenter,
                   QStringLiteral("Hits Distribution"));
  // A blank line one title height tall separates the title from the header.
  int y = area.top() + titleHeight * 2;

  // Header rows: the scope first, then the window's caption/value pairs, the
  // items of a row separated by the width of "W".
  std::vector<std::pair<std::string, std::string>> items = {
      {"Scope:", S(FilesCombo->itemText(dist_.Scope))}};
  for (auto& line : DistributionHeader(pattern_, dist_.TotalHits, request_)) items.push_back(std::move(line));
  QFont plain = font();
  QFont bold = plain;
  bold.setBold(true);
  painter.setFont(plain);
  const int lineHeight = painter.fontMetrics().height();
  const int gap = painter.fontMetrics().horizontalAdvance(QLatin1Char('W'));
  int x = area.left();
  for (const auto& [caption, value] : items) {
    painter.setFont(plain);
    const QString c = Q(caption);
    const int captionWidth = painter.fontMetrics().horizontalAdvance(c);
    painter.setFont(bold);
    const QString v = frame_.Codec().Decode(value);
    const int valueWidth = painter.fontMetrics().horizontalAdvance(v);
    // A pair wraps only when it is not first on its row and would pass the right edge, so a pair
    // wider than the whole area is still drawn, alone on its row.
    if (x > area.left() && x + captionWidth + kValueGap + valueWidth > area.right()) {
      x = area.left();
      y += lineHeight;
    }
    painter.setFont(plain);
    // drawText takes a baseline, so ascent is added to put the top of the text at y.
    painter.drawText(x, y + painter.fontMetrics().ascent(), c);
    painter.setFont(bold);
    painter.drawText(x + captionWidth + kValueGap, y + painter.fontMetrics().ascent(), v);
    x += captionWidth + kValueGap + valueWidth + gap;
  }
  y += lineHeight * 2;

  QFont footer = plain;
  footer.setItalic(true);
  painter.setFont(footer);
  const int footerHeight = painter.fontMetrics().height();
  // The footer's baseline sits one descent above the bottom, so its descenders stay inside the
  // area.
  painter.drawText(area.left(), area.bottom() - painter.fontMetrics().descent(), PrintedByText());

  // The chart gets what is left between the header and a band two footer heights tall at the
  // bottom; when no height is left, it is not drawn.
  const QRect chartArea(area.left(), y, area.width(), area.bottom() - footerHeight * 2 - y);
  // render scales the on-screen chart view into chartArea.
  if (chartArea.height() > 0) ChartView->render(&painter, chartArea);
}

}  // namespace korvane::gui
