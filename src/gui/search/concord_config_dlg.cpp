// The "Set Search Parameters" dialog.
#include "gui/search/concord_config_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <charconv>
#include <climits>

#include "app/program_state.h"
#include "app/settings_changes.h"
#include "gui/app/dialog_buttons.h"
#include "gui/app/text_codec.h"
#include "gui/search/headings_dlg.h"
#include "gui/search/sent_cfg_dlg.h"
#include "base/field_text.h"

namespace korvane::gui {
namespace {

// Inclusive bounds handed to QSpinBox::setRange for one context type; a pair such as {1, 1} leaves
// the spin box a single value.
struct SizeRange {
  int Min;
  int Max;
};
// The context size's range for each context type: characters, words, lines,
// sentence.
constexpr SizeRange kContextSizeRanges[4] = {{0, 1000}, {0, 40}, {0, 10}, {1, 1}};
constexpr int kMaxFrequencyOfHits = 16000;
constexpr int kMaxMatchWords = 9;
// Row i of the context window box shows kBigContextChoices[i] followed by " K", and Values maps
// the chosen row back through this table.
constexpr std::int32_t kBigContextChoices[3] = {10, 20, 30};

// The ampersand in caption marks the mnemonic; pressing it moves the focus to buddy rather than to
// the label.
QLabel* BuddyLabel(const char* caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setBuddy(buddy);
  return label;
}

// One character per field; an empty field stands for no character at all.
QLineEdit* CharEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(1);
  edit->setFixedWidth(32);
  return edit;
}

// A zero byte shows as an empty field; any other byte is decoded through the language's codec.
QString CharText(char c, const TextCodec& codec) { return c == '\0' ? QString() : codec.Decode(std::string(1, c)); }

// An empty field gives a zero byte; only the first encoded byte is kept, so a character that
// encodes to several bytes keeps just its first.
char TextChar(const QString& text, const TextCodec& codec) {
  const std::string bytes = codec.Encode(text);
  return bytes.empty() ? '\0' : bytes.front();
}

}  // namespace

