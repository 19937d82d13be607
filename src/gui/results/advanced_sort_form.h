// TAdvancedSortColForm in its sort mode, the "Advanced Sort" dialog: three
// sort keys with their "Reverse" boxes, or a customised key text, and the
// tracked tag that the "Tracked tag" key sorts by. OK checks the keys (no
// key may repeat an earlier one) or parses the customised text, keeps the
// dialog open on the control at fault, and otherwise stores the answers in
// the options record and the parsed key list.
//
// In its collocation mode, the "Advanced Collocation" dialog: three
// positions around the hit (no "Reverse" boxes, no tracked tags), a
// customised position text, or "Span:" with the length of the runs of words
// to count, and "Show first:". OK checks the positions (no repeats, left to
// right) or parses the text; the list then holds the positions.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "results/custom_sort.h"
#include "corpus/concord_config.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

namespace korvane {
class Host;
struct TWatchedTag;
}  // namespace korvane

namespace korvane::gui {

class TAdvancedSortColForm : public QDialog {
  Q_OBJECT

 public:
  // Shows options and lists tags. host shows the error messages; options
  // and list are written on OK only. All must outlive the dialog.
  TAdvancedSortColForm(Host& host, TAdvancedSortColOptions& options, TAdvancedSortColList& list,
                       const std::vector<TWatchedTag>& tags, QWidget* parent = nullptr);
  // The collocation mode over options (positions, span) and showFirst.
  TAdvancedSortColForm(Host& host, TAdvancedSortColOptions& options, std::int32_t& showFirst,
                       TAdvancedSortColList& list, QWidget* parent = nullptr);

  bool CollocationMode() const { return showFirst_ != nullptr; }

  // The controls, for the window that runs the dialog and for tests.
  QComboBox* KeyBox(int level) const { return keys_[level]; }
  QCheckBox* ReverseBox(int level) const { return reverse_[level]; }
  QGroupBox* KeyGroup(int level) const { return groups_[level]; }
  QCheckBox* CustomBox() const { return custom_; }
  QLineEdit* CustomEdit() const { return customEdit_; }
  QTableWidget* TagGrid() const { return tagGrid_; }
  // Collocation mode only.
  QCheckBox* SpanBox() const { return span_; }
  QComboBox* SpanNumberBox() const { return spanNumber_; }
  QSpinBox* ShowFirstBox() const { return showFirstBox_; }

  // The sound of a refused OK; QApplication::beep unless replaced.
  std::function<void()> Beep;

 public slots:
  void accept() override;

 private:
  // The three key groups and the customised row, the parts both modes share.
  void CreateKeys(QVBoxLayout* layout);
  void CreateButtons(QVBoxLayout* layout);
  void UpdateReverse(int level);
  void UpdateCustom();
  // Parses the customised text into the list; on failure keeps the dialog
  // on the edit with the caret at the fault.
  bool ParseCustom();
  // The checks and answers of OK in collocation mode.
  bool AcceptCollocation();
  std::uint8_t KeyAt(int level) const;

  Host& host_;
  TAdvancedSortColOptions& options_;
  TAdvancedSortColList& list_;
  QGroupBox* groups_[3] = {};
  QComboBox* keys_[3] = {};
  QCheckBox* reverse_[3] = {};
  QCheckBox* custom_ = nullptr;
  QLineEdit* customEdit_ = nullptr;
  QTableWidget* tagGrid_ = nullptr;
  std::int32_t* showFirst_ = nullptr;
  QCheckBox* span_ = nullptr;
  QComboBox* spanNumber_ = nullptr;
  QSpinBox* showFirstBox_ = nullptr;
};

// "&Advanced Sort ...": runs the dialog on options with a fresh list. Returns
// whether OK was chosen; list then holds the customised sequence (empty
// when the customised sort is off).
bool ExecuteAdvancedSort(Host& host, TAdvancedSortColOptions& options, TAdvancedSortColList& list,
                         const std::vector<TWatchedTag>& tags, QWidget* parent);
// "&Advanced Collocation": runs the dialog in collocation mode with a fresh
// list. Returns whether OK was chosen; list then holds the positions (empty
// in span mode).
bool ExecuteAdvancedCollocation(Host& host, TAdvancedSortColOptions& options, std::int32_t& showFirst,
                                TAdvancedSortColList& list, QWidget* parent);

}  // namespace korvane::gui
