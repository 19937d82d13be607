// The frequency commands of the main window.
#include "gui/frequency/frequency_commands.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "base/errors.h"
#include "app/program_state.h"
#include "corpus/unfinished_urls.h"
#include "frequency/word_count.h"
#include "frequency/word_list.h"
#include "gui/app/frame_form.h"
#include "gui/app/mdi_child.h"
#include "gui/app/qt_convert.h"
#include "gui/app/qt_host.h"
#include "frequency/corpus_comparison.h"
#include "frequency/advanced_collocation.h"
#include "frequency/collocates.h"
#include "gui/frequency/collocation_form.h"
#include "gui/frequency/corpus_comp_form.h"
#include "gui/results/advanced_sort_form.h"
#include "gui/results/concordance_form.h"
#include "gui/frequency/freq_config_dlg.h"
#include "gui/frequency/view_stop_list_dlg.h"
#include "gui/frequency/word_list_form.h"

namespace korvane::gui {

// Carries out the main window's frequency and collocation commands against the shared
// ProgramState, building windows through core calls and placing them in the frame's MDI area.
// Word-list and collocation windows are tracked through QPointer members, so a destroyed window
// reads as null. WordListWindow and CollocationWindow also skip windows marked closing, which lets
// a repeated command bring an existing window forward instead of counting again. Most counting
// runs inside a BusyScope, with UpdateCommandStates called after raising the flag and again after
// the work, so the menu shows the busy state during the count and the idle state afterwards. Core
// failures arrive as exceptions: EAbort is dropped silently, and any other Exception is shown
// through the host.
TFrequencyCommands::TFrequencyCommands(TFrameForm& frame, ProgramState& state, QtHost& host)
    : QObject(&frame), frame_(frame), state_(state), host_(host) {}

TWordListForm* TFrequencyCommands::WordListWindow(bool alphabetical) const {
  // The kind picks which tracked pointer is read; a null QPointer covers a window already
  // destroyed.
  TWordListForm* form = alphabetical ? alphabeticalList_.data() : frequencyList_.data();
  // A window that is closing but not yet destroyed also returns null, so ShowWordList builds a
  // fresh list rather than raising one on its way out.
  return form != nullptr && !form->IsClosing() ? form : nullptr;
}

void TFrequencyCommands::ShowChild(TChildForm* child) {
  QMdiArea& area = *frame_.MdiArea();
  // The new sub-window takes half the area's width and two thirds of its height; an area of 1200
  // by 900 gives a 600 by 600 window.
  area.setActiveSubWindow(AddChildWindow(area, child, QSize(area.width() / 2, area.height() * 2 / 3)));
  child->setFocus();
}

void TFrequencyCommands::BringForward(TChildForm* child) {
  // A placed child's parent is its QMdiSubWindow; a child with any other parent or none is left as
  // it is.
  auto* window = qobject_cast<QMdiSubWindow*>(child->parentWidget());
  if (window == nullptr) return;
  if (window->isMinimized()) window->showNormal();
  frame_.MdiArea()->setActiveSubWindow(window);
}

void TFrequencyCommands::ShowWordList(bool alphabetical) {
  if (TWordListForm* existing = WordListWindow(alphabetical)) {
    BringForward(existing);
    return;
  }
  TWordList list;
  bool built = false;
  {
    // The scope ends at the closing brace, so the busy flag drops before the corpus info is
    // refreshed and the form is made.
    BusyScope busy(state_.Busy, BusyKind::WordList);
    frame_.UpdateCommandStates();
    built = BuildCorpusWordList(state_, alphabetical, list);
  }
  // Runs whether or not the list was built.
  frame_.UpdateCorpusInfo();
  if (built) {
    auto* form = new TWordListForm(state_, frame_);
    form->FillFromList(std::move(list));
    (alphabetical ? alphabeticalList_ : frequencyList_) = form;
    ShowChild(form);
  }
  // Runs after the busy scope has ended, so the menu returns to its idle state.
  frame_.UpdateCommandStates();
}

void TFrequencyCommands::SaveBatchFrequency(bool alphabetical) {
  // When the unfinished-URL check refuses, the command ends before any file dialog is shown.
  if (!ConfirmUnfinishedURLs(state_.host, state_.corpus, TUnfinishedWork::Frequency)) return;
  QFileDialog dialog(&frame_, QStringLiteral("Select where to save batch frequency data"),
                     Q(state_.General.FreqPath));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  // A cancelled dialog or an empty selection leaves before the busy flag is raised.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  try {
    BusyScope busy(state_.Busy, BusyKind::WordList);
    frame_.UpdateCommandStates();
    // The busy scope lives inside the try, so an exception releases the flag before the error is
    // shown.
    SaveBatchFrequencyFile(S(dialog.selectedFiles().front()), state_, alphabetical);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    host_.ShowError(e.what());
  }
  frame_.UpdateCorpusInfo();
  frame_.UpdateCommandStates();
}

