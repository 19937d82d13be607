// The statistics commands of the frequency menu.
#include "gui/frequency/statistics_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <sstream>

#include "app/program_state.h"
#include "base/errors.h"
#include "frequency/collocate_measures.h"
#include "frequency/collocates.h"
#include "frequency/keyness.h"
#include "frequency/ngrams.h"
#include "frequency/word_count.h"
#include "frequency/word_list.h"
#include "gui/app/frame_form.h"
#include "gui/app/mdi_child.h"
#include "gui/app/qt_host.h"
#include "gui/frequency/corpus_comp_form.h"
#include "gui/frequency/statistics_form.h"
#include "gui/results/concordance_form.h"

namespace korvane::gui {
namespace {

// What a sequence's numbers are.
std::string SequenceDetails(const TSequenceRow& row, const char* what, std::size_t texts) {
  // Builds three lines of text; for example, words "of the", frequency 12 and range 5 with texts
  // 20 give "Cluster: of the", "Frequency: 12 - how often it occurs" and "Range: 5 of 20 texts -
  // how many texts it occurs in".
  std::ostringstream text;
  text << what << ": " << row.Words << "\n"
       << "Frequency: " << row.Frequency << " - how often it occurs\n"
       << "Range: " << row.Range << " of " << texts << " texts - how many texts it occurs in\n";
  return text.str();
}

// The contingency table and every measure's working, meaning and source.
std::string MeasureDetails(const TContingency& table, const std::vector<TMeasure>& measures, const char* row1,
                           const char* row2) {
  // Starts with the contingency table, with its two rows labelled row1 and row2, then adds one
  // block per measure in the order of measures: its working, then its meaning and source, each
  // indented two spaces.
  std::string text = ContingencyText(table, row1, row2);
  for (TMeasure m : measures) {
    const TMeasureInfo& info = MeasureInfo(m);
    text += "\n" + MeasureWorking(m, table) + "\n  " + info.Meaning + "\n  Source: " + info.Source + "\n";
  }
  return text;
}

}  // namespace

TStatisticsCommands::TStatisticsCommands(TFrameForm& frame, ProgramState& state, QtHost& host)
    : frame_(frame), state_(state), host_(host) {
  // These are starting values until the first dialog replaces them. Clusters run up to 4 words
  // (the struct's default maximum is 3), collocates show six measures and need frequency 3, and
  // n-grams need frequency 2. Every other field keeps TStatisticsChoice's defaults.
  ClusterChoice.MaxSize = 4;
  CollocateChoice.Measures = {TMeasure::kMI, TMeasure::kTScore, TMeasure::kLogLikelihood, TMeasure::kLogDice,
                              TMeasure::kDeltaPWordGivenNode, TMeasure::kDeltaPNodeGivenWord};
  CollocateChoice.Limits.MinFrequency = 3;
  NgramChoice.Limits.MinFrequency = 2;
}

template <class F>
bool TStatisticsCommands::Counting(F&& count) {
  // done stays false when count throws, so a cancel or an error both report failure to the caller.
  bool done = false;
  try {
    // The busy flag is set before the first command refresh, so the menus disable during the
    // count. The flag is released when the try block ends, so the refresh after it enables them
    // again.
    BusyScope busy(state_.Busy, BusyKind::WordList);
    frame_.UpdateCommandStates();
    // A cancel (EAbort) returns false silently. Other Exception types are shown through the host.
    // Anything not derived from Exception passes on to the caller.
    done = count();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    host_.ShowError(e.what());
  }
  frame_.UpdateCommandStates();
  return done;
}

void TStatisticsCommands::Show(TStatisticsForm* form) {
  QMdiArea& area = *frame_.MdiArea();
  // The new window is sized from the MDI area; an area of 900 by 600 gives a 600 by 450 child. It
  // is also made active.
  area.setActiveSubWindow(AddChildWindow(area, form, QSize(area.width() * 2 / 3, area.height() * 3 / 4)));
  form->setFocus();
}

void TStatisticsCommands::Clusters() {
  auto* concordance = qobject_cast<TConcordanceForm*>(frame_.ActiveChild());
  // Clusters are counted from a concordance's hits, so the command does nothing unless the active
  // child is a concordance.
  if (concordance == nullptr) return;
  TStatisticsDlg dialog(&frame_, QStringLiteral("Clusters"),
                        TStatisticsDlg::kSizes | TStatisticsDlg::kSide | TStatisticsDlg::kRange |
                            TStatisticsDlg::kStopList,
                        kMinClusterSize, kMaxClusterSize, ClusterChoice);
  if (dialog.exec() != QDialog::Accepted) return;
  // The choice is stored before counting, so the next dialog shows it even if this count is
  // cancelled or fails.
  ClusterChoice = dialog.Choice();
  TClusterOptions options{ClusterChoice.MinSize, ClusterChoice.MaxSize, ClusterChoice.Side, ClusterChoice.Limits,
                          ClusterChoice.StopList};
  std::vector<TSequenceRow> rows;
  // The comma expression stores the rows and then yields true, so only a cancel or an error inside
  // Counting stops the window from opening.
  if (!Counting([&] { return rows = CountClusters(concordance->Items(), state_, options), true; })) return;
  // The number of texts is captured now by value, so the details show the range against the corpus
  // as it was counted.
  const std::size_t texts = state_.corpus.Texts.size();
  auto table = std::make_unique<TStatRows<TSequenceRow>>(
      std::move(rows), SequenceColumns("Cluster"), state_.Language,
      [texts](const TSequenceRow& r) { return SequenceDetails(r, "Cluster", texts); });
  auto* form = new TStatisticsForm(state_, frame_, "Clusters - [" + concordance->Pattern() + "]", std::move(table));
  // The clusters belong to the hits they were counted from.
  QObject::connect(concordance, &QObject::destroyed, form, [form] {
    form->MarkClosing();
    if (form->parentWidget() != nullptr) form->parentWidget()->close();
  });
  Show(form);
}

void TStatisticsCommands::Ngrams() {
  TStatisticsDlg dialog(&frame_, QStringLiteral("N-grams"),
                        TStatisticsDlg::kSizes | TStatisticsDlg::kRange | TStatisticsDlg::kStopList, kMinNgramSize,
                        kMaxNgramSize, NgramChoice);
  // N-grams need no active window; they are counted over the whole corpus.
  if (dialog.exec() != QDialog::Accepted) return;
  NgramChoice = dialog.Choice();
  TNgramOptions options{NgramChoice.MinSize, NgramChoice.MaxSize, NgramChoice.Limits, NgramChoice.StopList};
  std::vector<TSequenceRow> rows;
  if (!Counting([&] { return rows = CountNgrams(state_, options), true; })) return;
  const std::size_t texts = state_.corpus.Texts.size();
  auto table = std::make_unique<TStatRows<TSequenceRow>>(
      std::move(rows), SequenceColumns("N-gram"), state_.Language,
      [texts](const TSequenceRow& r) { return SequenceDetails(r, "N-gram", texts); });
  // The caption shows the size range; sizes 2 and 4 give "N-grams (2-4 words)".
  Show(new TStatisticsForm(state_, frame_,
                           "N-grams (" + std::to_string(options.MinSize) + "-" + std::to_string(options.MaxSize) +
                               " words)",
                           std::move(table)));
}

void TStatisticsCommands::DispersionList() {
  std::unique_ptr<TPartCounts> parts;
  TWordList list;
  // There is no dialog here. The part counts and the corpus word list are built within one busy
  // period. A null parts result short-circuits, so no word list is built and no window opens.
  if (!Counting([&] {
        parts = CountCorpusParts(state_);
        return parts && BuildCorpusWordList(state_, false, list);
      }))
    return;
  const std::vector<std::uint64_t> sizes = parts->PartSizes();
  // The part counts become shared so that the details function stored in the table keeps them
  // alive after this method returns.
  std::shared_ptr<const TPartCounts> shared(std::move(parts));
  auto table = std::make_unique<TStatRows<TDispersionRow>>(
      WithDispersion(list.Rows, *shared), DispersionColumns(), state_.Language,
      [shared](const TDispersionRow& r) {
        const std::vector<std::uint32_t>* counts = shared->CountsOf(r.Row.Word);
        // A word with no counts for its parts gets empty details.
        return counts ? DispersionWorking(*counts, shared->PartSizes()) : std::string();
      });
  Show(new TStatisticsForm(state_, frame_, "Word List with Dispersion", std::move(table)));
}

void TStatisticsCommands::CollocateMeasures() {
  auto* concordance = qobject_cast<TConcordanceForm*>(frame_.ActiveChild());
  if (concordance == nullptr) return;
  TStatisticsDlg dialog(&frame_, QStringLiteral("Collocates with Measures"),
                        TStatisticsDlg::kSpan | TStatisticsDlg::kMeasures, 1, 1, CollocateChoice);
  if (dialog.exec() != QDialog::Accepted) return;
  CollocateChoice = dialog.Choice();
  // The measures are copied, so the columns and details keep this run's selection even after
  // CollocateChoice changes.
  const std::vector<TMeasure> measures = CollocateChoice.Measures;
  std::vector<TCollocateRow> rows;
  if (!Counting([&] {
        // If the corpus word table cannot be made ready, the count reports failure and no window
        // opens.
        if (!EnsureCorpusWordTable(state_)) return false;
        rows = SpanCollocates(concordance->Items(), state_, SpanFirstSlot(CollocateChoice.Span),
                              SpanLastSlot(CollocateChoice.Span), CollocateChoice.Limits.MinFrequency);
        // Rows are ordered by the first chosen measure, or by log-likelihood when none was ticked.
        SortCollocates(rows, measures.empty() ? TMeasure::kLogLikelihood : measures.front());
        return true;
      }))
    return;
  auto table = std::make_unique<TStatRows<TCollocateRow>>(
      std::move(rows), CollocateColumns(measures), state_.Language, [measures](const TCollocateRow& r) {
        return "Collocate: " + r.Word + "\n" + MeasureDetails(r.Table, measures, "near the node", "elsewhere");
      });
  // A span of 4 gives the caption "Collocates 4L-4R - [pattern]".
  const std::string span = std::to_string(CollocateChoice.Span);
  auto* form = new TStatisticsForm(
      state_, frame_, "Collocates " + span + "L-" + span + "R - [" + concordance->Pattern() + "]", std::move(table));
  // The collocates also belong to their concordance's hits and close with it, as clusters do.
  QObject::connect(concordance, &QObject::destroyed, form, [form] {
    form->MarkClosing();
    if (form->parentWidget() != nullptr) form->parentWidget()->close();
  });
  Show(form);
}

void TStatisticsCommands::Keyness() {
  auto* comparison = qobject_cast<TCorpusCompForm*>(frame_.ActiveChild());
  if (comparison == nullptr) return;
  // The window keeps its own copy of the rows and totals.
  auto shared = std::make_shared<TCorpusComparison>();
  // The rows and both totals are copied into the snapshot now, so later changes in the comparison
  // window do not reach this table.
  shared->Rows = comparison->Rows();
  shared->CurrentTotal = comparison->Totals().first;
  shared->ReferenceTotal = comparison->Totals().second;
  std::vector<TStatColumn<TComparisonRow>> columns = KeynessColumns(*shared, TComparisonColumns{}, KeynessMeasures());
  // The columns read the totals through the shared comparison.
  for (TStatColumn<TComparisonRow>& c : columns) {
    // Each rewrapped closure also holds the shared pointer, so the snapshot lives as long as any
    // column or the details function does.
    c.Cell = [cell = c.Cell, shared](const TComparisonRow& row) { return cell(row); };
    if (c.Value) c.Value = [value = c.Value, shared](const TComparisonRow& row) { return value(row); };
  }
  // The table gets its own copy of the rows to sort, while the snapshot keeps its rows in their
  // original order.
  std::vector<TComparisonRow> rows = shared->Rows;
  auto table = std::make_unique<TStatRows<TComparisonRow>>(
      std::move(rows), std::move(columns), state_.Language, [shared](const TComparisonRow& row) {
        std::vector<TMeasure> measures = KeynessMeasures();
        return "Word: " + row.Word + "\n" +
               MeasureDetails(ComparisonTable(row, *shared), measures, "current corpus", "reference corpus");
      });
  Show(new TStatisticsForm(state_, frame_, "Keyness Effect Sizes", std::move(table)));
}

}  // namespace korvane::gui
