// The frequency options dialog and the stop-list editor: the numeric fields
// take digits only and are clamped on OK, OK closes exactly the windows its
// changes make stale, Add splits typed text into words, and closing with
// changes asks "Save changes?", Cancel putting the old words back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "gui/app/frame_menu.h"
#include "gui/app/input_form.h"
#include "gui/app/up_down.h"
#include "gui/frequency/freq_config_dlg.h"
#include "gui/frequency/frequency_commands.h"
#include "gui/frequency/view_stop_list_dlg.h"
#include "gui/frequency/word_list_form.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::ClickButton;
using test::FrameFixture;

// Opens the options from the menu and lets change fill the dialog before OK.
void RunOptions(FrameFixture& f, const std::function<void(TFreqConfigDlg*)>& change) {
  // The handler is queued before the menu command because the dialog runs modally and trigger()
  // only returns once it closes; the handler checks the dialog's type and title, applies the
  // change and presses OK.
  AnswerNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TFreqConfigDlg*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Frequency and Collocation Options"));
    change(dialog);
    dialog->OKButton->click();
  });
  f.frame.Menu().FMQ_FrequencyOptions->trigger();
}

// Clears and retypes key by key rather than with setText, so the characters go through the edit's
// own key filtering.
void Retype(QLineEdit* edit, const char* keys) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromLatin1(keys));
}

// In these cases, letters and the minus sign are refused as typed, the lines field keeps at most 7
// digits, and OK clamps the value: highlight 50 becomes 32, a zero becomes 1, maximum 99999
// becomes 32000, 1234567 lines become 950000, and an empty lines field stores 100.
TEST(FreqOptionsTest, NumericFieldsTakeDigitsOnlyAndAreClampedOnOK) {
  const struct {
    const char* field;
    const char* typed;
    const char* shown;  // after typing
    std::int32_t TFreqSettings::*setting;
    std::int32_t stored;
  } cases[] = {
      {"highlight", "50", "50", &TFreqSettings::CollocHighliteFirst, 32},
      {"highlight", "0", "0", &TFreqSettings::CollocHighliteFirst, 1},
      {"minimum", "a5b", "5", &TFreqSettings::MinimumFrequency, 5},
      {"minimum", "0", "0", &TFreqSettings::MinimumFrequency, 1},
      {"maximum", "99999", "99999", &TFreqSettings::MaximumFrequency, 32000},
      {"maximum", "-7", "7", &TFreqSettings::MaximumFrequency, 7},
      {"lines", "12345678", "1234567", &TFreqSettings::MaximumLines, 950000},
      {"lines", "x", "", &TFreqSettings::MaximumLines, 100},
  };
  FrameFixture f;
  // A loaded text keeps the Frequency menu, and with it the options command, available.
  f.LoadText("a.txt", "alpha beta\r\n");
  for (const auto& c : cases) {
    RunOptions(f, [&](TFreqConfigDlg* d) {
      // Picks the edit named by the case's field.
      QLineEdit* edit = std::string(c.field) == "highlight" ? d->HighlightFirstEdit
                        : std::string(c.field) == "minimum" ? d->MinFreqEdit
                        : std::string(c.field) == "maximum" ? d->MaxFreqEdit
                                                              : d->MaxLinesEdit;
      Retype(edit, c.typed);
      EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.field << " " << c.typed;
    });
    // Read after OK has closed the dialog, so this is the stored, clamped value.
    EXPECT_EQ(f.state.FreqSettings.*c.setting, c.stored) << c.field << " " << c.typed;
  }
}

// Highlight count and collocation span close nothing; minimum frequency and maximum lines close
// the word list but keep the corpus word table; ignore case and skip tags close the list and drop
// the table as well.
TEST(FreqOptionsTest, OKClosesTheWindowsItsChangesMakeStale) {
  const struct {
    const char* change;
    std::function<void(TFreqConfigDlg*)> apply;
    bool listsStayOpen;
    bool tableKept;
  } cases[] = {
      {"nothing", [](TFreqConfigDlg*) {}, true, true},
      {"highlight count", [](TFreqConfigDlg* d) { Retype(d->HighlightFirstEdit, "9"); }, true, true},
      {"collocation span", [](TFreqConfigDlg* d) { d->CollocSpanCombo->setCurrentIndex(3); }, true, true},
      {"minimum frequency", [](TFreqConfigDlg* d) { Retype(d->MinFreqEdit, "2"); }, false, true},
      {"maximum lines", [](TFreqConfigDlg* d) { Retype(d->MaxLinesEdit, "50"); }, false, true},
      {"ignore case", [](TFreqConfigDlg* d) { d->IgnoreCaseBox->click(); }, false, false},
      {"skip tags", [](TFreqConfigDlg* d) { d->TagsBox->click(); }, false, false},
  };
  for (const auto& c : cases) {
    // A fresh fixture per case, so a window closed or a table dropped by one case cannot affect
    // the next.
    FrameFixture f;
    f.LoadText("a.txt", "alpha beta alpha\r\n");
    f.frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
    ASSERT_NE(f.frame.Frequency().WordListWindow(false), nullptr);
    RunOptions(f, c.apply);
    // Lets queued events run before the open windows are checked.
    QApplication::processEvents();
    EXPECT_EQ(f.frame.Frequency().WordListWindow(false) != nullptr, c.listsStayOpen) << c.change;
    EXPECT_EQ(f.state.CorpusWordTable != nullptr, c.tableKept) << c.change;
  }
}

