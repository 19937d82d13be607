// The "Advanced Collocation" dialog (the advanced dialog in its collocation
// mode): what it shows, the exclusion of "Customised Collocation:" and
// "Span:", the checks of its OK with their messages and focus, what it
// stores; and the command that counts the active concordance into a word
// list that closes with it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "base/scripted_host.h"
#include "gui/app/frame_commands.h"
#include "gui/app/frame_menu.h"
#include "gui/frequency/word_list_form.h"
#include "gui/results/advanced_sort_form.h"
#include "gui/results/concordance_form.h"
#include "gui/search/search_command.h"
#include "gui/search/search_template_dlg.h"
#include "gui_test_support.h"
#include "search_through_dialog.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;

// The combo boxes are searched by item data, the position code, rather than by caption; a missing
// code gives -1.
int RowOf(const QComboBox* box, std::uint8_t code) { return box->findData(code); }

// Codes 4 and 5 are shown as "1L" and "1R" once the dialog opens. The third key is left unset and
// shows "None".
TEST(AdvancedCollocationFormTest, ShowsPositionsSpanAndShowFirst) {
  ScriptedHost host;
  TAdvancedSortColOptions options;
  options.FirstKey = 4;
  options.SecondKey = 5;
  options.Span = 4;
  std::int32_t showFirst = 25;
  TAdvancedSortColList list;
  TAdvancedSortColForm form(host, options, showFirst, list);
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Advanced Collocation"));
  EXPECT_EQ(form.KeyGroup(0)->title(), QStringLiteral("First Position"));
  EXPECT_EQ(form.KeyGroup(2)->title(), QStringLiteral("Third Position"));
  EXPECT_EQ(form.CustomBox()->text(), QStringLiteral("Customised Collocation:"));
  QStringList captions;
  for (int i = 0; i < form.KeyBox(0)->count(); ++i) captions << form.KeyBox(0)->itemText(i);
  EXPECT_EQ(captions.join(","), QStringLiteral("4L,3L,2L,1L,Search term,1R,2R,3R,4R,None"));
  EXPECT_EQ(form.KeyBox(0)->currentText(), QStringLiteral("1L"));
  EXPECT_EQ(form.KeyBox(2)->currentText(), QStringLiteral("None"));
  // The collocation mode hides the reverse boxes and has no tag grid.
  for (int level = 0; level < 3; ++level) EXPECT_FALSE(form.ReverseBox(level)->isVisible());
  EXPECT_EQ(form.TagGrid(), nullptr);
  EXPECT_EQ(form.SpanNumberBox()->currentText(), QStringLiteral("4"));
  EXPECT_EQ(form.ShowFirstBox()->value(), 25);
  EXPECT_EQ(form.ShowFirstBox()->maximum(), 1000);

  // Customised and span exclude each other; either switches the positions
  // off, and each enables only its own control.
  struct Step {
    QCheckBox* turnOn;
    bool custom, span;
  };
  // Span, then customised, then span again: checking either box unchecks the other each time.
  const Step steps[] = {{form.SpanBox(), false, true}, {form.CustomBox(), true, false}, {form.SpanBox(), false, true}};
  for (const Step& s : steps) {
    s.turnOn->setChecked(true);
    EXPECT_EQ(form.CustomBox()->isChecked(), s.custom);
    EXPECT_EQ(form.SpanBox()->isChecked(), s.span);
    EXPECT_EQ(form.CustomEdit()->isEnabled(), s.custom);
    EXPECT_EQ(form.SpanNumberBox()->isEnabled(), s.span);
    EXPECT_FALSE(form.KeyGroup(0)->isEnabled());
  }
  // Once both boxes are unchecked the position groups are enabled again.
  form.SpanBox()->setChecked(false);
  EXPECT_TRUE(form.KeyGroup(0)->isEnabled());
}

