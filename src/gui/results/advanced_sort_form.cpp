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
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/host.h"
#include "frequency/advanced_collocation.h"
#include "gui/app/qt_convert.h"
#include "tags/tag_settings.h"

namespace korvane::gui {

namespace {

// The number of rows a key combo box shows before it scrolls.
constexpr int kVisibleKeyRows = 10;
// Codes 0..8 are the words around the hit, the keys that can be reversed.
constexpr std::uint8_t kLastWordKey = 8;

// Strips only spaces, not tabs. Empty or all-space text gives an empty string. For example, "  ab
// " gives from 2 and last 3, so substr(2, 2) is "ab".
std::string Trimmed(const std::string& text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

}  // namespace

// The sort-mode constructor. showFirst_ stays null, which is what CollocationMode tests, so span_,
// spanNumber_ and showFirstBox_ stay null and only this mode has a tag grid.
TAdvancedSortColForm::TAdvancedSortColForm(Host& host, TAdvancedSortColOptions& options,
                                           TAdvancedSortColList& list,
                                           const std::vector<TWatchedTag>& tags, QWidget* parent)
    : QDialog(parent), Beep([] { QApplication::beep(); }), host_(host), options_(options), list_(list) {
  setWindowTitle(QStringLiteral("Advanced Sort"));
  auto* layout = new QVBoxLayout(this);
  CreateKeys(layout);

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
    // Picks a row whose name equals the stored tag name. When no row matches, row 0 stays current.
    if (tag.WatchName == options.TagName && current == 0) current = static_cast<int>(row);
  }
  if (tags.empty())
    for (int column = 0; column < 3; ++column) tagGrid_->setItem(0, column, new QTableWidgetItem);
  tagGrid_->setCurrentCell(current, 0);
  // The grid is limited to the height of its header plus four rows; any further tags scroll.
  tagGrid_->setMaximumHeight(tagGrid_->horizontalHeader()->height() + 4 * tagGrid_->verticalHeader()->defaultSectionSize());
  layout->addWidget(tagGrid_);

  CreateButtons(layout);
}

// showFirst_ is set in the initialiser list, before the body calls CreateKeys, so CreateKeys
// already sees collocation mode and builds position titles and items.
TAdvancedSortColForm::TAdvancedSortColForm(Host& host, TAdvancedSortColOptions& options, std::int32_t& showFirst,
                                           TAdvancedSortColList& list, QWidget* parent)
    : QDialog(parent),
      Beep([] { QApplication::beep(); }),
      host_(host),
      options_(options),
      list_(list),
      showFirst_(&showFirst) {
  setWindowTitle(QStringLiteral("Advanced Collocation"));
  auto* layout = new QVBoxLayout(this);
  CreateKeys(layout);

  auto* spanRow = new QHBoxLayout;
  span_ = new QCheckBox(QStringLiteral("Span:"), this);
  spanNumber_ = new QComboBox(this);
  for (int n = kMinSpanNumber; n <= kMaxSpanNumber; ++n) spanNumber_->addItem(QString::number(n));
  spanNumber_->setCurrentIndex(std::clamp(options.Span, kMinSpanNumber, kMaxSpanNumber) - kMinSpanNumber);
  // The span starts unchecked whenever the customised text is on, because the two exclude each
  // other.
  span_->setChecked(options.UseSpan && !options.Custom);
  spanRow->addWidget(span_);
  spanRow->addWidget(spanNumber_);
  spanRow->addSpacing(16);
  auto* showLabel = new QLabel(QStringLiteral("Show first:"), this);
  showFirstBox_ = new QSpinBox(this);
  showFirstBox_->setRange(0, kMaxShowFirst);
  showFirstBox_->setValue(std::clamp(showFirst, 0, kMaxShowFirst));
  showLabel->setBuddy(showFirstBox_);
  spanRow->addWidget(showLabel);
  spanRow->addWidget(showFirstBox_);
  spanRow->addWidget(new QLabel(QStringLiteral("items (0 - Unlimited)"), this));
  spanRow->addStretch();
  layout->addLayout(spanRow);
  // The customised text and the span exclude each other.
  connect(span_, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking custom_ fires its own toggled handlers, which run UpdateCustom as well.
    if (on) custom_->setChecked(false);
    UpdateCustom();
  });
  connect(custom_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) span_->setChecked(false);
  });
  // Runs again now that span_ and spanNumber_ exist; the call at the end of CreateKeys saw them as
  // null.
  UpdateCustom();
  CreateButtons(layout);
}

