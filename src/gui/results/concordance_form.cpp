// The concordance window.
#include "gui/results/concordance_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/busy_flags.h"
#include "base/errors.h"
#include "app/program_state.h"
#include "frequency/collocates.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"
#include "gui/results/concord_lines.h"
#include "gui/results/concordance_sort_commands.h"
#include "gui/results/strings_view.h"
#include "gui/search/context_options_form.h"
#include "gui/tags/tag_info_form.h"
#include "results/concord_edits.h"
#include "results/hit_marks.h"
#include "results/larger_context.h"
#include "results/window_sort.h"
#include "search/search.h"
#include "tags/tag_info.h"

namespace korvane::gui {

// Only a count of exactly 1 is singular. For example, 1 gives "  1 match", while 0 and 3 give "  0
// matches" and "  3 matches".
QString MatchCountText(int count) {
  return QStringLiteral("  %1 match%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("es"));
}

QString TemplateText(const TextCodec& codec, const std::string& pattern) {
  return QStringLiteral("Strings matching: ") + codec.Decode(pattern);
}

// An empty pattern gives the plain title without brackets.
QString ConcordanceCaption(const TextCodec& codec, const std::string& pattern) {
  return pattern.empty() ? QStringLiteral("Concordance")
                         : QStringLiteral("Concordance - [") + codec.Decode(pattern) + "]";
}

QString OriginalOrderText() { return Q(korvane::OriginalOrderText()); }
QString UnorderedText() { return Q(korvane::UnorderedText()); }
QString ClipboardErrorMessage() { return QStringLiteral("Unable to add text to clipboard!"); }

namespace {

// The colour of a label: blue.
constexpr std::int32_t kLabelColor = 0xFF0000;  // 0x00BBGGRR
// The collocate colour while a search still runs: yellow.
constexpr std::int32_t kRunningCollocateColor = 0x00FFFF;
// The hit count at which shading of collocates starts during a search.
constexpr int kFirstShadedHit = 100;

// Line and sentence contexts are shown left-justified and may wrap; every other context type is
// centred on the hit.
bool LeftAligned(std::uint8_t contextType) { return contextType == ctxLines || contextType == ctxSentence; }

// The character format for one run of the context pane: the font's face and style, with its colour
// as the text colour.
QTextCharFormat CharFormatOf(const TFont& font) {
  QTextCharFormat format;
  format.setFont(ToQFont(font));
  format.setForeground(ToQColor(font.Color));
  return format;
}

}  // namespace

TConcordanceForm::TConcordanceForm(ProgramState& state, TFrameServices& frame, QWidget* parent)
    : TChildForm(ChildKind::Concordance, parent), state_(state), frame_(frame) {
  const ConcordConfig& config = state.ConcordConfig;
  // A stored context type beyond ctxSentence falls back to ctxCharacters.
  display_.ContextType = config.ContextType <= ctxSentence ? config.ContextType : std::uint8_t{ctxCharacters};
  for (int i = 0; i < 4; ++i) display_.ContextSizes[i] = config.ContextSizes[i];
  highlightCollocates_ = config.HighlightCollocates;
  items_ = std::make_unique<TConcordItems>(state);
  items_->SetDisplay(display_);
  // lines_ keeps a reference to *items_, so items_ has to be created first and has to outlive it.
  lines_ = std::make_unique<TConcordLines>(*items_);
  LastSort = TAdvancedSortColOptions{};
  // The window starts in original order, which matches the text that CreateControls puts in
  // SortOrderEdit.
  LastSort.FirstKey = pcOriginalOrder;
  CreateControls();
  CreateMenus();
  // Adds the sort menu and the save and print commands for this form; the object is not kept in a
  // member here.
  new TConcordanceSortCommands(*this, state, frame);  // the "&Sort" menu, Save and Print
  CMD_HiliteCollocates->setChecked(highlightCollocates_);
  ConcordWindow->SetSource(lines_.get());
  // Runs after CreateMenus, because ApplyAlignment reads CMD_WordWrap.
  ApplyAlignment();
  ApplyFonts();
  // Set after ApplyFonts, which sets CollocColor from the configuration; the search-time colour
  // stays until ApplyFonts runs again.
  items_->CollocColor = kRunningCollocateColor;
  setWindowTitle(ConcordanceCaption(frame_.Codec(), pattern_));
}

TConcordanceForm::~TConcordanceForm() {
  // Disconnecting first keeps activation signals from reaching a form that is being destroyed.
  disconnect(activation_);
  // Detaches the view from the lines before the items are cleared.
  ReleaseTexts();
  search_.reset();
  try {
    // Errors from clearing are swallowed, because a destructor must not throw.
    items_->Clear();
  } catch (...) {
  }
}

void TConcordanceForm::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Splitter = new QSplitter(Qt::Vertical, this);
  ContextWindow = new QTextEdit(Splitter);
  ContextWindow->setReadOnly(true);
  ContextWindow->setLineWrapMode(QTextEdit::NoWrap);
  ContextWindow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ContextWindow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A minimum height of 1 lets SetPaneHeight shrink the pane to a single pixel while hits are
  // concealed.
  ContextWindow->setMinimumHeight(1);
  ContextWindow->installEventFilter(this);
  ConcordWindow = new TStringsView(Splitter);
  ConcordWindow->SetCodec(frame_.Codec());
  ConcordWindow->SetEnableSelect(true);
  ConcordWindow->SetMultiSelect(true);
  ConcordWindow->SetExtendedSelect(true);
  ConcordWindow->setContextMenuPolicy(Qt::CustomContextMenu);
  // The viewport receives the mouse presses used for Alt+click deletion, and the view itself
  // receives the key presses that eventFilter handles.
  ConcordWindow->viewport()->installEventFilter(this);
  ConcordWindow->installEventFilter(this);
  Splitter->addWidget(ContextWindow);
  Splitter->addWidget(ConcordWindow);
  // Neither part can be collapsed, so the context pane never disappears completely.
  Splitter->setCollapsible(0, false);
  Splitter->setCollapsible(1, false);
  Splitter->setChildrenCollapsible(false);
  layout->addWidget(Splitter, 1);

  auto* bar = new QWidget(this);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(4, 2, 4, 2);
  // Makes a flat, read-only status field. A width of 0 leaves the size to the stretch factor
  // alone.
  const auto field = [bar, barLayout](int stretch, int width) {
    auto* edit = new QLineEdit(bar);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setBackgroundRole(QPalette::Window);
    if (width > 0) edit->setFixedWidth(width);
    barLayout->addWidget(edit, stretch);
    return edit;
  };
  MatchCountEdit = field(0, 110);
  SortOrderEdit = field(0, 180);
  TemplateEdit = field(1, 0);
  MatchCountEdit->setText(QStringLiteral("  0 Matches"));
  SortOrderEdit->setText(OriginalOrderText());
  setTabOrder(MatchCountEdit, SortOrderEdit);
  setTabOrder(SortOrderEdit, TemplateEdit);
  layout->addWidget(bar);
  // Focus given to the form goes on to the line view.
  setFocusProxy(ConcordWindow);

  // The view asks for the text, format and label of each visible line through FormatItem, so lines
  // are built only when they are drawn.
  ConcordWindow->OnFormatItem = [this](TStringsView&, int index, QString& text, TSVFormatArray& format,
                                       TSVLabelInfo& label) { FormatItem(index, text, format, label); };
  ConcordWindow->OnItemChanged = [this](TStringsView&) { ItemChanged(); };
  connect(ConcordWindow, &QWidget::customContextMenuRequested, this, &TConcordanceForm::ShowPopup);
}

void TConcordanceForm::CreateMenus() {
  DisplayMenu = new QMenu(QStringLiteral("&Display"), this);
  menus_.push_back(DisplayMenu);
  // Adds an action with a status tip to the menu and connects its triggered signal to slot.
  const auto item = [this](QMenu* menu, const char* caption, const char* hint, auto slot) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setStatusTip(QString::fromUtf8(hint));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* fontMenu = DisplayMenu->addMenu(QStringLiteral("&Font"));
  fontMenu->menuAction()->setStatusTip(QStringLiteral("Change font in concordance window"));
  CMD_ChangeFont = item(fontMenu, "Change &Font ...", "Change main font in concordance window",
                        [this] { ChangeFont(FontKind::Normal); });
  CMD_ChangeHighlightFont = item(fontMenu, "Change &Highlight Font...", "Change font/colour of the search word",
                                 [this] { ChangeFont(FontKind::Hilite); });
  CMD_ChangeCollocateFont = item(fontMenu, "Change &Collocate Font ...", "Change fiont/colour of collocates",
                                 [this] { ChangeFont(FontKind::Collocate); });
  CMD_HiliteCollocates = item(DisplayMenu, "&Highlight Collocates", "Show collocates",
                              [this] { ToggleHighlightCollocates(); });
  CMD_ConcealHits = item(DisplayMenu, "Concea&l Hits", "Replace search term with -----", [this] { ToggleConcealHits(); });
  CMD_ConcealCollocates = item(DisplayMenu, "Conceal Collocates", "Replace collocates with -----",
                               [this] { ToggleConcealCollocates(); });
  CMD_ContextOptions = item(DisplayMenu, "Context &Type...", "Change context display type", [this] { ContextOptions(); });
  CMD_WordWrap = item(DisplayMenu, "&Word Wrap", "Control wrapping of lines longer than the display window",
                      [this] { ToggleWordWrap(); });
  QMenu* suppress = DisplayMenu->addMenu(QStringLiteral("&Suppress"));
  suppress->menuAction()->setStatusTip(QStringLiteral("Show/Hide selected items"));
  CMD_SuppressTags = suppress->addAction(QStringLiteral("&Tags"));
  CMD_SuppressPartOfSpeech = suppress->addAction(QStringLiteral("&Part of Speech"));
  CMD_SuppressWords = suppress->addAction(QStringLiteral("&Words"));
  for (QAction* action : {CMD_SuppressTags, CMD_SuppressPartOfSpeech, CMD_SuppressWords}) {
    action->setCheckable(true);
    // Each suppress action passes itself, so ToggleSuppress can undo the check that was just made.
    connect(action, &QAction::triggered, this, [this, action] { ToggleSuppress(action); });
  }
  for (QAction* action : {CMD_HiliteCollocates, CMD_ConcealHits, CMD_ConcealCollocates, CMD_WordWrap})
    action->setCheckable(true);
  DisplayMenu->addSeparator();
  CMD_Distribution = item(DisplayMenu, "Distri&bution...",
                          "Show distribution of hits across a file or the whole corpus",
                          [this] { emit DistributionRequested(); });
  DisplayMenu->addSeparator();
  CMD_DeleteItem = item(DisplayMenu, "&Delete Item(s)", "Delete selected item(s) from the concordance window",
                        [this] { DeleteSelected(); });
  CMD_DeleteItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  CMD_CopytoClipboard = item(DisplayMenu, "&Copy to Clipboard",
                             "Copy selected item(s) from the concordance window to clipboard",
                             [this] { CopyToClipboard(); });
  CMD_CopytoClipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // The window's own shortcuts also work while its menu is not in a menu bar.
  for (QAction* action : {CMD_DeleteItem, CMD_CopytoClipboard}) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }

