// The main window's commands.
#include "gui/app/frame_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <filesystem>
#include <memory>

#include "app/config_file.h"
#include "app/program_state.h"
#include "app/workspace.h"
#include "app/corpus_loader.h"
#include "gui/app/about_box.h"
#include "gui/app/frame_form.h"
#include "gui/app/frame_menu.h"
#include "gui/app/gui_messages.h"
#include "gui/app/help.h"
#include "gui/app/qt_host.h"
#include "gui/app/qt_convert.h"
#include "gui/app/save_file_dialog.h"
#include "gui/app/workspace_options_form.h"
#include "gui/corpus/corpora_list_dlg.h"
#include "gui/net/open_url_form.h"
#include "gui/search/concord_config_dlg.h"
#include "gui/search/lang_config.h"
#include "gui/search/search_command.h"
#include "gui/tags/tag_cfg_dialog.h"
#include "gui/tags/word_tags_cfg_dialog.h"
#include "tags/tag_collector.h"

namespace korvane::gui {

// Keeps references to the frame, the program state and the host; none of them is owned here.
TFrameCommands::TFrameCommands(TFrameForm& frame, ProgramState& state, QtHost& host)
    : QObject(&frame), frame_(frame), state_(state), host_(host) {}

void TFrameCommands::FirstActivation() {
  const QStringList& arguments = frame_.Arguments();
  // A workspace is used only when the first argument ends in ".kws" in any letter case and
  // OpenWorkspace succeeds; otherwise, for example when "Old.KWS" fails to open, the default
  // configuration is read and every argument, that file included, is loaded as a text.
  const bool workspace =
      !arguments.isEmpty() && arguments.front().endsWith(QStringLiteral(".kws"), Qt::CaseInsensitive) &&
      OpenWorkspace(state_, NormalizePath(S(arguments.front())));
  if (!workspace) {
    ReadDefaultConfiguration(state_, frame_.Locations());
    std::vector<std::string> names;
    for (const QString& argument : arguments) names.push_back(S(argument));
    if (!names.empty()) LoadTexts(state_, names);
  }
  // These two settings are read on both paths, after the workspace or configuration.
  ReadSaveOnExit(state_, frame_.Locations());
  ReadWorkspacePath(state_, frame_.Locations());
  // The corpus info, caption and menu are refreshed last, once the corpus is in place.
  frame_.UpdateCorpusInfo();
  frame_.UpdateCaption();
  frame_.UpdateCommandStates();
}

bool TFrameCommands::CloseQuery() {
  // A busy program never closes, not even after Exit.
  if (state_.Busy.IsBusy()) return false;
  if (frame_.AskBeforeQuit && !host_.AskYesNo(S(QuitQuestion()), true)) return false;
  // Without a workspace the default configuration is written; with one, the workspace is saved
  // only when Save On Exit is ticked, and otherwise nothing is written. The window may close in
  // all three cases, whatever a save returns.
  if (state_.corpus.WorkspaceFile.empty())
    WriteDefaultConfiguration(state_, frame_.Locations());
  else if (state_.General.SaveOnExit)
    SaveWorkspace(state_, state_.corpus.WorkspaceFile, false);
  return true;
}

void TFrameCommands::LoadCorpusFiles() {
  // Starts in the corpus folder; All Files is preselected, so every file is listed, and TXT is
  // appended to a typed name that has no extension.
  QFileDialog dialog(&frame_, QStringLiteral("Select File(s) to Open"), Q(state_.General.CorpusPath));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList filters = {QStringLiteral("Text Files (*.TXT)"), QStringLiteral("All Files (*)")};
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters[1]);
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  // A cancelled dialog loads nothing and leaves the menu as it was.
  if (dialog.exec() != QDialog::Accepted) return;
  std::vector<std::string> names;
  for (const QString& file : dialog.selectedFiles()) names.push_back(S(file));
  LoadTexts(state_, names);
  frame_.UpdateCommandStates();
}

void TFrameCommands::LoadCorpusURL() {
  const std::string url = ExecuteOpenURL(host_, state_.URLHistory, &frame_);
  // An empty result from the URL dialog loads nothing and leaves the menu as it was.
  if (url.empty()) return;
  LoadTexts(state_, {url});
  frame_.UpdateCommandStates();
}

