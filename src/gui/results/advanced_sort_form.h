// TAdvancedSortColForm in its sort mode, the "Advanced Sort" dialog: three
// sort keys with their "Reverse" boxes, or a customised key text, and the
// tracked tag that the "Tracked tag" key sorts by. OK checks the keys (no
// key may repeat an earlier one) or parses the customised text, keeps the
// dialog open on the control at fault, and otherwise stores the answers in
// the options record and the parsed key list.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "results/custom_sort.h"
#include "corpus/concord_config.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QTableWidget;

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

  // The controls, for the window that runs the dialog and for tests.
  QComboBox* KeyBox(int level) const { return keys_[level]; }
  QCheckBox* ReverseBox(int level) const { return reverse_[level]; }
  QGroupBox* KeyGroup(int level) const { return groups_[level]; }
  QCheckBox* CustomBox() const { return custom_; }
  QLineEdit* CustomEdit() const { return customEdit_; }
  QTableWidget* TagGrid() const { return tagGrid_; }

  // The sound of a refused OK; QApplication::beep unless replaced.
  std::function<void()> Beep;

 public slots:
  void accept() override;

 private:
  void UpdateReverse(int level);
  void UpdateCustom();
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
};

// "&Advanced Sort ...": runs the dialog on options with a fresh list. Returns
// whether OK was chosen; list then holds the customised sequence (empty
// when the customised sort is off).
bool ExecuteAdvancedSort(Host& host, TAdvancedSortColOptions& options, TAdvancedSortColList& list,
                         const std::vector<TWatchedTag>& tags, QWidget* parent);

}  // namespace korvane::gui