// With contextEnabled false only the context type and size controls are disabled; the context
// window size box stays usable.
TConcordConfigDlg::TConcordConfigDlg(ProgramState& state, const TextCodec& codec, bool contextEnabled,
                                     QWidget* parent)
    : QDialog(parent), state_(state), codec_(codec) {
  const ConcordConfig& config = state.ConcordConfig;
  setWindowTitle(QStringLiteral("Set Search Parameters"));
  // contextSizes_ holds one size per context type while the dialog is open, so switching types and
  // back restores what was typed for each; ConcordConfig itself is untouched until OK.
  std::copy(std::begin(config.ContextSizes), std::end(config.ContextSizes), contextSizes_);
  auto* layout = new QVBoxLayout(this);

  // Hits.
  auto* hits = new QGroupBox(QStringLiteral(" Hits "), this);
  auto* hitsGrid = new QGridLayout(hits);
  MaximumHitsEdit = new QLineEdit(QString::number(config.MaximumHits), hits);
  FrequencyOfHitsEdit = new QSpinBox(hits);
  FrequencyOfHitsEdit->setRange(1, kMaxFrequencyOfHits);
  FrequencyOfHitsEdit->setValue(config.FrequencyOfHits);
  hitsGrid->addWidget(BuddyLabel("&Maximum Hits:", MaximumHitsEdit, hits), 0, 0);
  hitsGrid->addWidget(MaximumHitsEdit, 0, 1);
  hitsGrid->addWidget(BuddyLabel("&Every N-th Hit:", FrequencyOfHitsEdit, hits), 0, 2);
  hitsGrid->addWidget(FrequencyOfHitsEdit, 0, 3);
  layout->addWidget(hits);

  // Context.
  auto* context = new QGroupBox(QStringLiteral(" Context "), this);
  auto* contextGrid = new QGridLayout(context);
  ContextTypeBox = new QComboBox(context);
  ContextTypeBox->addItems({QStringLiteral("Characters"), QStringLiteral("Words"), QStringLiteral("Lines"),
                            QStringLiteral("Sentence")});
  ContextSizeEdit = new QSpinBox(context);
  ContextSizeLabel = BuddyLabel("Context Si&ze:", ContextSizeEdit, context);
  SentenceOptionsButton = new QPushButton(QStringLiteral("&Options.."), context);
  BigContextBox = new QComboBox(context);
  for (std::int32_t size : kBigContextChoices) BigContextBox->addItem(QStringLiteral("%1 K").arg(size));
  // The stored size picks a row by size / 10 - 1, so 10, 20 and 30 map to rows 0, 1 and 2, the
  // same order in which kBigContextChoices filled the box.
  BigContextBox->setCurrentIndex(BigContextSizeChoice(config.BigContextSize) / 10 - 1);
  auto* typeLabel = BuddyLabel("Context T&ype:", ContextTypeBox, context);
  contextGrid->addWidget(typeLabel, 0, 0);
  contextGrid->addWidget(ContextTypeBox, 0, 1);
  contextGrid->addWidget(ContextSizeLabel, 0, 2);
  contextGrid->addWidget(ContextSizeEdit, 0, 3);
  // The options button shares the size field's grid cell; ContextTypeChanged shows exactly one of
  // the two, the button only for Sentence.
  contextGrid->addWidget(SentenceOptionsButton, 0, 3);
  contextGrid->addWidget(BuddyLabel("Context &Window Size:", BigContextBox, context), 1, 0);
  contextGrid->addWidget(BigContextBox, 1, 1);
  // Line ends are always LF here; the control stays for the layout's sake.
  auto* endOfLineLabel = new QLabel(QStringLiteral("End of Line:"), context);
  auto* endOfLineEdit = new QLineEdit(QStringLiteral("LF"), context);
  for (QWidget* hidden : {static_cast<QWidget*>(endOfLineLabel), static_cast<QWidget*>(endOfLineEdit)}) {
    hidden->setVisible(false);
    hidden->setEnabled(false);
  }
  // Only these four widgets follow contextEnabled; the window size box and options button are left
  // as they are.
  for (QWidget* w : {static_cast<QWidget*>(typeLabel), static_cast<QWidget*>(ContextTypeBox),
                     static_cast<QWidget*>(ContextSizeLabel), static_cast<QWidget*>(ContextSizeEdit)})
    w->setEnabled(contextEnabled);
  layout->addWidget(context);

  // Wildcards.
  auto* wildcards = new QGroupBox(QStringLiteral(" Wildcards "), this);
  auto* wildGrid = new QGridLayout(wildcards);
  WildCard0orMoreEdit = CharEdit(wildcards);
  WildCard0or1Edit = CharEdit(wildcards);
  WildCardExactly1Edit = CharEdit(wildcards);
  WildCardMatchWordsEdit = CharEdit(wildcards);
  TagSearchSeparatorEdit = CharEdit(wildcards);
  MatchWordsLoEdit = new QSpinBox(wildcards);
  MatchWordsHiEdit = new QSpinBox(wildcards);
  MatchWordsLoEdit->setRange(0, kMaxMatchWords);
  MatchWordsHiEdit->setRange(0, kMaxMatchWords);
  wildGrid->addWidget(BuddyLabel("&Any characters:", WildCard0orMoreEdit, wildcards), 0, 0);
  wildGrid->addWidget(WildCard0orMoreEdit, 0, 1);
  wildGrid->addWidget(BuddyLabel("One or &none:", WildCard0or1Edit, wildcards), 0, 2);
  wildGrid->addWidget(WildCard0or1Edit, 0, 3);
  wildGrid->addWidget(BuddyLabel("E&xactly one:", WildCardExactly1Edit, wildcards), 0, 4);
  wildGrid->addWidget(WildCardExactly1Edit, 0, 5);
  wildGrid->addWidget(BuddyLabel("Word-&count:", WildCardMatchWordsEdit, wildcards), 1, 0);
  wildGrid->addWidget(WildCardMatchWordsEdit, 1, 1);
  wildGrid->addWidget(BuddyLabel("skips at &least:", MatchWordsLoEdit, wildcards), 1, 2);
  wildGrid->addWidget(MatchWordsLoEdit, 1, 3);
  wildGrid->addWidget(BuddyLabel("a&t most:", MatchWordsHiEdit, wildcards), 1, 4);
  wildGrid->addWidget(MatchWordsHiEdit, 1, 5);
  wildGrid->addWidget(BuddyLabel("Tag search se&parator:", TagSearchSeparatorEdit, wildcards), 2, 0, 1, 3);
  wildGrid->addWidget(TagSearchSeparatorEdit, 2, 3);
  layout->addWidget(wildcards);

  // Characters.
  auto* characters = new QGroupBox(QStringLiteral(" Characters "), this);
  auto* charGrid = new QGridLayout(characters);
  DelimitersBox = HistoryBox(config.DelimiterHistory);
  SkippingBox = HistoryBox(config.SkippingHistory);
  EqualCharsBox = HistoryBox(config.EqualHistory);
  charGrid->addWidget(BuddyLabel("Characters to treat as &delimiters:", DelimitersBox, characters), 0, 0);
  charGrid->addWidget(DelimitersBox, 0, 1);
  charGrid->addWidget(BuddyLabel("S&kipping characters:", SkippingBox, characters), 1, 0);
  charGrid->addWidget(SkippingBox, 1, 1);
  charGrid->addWidget(BuddyLabel("E&qual characters:", EqualCharsBox, characters), 2, 0);
  charGrid->addWidget(EqualCharsBox, 2, 1);
  charGrid->setColumnStretch(1, 1);
  layout->addWidget(characters);

  HighlightCollocatesBox = new QCheckBox(QStringLiteral("Highlight Collocate&s"), this);
  layout->addWidget(HighlightCollocatesBox);
  // How texts loaded from now on are read: UTF-8 and UTF-16 files converted
  // into the code page of the language, or every text byte for byte.
  UnicodeTextsBox = new QCheckBox(QStringLiteral("Convert &Unicode texts (UTF-8, UTF-16) when loading"), this);
  layout->addWidget(UnicodeTextsBox);

  auto* buttons = new QDialogButtonBox(this);
  RevertButton = buttons->addButton(QStringLiteral("&Revert to default"), QDialogButtonBox::ResetRole);
  HeadingsButton = buttons->addButton(QStringLiteral("&Headings..."), QDialogButtonBox::ActionRole);
  OKButton = AddOkCancelButtons(*this, buttons).OK;
  connect(RevertButton, &QPushButton::clicked, this, &TConcordConfigDlg::RevertToDefault);
  // The headings and sentence dialogs work on the same state_ and codec_ as this dialog, so their
  // changes apply whether or not this dialog ends with OK.
  connect(HeadingsButton, &QPushButton::clicked, this, [this] { ExecuteHeadingsDlg(state_, codec_, this); });
  connect(SentenceOptionsButton, &QPushButton::clicked, this, [this] { ExecuteSentCfgDlg(state_, codec_, this); });
  layout->addWidget(buttons);

  // The current values.
  WildCard0orMoreEdit->setText(CharText(config.WildCard0orMore, codec_));
  WildCard0or1Edit->setText(CharText(config.WildCard0or1, codec_));
  WildCardExactly1Edit->setText(CharText(config.WildCardExactly1, codec_));
  WildCardMatchWordsEdit->setText(CharText(config.WildCardMatchWords, codec_));
  TagSearchSeparatorEdit->setText(CharText(config.TagSearchSeparator, codec_));
  MatchWordsLoEdit->setValue(config.MatchWordsLo);
  MatchWordsHiEdit->setValue(config.MatchWordsHi);
  // The spin box signals are connected further down, so the limits tying the two counts together
  // are set here by hand.
  WordCountsChanged();
  DelimitersBox->setEditText(codec_.Decode(config.NonWordChars));
  SkippingBox->setEditText(codec_.Decode(config.SkippingChars));
  EqualCharsBox->setEditText(codec_.Decode(config.EqualChars));
  HighlightCollocatesBox->setChecked(config.HighlightCollocates);
  // This flag lives in the general settings rather than in ConcordConfig, so Values never returns
  // it and only accept stores it.
  UnicodeTextsBox->setChecked(state_.General.UnicodeTexts);
  // A stored type above 3 falls back to 0, Characters.
  const int type = config.ContextType <= 3 ? config.ContextType : 0;
  ContextTypeBox->setCurrentIndex(type);
  // Called directly because the index signal is connected only on the next line, and because
  // setting row 0 on a box already at row 0 emits no change at all.
  ContextTypeChanged(type);
  connect(ContextTypeBox, &QComboBox::currentIndexChanged, this, &TConcordConfigDlg::ContextTypeChanged);
  connect(ContextSizeEdit, &QSpinBox::valueChanged, this,
          [this](int size) { contextSizes_[ContextTypeBox->currentIndex() & 3] = size; });
  connect(MatchWordsLoEdit, &QSpinBox::valueChanged, this, &TConcordConfigDlg::WordCountsChanged);
  connect(MatchWordsHiEdit, &QSpinBox::valueChanged, this, &TConcordConfigDlg::WordCountsChanged);
  // The key filter in eventFilter applies to these numeric fields only.
  for (QObject* numeric : {static_cast<QObject*>(MaximumHitsEdit), static_cast<QObject*>(FrequencyOfHitsEdit),
                           static_cast<QObject*>(ContextSizeEdit), static_cast<QObject*>(MatchWordsLoEdit),
                           static_cast<QObject*>(MatchWordsHiEdit)})
    numeric->installEventFilter(this);
  // The combo boxes are watched for focus loss, which files their text into the history.
  for (QComboBox* box : {DelimitersBox, SkippingBox, EqualCharsBox}) box->installEventFilter(this);
  MaximumHitsEdit->setFocus();
}

