// TFrameCommands: what the main window's menu commands do, the start-up on
// first activation, and the close query. Each command copies what the user
// chose into a core call; commands whose work this version lacks say so in an
// information box.
//
// Every command runs on the user-interface thread; the loading commands let
// pending messages run (the busy flags guard the menu meanwhile).
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <string>

#include "app/workspace_options.h"

class QAction;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TFrameForm;
class QtHost;
class TSearchCommand;

class TFrameCommands : public QObject {
  Q_OBJECT

 public:
  TFrameCommands(TFrameForm& frame, ProgramState& state, QtHost& host);
  ~TFrameCommands() override;

  // Once, when the main window is first shown: a workspace named as the first
  // argument, or else the configuration file and every argument as a text.
  void FirstActivation();
  // Whether the main window may close now; refused while busy, else asked
  // unless "E&xit" was chosen. On yes the configuration file is written, or
  // with a workspace loaded and "Save Workspace On Exit" ticked the
  // workspace is saved.
  bool CloseQuery();

  void LoadCorpusFiles();
  void LoadCorpusURL();
  void ToggleCountWordsWhileLoading();
  void StopLoadingURLs();
  void UnloadCorpus();
  void ViewCorpus();
  // "Open Workspace...", "Save Workspace...", "Save Workspace As...".
  void OpenWorkspaceFile();
  void SaveWorkspaceFile();
  void SaveWorkspaceFileAs();
  void ToggleSaveWorkspaceOnExit();
  void CollectTagInformation();
  // "&Normal Tags ...", "Part of &Speech Tags ...", "Lan&guage...",
  // "Search &Options...": the settings dialogs; their OK runs in the core.
  void NormalTags();
  void PartOfSpeechTags();
  void Language();
  void SearchOptions();
  // "Change &Font ...": the font dialog of the active child window.
  void ChangeFont();
  void PrintSetup();
  void Exit();
  void CloseAllConcordances();
  // "&Search..." (simple form) and "&Advanced Search...".
  void Search(bool advanced);
  TSearchCommand& SearchCommand();
  void Help();
  void About();

 private:
  QString AskWorkspaceFile(bool save);
  void RememberWorkspacePath(const std::string& file);
  bool UnfinishedURLsAccepted(const TWorkspaceOptions& options);

  TFrameForm& frame_;
  ProgramState& state_;
  QtHost& host_;
  std::unique_ptr<TSearchCommand> search_;
};

}  // namespace korvane::gui
