// The main window: layout, the idle update, child windows, and the frame
// notifications of the core.
#include "gui/app/frame_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusTipEvent>

#include "app/program_state.h"
#include "app/corpus_loader.h"
#include "gui/app/frame_commands.h"
#include "gui/app/frame_menu.h"
#include "gui/app/mdi_child.h"
#include "gui/app/program_icon.h"
#include "gui/app/gui_messages.h"
#include "gui/app/hint_bar.h"
#include "gui/app/qt_convert.h"
#include "gui/app/qt_host.h"
#include "gui/app/url_info_box.h"
#include "gui/corpus/corpora_list_dlg.h"
#include "gui/corpus/full_text_form.h"
#include "gui/results/concordance_sort_commands.h"
#include "gui/frequency/frequency_commands.h"
#include "gui/frequency/statistics_commands.h"

namespace korvane::gui {
namespace {

// The timer that keeps the menu in step while an operation runs.
constexpr int kIdleTimerIntervalMs = 1000;

}  // namespace

// Builds the window first, then the command objects, which take references to this window and the
// state.
TFrameForm::TFrameForm(ProgramState& state, QtHost& host, ConfigLocations locations, QStringList arguments,
                       QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      host_(host),
      locations_(std::move(locations)),
      arguments_(std::move(arguments)),
      codec_(state.Language) {
  setWindowTitle(FrameCaption({}));
  setWindowIcon(ProgramIcon());
  resize(960, 680);
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  hintBar_ = new THintBar(this);
  setStatusBar(hintBar_);
  // The menu comes before the commands, because ConnectCommands and the Window menu connection
  // below read its actions.
  menu_ = std::make_unique<TFrameMenu>(*this);
  commands_ = std::make_unique<TFrameCommands>(*this, state_, host_);
  frequency_ = new TFrequencyCommands(*this, state_, host_);
  statistics_ = std::make_unique<TStatisticsCommands>(*this, state_, host_);
  // The corpora list dialog is a child of this window and is refreshed from UpdateCorpusInfo,
  // CorpusChanged and TextRemoved.
  corporaList_ = new TCorporaListDlg(state_, *this, this);

  // The one-second timer is a fallback: when no user event arrives, only this timer notices that a
  // long operation has ended.
  idleTimer_.setInterval(kIdleTimerIntervalMs);
  connect(&idleTimer_, &QTimer::timeout, this, [this] {
    // While busy, and once more after: the end of an operation shows in the
    // menu even when no other event comes.
    const bool busy = state_.Busy.IsBusy();
    if (busy || wasBusy_) RunIdle();
    wasBusy_ = busy;
  });
  idleTimer_.start();
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TFrameForm::ChildActivated);
  connect(menu_->WindowMenu, &QMenu::aboutToShow, this, &TFrameForm::FillWindowMenu);
  ConnectCommands();
  // The filter is application-wide, so events in any window, dialogs included, can schedule a menu
  // update.
  qApp->installEventFilter(this);

  // Fills the status bar and menu before the window is first shown.
  UpdateCorpusInfo();
  RunIdle();
}

TFrameForm::~TFrameForm() {
  // The filter goes first, so events during teardown schedule nothing on a window that is being
  // destroyed.
  qApp->removeEventFilter(this);
  // The area outlives this destructor and may still activate a window.
  disconnect(mdiArea_, nullptr, this, nullptr);
  host_.SetFrame(nullptr);
  idleTimer_.stop();
  // The children go with the window's base class; they no longer report here.
  disconnect(mdiArea_, nullptr, this, nullptr);
  // The texts go with the program: first the windows that read them, then
  // every text with its streams, readers, index tables and temporary files.
  for (TChildForm* child : Children()) child->ReleaseTexts();
  // Texts are removed from the last index down, so each removal leaves the indexes still to be
  // removed unchanged; for example, with 3 texts the order is 2, 1, then 0.
  for (int i = state_.corpus.Count() - 1; i >= 0; --i) RemoveText(state_, i);
}

// Each action is connected with this window as context, so no connection outlives it; c, q and st
// are raw pointers to objects this window creates.
void TFrameForm::ConnectCommands() {
  TFrameMenu& m = *menu_;
  TFrameCommands* c = commands_.get();
  const auto on = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };
  on(m.FMF_LoadCorpusFiles, [c] { c->LoadCorpusFiles(); });
  on(m.FMF_LoadCorpusURL, [c] { c->LoadCorpusURL(); });
  on(m.FMF_CountWordsWhileLoading, [c] { c->ToggleCountWordsWhileLoading(); });
  on(m.FMF_StopLoadingURLs, [c] { c->StopLoadingURLs(); });
  on(m.FMF_UnloadCorpus, [c] { c->UnloadCorpus(); });
  on(m.FMF_ViewCorpus, [c] { c->ViewCorpus(); });
  on(m.FMF_OpenWorkspace, [c] { c->OpenWorkspaceFile(); });
  on(m.FMF_SaveWorkspace, [c] { c->SaveWorkspaceFile(); });
  on(m.FMF_SaveWorkspaceAs, [c] { c->SaveWorkspaceFileAs(); });
  on(m.FMF_SaveWorkspaceOnExit, [c] { c->ToggleSaveWorkspaceOnExit(); });
  on(m.FMF_CollectTagInformation, [c] { c->CollectTagInformation(); });
  on(m.FMF_NormalTags, [c] { c->NormalTags(); });
  on(m.FMF_PartOfSpeechTags, [c] { c->PartOfSpeechTags(); });
  on(m.FMF_Language, [c] { c->Language(); });
  on(m.FMC_SearchOptions, [c] { c->SearchOptions(); });
  on(m.FMD_ChangeFont, [c] { c->ChangeFont(); });
  on(m.FMF_PrintSetup, [c] { c->PrintSetup(); });
  on(m.FMF_Exit, [c] { c->Exit(); });
  on(m.FMC_CloseAll, [c] { c->CloseAllConcordances(); });
  // Save and Print of the concordance menu act only when ConcordanceCommandsOf yields commands for
  // the active child; otherwise nothing happens.
  on(m.FMC_SaveAsFile, [this] {
    if (auto* commands = ConcordanceCommandsOf(ActiveChild())) commands->Save();
  });
  on(m.FMC_Print, [this] {
    if (auto* commands = ConcordanceCommandsOf(ActiveChild())) commands->Print();
  });
  on(m.FMC_Search, [c] { c->Search(false); });
  on(m.FMC_AdvancedSearch, [c] { c->Search(true); });
  on(m.FMW_Tile, [this] { mdiArea_->tileSubWindows(); });
  on(m.FMW_Cascade, [this] { mdiArea_->cascadeSubWindows(); });
  on(m.FMW_ArrangeIcons, [this] { ArrangeIcons(); });
  on(m.FMI_Help, [c] { c->Help(); });
  on(m.FMI_About, [c] { c->About(); });
  TFrequencyCommands* q = frequency_;
  on(m.FMQ_CorpusFrequencyOrder, [q] { q->ShowWordList(false); });
  on(m.FMQ_CorpusAlphabeticalOrder, [q] { q->ShowWordList(true); });
  on(m.FMQ_BatchFrequencyOrder, [q] { q->SaveBatchFrequency(false); });
  on(m.FMQ_BatchAlphabeticalOrder, [q] { q->SaveBatchFrequency(true); });
  on(m.FMQ_CopyToClipboard, [q] { q->CopyToClipboard(); });
  on(m.FMQ_SaveAsFile, [q] { q->SaveAsFile(); });
  on(m.FMQ_FrequencyOptions, [q] { q->FrequencyOptions(); });
  on(m.FMQ_CorpusComparison, [q] { q->CorpusComparison(); });
  on(m.FMQ_Sort, [q] { q->SortComparison(); });
  on(m.FMQ_CollocateFrequency, [q] { q->CollocateFrequency(); });
  on(m.FMQ_Print, [q] { q->Print(); });
  on(m.FMQ_AdvancedCollocation, [q] { q->AdvancedCollocation(); });
  TStatisticsCommands* st = statistics_.get();
  on(m.FMQ_Clusters, [st] { st->Clusters(); });
  on(m.FMQ_CollocateMeasures, [st] { st->CollocateMeasures(); });
  on(m.FMQ_Ngrams, [st] { st->Ngrams(); });
  on(m.FMQ_Dispersion, [st] { st->DispersionList(); });
  on(m.FMQ_Keyness, [st] { st->Keyness(); });
}