  PopupMenu = new QMenu(this);
  AssignLetterMenu = PopupMenu->addMenu(QStringLiteral("Assign Letter"));
  // Adds 26 letter actions in alphabetical order, so LetterItems[letter - 'a'] is the action for
  // that letter, as PreparePopup relies on.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    QAction* action = AssignLetterMenu->addAction(QString(QChar(letter)));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, letter] { AssignLetter(letter); });
    LetterItems.push_back(action);
  }
  RemoveLetterItem = item(PopupMenu, "Remove Letter", "", [this] { RemoveLetter(); });
  RemoveAllLettersItem = item(PopupMenu, "Remove All Letters", "", [this] { RemoveAllLetters(); });
  PopupMenu->addSeparator();
  DisplayInfoItem = item(PopupMenu, "Display Info", "", [this] { DisplayInfo(clickedLine_); });
  DisplayInfoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  DisplayInfoItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Ctrl+I without the menu: the current line.
  auto* infoKey = new QAction(this);
  infoKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
  infoKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(infoKey, &QAction::triggered, this, [this] { DisplayInfo(ConcordWindow->Current()); });
  addAction(infoKey);
}

// ---- The search into the window ------------------------------------------------

void TConcordanceForm::SetSearch(std::unique_ptr<TSearch> search) { search_ = std::move(search); }