void TAdvancedSortColForm::CreateKeys(QVBoxLayout* layout) {
  // Both constructors call this method first, so custom_, customEdit_ and the key arrays exist
  // before anything else uses them.
  const bool collocation = CollocationMode();
  auto* keysRow = new QHBoxLayout;
  const char* sortTitles[3] = {" First Sort ", " Second Sort ", " Third Sort "};
  const char* positionTitles[3] = {"First Position", "Second Position", "Third Position"};
  const std::uint8_t codes[3] = {options_.FirstKey, options_.SecondKey, options_.ThirdKey};
  const bool reversed[3] = {options_.FirstReverse, options_.SecondReverse, options_.ThirdReverse};
  for (int level = 0; level < 3; ++level) {
    groups_[level] = new QGroupBox(QString::fromLatin1((collocation ? positionTitles : sortTitles)[level]), this);
    keys_[level] = new QComboBox(groups_[level]);
    keys_[level]->setMaxVisibleItems(kVisibleKeyRows);
    int selected = 0;
    int row = 0;
    // Each item's code is stored as the item's data, and KeyAt reads it back, so the stored keys
    // depend on the codes and not on the row order.
    for (const TSortModeItem& item : collocation ? CollocationModeItems() : SortModeItems()) {
      keys_[level]->addItem(QString::fromLatin1(item.Caption), item.Code);
      if (item.Code == codes[level]) selected = row;
      ++row;
    }
    // If the stored code is not among the items, the first row is selected.
    keys_[level]->setCurrentIndex(selected);
    reverse_[level] = new QCheckBox(QStringLiteral("Reverse"), groups_[level]);
    reverse_[level]->setChecked(reversed[level]);
    auto* box = new QVBoxLayout(groups_[level]);
    box->addWidget(keys_[level]);
    box->addWidget(reverse_[level]);
    // Collocation ignores the reverse flags: the boxes go, and the groups
    // lose their height.
    reverse_[level]->setVisible(!collocation);
    keysRow->addWidget(groups_[level]);
    connect(keys_[level], &QComboBox::currentIndexChanged, this, [this, level] { UpdateReverse(level); });
    // Sets the box's starting enabled state from the key that is initially selected.
    UpdateReverse(level);
  }
  layout->addLayout(keysRow);

  custom_ = new QCheckBox(collocation ? QStringLiteral("Customised Collocation:") : QStringLiteral("Customised Sort:"),
                          this);
  custom_->setChecked(options_.Custom);
  customEdit_ = new QLineEdit(Q(options_.CustomText), this);
  auto* customRow = new QHBoxLayout;
  customRow->addWidget(custom_);
  customRow->addWidget(customEdit_, 1);
  layout->addLayout(customRow);
  connect(custom_, &QCheckBox::toggled, this, [this] { UpdateCustom(); });
  UpdateCustom();
}