// ---- Idle update --------------------------------------------------------------

void TFrameForm::ScheduleIdle() {
  // Coalesces requests: however many events arrive before the event loop runs again, a single
  // RunIdle follows.
  if (idleScheduled_) return;
  idleScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    // The flag is cleared before RunIdle, so events caused by the update can schedule the next
    // one.
    idleScheduled_ = false;
    RunIdle();
  });
}

void TFrameForm::RunIdle() {
  // The menu is set from a fresh snapshot of facts, then every live child updates its own commands
  // from the busy state.
  menu_->Apply(Facts());
  for (TChildForm* child : Children()) child->UpdateCommands(state_.Busy);
}

// Runs the update at once, unlike ScheduleIdle.
void TFrameForm::UpdateCommandStates() { RunIdle(); }

// Sees every object's events through the application filter; the listed events only schedule an
// update and are never consumed.
bool TFrameForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
    case QEvent::Close:
    case QEvent::Show:
    case QEvent::Hide:
      ScheduleIdle();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// A snapshot of the state the menu depends on; only children not marked as closing count.
FrameFacts TFrameForm::Facts() const {
  const Corpus& corpus = state_.corpus;
  FrameFacts f;
  f.CorpusNotEmpty = !corpus.Empty();
  f.Busy = state_.Busy.IsBusy();
  const std::vector<TChildForm*> children = Children();
  f.AnyChild = !children.empty();
  for (const TChildForm* child : children)
    if (child->Kind() == ChildKind::Concordance) f.AnyConcordance = true;
  const TChildForm* active = ActiveChild();
  const ChildKind kind = active != nullptr ? active->Kind() : ChildKind::None;
  f.ActiveConcordance = kind == ChildKind::Concordance;
  // Four kinds count as frequency windows; for example, an active statistics window gives
  // ActiveFrequency true, but ActiveComparison, ActiveWordList and ActiveCollocation false.
  f.ActiveFrequency = kind == ChildKind::CollocateFrequency || kind == ChildKind::WordList ||
                      kind == ChildKind::CorpusComparison || kind == ChildKind::Statistics;
  f.ActiveComparison = kind == ChildKind::CorpusComparison;
  f.ActiveWordList = kind == ChildKind::WordList;
  f.ActiveCollocation = kind == ChildKind::CollocateFrequency;
  f.WorkspaceLoaded = !corpus.WorkspaceFile.empty();
  f.UnfinishedURLs = corpus.UnfinishedURLs > 0;
  // Whether any watched tags exist is passed to the corpus check.
  f.TagInfoMissing = corpus.LacksTagInformation(!state_.WatchedTags.empty());
  f.CountWordsWhileLoading = corpus.CountWordsWhileLoading;
  f.SaveOnExit = state_.General.SaveOnExit;
  return f;
}