void TFrameCommands::ToggleCountWordsWhileLoading() {
  state_.corpus.CountWordsWhileLoading = !state_.corpus.CountWordsWhileLoading;
  frame_.UpdateCommandStates();
}

// Only sets the flag in the corpus; nothing is stopped or refreshed here.
void TFrameCommands::StopLoadingURLs() { state_.corpus.StopURLLoading = true; }

void TFrameCommands::UnloadCorpus() { frame_.UnloadCorpus(); }

void TFrameCommands::ViewCorpus() {
  TCorporaListDlg& dialog = frame_.CorporaList();
  dialog.setWindowTitle(SelectFilesToViewCaption());
  dialog.ShowDialog();
}

// The workspace open and save dialogs: start in WorkspacePath, "KWS" added
// to a name without extension; saving needs an existing folder. Returns the
// chosen file or empty.
QString TFrameCommands::AskWorkspaceFile(bool save) {
  // The save chooser is a TSaveFileDialog; both choosers get the filters and suffix set below
  // through the base reference.
  std::unique_ptr<QFileDialog> chooser;
  if (save) {
    chooser = std::make_unique<TSaveFileDialog>(&frame_, QStringLiteral("Save Workspace As"),
                                                Q(state_.General.WorkspacePath));
  } else {
    chooser = std::make_unique<QFileDialog>(&frame_, QStringLiteral("Select Workspace to Open"),
                                            Q(state_.General.WorkspacePath));
    chooser->setFileMode(QFileDialog::ExistingFile);
  }
  QFileDialog& dialog = *chooser;
  const QStringList filters = {QStringLiteral("Korvane Workspaces (*.KWS)"), QStringLiteral("All Files (*)")};
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters[0]);
  dialog.setDefaultSuffix(QStringLiteral("KWS"));
  // Cancel, or an accepted dialog with no selection, returns an empty string; otherwise the first
  // selected file is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void TFrameCommands::RememberWorkspacePath(const std::string& file) {
  // Keeps the file's folder with a trailing slash, for example "/data/w/a.kws" gives "/data/w/",
  // and writes it to the configuration at once so the next workspace dialog starts there.
  state_.General.WorkspacePath = std::filesystem::path(file).parent_path().string() + "/";
  WriteWorkspacePath(state_, frame_.Locations());
}

// Asks before saving when downloads still run and their documents would be
// kept: they are left out.
bool TFrameCommands::UnfinishedURLsAccepted(const TWorkspaceOptions& options) {
  // True when no unfinished download would be lost, or when the user answers yes to the warning.
  return !UnfinishedURLsWouldBeLost(state_, options) || host_.WarnYesNo(UnfinishedURLsQuestion(), true);
}

void TFrameCommands::OpenWorkspaceFile() {
  const QString file = AskWorkspaceFile(false);
  if (file.isEmpty()) return;
  // The workspace folder is remembered only when the open succeeds; corpus info, caption and menu
  // are refreshed either way.
  if (OpenWorkspace(state_, NormalizePath(S(file)))) RememberWorkspacePath(state_.corpus.WorkspaceFile);
  frame_.UpdateCorpusInfo();
  frame_.UpdateCaption();
  frame_.UpdateCommandStates();
}

void TFrameCommands::SaveWorkspaceFile() {
  // The options dialog edits a copy, so Cancel returns before the state changes.
  TWorkspaceOptions options = OptionsForSave(state_);
  if (!ExecuteWorkspaceOptions(options, host_.DialogParent())) return;
  state_.Workspace = options;
  // The save goes to the workspace file already loaded, with keepPrevious false.
  if (UnfinishedURLsAccepted(options)) SaveWorkspace(state_, state_.corpus.WorkspaceFile, false);
  frame_.UpdateCommandStates();
}