void TConcordanceForm::DropSearch() { search_.reset(); }

void TConcordanceForm::SetPattern(const std::string& pattern) {
  pattern_ = pattern;
  setWindowTitle(ConcordanceCaption(frame_.Codec(), pattern_));
  TemplateEdit->setText(TemplateText(frame_.Codec(), pattern_));
}

// The appended search's name is added to the pattern, so "cat" followed by "dog" gives "cat/dog".
// appended_ makes SearchFinished drop a sort that may no longer hold.
void TConcordanceForm::BeginAppend(std::unique_ptr<TSearch> search, const std::string& name) {
  search_ = std::move(search);
  appended_ = true;
  SetPattern(pattern_ + "/" + name);
  items_->CollocColor = kRunningCollocateColor;
  ConcordWindow->RefreshView();
}

void TConcordanceForm::AddHit(TConcordItem& item) {
  // Serial numbers follow the order in which hits arrive. If Add throws, the counter is stepped
  // back, so the next hit gets the same number.
  item.Serial = serial_++;
  try {
    items_->Add(item);
  } catch (...) {
    --serial_;
    throw;
  }
  CollocatesAfterAdd(*items_, state_, state_.ConcordConfig.HighlightCollocates);
  ConcordWindow->ItemsChanged();
  // At exactly kFirstShadedHit hits the whole view is redrawn once, since collocate shading starts
  // there; other hits only notify the view through ItemsChanged.
  if (items_->Count() == kFirstShadedHit) ConcordWindow->RefreshView();
  RefreshCounts();
}

