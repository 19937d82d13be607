// The main window: the menu's state with an empty corpus, a loaded one and a
// running operation; "E&xit" and the close box; the status line; the window
// caption; the URL progress boxes; and commands that are not there yet.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QStatusTipEvent>

#include <climits>

#include "gui/app/frame_menu.h"
#include "gui/app/gui_messages.h"
#include "gui/app/hint_bar.h"
#include "gui/app/message_dialog.h"
#include "gui/app/url_info_box.h"
#include "gui/corpus/full_text_form.h"
#include "tags/tag_settings.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::ClickButton;
using test::FrameFixture;

// One expected state of a menu action; the name only labels failure messages.
struct MenuState {
  const char* name;
  QAction* action;
  bool enabled;
  bool visible;
};

// Checks just the actions listed, each for both its enabled and its visible flag, so one call can
// cover a menu and leave the rest unchecked; situation tags each failure with the state being
// tested.
void ExpectMenu(const std::vector<MenuState>& expected, const char* situation) {
  for (const MenuState& m : expected) {
    EXPECT_EQ(m.action->isEnabled(), m.enabled) << situation << ": " << m.name << " enabled";
    EXPECT_EQ(m.action->isVisible(), m.visible) << situation << ": " << m.name << " visible";
  }
}

TEST(FrameTest, MenuFollowsTheCorpusAndBusyState) {
  FrameFixture f;
  // Lets queued events run, so the frame is settled before its menu is read.
  QApplication::processEvents();
  TFrameMenu& m = f.frame.Menu();
  // Command states are refreshed by hand before each check rather than left to the idle timer,
  // which is only exercised at the end of this test.
  f.frame.UpdateCommandStates();
  ExpectMenu(
      {
          {"Load Corpus File(s)", m.FMF_LoadCorpusFiles, true, true},
          {"View Corpus", m.FMF_ViewCorpus, false, true},
          {"Unload Corpus", m.FMF_UnloadCorpus, false, true},
          {"Stop Loading URLs", m.FMF_StopLoadingURLs, false, true},
          {"Save Workspace", m.FMF_SaveWorkspace, false, true},
          {"Save Workspace On Exit", m.FMF_SaveWorkspaceOnExit, false, true},
          {"Collect Tag Information", m.FMF_CollectTagInformation, false, true},
          // A hidden menu counts as disabled.
          {"Concordance menu", m.ConcordanceMenu->menuAction(), false, false},
          {"Frequency menu", m.FrequencyMenu->menuAction(), false, false},
          {"Display menu", m.DisplayMenu->menuAction(), false, false},
          {"Window menu", m.WindowMenu->menuAction(), false, false},
          {"Exit", m.FMF_Exit, true, true},
          {"Help", m.FMI_Help, true, true},
      },
      "empty corpus");
  // With no corpus the "Save Workspace On Exit" option starts unchecked.
  EXPECT_FALSE(m.FMF_SaveWorkspaceOnExit->isChecked());

  // Loading a text also opens its viewer, which is why the Window menu and "Cascade" are enabled
  // below.
  f.LoadText("one.txt", "first line\r\nsecond line\r\n");
  QApplication::processEvents();
  f.frame.UpdateCommandStates();
  ExpectMenu(
      {
          {"View Corpus", m.FMF_ViewCorpus, true, true},
          {"Unload Corpus", m.FMF_UnloadCorpus, true, true},
          // Loading collected everything there is to collect.
          {"Collect Tag Information", m.FMF_CollectTagInformation, false, true},
          {"Concordance menu", m.ConcordanceMenu->menuAction(), true, true},
          {"Search", m.FMC_Search, true, true},
          {"Concordance Save as File", m.FMC_SaveAsFile, false, true},
          {"Concordance Print", m.FMC_Print, false, true},
          {"Close All", m.FMC_CloseAll, false, true},
          {"Frequency menu", m.FrequencyMenu->menuAction(), true, true},
          {"Corpus Frequency Data", m.FMQ_CorpusFrequencyOrder, true, true},
          {"Collocate Frequency", m.FMQ_CollocateFrequency, false, true},
          {"Copy to Clipboard", m.FMQ_CopyToClipboard, false, true},
          {"Window menu (the viewer is open)", m.WindowMenu->menuAction(), true, true},
          {"Cascade", m.FMW_Cascade, true, true},
      },
      "loaded corpus");
  // A tracked tag defined since has no table yet.
  f.state.WatchedTags.push_back(TWatchedTag::Make("speaker", "<sp>", "</sp>"));
  // A watched tag without a collected table makes "Collect Tag Information" available again; it is
  // cleared right after so the busy checks start from the plain loaded state.
  f.frame.UpdateCommandStates();
  EXPECT_TRUE(m.FMF_CollectTagInformation->isEnabled());
  f.state.WatchedTags.clear();

  {
    // Marks a printing operation as running for the life of this block.
    BusyScope busy(f.state.Busy, BusyKind::Printing);
    f.frame.UpdateCommandStates();
    // While busy, loading, unloading, searching and exiting are refused, but viewing the corpus
    // and About stay available.
    ExpectMenu(
        {
            {"Load Corpus File(s)", m.FMF_LoadCorpusFiles, false, true},
            {"Unload Corpus", m.FMF_UnloadCorpus, false, true},
            {"Search", m.FMC_Search, false, true},
            {"Exit", m.FMF_Exit, false, true},
            {"View Corpus", m.FMF_ViewCorpus, true, true},
            {"About", m.FMI_About, true, true},
        },
        "busy");
  }
  // The timer brings the menu back once the operation has ended.
  f.frame.IdleTimer().setInterval(10);
  // No manual refresh here: with a 10 ms timer, a 30 ms wait lets a few ticks see the busy state,
  // and after Clear only the timer can re-enable loading within the 2 s limit.
  f.state.Busy.Set(BusyKind::Saving);
  QTest::qWait(30);
  f.state.Busy.Clear(BusyKind::Saving);
  EXPECT_TRUE(QTest::qWaitFor([&] { return m.FMF_LoadCorpusFiles->isEnabled(); }, 2000));
}