void TFrequencyCommands::EditStopList() {
  // Made on first use with the frame as parent and then reused, so the editor keeps its state
  // between openings.
  if (stopList_ == nullptr) stopList_ = new TViewStopListDlg(state_, frame_.Codec(), &frame_);
  stopList_->Execute();
}

void TFrequencyCommands::FrequencyOptions() {
  // The dialog's Edit button calls back into EditStopList, so the options dialog and the menu
  // share one stop-list editor.
  if (options_ == nullptr) options_ = new TFreqConfigDlg(state_, [this] { EditStopList(); }, &frame_);
  TFreqOptionsEffect effect;
  if (!options_->Execute(effect)) return;
  // Frequency and collocation windows close before the concordances are visited.
  if (effect.CloseFrequencyWindows) {
    frame_.CloseChildren(ChildKind::CollocateFrequency);
    frame_.CloseChildren(ChildKind::WordList);
  }
  // Only concordance windows are affected. DropCollocates takes precedence: the collocates are
  // dropped and the collocation window closed, and RehighlightCollocates is applied only when
  // nothing was dropped.
  for (TChildForm* child : frame_.Children()) {
    if (child->Kind() != ChildKind::Concordance) continue;
    if (effect.DropCollocates) {
      child->DropCollocates();
      CloseCollocationWindow(qobject_cast<TConcordanceForm*>(child));
    }
    else if (effect.RehighlightCollocates)
      child->CollocHighlightCountChanged();
  }
  frame_.UpdateCorpusInfo();
  frame_.UpdateCommandStates();
}

void TFrequencyCommands::CorpusComparison() {
  // Without an active word list the file dialog never opens; CompareWith checks again because it
  // can be called on its own.
  if (qobject_cast<TWordListForm*>(frame_.ActiveChild()) == nullptr) return;
  QFileDialog dialog(&frame_, QStringLiteral("Open Frequency file"), Q(state_.General.ConcordancePath));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  CompareWith(dialog.selectedFiles().front());
}

void TFrequencyCommands::CompareWith(const QString& path) {
  auto* list = qobject_cast<TWordListForm*>(frame_.ActiveChild());
  if (list == nullptr) return;
  try {
    // The active list's rows and the corpus total word count are compared against the reference
    // file at path.
    TCorpusComparison comparison =
        CompareWithReference(state_, list->List().Rows, state_.corpus.TotalWords, S(path));
    // The form is made only when the comparison returned without throwing.
    ShowChild(new TCorpusCompForm(state_, frame_, std::move(comparison)));
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    host_.ShowError(e.what());
  }
  frame_.UpdateCommandStates();
}

void TFrequencyCommands::SortComparison() {
  if (auto* comparison = qobject_cast<TCorpusCompForm*>(frame_.ActiveChild())) comparison->ShowSortDialog();
}

TFrequencyWindow* TFrequencyCommands::ActiveFrequencyWindow() const {
  // Null when no child is active or the active child is not a frequency window.
  return dynamic_cast<TFrequencyWindow*>(frame_.ActiveChild());
}