// ---- Child windows ------------------------------------------------------------

std::vector<TChildForm*> TFrameForm::Children() const {
  // Windows whose widget is not a TChildForm are left out, and so are children marked as closing,
  // whose windows can stay in the list until they are deleted.
  std::vector<TChildForm*> children;
  for (QMdiSubWindow* window : mdiArea_->subWindowList())
    if (auto* child = qobject_cast<TChildForm*>(window->widget()); child != nullptr && !child->IsClosing())
      children.push_back(child);
  return children;
}

TChildForm* TFrameForm::ActiveChild() const {
  // Null when no window is active, when the widget is not a TChildForm, or when the child is
  // closing.
  QMdiSubWindow* window = mdiArea_->activeSubWindow();
  auto* child = window != nullptr ? qobject_cast<TChildForm*>(window->widget()) : nullptr;
  return child != nullptr && !child->IsClosing() ? child : nullptr;
}

TFullTextForm* TFrameForm::FindViewer(const std::string& name) const {
  // With several viewers of the same name, the last one in window-list order is returned; null
  // when there is none.
  TFullTextForm* found = nullptr;
  for (TChildForm* child : Children())
    if (auto* viewer = qobject_cast<TFullTextForm*>(child); viewer != nullptr && viewer->TextName() == name)
      found = viewer;
  return found;
}