void TConcordanceForm::SearchFinished() {
  {
    // The busy cursor is scoped to the collocate pass alone.
    BusyCursor cursor(state_.host);
    CollocatesAfterSearch(*items_, state_, highlightCollocates_);
  }
  if (appended_) {
    std::string sortOrder;
    // After an append, an earlier sort may no longer hold; when ForgetSortAfterAppend drops it,
    // the sort field shows the text it returns.
    if (ForgetSortAfterAppend(LastSort, sortOrder)) SortOrderEdit->setText(Q(sortOrder));
  }
  ConcordWindow->ItemsChanged();
  ConcordWindow->RefreshView();
  RefreshCounts();
  // When no line is current, the first line becomes current, so the pane has a hit to show.
  if (ConcordWindow->Current() < 0 && items_->Count() > 0) ConcordWindow->SetCurrent(0);
  RebuildPane();
  ConcordWindow->setFocus();
}

void TConcordanceForm::RefreshCounts() {
  MatchCountEdit->setText(MatchCountText(items_->Count()));
  TemplateEdit->setText(TemplateText(frame_.Codec(), pattern_));
}

// ---- Drawing -----------------------------------------------------------------

void TConcordanceForm::FormatItem(int index, QString& text, TSVFormatArray& format, TSVLabelInfo& label) {
  // An out-of-range index leaves the text, format and label untouched.
  if (index < 0 || index >= items_->Count()) return;
  text = frame_.Codec().Decode(items_->DisplayLine(index));
  const TConcordItem& item = items_->Item(index);
  format = items_->Format(index);
  // A line with an assigned letter gets that letter as a bold label in kLabelColor.
  if (item.Letter != kNoLetter) {
    label.Text = QString(QChar(item.Letter));
    label.Kind = 2;
    label.Font.Color = kLabelColor;
    label.Font.Style = 1;  // bold
  }
}

void TConcordanceForm::ApplyFonts() {
  const ConcordConfig& config = state_.ConcordConfig;
  ConcordWindow->setFont(ToQFont(config.NormalFont));
  ConcordWindow->SetFontColor(ToQColor(config.NormalFont.Color));
  const TLineFonts fonts = LineFontsOf(config);
  // The normal font is passed in the view's font-info form next to the highlight and collocate
  // fonts that LineFontsOf derives from the configuration.
  TSVFontInfo normal{config.NormalFont.Name, config.NormalFont.Style, config.NormalFont.Color, config.NormalFont.Size};
  ConcordWindow->SetFonts({normal, fonts.Hilite, fonts.Collocate});
  // The configured collocate colour replaces the colour used while a search runs.
  items_->CollocColor = config.CollocateFont.Color;
  // The label column is made two characters wide in the new font.
  ConcordWindow->SetLabelWidth(2 * ConcordWindow->CharWidth());
  RebuildPane();
}

void TConcordanceForm::ApplyAlignment() {
  // Word wrap is honoured only for left-justified types; centred lines never wrap.
  if (LeftAligned(display_.ContextType)) {
    ConcordWindow->SetAlignment(TAlignment::taLeftJustify);
    ConcordWindow->SetWordWrap(CMD_WordWrap->isChecked());
  } else {
    ConcordWindow->SetAlignment(TAlignment::taCenter);
    ConcordWindow->SetWordWrap(false);
  }
}

// ---- The larger context ------------------------------------------------------------

void TConcordanceForm::ClearPane() {
  ContextWindow->clear();
  paneHasHit_ = false;
  paneText_.clear();
}