// NoInsert keeps Enter from adding items itself; entries are added only through KeepInHistory,
// which writes the history vector first.
QComboBox* TConcordConfigDlg::HistoryBox(const std::vector<std::string>& history) {
  auto* box = new QComboBox(this);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumWidth(260);
  for (const std::string& entry : history) box->addItem(codec_.Decode(entry));
  return box;
}

// Any box other than the delimiter and skipping boxes maps to the equal-characters history.
std::vector<std::string>& TConcordConfigDlg::HistoryOf(QComboBox* box) {
  ConcordConfig& config = state_.ConcordConfig;
  return box == DelimitersBox ? config.DelimiterHistory
         : box == SkippingBox ? config.SkippingHistory
                              : config.EqualHistory;
}

// The box is rebuilt from the updated vector so its items match the stored history exactly; the
// blocker keeps clear and addItem from emitting change signals meanwhile. An empty text leaves the
// edit field blank instead of selecting row 0, which then holds an older entry.
void TConcordConfigDlg::KeepInHistory(QComboBox* box) {
  std::vector<std::string>& history = HistoryOf(box);
  const QString text = codec_.Decode(AddToHistory(history, codec_.Encode(box->currentText())));
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& entry : history) box->addItem(codec_.Decode(entry));
  if (text.isEmpty())
    box->setEditText(QString());
  else
    box->setCurrentIndex(0);
}

