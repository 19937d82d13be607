// The "Advanced Sort" dialog in its sort mode: what it shows, the checks of
// its OK, and what it stores.
#include "gui/results/advanced_sort_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "base/scripted_host.h"
#include "tags/tag_settings.h"

namespace korvane::gui {
namespace {

// The key boxes hold each key's code as item data, and codes are not row numbers: code 9 shows
// "Original order" at row 11. A code that no item carries gives -1, which leaves the box with no
// current item.
int RowOf(const QComboBox* box, std::uint8_t code) { return box->findData(code); }

// Two tracked tags in grid order: "speaker" at row 0 has start and stop strings, and "act" at row
// 1 has a start string only.
std::vector<TWatchedTag> Tags() {
  TWatchedTag speaker;
  speaker.WatchName = "speaker";
  speaker.WatchStart = "<sp>";
  speaker.WatchStop = "</sp>";
  TWatchedTag act;
  act.WatchName = "act";
  act.WatchStart = "act";
  return {speaker, act};
}

// The dialog reads options and list when it is built and writes them on an accepted OK, so the
// tests inspect these members afterwards; beeps counts the dialog's Beep calls.
class AdvancedSortFormTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  TAdvancedSortColOptions options;
  TAdvancedSortColList list;
  int beeps = 0;

  // Replacing Beep before show keeps the test silent and countable. Each call builds a new dialog
  // over the same options and list, so a later Open sees what an earlier one stored.
  std::unique_ptr<TAdvancedSortColForm> Open(const std::vector<TWatchedTag>& tags = Tags()) {
    auto form = std::make_unique<TAdvancedSortColForm>(host, options, list, tags);
    form->Beep = [this] { ++beeps; };
    form->show();
    return form;
  }
};

TEST_F(AdvancedSortFormTest, ShowsTheOptionsAndTheTrackedTags) {
  // Key 5 is "1R" and key 9 is "Original order"; ThirdKey keeps its default, which shows as
  // "Unsorted".
  options.FirstKey = 5;
  options.FirstReverse = true;
  options.SecondKey = 9;
  options.TagName = "act";
  auto form = Open();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Advanced Sort"));
  EXPECT_EQ(form->KeyGroup(0)->title(), QStringLiteral(" First Sort "));
  EXPECT_EQ(form->KeyGroup(2)->title(), QStringLiteral(" Third Sort "));
  QStringList captions;
  for (int i = 0; i < form->KeyBox(0)->count(); ++i) captions << form->KeyBox(0)->itemText(i);
  EXPECT_EQ(captions.join(","), QStringLiteral("4L,3L,2L,1L,Search term,1R,2R,3R,4R,Defined,"
                                               "Tracked tag,Original order,Unsorted"));
  EXPECT_EQ(form->KeyBox(0)->currentText(), QStringLiteral("1R"));
  EXPECT_EQ(form->KeyBox(1)->currentText(), QStringLiteral("Original order"));
  EXPECT_EQ(form->KeyBox(2)->currentText(), QStringLiteral("Unsorted"));
  EXPECT_EQ(form->KeyBox(0)->maxVisibleItems(), 10);
  EXPECT_TRUE(form->ReverseBox(0)->isChecked());
  // "Reverse" only for the words around the hit.
  EXPECT_TRUE(form->ReverseBox(0)->isEnabled());
  // With "Original order" as the second key its Reverse box is off; choosing code 0, the "4L" row,
  // turns it on.
  EXPECT_FALSE(form->ReverseBox(1)->isEnabled());
  form->KeyBox(1)->setCurrentIndex(RowOf(form->KeyBox(1), 0));
  EXPECT_TRUE(form->ReverseBox(1)->isEnabled());
  // The grid's current row is the tag named by TagName.
  EXPECT_EQ(form->TagGrid()->rowCount(), 2);
  EXPECT_EQ(form->TagGrid()->currentRow(), 1);
  EXPECT_EQ(form->TagGrid()->item(0, 1)->text(), QStringLiteral("<sp>"));
  // The customised text switches the key groups off.
  EXPECT_FALSE(form->CustomEdit()->isEnabled());
  form->CustomBox()->setChecked(true);
  EXPECT_TRUE(form->CustomEdit()->isEnabled());
  for (int level = 0; level < 3; ++level) EXPECT_FALSE(form->KeyGroup(level)->isEnabled());
}

// With no tracked tags and a TagName that matches nothing, the grid still has one empty, current
// row, and OK stores an empty TagName instead of keeping "gone".
TEST_F(AdvancedSortFormTest, WithoutTrackedTagsTheGridHasOneEmptyRow) {
  options.TagName = "gone";
  auto form = Open({});
  EXPECT_EQ(form->TagGrid()->rowCount(), 1);
  EXPECT_EQ(form->TagGrid()->currentRow(), 0);
  form->accept();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(options.TagName, "");
}

TEST_F(AdvancedSortFormTest, OkRefusesRepeatedKeysAndBadCustomisedTexts) {
  // Each case sets three key codes and the customised text, then expects OK to fail with the given
  // messages and beeps and to move the focus to the offending key box or to the edit. A repeated
  // key focuses the later of the two levels, so 5,4,4 and 5,4,5 both focus level 2. An all-blank
  // customised text is refused without a message or a beep.
  const struct {
    std::uint8_t first, second, third;
    bool custom;
    const char* text;
    std::vector<std::string> errors;
    int beeps;
    int focusLevel;  // the key box that gets the focus, -1: the edit
    int caret;       // in the edit, when it has the focus
  } cases[] = {
      {5, 5, 10, false, "", {"Duplicated sort item."}, 1, 1, 0},
      {5, 4, 4, false, "", {"Duplicated sort item."}, 1, 2, 0},
      {5, 4, 5, false, "", {"Duplicated sort item."}, 1, 2, 0},
      {5, 5, 5, true, "1l, 1l", {"Duplicated Item in Customised Sort."}, 1, -1, 3},
      {5, 4, 10, true, "  xyz", {"Unknown item in Customised Sort."}, 1, -1, 2},
      {5, 4, 10, true, "1l, 1r,", {"Unknown item in Customised Sort."}, 1, -1, 7},
      {5, 4, 10, true, "   ", {}, 0, -1, 0},  // empty: no message
  };
  for (const auto& c : cases) {
    ScriptedHost quiet;
    TAdvancedSortColOptions before;
    // A fresh host, options and one-key list per case keep messages and stored values from leaking
    // between cases, and the single key lets the test see the list being emptied.
    TAdvancedSortColList keys{{3, false}};
    TAdvancedSortColForm form(quiet, before, keys, Tags());
    int sounds = 0;
    form.Beep = [&sounds] { ++sounds; };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.KeyBox(0)->setCurrentIndex(RowOf(form.KeyBox(0), c.first));
    form.KeyBox(1)->setCurrentIndex(RowOf(form.KeyBox(1), c.second));
    form.KeyBox(2)->setCurrentIndex(RowOf(form.KeyBox(2), c.third));
    form.CustomBox()->setChecked(c.custom);
    form.CustomEdit()->setText(QString::fromLatin1(c.text));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Rejected) << c.text << " stays open";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(quiet.MessagesOfKind(TMsgDlgType::mtError), c.errors) << c.text;
    EXPECT_EQ(sounds, c.beeps) << c.text;
    // A default-built options object holds key 10 first, so 10 here shows that OK wrote nothing.
    EXPECT_EQ(before.FirstKey, 10) << "nothing stored";
    QWidget* focus = c.focusLevel < 0 ? static_cast<QWidget*>(form.CustomEdit())
                                      : static_cast<QWidget*>(form.KeyBox(c.focusLevel));
    EXPECT_TRUE(focus->hasFocus()) << c.text << " " << c.focusLevel;
    if (c.focusLevel < 0) {
      EXPECT_EQ(form.CustomEdit()->cursorPosition(), c.caret) << c.text;
      // For customised-text failures the list that was handed in is cleared even though OK is
      // refused.
      EXPECT_TRUE(keys.empty()) << "the list is emptied";
    }
  }
}