void TAdvancedSortColForm::CreateButtons(QVBoxLayout* layout) {
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  // OK goes to this class's accept, which can refuse to close the dialog; Cancel goes straight to
  // reject and writes nothing to options_.
  connect(ok, &QPushButton::clicked, this, &TAdvancedSortColForm::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // A fixed-size constraint makes the dialog follow its contents, so groups without their Reverse
  // boxes take less height.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::uint8_t TAdvancedSortColForm::KeyAt(int level) const {
  return static_cast<std::uint8_t>(keys_[level]->currentData().toInt());
}

// Reversing applies only to the word keys 0..kLastWordKey, so the box is disabled for other keys.
// Its checked state is kept and is still stored on OK.
void TAdvancedSortColForm::UpdateReverse(int level) { reverse_[level]->setEnabled(KeyAt(level) <= kLastWordKey); }

void TAdvancedSortColForm::UpdateCustom() {
  const bool custom = custom_->isChecked();
  // span_ is null in sort mode, so there the span never disables the keys.
  const bool span = span_ != nullptr && span_->isChecked();
  customEdit_->setEnabled(custom);
  if (spanNumber_ != nullptr) spanNumber_->setEnabled(span);
  // The key groups are disabled while either the customised text or the span decides the order.
  for (QGroupBox* group : groups_) group->setEnabled(!custom && !span);
}

bool TAdvancedSortColForm::ParseCustom() {
  // The parser sees the trimmed text, so errorPosition counts from the first non-space character.
  const std::string text = Trimmed(S(customEdit_->text()));
  int errorPosition = 0;
  const TCustomTextMode mode = CollocationMode() ? TCustomTextMode::Collocation : TCustomTextMode::Sort;
  if (ParseCustomText(text, mode, &host_, errorPosition, list_)) return true;
  list_.clear();
  // An empty text fails without a beep, but OK is still refused and the edit gets the focus.
  if (!text.empty()) Beep();  // an empty text fails without a message
  customEdit_->setFocus();
  // The caret goes to the fault in the edit's text, leading spaces kept.
  const int lead = static_cast<int>(S(customEdit_->text()).find_first_not_of(' '));
  // The leading spaces are added back to the error position. For example, with the edit "  ab?"
  // and a fault at 2 in "ab?", the caret goes to 2 + 2 = 4. For an all-space edit, npos converts
  // to a negative int, which max turns into 0.
  customEdit_->setCursorPosition(std::max(0, lead) + errorPosition);
  return false;
}

bool TAdvancedSortColForm::AcceptCollocation() {
  // There are three cases: the customised text is parsed into list_, the span needs no check, and
  // otherwise CheckCollocationPositions checks the positions and fills list_.
  if (custom_->isChecked()) {
    if (!ParseCustom()) return false;
  } else if (!span_->isChecked()) {
    std::string message;
    // A nonzero result is the 1-based level at fault, so keys_[level - 1] is the combo that gets
    // the focus.
    if (const int level = CheckCollocationPositions(KeyAt(0), KeyAt(1), KeyAt(2), message, list_); level != 0) {
      Beep();
      host_.ShowError(message);
      keys_[level - 1]->setFocus();
      return false;
    }
  }
  // The combo keys are stored even in custom or span mode, so the choices come back the next time
  // the dialog opens.
  options_.FirstKey = KeyAt(0);
  options_.SecondKey = KeyAt(1);
  options_.ThirdKey = KeyAt(2);
  options_.Custom = custom_->isChecked();
  options_.CustomText = S(customEdit_->text());
  *showFirst_ = showFirstBox_->value();
  options_.UseSpan = span_->isChecked();
  options_.Span = spanNumber_->currentIndex() + kMinSpanNumber;
  return true;
}

void TAdvancedSortColForm::accept() {
  // Collocation mode has its own checks and stores no reverse flags and no tag name.
  if (CollocationMode()) {
    if (AcceptCollocation()) QDialog::accept();
    return;
  }
  if (custom_->isChecked()) {
    if (!ParseCustom()) return;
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
  // currentRow can be -1, and max turns that into row 0. With no tags, that row holds the empty
  // placeholder items, so an empty name is stored.
  const QTableWidgetItem* name = tagGrid_->item(std::max(0, tagGrid_->currentRow()), 0);
  options_.TagName = name != nullptr ? S(name->text()) : std::string();
  QDialog::accept();
}

bool ExecuteAdvancedSort(Host& host, TAdvancedSortColOptions& options, TAdvancedSortColList& list,
                         const std::vector<TWatchedTag>& tags, QWidget* parent) {
  // Starts with an empty list; only a successful parse of the customised text fills it in sort
  // mode.
  list.clear();
  TAdvancedSortColForm form(host, options, list, tags, parent);
  if (form.exec() != QDialog::Accepted) return false;
  // The list is left holding a parsed sequence only when the customised sort was chosen; otherwise
  // the caller sorts by the keys.
  if (!options.Custom) list.clear();
  return true;
}

bool ExecuteAdvancedCollocation(Host& host, TAdvancedSortColOptions& options, std::int32_t& showFirst,
                                TAdvancedSortColList& list, QWidget* parent) {
  list.clear();
  TAdvancedSortColForm form(host, options, showFirst, list, parent);
  if (form.exec() != QDialog::Accepted) return false;
  // In span mode the list is emptied. Otherwise it holds the positions from
  // CheckCollocationPositions or from the parsed text.
  if (options.UseSpan) list.clear();
  return true;
}

}  // namespace korvane::gui
