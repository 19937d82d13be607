// The concordance window: a search into a new window and appended to the
// active one, deleting with Ctrl+D and Alt+click (which resets collocate
// highlighting), copying lines and the larger context with the hit marked,
// letters and the label column, renumbering after a text is removed, and
// the "Info" dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <QTextEdit>

#include "app/corpus_loader.h"
#include "gui/app/frame_commands.h"
#include "gui/results/concordance_form.h"
#include "gui/results/strings_view.h"
#include "gui/search/search_command.h"
#include "gui/search/search_template_dlg.h"
#include "gui/tags/tag_info_form.h"
#include "gui_test_support.h"
#include "search_through_dialog.h"
#include "results/concord_items.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;
using test::SearchThroughDialog;

// The lines of the window as the view shows them.
std::vector<std::string> Lines(TConcordanceForm* form) {
  // Collects each item's text through DisplayLine in the list's current order, so the tests
  // compare what the view would show after sorting, deleting or appending.
  std::vector<std::string> lines;
  for (int i = 0; i < form->Items().Count(); ++i) lines.push_back(form->Items().DisplayLine(i));
  return lines;
}

// Selects [start, end) of the larger-context pane, copies with Ctrl+C and
// returns the clipboard.
QString CopyFromPane(TConcordanceForm* form, int start, int end) {
  // Positions count characters of the pane's QTextDocument, not bytes of the text. The copy goes
  // through a real Ctrl+C key press, so the window's handling of that key decides what reaches the
  // clipboard.
  QTextCursor cursor(form->ContextWindow->document());
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  form->ContextWindow->setTextCursor(cursor);
  form->ContextWindow->setFocus();
  QTest::keyClick(form->ContextWindow, Qt::Key_C, Qt::ControlModifier);
  return QApplication::clipboard()->text();
}

// Two texts with three hits of "cat": two in a.txt and one in b.txt. A context of one word on each
// side keeps each line short, e.g. "... the cat sat  ...".
struct WindowFixture : FrameFixture {
  WindowFixture() {
    LoadText("a.txt", "the cat sat on the mat with a cat");
    LoadText("b.txt", "a dog and a cat");
    state.ConcordConfig.ContextType = 1;  // words
    state.ConcordConfig.ContextSizes[1] = 1;
  }
};

TEST(ConcordanceFormTest, SearchesIntoANewWindowAndAppendsToTheActiveOne) {
  WindowFixture f;
  TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Concordance - [cat]"));
  // The count is padded with two leading blanks.
  EXPECT_EQ(form->MatchCountEdit->text(), QStringLiteral("  3 matches"));
  EXPECT_EQ(form->TemplateEdit->text(), QStringLiteral("Strings matching: cat"));
  EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("Original text order"));
  EXPECT_EQ(Lines(form), (std::vector<std::string>{"... the cat sat  ...", "... a cat ...", "... a cat ..."}));
  EXPECT_EQ(f.frame.windowTitle(), QStringLiteral("Korvane")) << "the searching caption is gone";

  // Setting a sort key by hand lets the test check that appending a search turns the sort box to
  // "Unordered".
  form->LastSort.FirstKey = pc1R;  // as if sorted by the first word to the right
  // Passing true appends to the active concordance: the caption joins the patterns with a slash,
  // the count grows to 4, and no second concordance window opens.
  TConcordanceForm* appended = SearchThroughDialog(f, QStringLiteral("dog"), true);
  EXPECT_EQ(appended, form);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Concordance - [cat/dog]"));
  EXPECT_EQ(form->MatchCountEdit->text(), QStringLiteral("  4 matches"));
  EXPECT_EQ(form->Items().Item(3).Serial, 3) << "appended hits continue the numbering";
  EXPECT_EQ(form->SortOrderEdit->text(), QStringLiteral("Unordered"));
  int concordances = 0;
  for (TChildForm* child : f.frame.Children()) concordances += child->Kind() == ChildKind::Concordance;
  EXPECT_EQ(concordances, 1);

  // Without appending, the new search opens its own window, and a single hit reads "match", not
  // "matches".
  TConcordanceForm* single = SearchThroughDialog(f, QStringLiteral("mat"));
  EXPECT_NE(single, form);
  EXPECT_EQ(single->MatchCountEdit->text(), QStringLiteral("  1 match"));
}