// Changing the type swaps the size range and shows that type's remembered size; Sentence shows the
// options button instead of the size.
void TConcordConfigDlg::ContextTypeChanged(int type) {
  type &= 3;
  const bool sentence = type == 3;
  ContextSizeEdit->setVisible(!sentence);
  ContextSizeLabel->setVisible(!sentence);
  SentenceOptionsButton->setVisible(sentence);
  // Without the blocker, setRange could clamp the old value and the lambda above would store it
  // under the new type: with Characters at 500, switching to Words would clamp to 40 and overwrite
  // the Words size with 40.
  const QSignalBlocker block(ContextSizeEdit);
  ContextSizeEdit->setRange(kContextSizeRanges[type].Min, kContextSizeRanges[type].Max);
  ContextSizeEdit->setValue(contextSizes_[type]);
}

// With lower 2 and upper 5, the upper box's minimum becomes 2 and the lower box's maximum becomes
// 5.
void TConcordConfigDlg::WordCountsChanged() {
  // The upper count never falls below the lower one.
  MatchWordsHiEdit->setMinimum(MatchWordsLoEdit->value());
  MatchWordsLoEdit->setMaximum(MatchWordsHiEdit->value());
}

void TConcordConfigDlg::RevertToDefault() {
  WildCardMatchWordsEdit->setText(QStringLiteral("@"));
  // The limits are widened first so the new pair is not clamped by the old one: with lower 7 and
  // upper 8, the upper box's minimum is 7 and setting it to 5 would give 7.
  MatchWordsLoEdit->setMaximum(kMaxMatchWords);
  MatchWordsHiEdit->setMinimum(0);
  MatchWordsLoEdit->setValue(2);
  MatchWordsHiEdit->setValue(5);
  // setValue emits nothing when a value is unchanged, so the limits are retied explicitly. The
  // hit, context and single-character wildcard fields keep their contents.
  WordCountsChanged();
  DelimitersBox->setEditText(codec_.Decode(kDefaultNonWordChars));
  SkippingBox->setEditText(QStringLiteral("-="));
  EqualCharsBox->setEditText(QString());
  TagSearchSeparatorEdit->setText(QStringLiteral("&"));
}