TEST(AdvancedCollocationFormTest, OkChecksPositionsAndCustomisedTexts) {
  // Position codes as the dialog's combo boxes carry them; 10 is "None".
  constexpr std::uint8_t k1L = 4, k1R = 5, k2R = 6, k2L = 3, kTerm = 0, kNone = 10;
  const struct {
    std::uint8_t first, second, third;
    const char* text;  // null: positions
    const char* error;  // null: accepted
    int focus;          // key box at fault, -1 the edit
    // The list an accepted OK must store; empty when OK is refused.
    TAdvancedSortColList list;
  } cases[] = {
      {k1L, k2R, kNone, nullptr, nullptr, 0, {{k1L, false}, {k2R, false}}},
      {k2L, kTerm, k1R, nullptr, nullptr, 0, {{k2L, false}, {kTerm, false}, {k1R, false}}},
      {k1L, k1L, kNone, nullptr, "Duplicated collocation item.", 1, {}},
      {k1L, k2R, k2R, nullptr, "Duplicated collocation item.", 2, {}},
      {k1L, k2R, k1L, nullptr, "Duplicated collocation item.", 2, {}},
      {k1L, kNone, k2R, nullptr, "Invalid order in Customised Collocation.", 1, {}},
      {kNone, k1R, kNone, nullptr, "Invalid order in Customised Collocation.", 1, {}},
      {k1R, k1L, kNone, nullptr, "Invalid order in Customised Collocation.", 1, {}},
      {k1L, k1L, k1L, "1r, 1l", "Invalid order in Customised Collocation.", -1, {}},
      {k1L, k1L, k1L, "1l, 1l", "Duplicated Item in Customised Collocation.", -1, {}},
      {k1L, k1L, k1L, "1l, xx", "Unknown item in Customised Collocation.", -1, {}},
      {k1L, k1L, k1L, "2l-0", nullptr, 0, {{k2L, false}, {k1L, false}, {kTerm, false}}},
  };
  for (const auto& c : cases) {
    const std::string name = c.text != nullptr ? c.text : std::to_string(c.first) + "," +
                                                              std::to_string(c.second) + "," + std::to_string(c.third);
    ScriptedHost host;
    TAdvancedSortColOptions options;
    std::int32_t showFirst = 0;
    // The list starts with an unrelated entry, so an accepted OK must replace it rather than add
    // to it.
    TAdvancedSortColList list{{7, false}};
    TAdvancedSortColForm form(host, options, showFirst, list);
    int beeps = 0;
    form.Beep = [&beeps] { ++beeps; };
    form.show();
    // Focus is only checked once the dialog is exposed, because a hidden widget cannot take focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int level = 0; level < 3; ++level) {
      const std::uint8_t code = level == 0 ? c.first : level == 1 ? c.second : c.third;
      form.KeyBox(level)->setCurrentIndex(RowOf(form.KeyBox(level), code));
    }
    form.CustomBox()->setChecked(c.text != nullptr);
    if (c.text != nullptr) form.CustomEdit()->setText(QString::fromLatin1(c.text));
    // accept runs the checks. A refused OK leaves the result at its initial Rejected.
    form.accept();
    if (c.error == nullptr) {
      EXPECT_EQ(form.result(), QDialog::Accepted) << name;
      EXPECT_EQ(list, c.list) << name;
      EXPECT_EQ(options.FirstKey, c.first) << name;
      EXPECT_TRUE(host.MessagesOfKind(TMsgDlgType::mtError).empty()) << name;
      continue;
    }
    EXPECT_EQ(form.result(), QDialog::Rejected) << name;
    EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError), std::vector<std::string>{c.error}) << name;
    EXPECT_EQ(beeps, 1) << name;
    // The options keep their default FirstKey of 10, so any stored key would show.
    EXPECT_EQ(options.FirstKey, 10) << name << ": nothing stored";
    QWidget* focus = c.focus < 0 ? static_cast<QWidget*>(form.CustomEdit())
                                 : static_cast<QWidget*>(form.KeyBox(c.focus));
    EXPECT_TRUE(focus->hasFocus()) << name;
  }
}

TEST(AdvancedCollocationFormTest, OkStoresSpanAndShowFirst) {
  ScriptedHost host;
  TAdvancedSortColOptions options;
  std::int32_t showFirst = 0;
  TAdvancedSortColList list;
  TAdvancedSortColForm form(host, options, showFirst, list);
  form.show();
  form.SpanBox()->setChecked(true);
  // Row 1 of the span list stores a span of 3.
  form.SpanNumberBox()->setCurrentIndex(1);
  form.ShowFirstBox()->setValue(40);
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(options.UseSpan);
  EXPECT_EQ(options.Span, 3);
  EXPECT_EQ(showFirst, 40);
  EXPECT_FALSE(options.Custom);
}

struct ConcordanceFixture : FrameFixture {
  ConcordanceFixture() {
    // "middle" occurs twice, once after a full stop; a minimum frequency of 1 lets keys seen once
    // appear.
    LoadText("a.txt", "she sat in the middle of the room. the middle of it.\r\n");
    state.FreqSettings.MinimumFrequency = 1;
  }
  TConcordanceForm* Search(const QString& pattern) { return test::SearchThroughDialog(*this, pattern); }
};

TEST(AdvancedCollocationFormTest, TheCommandCountsTheConcordanceIntoAWordList) {
  ConcordanceFixture f;
  TConcordanceForm* concordance = f.Search(QStringLiteral("middle"));
  ASSERT_NE(concordance, nullptr);
  ASSERT_EQ(concordance->Items().Count(), 2);
  // Answers the dialog the command opens by choosing 2L, 1R and None.
  AnswerNextModal([](QWidget* w) {
    auto* form = qobject_cast<TAdvancedSortColForm*>(w);
    ASSERT_NE(form, nullptr);
    form->KeyBox(0)->setCurrentIndex(RowOf(form->KeyBox(0), 3));  // 2L
    form->KeyBox(1)->setCurrentIndex(RowOf(form->KeyBox(1), 5));  // 1R
    form->KeyBox(2)->setCurrentIndex(RowOf(form->KeyBox(2), 10));
    form->accept();
  });
  // Refreshes command states so that the menu action reflects the active concordance before it is
  // triggered.
  f.frame.UpdateCommandStates();
  f.frame.Menu().FMQ_AdvancedCollocation->trigger();
  auto* list = qobject_cast<TWordListForm*>(f.frame.ActiveChild());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("Advanced Collocation - 2L, 1R"));
  QAbstractItemModel* model = list->FreqGrid->model();
  ASSERT_EQ(model->rowCount(), 2);
  QStringList keys;
  // Column 2 holds the key. The second hit's 2L, "room", lies before the full stop, and each key
  // occurs once in two hits, which gives the 50% in column 1.
  for (int r = 0; r < 2; ++r) keys << model->index(r, 2).data().toString();
  keys.sort();
  EXPECT_EQ(keys.join("|"), QStringLiteral("in ... of|room ... of"));
  EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("50.0000%"));
  EXPECT_FALSE(list->StatusBarPanel->isVisible()) << "no status line";

  // QPointer becomes null once the list is deleted.
  QPointer<TWordListForm> watch(list);
  concordance->parentWidget()->close();
  QApplication::processEvents();
  // Posted deferred deletes are delivered so that a deleteLater on the list takes effect before
  // the check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull() || watch->IsClosing()) << "closes with its concordance";
}

}  // namespace
}  // namespace korvane::gui