// The pane is rebuilt from scratch each time. It is cleared first, so a missing or out-of-range
// current line leaves it empty.
void TConcordanceForm::RebuildPane() {
  const int index = ConcordWindow->Current();
  ClearPane();
  if (index < 0 || index >= items_->Count()) return;
  const ConcordConfig& config = state_.ConcordConfig;
  TLargerContext context;
  try {
    context = LargerContext(state_, *items_, index);
  } catch (const std::exception&) {
    context.Text = kOutOfMemoryLine;
    context.HitStart = context.HitEnd = 0;
  }
  // The raw text is kept so that CopyPaneSelection can map document positions back to byte
  // offsets.
  paneText_ = std::move(context.Text);
  // Updates are switched off while the three runs are inserted and the caret is moved.
  ContextWindow->setUpdatesEnabled(false);
  ContextWindow->setLineWrapMode(CMD_WordWrap->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  const std::string_view text(paneText_);
  // HitStart and HitEnd are byte offsets into the text, which is split into three decoded runs.
  // For example, "a cat sat" with a hit from 2 to 5 gives "a ", "cat" and " sat".
  const auto start = static_cast<std::size_t>(context.HitStart);
  const auto end = static_cast<std::size_t>(context.HitEnd);
  const QString before = frame_.Codec().Decode(text.substr(0, start));
  const QString hit = frame_.Codec().Decode(text.substr(start, end - start));
  const QString after = frame_.Codec().Decode(text.substr(end));
  QTextCursor cursor(ContextWindow->document());
  cursor.insertText(before, CharFormatOf(config.NormalFont));
  // The document counts a CR LF pair as one character: the hit's place is
  // taken from the document, not from the text.
  paneHitStart_ = cursor.position();
  cursor.insertText(hit, CharFormatOf(config.HiliteFont));
  // The hit's length is measured in document positions, the same units as paneHitStart_.
  paneHitLength_ = cursor.position() - paneHitStart_;
  cursor.insertText(after, CharFormatOf(config.NormalFont));
  paneHasHit_ = true;
  // The hit scrolled into view: the caret to its end, then to its start.
  QTextCursor caret(ContextWindow->document());
  caret.setPosition(paneHitStart_ + paneHitLength_);
  ContextWindow->setTextCursor(caret);
  ContextWindow->ensureCursorVisible();
  // Moving to the start second makes the start win when the hit is larger than the visible area.
  caret.setPosition(paneHitStart_);
  ContextWindow->setTextCursor(caret);
  ContextWindow->ensureCursorVisible();
  ContextWindow->setUpdatesEnabled(true);
  // Once laid out, the pane shows the hit again (it may have moved).
  QTimer::singleShot(0, ContextWindow, [this] { ContextWindow->ensureCursorVisible(); });
}

// A quarter of the splitter's height, rounded to nearest: 402 gives 404 / 4 = 101.
int TConcordanceForm::QuarterHeight() const { return (Splitter->height() + 2) / 4; }

void TConcordanceForm::SetPaneHeight(int height) {
  const int total = Splitter->height();
  // The pane gets at least 1 pixel and leaves the list at least 1. For example, with a total of
  // 400 and a request of 500, the pane gets 399 and the list gets 1.
  height = std::clamp(height, 1, std::max(1, total - 1));
  Splitter->setSizes({height, std::max(1, total - height)});
  // The hit stays in view at the new height, once the pane has it.
  QTimer::singleShot(0, ContextWindow, [this] { ContextWindow->ensureCursorVisible(); });
}

void TConcordanceForm::ItemChanged() {
  RebuildPane();
  // Only the active MDI child writes the status line.
  if (IsActiveChild()) frame_.ShowChildStatus(CurrentLineStatus());
}

QString TConcordanceForm::CurrentLineStatus() const {
  const int index = ConcordWindow->Current();
  if (index < 0 || index >= items_->Count()) return {};
  const TConcordItem& item = items_->Item(index);
  // The text index is checked against the corpus before Texts is indexed.
  if (item.TextIndex < 0 || item.TextIndex >= state_.corpus.Count()) return {};
  const TTagInfo query(state_);
  std::string location;
  try {
    // If the location cannot be built, the status still shows the corpus files, without a
    // location.
    location = LocationText(state_.ConcordConfig, query, item.TextIndex, item.HitStart);
  } catch (const std::exception&) {
  }
  return QStringLiteral("  ") + Q(state_.corpus.Texts[static_cast<std::size_t>(item.TextIndex)].CorpusFiles) +
         " " + frame_.Codec().Decode(location);
}

// ---- Display commands ---------------------------------------------------------

void TConcordanceForm::ChangeFont(FontKind kind) {
  ConcordConfig& config = state_.ConcordConfig;
  TFont& font = kind == FontKind::Normal ? config.NormalFont
                : kind == FontKind::Hilite ? config.HiliteFont
                                           : config.CollocateFont;
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font), this);
  if (!ok) return;
  // The dialog picks only the face, size and style; the font's old colour is kept.
  font = ToTFont(chosen, ToQColor(font.Color), font);
  // Every concordance window of the main window shows the new fonts.
  if (window() == this) {
    ApplyFonts();
    return;
  }
  for (TConcordanceForm* form : window()->findChildren<TConcordanceForm*>()) form->ApplyFonts();
}

void TConcordanceForm::ResetCollocates() {
  // Collocates are freed and highlighting is turned off, because they were computed over the items
  // as they were before the change; the user has to turn highlighting back on.
  FreeCollocates(*items_);
  highlightCollocates_ = false;
  CMD_HiliteCollocates->setChecked(false);
  SetCollocHighlight(*items_, state_, false);
  ConcordWindow->RefreshView();
}