// Runs the stop-list editor from the options dialog's "&Edit..." and lets
// edit work in it; closing answers "Save changes?" with answer when asked.
void RunStopListEditor(FrameFixture& f, const std::function<void(TViewStopListDlg*)>& edit,
                       const char* answer, QString* asked) {
  // Three handlers nest because each click blocks in its own modal loop: the options handler
  // queues the editor's handler before clicking "&Edit...", and that one queues the answer to
  // "Save changes?" before clicking Close. The options are then cancelled, so only the editor's
  // answer decides what is kept.
  AnswerNextModal([&](QWidget* modal) {
    auto* options = qobject_cast<TFreqConfigDlg*>(modal);
    ASSERT_NE(options, nullptr);
    AnswerNextModal([&](QWidget* inner) {
      auto* dialog = qobject_cast<TViewStopListDlg*>(inner);
      ASSERT_NE(dialog, nullptr);
      edit(dialog);
      // With no answer given, no question is expected and none is queued.
      if (answer != nullptr)
        AnswerNextModal([&](QWidget* question) {
          *asked = question->findChild<QLabel*>(QStringLiteral("Message"))->text();
          ClickButton(question, QString::fromLatin1(answer));
        });
      dialog->CloseButton->click();
    });
    options->EditButton->click();
    options->CancelButton->click();
  });
  f.frame.Menu().FMQ_FrequencyOptions->trigger();
}

void AddWords(TViewStopListDlg* dialog, const char* typed) {
  // The input form is modal, so its handler is queued before Add is clicked.
  AnswerNextModal([typed](QWidget* modal) {
    auto* form = qobject_cast<TIForm*>(modal);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Add to Stop List"));
    EXPECT_EQ(form->PromptLabel->text(), QStringLiteral("Enter word(s) to add to stop list:"));
    form->EditBox->setText(QString::fromLatin1(typed));
    ClickButton(form, QStringLiteral("Ok"));
  });
  dialog->AddButton->click();
}

// Row texts in the order the list shows them.
QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Spaces, commas, semicolons, '*' and '?' separate words here; the list shows them sorted, and a
// word already present in any case is not added again.
TEST(StopListDialogTest, AddSplitsTypedTextIntoWords) {
  const struct {
    const char* typed;
    QStringList shown;
  } cases[] = {
      {"of, the;and", {"and", "of", "the"}},
      {"  a*b?c  ", {"a", "b", "c"}},
      {"the THE the", {"the"}},  // no word twice, case ignored
  };
  for (const auto& c : cases) {
    FrameFixture f;
    f.LoadText("a.txt", "alpha\r\n");
    QStringList shown;
    QString asked;
    RunStopListEditor(
        f,
        [&](TViewStopListDlg* d) {
          AddWords(d, c.typed);
          shown = Items(d->WordList);
          // After adding, Remove is disabled and Save is enabled.
          EXPECT_FALSE(d->RemoveButton->isEnabled());
          EXPECT_TRUE(d->SaveButton->isEnabled());
        },
        "OK", &asked);
    EXPECT_EQ(shown, c.shown) << c.typed;
  }
}

// Answering "OK" keeps the added words after the old ones in the order typed ("the", "and"), not
// sorted as the list shows them; "Cancel" puts back only "of".
TEST(StopListDialogTest, ClosingWithChangesAsksAndCancelRestoresTheOldWords) {
  const struct {
    const char* answer;
    std::vector<std::string> kept;
  } cases[] = {
      {"OK", {"of", "the", "and"}},
      {"Cancel", {"of"}},
  };
  for (const auto& c : cases) {
    FrameFixture f;
    f.LoadText("a.txt", "alpha\r\n");
    // The stop list starts with the single word "of".
    f.state.StopList.SetWords({"of"});
    QString asked;
    RunStopListEditor(f, [&](TViewStopListDlg* d) { AddWords(d, "the and"); }, c.answer, &asked);
    EXPECT_EQ(asked, QStringLiteral("Save changes?"));
    EXPECT_EQ(f.state.StopList.Words(), c.kept) << c.answer;
  }
}

}  // namespace
}  // namespace korvane::gui
