// The search command.
#include "gui/search/search_command.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <exception>
#include <limits>
#include <new>

#include "base/busy_flags.h"
#include "base/errors.h"
#include "app/program_state.h"
#include "corpus/unfinished_urls.h"
#include "gui/app/application.h"
#include "gui/app/frame_form.h"
#include "gui/app/mdi_child.h"
#include "gui/app/qt_convert.h"
#include "gui/results/concordance_form.h"
#include "gui/output/output_config_dlg.h"
#include "gui/search/batch_options_form.h"
#include "gui/search/concord_config_dlg.h"
#include "gui/search/heading_context_form.h"
#include "gui/search/search_template_dlg.h"
#include "app/batch_search.h"
#include "gui/tags/distribution_command.h"
#include "search/search.h"
#include "app/search_dialog_rules.h"
#include "tags/tag_info.h"

namespace korvane::gui {

QString BatchSaveCaption() { return QStringLiteral("Select where to save batch search results"); }

QString BatchSaveFilter(bool html) {
  return html ? QStringLiteral("HTML files (*.HTML);;All files (*.*)")
              : QStringLiteral("Text files (*.TXT);;All files (*.*)");
}

QString SearchingCaption(const QString& caption) { return caption + QStringLiteral(" - [Searching]"); }

namespace {

// The main window's caption ends in " - [Searching]" while it lives.
class SearchingCaptionScope {
 public:
  explicit SearchingCaptionScope(TFrameForm& frame) : frame_(frame) {
    // Appends the marker to the caption as it is when the scope starts; the destructor rebuilds
    // the caption through UpdateCaption instead of restoring the saved text.
    frame_.setWindowTitle(SearchingCaption(frame_.windowTitle()));
  }
  ~SearchingCaptionScope() { frame_.UpdateCaption(); }
  SearchingCaptionScope(const SearchingCaptionScope&) = delete;
  SearchingCaptionScope& operator=(const SearchingCaptionScope&) = delete;