void TFrameCommands::SaveWorkspaceFileAs() {
  const QString chosen = AskWorkspaceFile(true);
  if (chosen.isEmpty()) return;
  const std::string file = NormalizePath(S(chosen));
  // Saving onto a workspace that IsLoadedWorkspace reports as loaded is refused with an error
  // before any options are asked for.
  if (IsLoadedWorkspace(state_, file)) {
    host_.ShowError(LoadedWorkspaceMessage());
    return;
  }
  // The previous options are kept so that declining the download warning puts them back and leaves
  // the state as it was.
  const TWorkspaceOptions previous = state_.Workspace;
  TWorkspaceOptions options = OptionsForSaveAs(state_);
  if (!ExecuteWorkspaceOptions(options, host_.DialogParent())) return;
  state_.Workspace = options;
  if (!UnfinishedURLsAccepted(options)) {
    state_.Workspace = previous;
    return;
  }
  // keepPrevious is true when a workspace file was loaded before this save, and false when none
  // was.
  const bool keepPrevious = !state_.corpus.WorkspaceFile.empty();
  // The folder is remembered only when the save succeeds.
  if (SaveWorkspace(state_, file, keepPrevious)) RememberWorkspacePath(file);
  frame_.UpdateCaption();
  frame_.UpdateCommandStates();
}

void TFrameCommands::CollectTagInformation() {
  {
    // The busy scope lives in this block: the menu update inside it shows the busy state during
    // collection, and the updates after the block run once busy has ended.
    BusyScope busy(state_.Busy, BusyKind::CollectingTags);
    frame_.UpdateCommandStates();
    CollectAllTagInfo(state_);
  }
  frame_.UpdateCorpusInfo();
  frame_.UpdateCommandStates();
}

void TFrameCommands::NormalTags() {
  // Only the command states are refreshed after the dialog, whatever its result.
  TTagCfgDialog dialog(state_, frame_.Codec(), host_.DialogParent());
  dialog.exec();
  frame_.UpdateCommandStates();
}

void TFrameCommands::PartOfSpeechTags() {
  TWordTagsCfgDialog dialog(state_, frame_.Codec(), host_.DialogParent());
  dialog.exec();
  // The corpus info is refreshed whatever the dialog's result.
  frame_.UpdateCorpusInfo();
}

void TFrameCommands::Language() {
  ExecuteLanguageDialog(state_, host_.DialogParent());
  frame_.UpdateCorpusInfo();
}

void TFrameCommands::SearchOptions() {
  TConcordConfigDlg dialog(state_, frame_.Codec(), true, host_.DialogParent());
  dialog.exec();
  frame_.UpdateCorpusInfo();
}

void TFrameCommands::ChangeFont() {
  // With no active child, or one that is closing, nothing happens.
  if (TChildForm* child = frame_.ActiveChild()) child->ChangeFont();
}

void TFrameCommands::ToggleSaveWorkspaceOnExit() {
  state_.General.SaveOnExit = !state_.General.SaveOnExit;
  // The toggle is written to the configuration at once, not only on exit.
  WriteSaveOnExit(state_, frame_.Locations());
  frame_.UpdateCommandStates();
}

void TFrameCommands::PrintSetup() {
  // Works on the frame's shared printer, so the chosen settings stay for later printing.
  QPrintDialog dialog(&frame_.Printer(), &frame_);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  dialog.exec();
}

void TFrameCommands::Exit() {
  // Clearing AskBeforeQuit skips the question in CloseQuery; close still passes through
  // CloseQuery, so a busy program stays open.
  frame_.AskBeforeQuit = false;
  frame_.close();
}

// Defined here, where TSearchCommand is a complete type, as std::unique_ptr needs for its
// destructor.
TFrameCommands::~TFrameCommands() = default;

TSearchCommand& TFrameCommands::SearchCommand() {
  // Created on first use and kept, so later searches reuse the same command object.
  if (!search_) search_ = std::make_unique<TSearchCommand>(state_, frame_);
  return *search_;
}

void TFrameCommands::Search(bool advanced) { SearchCommand().Run(advanced); }

void TFrameCommands::CloseAllConcordances() { frame_.CloseChildren(ChildKind::Concordance); }

void TFrameCommands::Help() { OpenHelp(&frame_); }

void TFrameCommands::About() {
  TAboutBox box(&frame_);
  box.exec();
}

}  // namespace korvane::gui
