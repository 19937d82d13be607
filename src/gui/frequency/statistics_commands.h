// TStatisticsCommands: the statistics commands of the "Fre&quency" menu:
// "Clu&sters..." and "Collocates with &Measures..." for the active
// concordance, "&N-grams..." and "Word List with &Dispersion" over the
// corpus, and "&Keyness Effect Sizes" for the active corpus comparison. Each
// asks its options (TStatisticsDlg), counts under the word-list busy flag
// (a cancel opens nothing) and opens a statistics window.
//
// User-interface thread; the counts let pending messages run.
#pragma once

#include "gui/frequency/statistics_dlg.h"

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class QtHost;
class TChildForm;
class TFrameForm;
class TStatisticsForm;

class TStatisticsCommands {
 public:
  TStatisticsCommands(TFrameForm& frame, ProgramState& state, QtHost& host);

  void Clusters();
  void Ngrams();
  void DispersionList();
  void CollocateMeasures();
  void Keyness();

  // The last options chosen for each table.
  TStatisticsChoice ClusterChoice, NgramChoice, CollocateChoice;

 private:
  // Runs count under the busy flag; false after a cancel or an error (shown).
  template <class F>
  bool Counting(F&& count);
  void Show(TStatisticsForm* form);

  TFrameForm& frame_;
  ProgramState& state_;
  QtHost& host_;
};

}  // namespace korvane::gui