 private:
  TFrameForm& frame_;
};

}  // namespace

TSearchCommand::TSearchCommand(ProgramState& state, TFrameForm& frame)
    : state_(state), frame_(frame) {}

TSearchCommand::~TSearchCommand() = default;

TSearchTemplateDlg& TSearchCommand::Dialog() {
  if (dialog_ == nullptr) {
    // Created on first use and kept for later searches, so its state and histories persist between
    // runs; the frame is its Qt parent.
    dialog_ = new TSearchTemplateDlg(state_, state_.SearchHistories, frame_.Codec(), &frame_);
    // The search options, without the context while the results go to a file.
    dialog_->OnSearchOptions = [this] {
      // The third argument says whether the context options are offered; it is read when Options
      // is pressed.
      TConcordConfigDlg options(state_, frame_.Codec(), !dialog_->SaveToFileBox->isChecked(), dialog_);
      options.exec();
    };
    dialog_->OnHeadingsContexts = [this](TSearchFocus focus) {
      THdCtxForm form(state_, frame_.Codec(), dialog_);
      form.Execute(focus);
    };
    dialog_->OnBatchOptions = [this] {
      TBatchOptionsForm options(state_, BatchCustomKeys, dialog_);
      options.exec();
    };
    // Edits BatchOutputOptions, which RunBatchToFile reads.
    dialog_->OnSaveOptions = [this] { TOutputConfigDlg::RunFull(dialog_, TOutputWord::Save, true, BatchOutputOptions); };
  }
  return *dialog_;
}

void TSearchCommand::Run(bool advanced) {
  RunSearch(advanced);
  // The menu and the windows' commands follow the end of the search.
  frame_.UpdateCommandStates();
}

void TSearchCommand::RunSearch(bool advanced) {
  // Declining the unfinished-download question ends the command before the dialog opens.
  if (!ConfirmUnfinishedURLs(state_.host, state_.corpus, TUnfinishedWork::Search)) return;
  // Taken before the dialog runs; the QPointer becomes null if the window closes meanwhile.
  // Appending is offered only when a concordance window was active.
  QPointer<TConcordanceForm> active = qobject_cast<TConcordanceForm*>(frame_.ActiveChild());
  TSearchTemplateDlg& dialog = Dialog();
  TSearchRec request;
  if (!dialog.Execute(advanced, active != nullptr, request)) return;
  const std::string name = SearchName(dialog.Choices());

  // The busy flag stays set until RunSearch returns, including the early returns below; the
  // command states are refreshed at once so the menus show it during the search.
  BusyScope busy(state_.Busy, BusyKind::Searching);
  frame_.UpdateCommandStates();
  auto search = std::make_unique<TSearch>(state_);
  std::string message;
  if (search->Prepare(request, message) != esNone) {
    state_.host.ShowError(message);
    return;
  }
  if (dialog.SaveToFile()) {
    // The search is handed over to the batch; no window is created and lastWindow_ keeps its old
    // value.
    RunBatchToFile(std::move(search), request.PatternNames, dialog.AppendSearch());
    return;
  }

  QPointer<TConcordanceForm> form;
  if (dialog.AppendSearch() && active != nullptr) {
    form = active;
    // Appending is used only while the window captured before the dialog still exists.
    form->BeginAppend(std::move(search), name);
  } else {
    form = new TConcordanceForm(state_, frame_);
    TConcordanceForm* created = form;
    // The form is the connection's context, so the connection ends with the window.
    QObject::connect(created, &TConcordanceForm::DistributionRequested, created,
                     [this, created] { OpenDistribution(*created, state_, frame_); });
    form->SetPattern(name);
    form->SetSearch(std::move(search));
    QMdiArea& area = *frame_.MdiArea();
    // The new window opens at three quarters of the MDI area's width and height and becomes the
    // active one.
    area.setActiveSubWindow(AddChildWindow(area, form, QSize(area.width() * 3 / 4, area.height() * 3 / 4)));
  }
  lastWindow_ = form;
  form->SetSearching(true);
  std::exception_ptr outOfMemory;
  try {
    // The caption scope lies inside the try, so during unwinding its destructor restores the
    // caption before any handler runs.
    SearchingCaptionScope caption(frame_);
    // Each hit goes straight to the form. Because the search lets pending messages run, the window
    // can close meanwhile; the QPointer then reads null and the throw stops the search.
    form->Search()->Execute(state_.ConcordConfig.MaximumHits, [form](TConcordItem& item) {
      if (form == nullptr) throw Exception("The concordance window was closed.");
      form->AddHit(item);
    });
  } catch (const EAbort&) {
    if (form) form->DropSearch();
  } catch (const std::bad_alloc&) {
    // The hits found so far stay; the application's handler says why the
    // search stopped once the window has them.
    if (form) form->DropSearch();
    // Kept and rethrown only after SetSearching(false) and SearchFinished, so the window is
    // complete when the handler reports.
    outOfMemory = std::current_exception();
  } catch (const std::exception& e) {
    // The hits found so far stay; the user learns why the search stopped.
    if (form) form->DropSearch();
    state_.host.ShowError(e.what());
  }
  // form is null here when the window was closed during the search.
  if (form) {
    form->SetSearching(false);
    form->SearchFinished();
  }
  if (outOfMemory) {
    try {
      // Rethrowing inside a try makes it the current exception that HandleCurrentException works
      // on.
      std::rethrow_exception(outOfMemory);
    } catch (...) {
      HandleCurrentException();
    }
  }
}

void TSearchCommand::RunBatchToFile(std::unique_ptr<TSearch> search, const std::vector<std::string>& names,
                                    bool append) {
  QFileDialog::Options options;
  // Appending writes onto an existing file, so the overwrite question is turned off.
  if (append) options |= QFileDialog::DontConfirmOverwrite;
  const QString path = QFileDialog::getSaveFileName(&frame_, BatchSaveCaption(), QString(),
                                                    BatchSaveFilter(BatchOutputOptions.Html), nullptr, options);
  // Cancelling the save dialog discards the prepared search without running it.
  if (path.isEmpty()) return;
  TBatchOutput output;
  output.Path = S(path);
  output.Append = append;
  output.Options = BatchOutputOptions;
  // The custom keys go along only while the batch sort options say Custom; the pointer refers to
  // this command's own member.
  if (state_.ConcordConfig.BatchSortOptions.Custom) output.CustomKeys = &BatchCustomKeys;
  const TTagInfo tags(state_);
  try {
    SearchingCaptionScope caption(frame_);
    TBatchSearch batch(state_, tags, output);
    batch.Run(*search, names);
  } catch (const EAbort&) {
  } catch (const std::bad_alloc&) {
    HandleCurrentException();
  } catch (const std::exception& e) {
    state_.host.ShowError(e.what());
  }
  // The status text is cleared after every outcome.
  frame_.ShowStatusText({});
}

}  // namespace korvane::gui
