// TTagInfoForm ("Info"): where one hit stands in the corpus: the hit as
// shown, its text's full name, its absolute line, its page and line within
// the page, and the value of every tracked tag there.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QTableWidget;

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TTagInfoForm : public QDialog {
  Q_OBJECT

 public:
  // The hit at position in text textIndex, shown as hitText.
  TTagInfoForm(const ProgramState& state, int textIndex, std::int32_t position, const QString& hitText,
               QWidget* parent = nullptr);

  QLabel* MatchLabel = nullptr;
  QLabel* FileLabel = nullptr;
  QLabel* AbsoluteLineLabel = nullptr;
  QLabel* PageLabel = nullptr;
  QLabel* LineLabel = nullptr;
  QTableWidget* TagsGrid = nullptr;
};

}  // namespace korvane::gui