// The character check applies to every watched object except the three combo boxes, which accept
// any text.
bool TConcordConfigDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched != DelimitersBox && watched != SkippingBox &&
      watched != EqualCharsBox) {
    // Numeric fields take digits and backspace; any other character beeps.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys whose text is empty (arrows, function keys) or a control character such as backspace or
    // tab pass; returning true swallows the key.
    if (!text.isEmpty() && text.front() >= QChar(' ') && !text.front().isDigit()) {
      QApplication::beep();
      return true;
    }
  }
  // qobject_cast fails for line edits and spin boxes, so only the three combo boxes file their
  // text on focus loss.
  if (event->type() == QEvent::FocusOut)
    if (auto* box = qobject_cast<QComboBox*>(watched)) KeepInHistory(box);
  return QDialog::eventFilter(watched, event);
}

TSearchOptionsValues TConcordConfigDlg::Values() {
  const ConcordConfig& config = state_.ConcordConfig;
  TSearchOptionsValues values;
  // A maximum that is not a number keeps the old one.
  const std::string text = TrimField(MaximumHitsEdit->text().toStdString());
  long long maximum = config.MaximumHits;
  long long parsed = 0;
  // from_chars accepts a leading minus sign; text with trailing characters fails the end check and
  // keeps the old maximum.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (!text.empty() && error != std::errc::invalid_argument && end == text.data() + text.size())
    maximum = error == std::errc::result_out_of_range ? INT32_MAX : parsed;
  values.MaximumHits = static_cast<std::int32_t>(std::clamp<long long>(maximum, 1, INT32_MAX));
  // The field is rewritten with the number actually used, so the user sees the clamped value.
  MaximumHitsEdit->setText(QString::number(values.MaximumHits));
  // interpretText commits text typed but not yet applied, so value() below reflects what the field
  // shows.
  for (QSpinBox* spin : {FrequencyOfHitsEdit, ContextSizeEdit, MatchWordsLoEdit, MatchWordsHiEdit})
    spin->interpretText();
  values.FrequencyOfHits = FrequencyOfHitsEdit->value();
  values.ContextType = static_cast<std::uint8_t>(ContextTypeBox->currentIndex() & 3);
  values.ContextSize = ContextSizeEdit->value();
  values.NonWordChars = codec_.Encode(DelimitersBox->currentText());
  values.SkippingChars = codec_.Encode(SkippingBox->currentText());
  values.EqualChars = codec_.Encode(EqualCharsBox->currentText());
  values.WildCard0orMore = TextChar(WildCard0orMoreEdit->text(), codec_);
  values.WildCard0or1 = TextChar(WildCard0or1Edit->text(), codec_);
  values.WildCardExactly1 = TextChar(WildCardExactly1Edit->text(), codec_);
  values.WildCardMatchWords = TextChar(WildCardMatchWordsEdit->text(), codec_);
  values.MatchWordsLo = static_cast<std::uint8_t>(MatchWordsLoEdit->value());
  values.MatchWordsHi = static_cast<std::uint8_t>(MatchWordsHiEdit->value());
  // The separator is encoded as a whole string, unlike the wildcards, which are cut to one byte by
  // TextChar.
  values.TagSearchSeparator = codec_.Encode(TagSearchSeparatorEdit->text());
  values.HighlightCollocates = HighlightCollocatesBox->isChecked();
  // A row of -1 is clamped to 0, giving the first choice, 10.
  values.BigContextSize = kBigContextChoices[std::clamp(BigContextBox->currentIndex(), 0, 2)];
  return values;
}

void TConcordConfigDlg::accept() {
  // Filing the histories first makes each box show its text as stored in history before Values
  // reads it.
  for (QComboBox* box : {DelimitersBox, SkippingBox, EqualCharsBox}) KeepInHistory(box);
  // When ConfirmSearchOptions reports the equal characters invalid, the dialog stays open with the
  // focus on that box and the Unicode flag is not stored.
  if (!ConfirmSearchOptions(state_, Values()).EqualCharsValid) {
    EqualCharsBox->setFocus();
    return;
  }
  state_.General.UnicodeTexts = UnicodeTextsBox->isChecked();
  QDialog::accept();
}

// done runs on Cancel and window close as well, so the combo box histories are kept even when the
// options are not applied.
void TConcordConfigDlg::done(int result) {
  for (QComboBox* box : {DelimitersBox, SkippingBox, EqualCharsBox}) KeepInHistory(box);
  QDialog::done(result);
}

}  // namespace korvane::gui