namespace {
// Closes a child: it lets go of the corpus at once; the window goes later.
void CloseChild(TChildForm* child) {
  // Marking the child as closing hides it from Children and ActiveChild at once, so menu updates
  // made before its deletion ignore it; a child not hosted in a sub-window is closed directly.
  child->ReleaseTexts();
  child->MarkClosing();
  if (auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
    window->close();
  else
    child->close();
}
}  // namespace

void TFrameForm::CloseChildren(ChildKind kind) {
  // Iterates a snapshot from Children, so closing windows does not disturb the loop, and children
  // already closing are skipped.
  for (TChildForm* child : Children())
    if (child->Kind() == kind) CloseChild(child);
  ScheduleIdle();
}

void TFrameForm::CloseAllChildren() {
  for (TChildForm* child : Children()) CloseChild(child);
  ScheduleIdle();
}

void TFrameForm::HideAllTextViewers() { CloseChildren(ChildKind::CorpusText); }

void TFrameForm::ShowText(int index) {
  // An out-of-range index does nothing; a viewer already showing the same CorpusFiles name is
  // reused instead of opening a second one.
  if (index < 0 || index >= state_.corpus.Count()) return;
  const std::string name = state_.corpus.Texts[static_cast<std::size_t>(index)].CorpusFiles;
  TFullTextForm* viewer = FindViewer(name);
  QMdiSubWindow* window = nullptr;
  if (viewer == nullptr) {
    viewer = new TFullTextForm(state_, *this);
    viewer->OpenText(name);
    // A new viewer gets two thirds of the area in each direction; for example, a 900 by 600 area
    // gives 600 by 400.
    window = AddChildWindow(*mdiArea_, viewer, QSize(mdiArea_->width() * 2 / 3, mdiArea_->height() * 2 / 3));
  } else {
    window = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
  }
  // A viewer that is not hosted in a sub-window is not shown.
  if (window == nullptr) return;
  // showNormal restores a minimised or maximised viewer before it is activated.
  window->showNormal();
  mdiArea_->setActiveSubWindow(window);
  ScheduleIdle();
}

void TFrameForm::CloseTextViewer(int index) {
  if (index < 0 || index >= state_.corpus.Count()) return;
  if (TFullTextForm* viewer = FindViewer(state_.corpus.Texts[static_cast<std::size_t>(index)].CorpusFiles))
    CloseChild(viewer);
}

void TFrameForm::UnloadCorpus() {
  // Children are closed first, so they release their texts before the core unloads the corpus.
  CloseAllChildren();
  korvane::UnloadCorpus(state_);
  UpdateCorpusInfo();
  ScheduleIdle();
}

void TFrameForm::ChildActivated(QMdiSubWindow* window) {
  // The previous child's menus are removed first; a QPointer that is null because its action was
  // already deleted is skipped.
  for (const QPointer<QAction>& action : childMenuActions_)
    if (action) menuBar()->removeAction(action);
  childMenuActions_.clear();
  auto* child = window != nullptr ? qobject_cast<TChildForm*>(window->widget()) : nullptr;
  // The new child's menus go before the Window menu; a null window, meaning none is active, just
  // leaves the bar without child menus.
  if (child != nullptr)
    for (QMenu* menu : child->ChildMenus())
      childMenuActions_.emplace_back(menuBar()->insertMenu(menu_->WindowMenu->menuAction(), menu));
  ScheduleIdle();
}

// Lines the minimised windows up along the bottom of the area.
void TFrameForm::ArrangeIcons() {
  // x grows by each minimised window's width, so two windows 160 wide land at x 0 and 160, each
  // aligned to the bottom of the viewport; other windows are not moved.
  int x = 0;
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    window->move(x, mdiArea_->viewport()->height() - size.height());
    x += size.width();
  }
}