void TConcordanceForm::ToggleHighlightCollocates() {
  highlightCollocates_ = !highlightCollocates_;
  CMD_HiliteCollocates->setChecked(highlightCollocates_);
  try {
    SetCollocHighlight(*items_, state_, highlightCollocates_);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
  }
  ConcordWindow->RefreshView();
}

void TConcordanceForm::ToggleConcealHits() {
  display_.ConcealHits = !display_.ConcealHits;
  CMD_ConcealHits->setChecked(display_.ConcealHits);
  items_->SetDisplay(display_);
  // The pane would show the hit.
  SetPaneHeight(display_.ConcealHits ? 1 : QuarterHeight());
  ConcordWindow->RefreshView();
}

void TConcordanceForm::ToggleConcealCollocates() {
  display_.ConcealCollocates = !display_.ConcealCollocates;
  CMD_ConcealCollocates->setChecked(display_.ConcealCollocates);
  items_->SetDisplay(display_);
  ConcordWindow->RefreshView();
}

void TConcordanceForm::ContextOptions() {
  ContextSettings settings;
  settings.ContextType = display_.ContextType;
  for (int i = 0; i < 4; ++i) settings.ContextSizes[i] = display_.ContextSizes[i];
  TContextOptionsForm dialog(state_, this);
  // A cancelled dialog leaves the display unchanged.
  if (!dialog.Execute(settings)) return;
  TConcordDisplay display = display_;
  display.ContextType = settings.ContextType;
  for (int i = 0; i < 4; ++i) display.ContextSizes[i] = settings.ContextSizes[i];
  SetDisplay(display);
}

void TConcordanceForm::SetDisplay(const TConcordDisplay& display) {
  display_ = display;
  items_->SetDisplay(display_);
  ApplyAlignment();
  ConcordWindow->RefreshView();
}

void TConcordanceForm::ToggleWordWrap() {
  // The checkable action has already flipped its check when triggered fires, so ApplyAlignment and
  // RebuildPane read the new state.
  ApplyAlignment();
  RebuildPane();
}

void TConcordanceForm::ToggleSuppress(QAction* item) {
  QAction* others[2] = {};
  int k = 0;
  // Collects the two suppress actions other than the one just toggled.
  for (QAction* a : {CMD_SuppressTags, CMD_SuppressPartOfSpeech, CMD_SuppressWords})
    if (a != item) others[k++] = a;
  // At least one of tags, part-of-speech tags and words stays visible.
  if (item->isChecked() && others[0]->isChecked() && others[1]->isChecked()) {
    // The action has already become checked; unchecking it here refuses a third suppression
    // without touching items_.
    item->setChecked(false);
    return;
  }
  items_->SuppressTags = CMD_SuppressTags->isChecked();
  items_->SuppressPartOfSpeech = CMD_SuppressPartOfSpeech->isChecked();
  items_->SuppressWords = CMD_SuppressWords->isChecked();
  ConcordWindow->RefreshView();
  RebuildPane();
}

// ---- Editing -----------------------------------------------------------------

void TConcordanceForm::DeleteSelected() {
  // Nothing is deleted while the program is busy, such as during a search.
  if (state_.Busy.IsBusy()) return;
  const std::vector<int> selected = ConcordWindow->Selection();
  // The selection is cleared before deleting, since the indices of the remaining lines shift.
  ConcordWindow->ClearSelection();
  if (DeleteItems(*items_, selected) > 0) {
    // Collocates are reset, because they were counted over the lines as they were before the
    // deletion.
    ResetCollocates();
    ClearPane();
    ConcordWindow->ItemsChanged();
    ConcordWindow->RefreshView();
    UpdateLabels();
    // A current line past the end moves to the last line; with no items left this sets -1.
    if (ConcordWindow->Current() >= items_->Count()) ConcordWindow->SetCurrent(items_->Count() - 1);
  }
  RefreshCounts();
}

void TConcordanceForm::UpdateLabels() { ConcordWindow->ShowLabels(AnyLetter(*items_)); }

void TConcordanceForm::SetClipboard(const QString& text) {
  QClipboard* clipboard = QApplication::clipboard();
  // There can be no clipboard, in which case an error is shown instead.
  if (clipboard == nullptr) {
    state_.host.ShowError(S(ClipboardErrorMessage()));
    return;
  }
  clipboard->setText(text);
}

