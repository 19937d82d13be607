// The "Advanced Sort" dialog in its sort mode.
#include "gui/results/advanced_sort_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/host.h"
#include "gui/app/qt_convert.h"
#include "tags/tag_settings.h"

namespace korvane::gui {

namespace {

constexpr int kVisibleKeyRows = 10;
// Codes 0..8 are the words around the hit, the keys that can be reversed.
constexpr std::uint8_t kLastWordKey = 8;

std::string Trimmed(const std::string& text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

}  // namespace

TAdvancedSortColForm::TAdvancedSortColForm(Host& host, TAdvancedSortColOptions& options,
                                           TAdvancedSortColList& list,
                                           const std::vector<TWatchedTag>& tags, QWidget* parent)
    : QDialog(parent), Beep([] { QApplication::beep(); }), host_(host), options_(options), list_(list) {
  setWindowTitle(QStringLiteral("Advanced Sort"));
  auto* layout = new QVBoxLayout(this);
  auto* keysRow = new QHBoxLayout;
  const char* titles[3] = {" First Sort ", " Second Sort ", " Third Sort "};
  const std::uint8_t codes[3] = {options.FirstKey, options.SecondKey, options.ThirdKey};
  const bool reversed[3] = {options.FirstReverse, options.SecondReverse, options.ThirdReverse};
  for (int level = 0; level < 3; ++level) {
    groups_[level] = new QGroupBox(QString::fromLatin1(titles[level]), this);
    keys_[level] = new QComboBox(groups_[level]);
    keys_[level]->setMaxVisibleItems(kVisibleKeyRows);
    int selected = 0;
    int row = 0;
    for (const TSortModeItem& item : SortModeItems()) {
      keys_[level]->addItem(QString::fromLatin1(item.Caption), item.Code);
      if (item.Code == codes[level]) selected = row;
      ++row;
    }
    keys_[level]->setCurrentIndex(selected);
    reverse_[level] = new QCheckBox(QStringLiteral("Reverse"), groups_[level]);
    reverse_[level]->setChecked(reversed[level]);
    auto* box = new QVBoxLayout(groups_[level]);
    box->addWidget(keys_[level]);
    box->addWidget(reverse_[level]);
    keysRow->addWidget(groups_[level]);
    connect(keys_[level], &QComboBox::currentIndexChanged, this, [this, level] { UpdateReverse(level); });
    UpdateReverse(level);
  }
  layout->addLayout(keysRow);

  custom_ = new QCheckBox(QStringLiteral("Customised Sort:"), this);
  custom_->setChecked(options.Custom);
  customEdit_ = new QLineEdit(Q(options.CustomText), this);
  auto* customRow = new QHBoxLayout;
  customRow->addWidget(custom_);
  customRow->addWidget(customEdit_, 1);
  layout->addLayout(customRow);
  connect(custom_, &QCheckBox::toggled, this, [this] { UpdateCustom(); });
  UpdateCustom();

  layout->addWidget(new QLabel(QStringLiteral("Defined Tracked Tags:"), this));
  tagGrid_ = new QTableWidget(std::max<int>(1, static_cast<int>(tags.size())), 3, this);
  tagGrid_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Start"), QStringLiteral("Stop")});
  tagGrid_->verticalHeader()->hide();
  tagGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tagGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  tagGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tagGrid_->horizontalHeader()->setStretchLastSection(true);
  int current = 0;
  for (std::size_t row = 0; row < tags.size(); ++row) {
    const TWatchedTag& tag = tags[row];
    const std::string cells[3] = {tag.WatchName, tag.WatchStart, tag.WatchStop};
    for (int column = 0; column < 3; ++column)
      tagGrid_->setItem(static_cast<int>(row), column, new QTableWidgetItem(Q(cells[column])));
    if (tag.WatchName == options.TagName && current == 0) current = static_cast<int>(row);
  }
  if (tags.empty())
    for (int column = 0; column < 3; ++column) tagGrid_->setItem(0, column, new QTableWidgetItem);
  tagGrid_->setCurrentCell(current, 0);
  tagGrid_->setMaximumHeight(tagGrid_->horizontalHeader()->height() + 4 * tagGrid_->verticalHeader()->defaultSectionSize());
  layout->addWidget(tagGrid_);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  connect(ok, &QPushButton::clicked, this, &TAdvancedSortColForm::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::uint8_t TAdvancedSortColForm::KeyAt(int level) const {
  return static_cast<std::uint8_t>(keys_[level]->currentData().toInt());
}

void TAdvancedSortColForm::UpdateReverse(int level) { reverse_[level]->setEnabled(KeyAt(level) <= kLastWordKey); }

void TAdvancedSortColForm::UpdateCustom() {
  const bool custom = custom_->isChecked();
  customEdit_->setEnabled(custom);
  for (QGroupBox* group : groups_) group->setEnabled(!custom);
}

void TAdvancedSortColForm::accept() {
  if (custom_->isChecked()) {
    const std::string text = Trimmed(S(customEdit_->text()));
    int errorPosition = 0;
    if (!ParseCustomText(text, TCustomTextMode::Sort, &host_, errorPosition, list_)) {
      list_.clear();
      if (!text.empty()) Beep();  // an empty text fails without a message
      customEdit_->setFocus();
      // The caret goes to the fault in the edit's text, leading spaces kept.
      const int lead = static_cast<int>(S(customEdit_->text()).find_first_not_of(' '));
      customEdit_->setCursorPosition(std::max(0, lead) + errorPosition);
      return;
    }
  } else if (const int level = DuplicatedSortKey(KeyAt(0), KeyAt(1), KeyAt(2)); level != 0) {
    Beep();
    host_.ShowError(DuplicatedSortItemMessage());
    keys_[level - 1]->setFocus();
    return;
  }
  options_.FirstKey = KeyAt(0);
  options_.SecondKey = KeyAt(1);
  options_.ThirdKey = KeyAt(2);
  options_.FirstReverse = reverse_[0]->isChecked();
  options_.SecondReverse = reverse_[1]->isChecked();
  options_.ThirdReverse = reverse_[2]->isChecked();
  options_.Custom = custom_->isChecked();
  options_.CustomText = S(customEdit_->text());
  const QTableWidgetItem* name = tagGrid_->item(std::max(0, tagGrid_->currentRow()), 0);
  options_.TagName = name != nullptr ? S(name->text()) : std::string();
  QDialog::accept();
}

bool ExecuteAdvancedSort(Host& host, TAdvancedSortColOptions& options, TAdvancedSortColList& list,
                         const std::vector<TWatchedTag>& tags, QWidget* parent) {
  list.clear();
  TAdvancedSortColForm form(host, options, list, tags, parent);
  if (form.exec() != QDialog::Accepted) return false;
  if (!options.Custom) list.clear();
  return true;
}

}  // namespace korvane::gui