void TFrameForm::FillWindowMenu() {
  // Rebuilt each time the Window menu opens: the entries of the last build, the separator
  // included, are removed and deleted first.
  for (QAction* action : windowListActions_) {
    menu_->WindowMenu->removeAction(action);
    delete action;
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  // With no windows the menu keeps only its fixed actions, without a separator.
  if (windows.isEmpty()) return;
  windowListActions_.push_back(menu_->WindowMenu->addSeparator());
  int number = 1;
  for (QMdiSubWindow* window : windows) {
    // Numbering starts at 1, and the "&" makes each number the entry's mnemonic, so the first
    // window's title gets "&1 " in front.
    QAction* action = menu_->WindowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
    action->setCheckable(true);
    // Only the active window's entry is checked.
    action->setChecked(window == mdiArea_->activeSubWindow());
    connect(action, &QAction::triggered, this, [this, window] { mdiArea_->setActiveSubWindow(window); });
    windowListActions_.push_back(action);
  }
}

// ---- Window events --------------------------------------------------------------

bool TFrameForm::event(QEvent* event) {
  // Status tips are consumed here and shown combined with the corpus status through
  // StatusLineText, instead of going to the base class.
  if (event->type() == QEvent::StatusTip) {
    UpdateStatusLine(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  // On activation the status line is refreshed, then the event still goes on to the base class.
  if (event->type() == QEvent::WindowActivate) UpdateStatusLine();
  return QMainWindow::event(event);
}

void TFrameForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Start-up runs only on the first show; the zero timer defers it until the show has finished and
  // the event loop runs again.
  if (activated_) return;
  activated_ = true;
  QTimer::singleShot(0, this, [this] { commands_->FirstActivation(); });
}

void TFrameForm::closeEvent(QCloseEvent* event) {
  // A refused close keeps the window open; on acceptance the corpora list dialog is closed as
  // well.
  if (!commands_->CloseQuery()) {
    event->ignore();
    return;
  }
  corporaList_->close();
  event->accept();
}

// ---- Status bar and caption ---------------------------------------------------

void TFrameForm::UpdateStatusLine(const QString& hint) {
  // The hint and the corpus go to StatusLineText, whose result fills the hint panel.
  hintBar_->SetHintText(Q(StatusLineText(state_.corpus, S(hint))));
}

void TFrameForm::ShowChildStatus(const QString& text) {
  // Empty text restores the corpus status line; any other text is shown as given.
  if (text.isEmpty())
    UpdateStatusLine();
  else
    hintBar_->SetHintText(text);
}

void TFrameForm::ShowStatusText(const QString& text) {
  // Works like ShowChildStatus, except that non-empty text gets a leading space.
  if (text.isEmpty())
    UpdateStatusLine();
  else
    hintBar_->SetHintText(QStringLiteral(" ") + text);
}

// Refreshes everything that shows the corpus (the info panel, the status line and the corpora
// list), then schedules a menu update.
void TFrameForm::UpdateCorpusInfo() {
  hintBar_->SetCorpusInfo(Q(CorpusInfoText(state_)));
  UpdateStatusLine();
  corporaList_->Refresh();
  ScheduleIdle();
}

void TFrameForm::UpdateCaption() { setWindowTitle(FrameCaption(state_.corpus.WorkspaceFile)); }

void TFrameForm::AddURLBox(const std::string& url, std::int32_t totalSize) {
  hintBar_->URLStatusPanel->Add(url, totalSize);
}

void TFrameForm::UpdateURLBox(const std::string& url, std::int32_t received) {
  hintBar_->URLStatusPanel->Update(url, received);
}

void TFrameForm::RemoveURLBox(const std::string& url) { hintBar_->URLStatusPanel->Remove(url); }

// ---- Notifications ------------------------------------------------------------

void TFrameForm::CorpusChanged() {
  // Word lists are closed on any corpus change; other children stay open.
  CloseChildren(ChildKind::WordList);
  corporaList_->Refresh();
}

void TFrameForm::RecountWords() {
  // The corpus total is recomputed first, so the info panel shows the new count.
  RecomputeTotalWords(state_.corpus);
  UpdateCorpusInfo();
}

void TFrameForm::BigContextSizeChanged() {
  // Only concordance windows are told about the new context size.
  for (TChildForm* child : Children())
    if (child->Kind() == ChildKind::Concordance) child->BigContextSizeChanged();
}

void TFrameForm::TagSettingsChanged() {
  for (TChildForm* child : Children()) child->TagSettingsChanged();
}

void TFrameForm::CloseFrequencyWindows() {
  CloseChildren(ChildKind::CollocateFrequency);
  CloseChildren(ChildKind::WordList);
}

void TFrameForm::TextRemoved(int index) {
  // Text viewers close only when their text is no longer in the corpus; every other child is told
  // the removed index.
  for (TChildForm* child : Children()) {
    if (auto* viewer = qobject_cast<TFullTextForm*>(child)) {
      if (state_.corpus.IndexOf(viewer->TextName()) < 0) CloseChild(viewer);
    } else {
      child->TextRemoved(index);
    }
  }
  corporaList_->Refresh();
}

QPrinter& TFrameForm::Printer() {
  // Created on first use in high resolution and kept for the window's life, so settings made in
  // Print Setup carry over to later printing.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

}  // namespace korvane::gui