// Maps a document position to a byte offset. For example, "a\r\nb" at position 2 gives offset 3,
// since a counts 1 and CR LF counts 2. Positions beyond the text stop at its size.
int TConcordanceForm::TextOffsetOfPosition(const std::string& text, int position) {
  // Every character is one position, except that a CR LF pair is one.
  std::size_t offset = 0;
  for (int p = 0; p < position && offset < text.size(); ++p)
    offset += text[offset] == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1;
  return static_cast<int>(offset);
}

void TConcordanceForm::CopyPaneSelection() {
  const QTextCursor cursor = ContextWindow->textCursor();
  const int selStart = cursor.selectionStart();
  const int selEnd = cursor.selectionEnd();
  // A selection that does not touch the hit is copied as the pane shows it. Otherwise the copy is
  // built from paneText_ with the hit marked.
  if (!paneHasHit_ || !SelectionTouchesHit(selStart, selEnd, paneHitStart_, paneHitStart_ + paneHitLength_)) {
    ContextWindow->copy();
    return;
  }
  const auto offset = [this](int position) { return TextOffsetOfPosition(paneText_, position); };
  SetClipboard(frame_.Codec().Decode(MarkHitInSelection(paneText_, offset(selStart), offset(selEnd),
                                                        offset(paneHitStart_),
                                                        offset(paneHitStart_ + paneHitLength_))));
}

void TConcordanceForm::CopyToClipboard() {
  // When the pane has the focus, only its selection is copied, never the list lines; with no
  // selection nothing is copied.
  if (ContextWindow->hasFocus()) {
    if (ContextWindow->textCursor().hasSelection()) CopyPaneSelection();
    return;
  }
  std::vector<int> selected = ConcordWindow->Selection();
  // The lines are copied in list order, whatever the order in which they were selected.
  std::sort(selected.begin(), selected.end());
  std::string text;
  for (int index : selected) {
    if (index < 0 || index >= items_->Count()) continue;
    const std::string line = items_->DisplayLine(index);
    // Each copied line ends with CR LF.
    text += MarkHitInLine(line, items_->Format(index)) + "\r\n";
  }
  // An empty selection leaves the clipboard untouched.
  if (selected.empty()) return;
  SetClipboard(frame_.Codec().Decode(text));
}

void TConcordanceForm::AssignLetter(char letter) {
  SetLetters(*items_, ConcordWindow->Selection(), static_cast<std::uint8_t>(letter));
  // The label width is recomputed in case the font has changed since the labels were last shown.
  ConcordWindow->SetLabelWidth(2 * ConcordWindow->CharWidth());
  ConcordWindow->ShowLabels(true);
  ConcordWindow->RefreshView();
}

void TConcordanceForm::RemoveLetter() {
  SetLetters(*items_, ConcordWindow->Selection(), kNoLetter);
  // The labels column is hidden once no line has a letter left.
  UpdateLabels();
  ConcordWindow->RefreshView();
}

void TConcordanceForm::RemoveAllLetters() {
  ClearLetters(*items_);
  ConcordWindow->ShowLabels(false);
  ConcordWindow->RefreshView();
}

void TConcordanceForm::DisplayInfo(int index) {
  if (index < 0 || index >= items_->Count()) return;
  // The hit as shown, but never concealed.
  const bool concealed = items_->Display.ConcealHits;
  items_->Display.ConcealHits = false;
  const std::string hitText = items_->HitText(index);
  items_->Display.ConcealHits = concealed;
  ConcordWindow->RefreshView();
  const TConcordItem& item = items_->Item(index);
  TTagInfoForm dialog(state_, item.TextIndex, item.HitStart, frame_.Codec().Decode(hitText), this);
  dialog.exec();
}

// ---- Pop-up menu and mouse ------------------------------------------------------

void TConcordanceForm::PreparePopup() {
  for (QAction* action : LetterItems) action->setChecked(false);
  // clickedLine_ is -1 when the click was not on a line, which disables the line commands.
  const bool valid = clickedLine_ >= 0 && clickedLine_ < items_->Count();
  AssignLetterMenu->setEnabled(valid);
  RemoveLetterItem->setEnabled(valid);
  DisplayInfoItem->setEnabled(valid);
  if (!valid) return;
  // Checks the letters already used in the selection; LettersOf has to return letters from 'a' to
  // 'z' for the index to be in range.
  for (std::uint8_t letter : LettersOf(*items_, ConcordWindow->Selection()))
    LetterItems[static_cast<std::size_t>(letter - 'a')]->setChecked(true);
}

void TConcordanceForm::ShowPopup(const QPoint& point) {
  clickedLine_ = ConcordWindow->ItemAtPoint(point, false);
  // A right-click on an unselected line makes it current, while a click on a selected line keeps
  // the selection for the menu's commands.
  if (clickedLine_ >= 0 && !ConcordWindow->IsSelected(clickedLine_)) ConcordWindow->SetCurrent(clickedLine_);
  PreparePopup();
  PopupMenu->popup(ConcordWindow->viewport()->mapToGlobal(point));
}