TEST_F(AdvancedSortFormTest, OkStoresKeysFlagsCustomTextAndTagName) {
  auto form = Open();
  form->KeyBox(0)->setCurrentIndex(RowOf(form->KeyBox(0), 4));
  form->KeyBox(1)->setCurrentIndex(RowOf(form->KeyBox(1), 12));
  form->ReverseBox(0)->setChecked(true);
  // The tag name comes from the grid's current row, whatever its column: cell (0, 2) selects
  // "speaker".
  form->TagGrid()->setCurrentCell(0, 2);
  // The text is typed with the customised box unchecked: it is stored as typed, leading blank
  // included, while Custom stays false.
  form->CustomEdit()->setText(QStringLiteral(" 2l-2r"));
  form->accept();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(options.FirstKey, 4);
  EXPECT_TRUE(options.FirstReverse);
  EXPECT_EQ(options.SecondKey, 12);
  EXPECT_EQ(options.ThirdKey, 10);
  EXPECT_FALSE(options.Custom);
  EXPECT_EQ(options.CustomText, " 2l-2r") << "kept as typed";
  EXPECT_EQ(options.TagName, "speaker");
  EXPECT_EQ(beeps, 0);

  // With the customised text on, the list receives its keys.
  auto custom = Open();
  // This second dialog writes into the same options and list as the first. With the box checked,
  // the parsed keys replace the list, and here each key is flagged true.
  custom->CustomBox()->setChecked(true);
  custom->CustomEdit()->setText(QStringLiteral("1lr-1r"));
  custom->accept();
  EXPECT_EQ(custom->result(), QDialog::Accepted);
  EXPECT_TRUE(options.Custom);
  EXPECT_EQ(list, (TAdvancedSortColList{{4, true}, {0, true}, {5, true}}));
}

}  // namespace
}  // namespace korvane::gui
