// The options dialog of the statistics tables.
#include "gui/frequency/statistics_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace korvane::gui {
namespace {

// The start value is clamped into the range; for example, 9 in the range 1 to 4 starts at 4.
QSpinBox* Spin(QWidget* parent, int low, int high, int value) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(low, high);
  spin->setValue(std::clamp(value, low, high));
  return spin;
}

}  // namespace

// Only the requested fields are created. The rest stay null, and Choice checks for that null
// before reading them.
TStatisticsDlg::TStatisticsDlg(QWidget* parent, const QString& title, int fields, int minSize, int maxSize,
                               const TStatisticsChoice& choice)
    : QDialog(parent), fields_(fields) {
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // Each label is made the buddy of its field, so the label's mnemonic moves focus to that field.
  const auto row = [&](const char* caption, QWidget* field) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(field);
    form->addRow(label, field);
  };
  if (fields & kSizes) {
    FromSpin = Spin(this, minSize, maxSize, choice.MinSize);
    ToSpin = Spin(this, minSize, maxSize, choice.MaxSize);
    row("&Shortest (words):", FromSpin);
    row("&Longest (words):", ToSpin);
    // These two connections keep From no greater than To. From 2 and To 3, with From raised to 4,
    // set To to 4. That in turn sets From to min(4, 4), which leaves it unchanged.
    connect(FromSpin, &QSpinBox::valueChanged, this, [this](int v) { ToSpin->setValue(std::max(v, ToSpin->value())); });
    connect(ToSpin, &QSpinBox::valueChanged, this, [this](int v) { FromSpin->setValue(std::min(v, FromSpin->value())); });
  }
  if (fields & kSide) {
    SideCombo = new QComboBox(this);
    SideCombo->addItems({QStringLiteral("Left of the hit"), QStringLiteral("Right of the hit"),
                         QStringLiteral("Either side")});
    // The combo index is the TClusterSide value, read back the same way in Choice, so the items
    // must stay in the enum's order.
    SideCombo->setCurrentIndex(static_cast<int>(choice.Side));
    row("S&ide:", SideCombo);
  }
  if (fields & kSpan) {
    SpanSpin = Spin(this, 1, 4, choice.Span);
    row("S&pan (words each side):", SpanSpin);
  }
  // Minimum frequency is the one field every dialog shows, so Choice reads it without a null
  // check.
  MinFrequencySpin = Spin(this, 1, 1000000, choice.Limits.MinFrequency);
  row("Minimum &frequency:", MinFrequencySpin);
  if (fields & kRange) {
    MinRangeSpin = Spin(this, 1, 100000, choice.Limits.MinRange);
    row("Minimum &range (texts):", MinRangeSpin);
  }
  if (fields & kStopList) {
    StopListBox = new QCheckBox(QStringLiteral("Stop words &break sequences"), this);
    StopListBox->setChecked(choice.StopList);
    form->addRow(StopListBox);
  }
  if (fields & kMeasures) {
    auto* group = new QGroupBox(QStringLiteral("&Measures"), this);
    auto* grid = new QGridLayout(group);
    const std::vector<TMeasureInfo>& all = AllMeasures();
    for (std::size_t i = 0; i < all.size(); ++i) {
      auto* box = new QCheckBox(QString::fromLatin1(all[i].Heading), group);
      box->setToolTip(QString::fromLatin1(all[i].Meaning));
      // A measure's box is ticked when the measure was in the previous choice.
      box->setChecked(std::find(choice.Measures.begin(), choice.Measures.end(), all[i].Measure) !=
                      choice.Measures.end());
      // Boxes are laid out three to a row; the seventh measure (i = 6) goes to row 2, column 0.
      grid->addWidget(box, static_cast<int>(i / 3), static_cast<int>(i % 3));
      MeasureBoxes.push_back(box);
    }
    layout->addWidget(group);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TStatisticsChoice TStatisticsDlg::Choice() const {
  // Choice starts from default values. A field the dialog does not show yields the default rather
  // than the choice passed in; the n-gram dialog, for example, always returns Side as csBoth.
  TStatisticsChoice choice;
  if (FromSpin != nullptr) {
    choice.MinSize = FromSpin->value();
    choice.MaxSize = ToSpin->value();
  }
  if (SideCombo != nullptr) choice.Side = static_cast<TClusterSide>(SideCombo->currentIndex());
  if (SpanSpin != nullptr) choice.Span = SpanSpin->value();
  for (std::size_t i = 0; i < MeasureBoxes.size(); ++i)
    if (MeasureBoxes[i]->isChecked()) choice.Measures.push_back(AllMeasures()[i].Measure);
  choice.Limits.MinFrequency = MinFrequencySpin->value();
  if (MinRangeSpin != nullptr) choice.Limits.MinRange = MinRangeSpin->value();
  if (StopListBox != nullptr) choice.StopList = StopListBox->isChecked();
  return choice;
}

}  // namespace korvane::gui
