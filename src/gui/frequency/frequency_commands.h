// TFrequencyCommands: what the main window's "Fre&quency" menu and the
// "&Display" menu's "Change &Font ..." do: the two corpus word-list windows
// (one of each kind at most; asking again brings it forward), the batch
// frequency files, the frequency options, the corpus comparison, and the
// copy, save and font commands of the active frequency window.
//
// User-interface thread; the counting commands let pending messages run
// (the busy flags guard the menu meanwhile).
#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class QtHost;
class TChildForm;
class TCollocationForm;
class TConcordanceForm;
class TFrameForm;
class TFreqConfigDlg;
class TFrequencyWindow;
class TViewStopListDlg;
class TWordListForm;

class TFrequencyCommands : public QObject {
  Q_OBJECT

 public:
  TFrequencyCommands(TFrameForm& frame, ProgramState& state, QtHost& host);

  // "&Corpus Frequency Data": the word-list window of that order, counting
  // the corpus first when needed.
  void ShowWordList(bool alphabetical);
  // "&Batch Frequency Data": asks where to save, then writes the file.
  void SaveBatchFrequency(bool alphabetical);
  // "Frequency &Options...": the options dialog, then what its OK means for
  // the open windows.
  void FrequencyOptions();
  // The stop-list editor ("&Edit..." of the options dialog).
  void EditStopList();
  // "Corpus Comparison": the active word list against a saved list, asked
  // for with "Open Frequency file".
  void CorpusComparison();
  // Compares the active word list with the reference file at path and opens
  // the comparison window; reports a failure.
  void CompareWith(const QString& path);
  // "Sort...": the sort dialog of the active comparison window.
  void SortComparison();

  // "Collocate &Frequency": the collocation window of the active
  // concordance, built with the current span (one per concordance; asking
  // again brings it forward).
  void CollocateFrequency();
  // "&Advanced Collocation": the dialog in its collocation mode, then the
  // count over the active concordance in a word-list window that closes
  // with the concordance.
  void AdvancedCollocation();
  // The collocation window of concordance, or none.
  TCollocationForm* CollocationWindow(const TConcordanceForm* concordance) const;
  // Closes the collocation window of concordance, if it has one.
  void CloseCollocationWindow(const TConcordanceForm* concordance);

  void CopyToClipboard();
  void SaveAsFile();
  void Print();

  TWordListForm* WordListWindow(bool alphabetical) const;

 private:
  TFrequencyWindow* ActiveFrequencyWindow() const;
  // Puts a new child window into the main window's area and activates it.
  void ShowChild(TChildForm* child);
  // Restores child's window when minimized and activates it.
  void BringForward(TChildForm* child);

  TFrameForm& frame_;
  ProgramState& state_;
  QtHost& host_;
  QPointer<TWordListForm> frequencyList_;
  QPointer<TWordListForm> alphabeticalList_;
  std::vector<QPointer<TCollocationForm>> collocations_;
  // The dialogs are made once and reused.
  TFreqConfigDlg* options_ = nullptr;
  TViewStopListDlg* stopList_ = nullptr;
};

}  // namespace korvane::gui