TEST(ConcordanceFormTest, DeletingResetsCollocateHighlighting) {
  struct Case {
    const char* how;
    std::vector<int> select;
    std::vector<std::string> left;
  } cases[] = {
      {"ctrl+d", {0, 2}, {"... a cat ..."}},
      {"alt+click", {1}, {"... the cat sat  ...", "... a cat ..."}},
      {"nothing selected", {}, {"... the cat sat  ...", "... a cat ...", "... a cat ..."}},
  };
  // Each case starts from a fresh frame, so collocate highlighting is on and all three lines
  // exist.
  for (const Case& c : cases) {
    WindowFixture f;
    TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CMD_HiliteCollocates->isChecked());
    // Select exactly the wanted lines: Ctrl+click toggles one.
    form->ConcordWindow->ClearSelection();
    for (int index : c.select) {
      const QRect rect = form->ConcordWindow->Screen()[static_cast<std::size_t>(index)].Rect;
      QTest::mouseClick(form->ConcordWindow->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    ASSERT_EQ(form->ConcordWindow->Selection().size(), c.select.size()) << c.how;
    if (std::string(c.how) == "alt+click") {
      const QRect rect = form->ConcordWindow->Screen()[0].Rect;
      QTest::mouseClick(form->ConcordWindow->viewport(), Qt::LeftButton, Qt::AltModifier, rect.center());
    } else {
      form->ConcordWindow->setFocus();
      QTest::keyClick(form->ConcordWindow, Qt::Key_D, Qt::ControlModifier);
    }
    EXPECT_EQ(Lines(form), c.left) << c.how;
    // Deleting anything switches collocate highlighting off in both the menu item and the items.
    // With nothing selected, Ctrl+D removes nothing and the highlighting stays on.
    const bool deleted = !c.select.empty();
    EXPECT_EQ(form->CMD_HiliteCollocates->isChecked(), !deleted) << c.how;
    EXPECT_EQ(form->Items().CollocOn, !deleted) << c.how;
    EXPECT_EQ(form->MatchCountEdit->text(), MatchCountText(static_cast<int>(c.left.size()))) << c.how;
  }
}

TEST(ConcordanceFormTest, CopiesLinesAndTheLargerContextWithTheHitMarked) {
  WindowFixture f;
  TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
  ASSERT_NE(form, nullptr);
  form->ConcordWindow->ClearSelection();
  // The lines are picked in reverse order, yet the clipboard lists them in list order, with each
  // hit wrapped in [[ ]] and each line ended by CR LF.
  for (int index : {2, 0}) {
    const QRect rect = form->ConcordWindow->Screen()[static_cast<std::size_t>(index)].Rect;
    QTest::mouseClick(form->ConcordWindow->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
  }
  form->ConcordWindow->setFocus();
  QTest::keyClick(form->ConcordWindow, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("... the [[cat]] sat  ...\r\n... a [[cat]] ...\r\n"))
      << "in list order";

  // The pane of line 0 (text a.txt): "the cat sat on the mat with a cat".
  form->ConcordWindow->SetCurrent(1);
  form->ConcordWindow->SetCurrent(0);
  EXPECT_EQ(form->ContextWindow->toPlainText(), QStringLiteral("the cat sat on the mat with a cat"));
  // In "the cat sat ...", "the " takes 4 characters, so the hit starts at 4 and spans 3.
  EXPECT_EQ(form->PaneHitStart(), 4);
  EXPECT_EQ(form->PaneHitLength(), 3);
  // A selection that starts inside the hit marks only the part it covers: starting at 5, it takes
  // "at", the last two letters of "cat".
  struct Case {
    int start, end;
    const char* copied;
  } cases[] = {
      {0, 11, "the [[cat]] sat"},
      {5, 15, "[[at]] sat on "},
      {12, 22, "on the mat"},  // apart from the hit: copied as it stands
  };
  for (const Case& c : cases) EXPECT_EQ(CopyFromPane(form, c.start, c.end), QString::fromUtf8(c.copied));
}

// The pane's document counts a CR LF line end as one character; the copy
// still gives the text's own bytes, with the hit marked where it is.
TEST(ConcordanceFormTest, CopiesFromThePaneOfATextWithCrLfLineEnds) {
  // "one" + line end is 4 characters, "two" + line end another 4, and "the " 4 more, which puts
  // the hit at 12 in the pane, while in the bytes it sits at 14.
  FrameFixture f;
  f.LoadText("c.txt", "one\r\ntwo\r\nthe cat sat");
  TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
  ASSERT_NE(form, nullptr);
  form->ConcordWindow->SetCurrent(0);
  EXPECT_EQ(form->PaneHitStart(), 12);
  EXPECT_EQ(form->ContextWindow->textCursor().position(), 12) << "the caret at the hit";
  // The range 0 to 19 covers the whole pane: 3 + 1 + 3 + 1 + 11 characters.
  struct Case {
    int start, end;
    const char* copied;
  } cases[] = {
      {8, 15, "the [[cat]]"},
      {0, 19, "one\r\ntwo\r\nthe [[cat]] sat"},
      {2, 6, "e\ntw"},  // apart from the hit: as the pane copies it
  };
  for (const Case& c : cases)
    EXPECT_EQ(CopyFromPane(form, c.start, c.end), QString::fromUtf8(c.copied)) << c.start;
}

TEST(ConcordanceFormTest, LettersShowTheLabelColumn) {
  WindowFixture f;
  TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
  ASSERT_NE(form, nullptr);
  struct Step {
    const char* what;
    std::vector<int> select;
    char letter;  // 0: remove; '*': remove all
    std::string letters;  // of the three lines, '.' for none
    bool labels;
  } steps[] = {
      {"assign", {0, 2}, 'k', "k.k", true},
      {"assign another", {1}, 'b', "kbk", true},
      {"remove two", {0, 1}, 0, "..k", true},
      {"remove the last", {2}, 0, "...", false},
      {"assign again", {1}, 'x', ".x.", true},
      {"remove all", {}, '*', "...", false},
  };
  // Each step rebuilds the selection from nothing; "remove all" works with nothing selected.
  for (const Step& step : steps) {
    form->ConcordWindow->ClearSelection();
    for (int index : step.select) {
      const QRect rect = form->ConcordWindow->Screen()[static_cast<std::size_t>(index)].Rect;
      QTest::mouseClick(form->ConcordWindow->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    // LetterItems is indexed from 'a', so 'k' triggers item 10 and 'b' item 1.
    if (step.letter == '*')
      form->RemoveAllLettersItem->trigger();
    else if (step.letter == 0)
      form->RemoveLetterItem->trigger();
    else
      form->LetterItems[static_cast<std::size_t>(step.letter - 'a')]->trigger();
    std::string letters;
    for (int i = 0; i < 3; ++i) {
      // kNoLetter marks a line without a letter. The label column shows only while some line has a
      // letter, as the "remove the last" step shows.
      const std::uint8_t letter = form->Items().Item(i).Letter;
      letters += letter == kNoLetter ? '.' : static_cast<char>(letter);
    }
    EXPECT_EQ(letters, step.letters) << step.what;
    EXPECT_EQ(form->ConcordWindow->LabelsShown(), step.labels) << step.what;
  }
  // The label is the letter, bold blue, centred.
  const QRect rect = form->ConcordWindow->Screen()[1].Rect;
  QTest::mouseClick(form->ConcordWindow->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  form->LetterItems[0]->trigger();
  const TSVLabelInfo& label = form->ConcordWindow->Screen()[1].Label;
  EXPECT_EQ(label.Text, QStringLiteral("a"));
  EXPECT_EQ(label.Kind, 2);
  EXPECT_EQ(label.Font.Color, 0xFF0000);
  EXPECT_EQ(label.Font.Style, 1);
}

TEST(ConcordanceFormTest, RemovingATextDropsItsLinesAndRenumbersTheRest) {
  WindowFixture f;
  f.LoadText("c.txt", "one more cat");
  TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Items().Count(), 4);
  // Removing text 1, b.txt, drops its single line, and c.txt's line moves down to text index 1.
  RemoveText(f.state, 1);
  // The window follows the removal only once pending events have run.
  QApplication::processEvents();
  ASSERT_EQ(form->Items().Count(), 3);
  std::vector<int> texts;
  for (int i = 0; i < 3; ++i) texts.push_back(form->Items().Item(i).TextIndex);
  EXPECT_EQ(texts, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(form->MatchCountEdit->text(), QStringLiteral("  3 matches"));
  EXPECT_EQ(Lines(form).back(), "... more cat ...");
}

TEST(ConcordanceFormTest, InfoShowsTheHitsPlace) {
  WindowFixture f;
  TConcordanceForm* form = SearchThroughDialog(f, QStringLiteral("cat"));
  ASSERT_NE(form, nullptr);
  QStringList shown;
  // The answer is registered before DisplayInfo opens the modal dialog, which the answer reads and
  // closes.
  AnswerNextModal([&](QWidget* w) {
    auto* info = qobject_cast<TTagInfoForm*>(w);
    ASSERT_NE(info, nullptr);
    shown << info->windowTitle() << info->MatchLabel->text() << info->FileLabel->text()
          << info->AbsoluteLineLabel->text() << info->PageLabel->text() << info->LineLabel->text();
    info->accept();
  });
  // Hits are concealed beforehand to show that the dialog still names the hit and that DisplayInfo
  // restores the setting.
  form->Items().Display.ConcealHits = true;
  form->DisplayInfo(2);
  ASSERT_EQ(shown.size(), 6);
  EXPECT_EQ(shown[0], QStringLiteral("Info"));
  EXPECT_EQ(shown[1], QStringLiteral("cat")) << "never concealed";
  EXPECT_TRUE(shown[2].endsWith(QStringLiteral("b.txt")));
  EXPECT_TRUE(form->Items().Display.ConcealHits) << "concealing comes back";
}

}  // namespace
}  // namespace korvane::gui