TCollocationForm* TFrequencyCommands::CollocationWindow(const TConcordanceForm* concordance) const {
  // Null pointers and windows marked closing are skipped, so a concordance whose window is closing
  // reads as having none.
  for (const QPointer<TCollocationForm>& form : collocations_)
    if (form && !form->IsClosing() && form->Concordance() == concordance) return form.data();
  return nullptr;
}

void TFrequencyCommands::CloseCollocationWindow(const TConcordanceForm* concordance) {
  TCollocationForm* form = CollocationWindow(concordance);
  if (form == nullptr) return;
  // The form is marked closing first, so lookups made while it closes already treat it as gone;
  // closing the sub-window removes it from the area.
  form->MarkClosing();
  if (form->parentWidget() != nullptr) form->parentWidget()->close();
}

void TFrequencyCommands::CollocateFrequency() {
  auto* concordance = qobject_cast<TConcordanceForm*>(frame_.ActiveChild());
  if (concordance == nullptr) return;
  if (TCollocationForm* existing = CollocationWindow(concordance)) {
    BringForward(existing);
    return;
  }
  int first = 0;
  int last = 0;
  bool built = false;
  try {
    frame_.UpdateCommandStates();
    // first and last are filled by the count and passed on to the collocation form.
    built = CollocatesForWindow(concordance->Items(), state_, first, last);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    host_.ShowError(e.what());
  }
  frame_.UpdateCommandStates();
  if (!built) return;
  auto* form = new TCollocationForm(state_, frame_, *concordance, first, last);
  // Entries whose windows have been destroyed are pruned before adding, so the vector does not
  // grow with every window ever opened.
  std::erase_if(collocations_, [](const QPointer<TCollocationForm>& f) { return f.isNull(); });
  collocations_.push_back(form);
  ShowChild(form);
}

void TFrequencyCommands::AdvancedCollocation() {
  auto* concordance = qobject_cast<TConcordanceForm*>(frame_.ActiveChild());
  if (concordance == nullptr) return;
  TAdvancedSortColOptions& options = state_.ConcordConfig.AdvancedCollocOptions;
  TAdvancedSortColList positions;
  // A cancelled dialog ends the command; the options are edited in place in ConcordConfig.
  if (!ExecuteAdvancedCollocation(host_, options, state_.AdvancedCollocExtras.ShowFirst, positions, &frame_))
    return;
  // With no positions chosen and no span in use there is nothing to count.
  if (positions.empty() && !options.UseSpan) return;
  TWordList list;
  try {
    BusyScope busy(state_.Busy, BusyKind::Collocation);
    frame_.UpdateCommandStates();
    // A span of 0 is passed when UseSpan is off.
    list = AdvancedCollocationList(concordance->Items(), state_, positions, options.UseSpan ? options.Span : 0);
  } catch (const EAbort&) {
    // Each catch updates the command states itself, because these paths return before the update
    // at the end.
    frame_.UpdateCommandStates();
    return;
  } catch (const Exception& e) {
    host_.ShowError(e.what());
    frame_.UpdateCommandStates();
    return;
  }
  auto* form = new TWordListForm(state_, frame_);
  form->FillFromList(std::move(list));
  // The result belongs to the concordance it counted.
  connect(concordance, &QObject::destroyed, form, [form] {
    form->MarkClosing();
    if (form->parentWidget() != nullptr) form->parentWidget()->close();
  });
  ShowChild(form);
  frame_.UpdateCommandStates();
}

void TFrequencyCommands::Print() {
  if (TFrequencyWindow* window = ActiveFrequencyWindow()) window->Print();
  // Print refreshes the command states afterwards; CopyToClipboard does not.
  frame_.UpdateCommandStates();
}

void TFrequencyCommands::CopyToClipboard() {
  if (TFrequencyWindow* window = ActiveFrequencyWindow()) window->CopyToClipboard();
}

void TFrequencyCommands::SaveAsFile() {
  if (TFrequencyWindow* window = ActiveFrequencyWindow()) window->SaveAsFile();
  frame_.UpdateCommandStates();
}

}  // namespace korvane::gui