TEST(FrameTest, ExitClosesAtOnceWhileTheCloseBoxAsksFirst) {
  FrameFixture f;
  QString asked;
  // Queued before close() because the question is modal and blocks; it records the message and
  // answers "&No".
  AnswerNextModal([&](QWidget* dialog) {
    asked = dialog->findChild<QLabel*>(QStringLiteral("Message"))->text();
    ClickButton(dialog, QStringLiteral("&No"));
  });
  // close() returns false when the close is refused, and the window stays shown.
  EXPECT_FALSE(f.frame.close());
  EXPECT_EQ(asked, QStringLiteral("Do you really want to quit?"));
  EXPECT_TRUE(f.frame.isVisible());

  // Refused without a question while an operation runs.
  {
    // No handler is queued here: the close is refused while searching without any question being
    // shown.
    BusyScope busy(f.state.Busy, BusyKind::Searching);
    EXPECT_FALSE(f.frame.close());
  }

  // "E&xit" does not ask, and the configuration is written on the way out.
  f.frame.Menu().FMF_Exit->trigger();
  // Exit hides the window and writes KORVANE.INI under the user folder of the fixture's directory.
  EXPECT_FALSE(f.frame.isVisible());
  EXPECT_TRUE(std::filesystem::exists(f.dir.path() / "user" / "KORVANE.INI"));
}

TEST(FrameTest, StatusLineShowsHintsStageTextsAndTheCorpus) {
  FrameFixture f;
  QApplication::processEvents();
  // Every hint text starts with one space.
  EXPECT_EQ(f.frame.HintBar()->HintText(), QStringLiteral(" No files loaded"));
  EXPECT_EQ(f.frame.HintBar()->CorpusInfo(), QStringLiteral("0 bytes, 0 files"));

  // Sending the action's status tip as a QStatusTipEvent, as Qt does on hover, puts it in the hint
  // bar.
  QStatusTipEvent hint(f.frame.Menu().FMF_UnloadCorpus->statusTip());
  QApplication::sendEvent(&f.frame, &hint);
  EXPECT_EQ(f.frame.HintBar()->HintText(), QStringLiteral(" Unload the whole corpus and close all windows"));

  // 2048 bytes show as 2048 / 1024 = "2.00 kbytes", and a single text gives "1 file".
  f.LoadText("a.txt", std::string(2048, 'a'));
  EXPECT_EQ(f.frame.HintBar()->HintText(), QStringLiteral(" 1 file in current corpus"));
  EXPECT_EQ(f.frame.HintBar()->CorpusInfo(), QStringLiteral("2.00 kbytes, 1 file"));
  // A stage text replaces the hint; an empty one brings back the corpus count.
  f.host.StatusText("Sorting...");
  EXPECT_EQ(f.frame.HintBar()->HintText(), QStringLiteral(" Sorting..."));
  f.host.StatusText("");
  EXPECT_EQ(f.frame.HintBar()->HintText(), QStringLiteral(" 1 file in current corpus"));
}

