// TDistributionForm: the "Hits Distribution for: " window of a concordance.
// It shows where the concordance's hits fall, per corpus text or over equal
// slices of the running text of the corpus or of one text, as a horizontal
// bar chart with a mark on every bar, above a header with the search's
// settings. The bars come from the core's ComputeDistribution, a snapshot
// that is recomputed only when the scope or the step changes or texts are
// removed; the saved table and every label, mark and title come from the
// core as well, so this class holds layout and forwarding only.
//
// The hit list belongs to the concordance window that opened this one; that
// window closes its distribution window before its list goes.
#pragma once

#include <QPointer>

#include <string>
#include <vector>

#include "gui/app/child_form.h"
#include "search/search_rec.h"
#include "tags/hits_distribution.h"

class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QGraphicsSimpleTextItem;
class QGridLayout;
class QHorizontalBarSeries;
class QLabel;
class QPainter;
class QPushButton;
class QRect;

namespace korvane {
class ProgramState;
class TConcordItems;
}  // namespace korvane

namespace korvane::gui {

class TDistributionForm : public TChildForm {
  Q_OBJECT

 public:
  // Computes the first distribution (scope "Entire corpus" for fewer than
  // two texts, else "Files"; step 5%). request is the prepared copy the
  // search ran with. Throws when the bars cannot be computed.
  TDistributionForm(ProgramState& state, TFrameServices& frame, const TConcordItems& list,
                    std::string pattern, TSearchRec request, QWidget* parent = nullptr);
  ~TDistributionForm() override;

  const TDistribution& Distribution() const { return dist_; }
  // The labels and marks of the bars as the chart shows them, in list order.
  std::vector<std::string> Labels() const;
  std::vector<std::string> Marks() const;

  // The controls' commands.
  void SetScope(int scope);
  void SetStepIndex(int stepIndex);
  void SetPercent(bool percent);
  void SetLabelsShown(bool shown);
  // Saves the table through the save dialog; SaveTo writes path directly.
  void Save();
  bool SaveTo(const std::string& path);
  void Print();
  // Draws the printed page (title, header rows, chart, footer) into page.
  void PaintPage(QPainter& painter, const QRect& page);

  void TextRemoved(int index) override;

  // The concordance window whose hits these are; while it is set, nothing is
  // computed once it has gone.
  QObject* Owner() const { return owner_; }
  void SetOwner(QObject* owner) {
    owner_ = owner;
    hasOwner_ = owner != nullptr;
  }

  QComboBox* FilesCombo = nullptr;
  QComboBox* StepCombo = nullptr;
  QCheckBox* PercentCheck = nullptr;
  QCheckBox* LabelsCheck = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* PrintButton = nullptr;
  QChartView* ChartView = nullptr;

 private:
  void Compute();
  void FillScopes();
  void ShowHeader();
  void DrawBars();
  void PlaceMarks();

  ProgramState& state_;
  TFrameServices& frame_;
  const TConcordItems& list_;
  std::string pattern_;
  TSearchRec request_;
  TDistribution dist_;
  int scope_ = kScopeEntireCorpus;
  int stepIndex_ = kDefaultStepIndex;
  bool percent_ = true;
  QPointer<QObject> owner_;
  bool hasOwner_ = false;

  QGridLayout* header_ = nullptr;
  QChart* chart_ = nullptr;
  QHorizontalBarSeries* series_ = nullptr;
  std::vector<QGraphicsSimpleTextItem*> marks_;
};

}  // namespace korvane::gui
