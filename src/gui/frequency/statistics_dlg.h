// TStatisticsDlg: the options of a statistics table before it is counted,
// one dialog for all of them, showing the fields the table has: the sizes of
// a sequence (from, to), the side of the hit a cluster stands on, the
// collocation span and the measures to show, the minimum frequency and
// range, and whether stop words break sequences. Every field has a mnemonic;
// OK and Cancel are the dialog's buttons.
//
// User-interface thread.
#pragma once

#include <QDialog>

#include <vector>

#include "frequency/clusters.h"
#include "frequency/contingency.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace korvane::gui {

struct TStatisticsChoice {
  int MinSize = 2, MaxSize = 3;
  TClusterSide Side = TClusterSide::csBoth;
  int Span = 4;
  std::vector<TMeasure> Measures;
  TSequenceLimits Limits;
  bool StopList = false;
};

class TStatisticsDlg : public QDialog {
  Q_OBJECT

 public:
  enum Field { kSizes = 1, kSide = 2, kSpan = 4, kMeasures = 8, kRange = 16, kStopList = 32 };

  // A dialog titled title with the fields of fields (a set of Field) and
  // sizes from minSize to maxSize, filled from choice.
  TStatisticsDlg(QWidget* parent, const QString& title, int fields, int minSize, int maxSize,
                 const TStatisticsChoice& choice);

  // The fields as the user left them.
  TStatisticsChoice Choice() const;

  QSpinBox* FromSpin = nullptr;
  QSpinBox* ToSpin = nullptr;
  QComboBox* SideCombo = nullptr;
  QSpinBox* SpanSpin = nullptr;
  std::vector<QCheckBox*> MeasureBoxes;  // one per measure, in the order of TMeasure
  QSpinBox* MinFrequencySpin = nullptr;
  QSpinBox* MinRangeSpin = nullptr;
  QCheckBox* StopListBox = nullptr;

 private:
  int fields_;
};

}  // namespace korvane::gui
