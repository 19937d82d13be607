// The frequency windows' one table model: columns described once give the
// headings, the alignment and the decoding of corpus text; a sort by any
// column reorders the core's rows themselves; a copy of rows joins the cells
// the view shows.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "gui/app/text_codec.h"
#include "gui/frequency/frequency_grid.h"
#include "gui/frequency/frequency_table_model.h"

namespace korvane::gui {
namespace {

struct Row {
  int Count;
  std::string Word;  // Windows-1252
};

std::unique_ptr<TTableRows> Table(std::vector<Row>& rows) {
  const auto byCount = [](const Row& a, const Row& b) { return a.Count < b.Count; };
  return std::make_unique<TRowVector<Row>>(
      rows, std::vector<TColumnOf<Row>>{
                {{QStringLiteral("Count"), Qt::AlignRight | Qt::AlignVCenter},
                 [](const Row& r) { return std::to_string(r.Count); }, byCount},
                {{QStringLiteral("Word"), Qt::AlignLeft | Qt::AlignVCenter, true}, [](const Row& r) { return r.Word; },
                 [](const Row& a, const Row& b) { return a.Word < b.Word; }},
                {{QStringLiteral("Note")}, [](const Row&) { return std::string("-"); }, nullptr}});
}

TEST(FrequencyTableModelTest, ColumnsDescribedOnceShowSortAndCopy) {
  std::vector<Row> rows = {{3, "caf\xE9"}, {7, "tea"}, {3, "beer"}, {1, "ale"}};
  const TextCodec codec;  // Windows-1252
  TFrequencyTableModel model(Table(rows), codec);
  ASSERT_EQ(model.columnCount(), 3);
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Word"));
  EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("caf\u00E9")) << "corpus text is decoded";
  EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);

  struct Case {
    int column;
    Qt::SortOrder order;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      // Stable: the two rows counted 3 keep their order among themselves.
      {0, Qt::DescendingOrder, {"tea", "caf\xE9", "beer", "ale"}},
      {0, Qt::AscendingOrder, {"ale", "caf\xE9", "beer", "tea"}},
      {1, Qt::AscendingOrder, {"ale", "beer", "caf\xE9", "tea"}},
      // A column without an order leaves the rows as they are.
      {2, Qt::DescendingOrder, {"ale", "beer", "caf\xE9", "tea"}},
  };
  for (const Case& c : cases) {
    model.sort(c.column, c.order);
    std::vector<std::string> words;
    for (const Row& r : rows) words.push_back(r.Word);
    EXPECT_EQ(words, c.words) << "column " << c.column;
  }
  // Rows 0 and 2, columns 0..1: cells joined by tabs, rows by CR LF.
  EXPECT_EQ(model.RowsText({0, 2}, 0, 1), "1\tale\r\n3\tcaf\xE9");
}

TEST(FrequencyTableModelTest, TheGridSortsOnAHeadingClickAndCopiesTheSelection) {
  std::vector<Row> rows = {{3, "b"}, {7, "c"}, {1, "a"}};
  const TextCodec codec;
  TFrequencyGrid grid(QStringLiteral("Grid"), Table(rows), codec, TFrequencyGrid::Selecting::Rows, nullptr);
  EXPECT_EQ(rows.front().Word, "b") << "nothing sorts until asked";
  grid.SortOnHeaderClick(true);
  EXPECT_EQ(rows.front().Word, "b");
  grid.resize(300, 200);
  grid.show();
  QHeaderView* header = grid.horizontalHeader();
  const auto click = [header](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  };
  click(0);  // counts, largest first
  EXPECT_EQ(rows.front().Word, "c");
  click(0);
  EXPECT_EQ(rows.front().Word, "a");
  click(1);  // words from A
  EXPECT_EQ(rows.front().Word, "a");
  click(1);
  EXPECT_EQ(rows.front().Word, "c");

  grid.setCurrentIndex({});
  EXPECT_EQ(grid.SelectedRowsText(), "") << "nothing selected, no current row";
  grid.selectRow(2);
  grid.selectionModel()->select(grid.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{0, 2}));
  EXPECT_EQ(grid.SelectedRowsText(1), "c\t-\r\na\t-");
}

}  // namespace
}  // namespace korvane::gui
