// The concordance window's sorting, saving and printing.
#include "gui/results/concordance_sort_commands.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

#include "base/busy_flags.h"
#include "base/errors.h"
#include "app/program_state.h"
#include "gui/app/child_form.h"
#include "gui/app/qt_convert.h"
#include "gui/output/concordance_output.h"
#include "gui/results/advanced_sort_form.h"
#include "gui/results/concordance_form.h"
#include "gui/results/sort_menu.h"
#include "gui/results/strings_view.h"
#include "tags/tag_info.h"

namespace korvane::gui {

// The commands object is a QObject child of the form, so it is destroyed with the form and can be
// found again by ConcordanceCommandsOf; its sort menu is placed before "&Display" in the form's
// menus.
TConcordanceSortCommands::TConcordanceSortCommands(TConcordanceForm& form, ProgramState& state,
                                                   TFrameServices& frame)
    : QObject(&form), form_(form), state_(state), frame_(frame) {
  menu_ = new TConcordanceSortMenu([this](std::uint8_t first, std::uint8_t second) { MenuSort(first, second); },
                                   [this] { AdvancedSort(); }, &form);
  form.AddChildMenu(menu_);
}

void TConcordanceSortCommands::MenuSort(std::uint8_t first, std::uint8_t second) {
  if (state_.Busy.IsBusy()) return;
  // Starting from the window's last sort keeps its other settings, so a menu sort changes only the
  // two keys; the box text is written back only when RunWindowSort returns true.
  TAdvancedSortColOptions options = form_.LastSort;
  options.FirstKey = first;
  options.SecondKey = second;
  const TTagInfo tags(state_);
  std::string box = S(form_.SortOrderEdit->text());
  try {
    if (RunWindowSort(state_, form_.Items(), tags, options, nullptr, false, form_.LastSort, box, *this))
      form_.SortOrderEdit->setText(Q(box));
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
  }
}

void TConcordanceSortCommands::AdvancedSort() {
  if (state_.Busy.IsBusy()) return;
  // The dialog works on the configuration's own options through this reference, and a cancelled
  // dialog returns before anything is sorted.
  TAdvancedSortColOptions& options = state_.ConcordConfig.AdvancedSortOptions;
  TAdvancedSortColList list;
  if (!ExecuteAdvancedSort(state_.host, options, list, state_.WatchedTags, &form_)) return;
  const TTagInfo tags(state_);
  std::string box = S(form_.SortOrderEdit->text());
  try {
    // The custom column list is passed only when the options ask for a custom sort.
    if (RunWindowSort(state_, form_.Items(), tags, options, options.Custom ? &list : nullptr, true,
                      form_.LastSort, box, *this))
      form_.SortOrderEdit->setText(Q(box));
  } catch (const Exception& e) {
    state_.host.ShowError(e.what());
  }
}

// SortStarted and SortEnded must come in pairs: the first saves the caption and the template text
// that the second restores, and busy_ holds the busy flag until SortEnded resets it.
void TConcordanceSortCommands::SortStarted() {
  // A long sort lets messages run under its progress form: while it does,
  // the window must not close and no command may change its lines, as a
  // search into it would.
  busy_.emplace(state_.Busy, BusyKind::Searching);
  form_.SetSearching(true);
  frame_.UpdateCommandStates();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QWidget* main = form_.window();
  savedCaption_ = main->windowTitle();
  main->setWindowTitle(savedCaption_ + Q(SortingCaptionSuffix()));
  savedStatus_ = form_.TemplateEdit->text();
  form_.TemplateEdit->setText(Q(SortingStatusText()));
  state_.host.ProcessMessages();
  // Painting stops only after ProcessMessages, so the new caption, status text and wait cursor are
  // shown before the sort starts.
  form_.ConcordWindow->setUpdatesEnabled(false);
}

void TConcordanceSortCommands::SortEnded() {
  form_.ConcordWindow->setUpdatesEnabled(true);
  // The old selection and the pane's context refer to line positions from before the sort, so both
  // are cleared.
  form_.ConcordWindow->ClearSelection();
  form_.ConcordWindow->RefreshView();
  form_.ContextWindow->clear();
  QApplication::restoreOverrideCursor();
  form_.TemplateEdit->setText(savedStatus_);
  form_.window()->setWindowTitle(savedCaption_);
  form_.SetSearching(false);
  // The busy flag is released before the command states are updated, so that update sees the
  // program idle and can enable the commands again.
  busy_.reset();
  frame_.UpdateCommandStates();
}

namespace {

// Keeps a window open while its lines are written (the writer lets messages
// run between lines).
struct KeepOpen {
  // The destructor clears the flag even when the writer throws, so the window can be closed again
  // afterwards.
  explicit KeepOpen(TConcordanceForm& form) : form(form) { form.SetSearching(true); }
  ~KeepOpen() { form.SetSearching(false); }
  TConcordanceForm& form;
};

}  // namespace

void TConcordanceSortCommands::Save() {
  if (state_.Busy.IsBusy()) return;
  const TTagInfo tags(state_);
  const KeepOpen open(form_);
  SaveConcordance(&form_, state_, form_.Items(), tags, form_.Pattern());
}

void TConcordanceSortCommands::Print() {
  if (state_.Busy.IsBusy()) return;
  const TTagInfo tags(state_);
  const KeepOpen open(form_);
  PrintConcordanceCommand(&form_, state_, form_.Items(), tags, S(form_.windowTitle()), frame_.Printer(),
                          frame_.Codec());
}

// Returns null for a null child or a window of another kind; otherwise it searches only the form's
// direct children, where the constructor placed the commands object.
TConcordanceSortCommands* ConcordanceCommandsOf(TChildForm* child) {
  if (child == nullptr || child->Kind() != ChildKind::Concordance) return nullptr;
  return child->findChild<TConcordanceSortCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace korvane::gui