bool TConcordanceForm::eventFilter(QObject* watched, QEvent* event) {
  // Alt+left-click deletes the selection, and the press is consumed so it does not change the
  // selection first.
  if (ConcordWindow != nullptr && watched == ConcordWindow->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::AltModifier)) {
      DeleteSelected();
      return true;
    }
  }
  // The window's copy marks the hit, so the pane leaves Ctrl+C to it; Ctrl+A
  // stays "Advanced Search...".
  if (watched == ContextWindow && event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      // Ignoring the override keeps the text edit from taking these keys for itself, and returning
      // true stops it from seeing the event.
      event->ignore();
      return true;
    }
  }
  // The window's keys, also where no shortcut reaches the focused control.
  if ((watched == ContextWindow || watched == ConcordWindow) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      CopyToClipboard();
      return true;
    }
    // Only Ctrl on its own counts; any other modifier with it passes the key on.
    if (watched == ConcordWindow && key->modifiers() == Qt::ControlModifier) {
      if (key->key() == Qt::Key_D) {
        // Ctrl+D is consumed even while deletion is disabled during busy work.
        if (CMD_DeleteItem->isEnabled()) DeleteSelected();
        return true;
      }
      if (key->key() == Qt::Key_I) {
        DisplayInfo(ConcordWindow->Current());
        return true;
      }
    }
  }
  return TChildForm::eventFilter(watched, event);
}

// ---- Window events ---------------------------------------------------------------

void TConcordanceForm::showEvent(QShowEvent* event) {
  TChildForm::showEvent(event);
  // The setup below runs only on the first show.
  if (shown_) return;
  shown_ = true;
  // The pane height is set after the first show, when the splitter has its real height.
  SetPaneHeight(QuarterHeight());
  // Activation shows the current line's place in the status line;
  // deactivation restores it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub != nullptr && sub->mdiArea() != nullptr)
    activation_ = connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
      if (active == sub) {
        ConcordWindow->setFocus();
        frame_.ShowChildStatus(CurrentLineStatus());
      } else if (wasActive_) {
        frame_.ShowChildStatus({});
      }
      wasActive_ = active == sub;
    });
}

bool TConcordanceForm::IsActiveChild() const {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  return sub != nullptr && sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub;
}

void TConcordanceForm::resizeEvent(QResizeEvent* event) {
  TChildForm::resizeEvent(event);
  // A resize keeps the pane at a quarter of the height, except while hits are concealed, when it
  // stays at 1 pixel.
  if (!display_.ConcealHits) SetPaneHeight(QuarterHeight());
}

void TConcordanceForm::closeEvent(QCloseEvent* event) {
  // The window cannot be closed while a search is filling it.
  if (searching_) {
    event->ignore();
    return;
  }
  // Clears the clicked line and the status line before the base class closes the window.
  clickedLine_ = -1;
  frame_.ShowChildStatus({});
  TChildForm::closeEvent(event);
}

void TConcordanceForm::focusInEvent(QFocusEvent* event) {
  TChildForm::focusInEvent(event);
  // Focus reaching the form is passed on to the line view.
  ConcordWindow->setFocus();
}

// ---- Notifications ------------------------------------------------------------------

void TConcordanceForm::UpdateCommands(const BusyFlags& busy) {
  const bool idle = !busy.IsBusy();
  CMD_Distribution->setEnabled(idle);
  CMD_DeleteItem->setEnabled(idle);
  for (QMenu* menu : menus_)
    if (menu != DisplayMenu) menu->menuAction()->setVisible(idle);
}

void TConcordanceForm::TagSettingsChanged() {
  ConcordWindow->RefreshView();
  items_->ClearTags();
  // The stored sort's tag name is cleared, since the tracked tags may have changed.
  LastSort.TagName.clear();
  RebuildPane();
}

void TConcordanceForm::BigContextSizeChanged() { RebuildPane(); }

void TConcordanceForm::TextRemoved(int index) {
  // Returns false when no hit came from the removed text, and then nothing changes.
  if (!DropTextHits(*items_, index)) return;
  ConcordWindow->ClearSelection();
  ClearPane();
  ConcordWindow->ItemsChanged();
  ConcordWindow->RefreshView();
  RefreshCounts();
}

void TConcordanceForm::ReleaseTexts() {
  // The lines read the texts through their readers; nothing is drawn from now on.
  if (ConcordWindow != nullptr) ConcordWindow->SetSource(nullptr);
  ClearPane();
}

}  // namespace korvane::gui