// An empty workspace gives the bare program name; otherwise the file name without its extension
// follows, capitalised as in these cases: "MY THESIS.KWS" gives "My thesis", "x.kws" gives "X".
TEST(FrameTest, CaptionNamesTheWorkspace) {
  const struct {
    std::string workspace;
    const char* caption;
  } cases[] = {
      {"", "Korvane"},
      {"/home/ann/Corpora/MY THESIS.KWS", "Korvane - My thesis"},
      {"/tmp/x.kws", "Korvane - X"},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameCaption(c.workspace), QString::fromUtf8(c.caption)) << c.workspace;
}

TEST(FrameTest, URLBoxesShareThePanelAndTellTheirProgress) {
  const struct {
    int count;
    int width;
  } widths[] = {{1, 16}, {2, 16}, {9, 16}, {12, 12}};
  // Up to 9 boxes are 16 wide; 12 must shrink to 12. Boxes sit side by side from x = 2, so with 12
  // boxes the last starts at 2 + 11 × 12 = 134.
  for (const auto& w : widths) {
    EXPECT_EQ(URLBoxGeometry(0, w.count, TURLStatusPanel::kWidth, 21).width(), w.width) << w.count;
    EXPECT_EQ(URLBoxGeometry(w.count - 1, w.count, TURLStatusPanel::kWidth, 21).x(), 2 + (w.count - 1) * w.width);
  }
  // 707789 / 1572864 rounds to 45.00%, and 1572864 = 1.5 × 1048576 shows as "1.50 mbytes".
  EXPECT_EQ(URLBoxHint("http://a.org/t.txt", 1572864, 707789), QStringLiteral("http://a.org/t.txt (45.00% of 1.50 mbytes)"));
  // A size of INT32_MAX means unknown, so the hint gives the bytes read instead: 2048 as "2.00
  // kbytes".
  EXPECT_EQ(URLBoxHint("ftp://b/c", INT32_MAX, 2048), QStringLiteral("ftp://b/c (2.00 kbytes of unknown)"));
  // Half of 100 over a height of 15 is 7.5, given as 8.
  EXPECT_EQ(URLBoxBarHeight(100, 50, 15), 8);
  // Reading past the size is capped at the full height of 15.
  EXPECT_EQ(URLBoxBarHeight(100, 150, 15), 15);

  FrameFixture f;
  TURLStatusPanel* panel = f.frame.HintBar()->URLStatusPanel;
  f.host.URLBoxAdd("http://a.org/t.txt", 1000);
  f.host.URLBoxAdd("http://b.org/u.txt", INT32_MAX);
  // The panel shows while any box exists and hides again once the last box is removed.
  EXPECT_TRUE(panel->isVisible());
  f.host.URLBoxUpdate("http://a.org/t.txt", 500);
  // Sizes under one kbyte stay in bytes: 500 of 1000 is "50.00% of 1000 bytes".
  EXPECT_EQ(panel->Boxes()[0]->toolTip(), QStringLiteral("http://a.org/t.txt (50.00% of 1000 bytes)"));
  f.host.URLBoxRemove("http://a.org/t.txt");
  f.host.URLBoxRemove("http://b.org/u.txt");
  EXPECT_FALSE(panel->isVisible());
}

TEST(FrameTest, ConcordanceCommandsWithoutAConcordanceDoNothingAndUnloadClosesEveryWindow) {
  FrameFixture f;
  f.LoadText("a.txt", "alpha\r\n");
  // The one child is the text viewer opened by loading.
  ASSERT_EQ(f.frame.Children().size(), 1u);
  // The collocation commands act only on an active concordance; forced on
  // over the text viewer, they open nothing.
  for (QAction* command : {f.frame.Menu().FMQ_AdvancedCollocation, f.frame.Menu().FMQ_CollocateFrequency}) {
    // Enabling by hand skips the command-state rules; the command itself must then open no dialog
    // and no window over the viewer.
    command->setEnabled(true);
    command->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(f.frame.Children().size(), 1u);
  }

  // Unloading empties the corpus, closes every child window and resets the corpus size shown.
  f.frame.Menu().FMF_UnloadCorpus->trigger();
  EXPECT_TRUE(f.state.corpus.Empty());
  EXPECT_TRUE(f.frame.Children().empty());
  EXPECT_EQ(f.frame.HintBar()->CorpusInfo(), QStringLiteral("0 bytes, 0 files"));
}

}  // namespace
}  // namespace korvane::gui
