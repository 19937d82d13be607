// The menu bar's Alt+letters: whatever kind of window is active, every entry
// of the menu bar opens its menu on the first press of its letter, although
// the active window brings menus of its own (a concordance its "&Display")
// and the frame hides some of its entries (its own "&Display") meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>

#include <map>
#include <string>

#include "gui/app/frame_menu.h"
#include "gui/frequency/frequency_commands.h"
#include "gui/results/concordance_form.h"
#include "gui_test_support.h"
#include "search_through_dialog.h"

namespace korvane::gui {
namespace {

using test::FrameFixture;

// Qt's menu bar gives an Alt+letter to each of its entries, hidden ones
// included; two entries with the same letter make the first press go to one
// of them and only the second to the other. So every letter of the bar must
// belong to exactly one entry, and every visible entry must have one.
void ExpectEveryLetterBelongsToOneEntry(FrameFixture& f, const std::string& activeWindow) {
  SCOPED_TRACE(activeWindow);
  f.frame.UpdateCommandStates();
  QApplication::processEvents();
  std::map<int, QString> owners;
  int visible = 0;
  for (QAction* entry : f.frame.menuBar()->actions()) {
    const QKeySequence letter = QKeySequence::mnemonic(entry->text());
    if (entry->isVisible()) {
      ++visible;
      EXPECT_FALSE(letter.isEmpty()) << entry->text().toStdString() << " has no Alt+letter";
    }
    if (letter.isEmpty()) continue;
    const auto [owner, fresh] = owners.emplace(letter[0].toCombined(), entry->text());
    EXPECT_TRUE(fresh) << entry->text().toStdString() << " shares " << letter.toString().toStdString()
                       << " with " << owner->second.toStdString();
  }
  EXPECT_GE(visible, 2);  // "&File" and "&Info" at least
}

TEST(MenuMnemonicTest, EveryLetterOpensOneEntryWhateverWindowIsActive) {
  FrameFixture f;
  ExpectEveryLetterBelongsToOneEntry(f, "no corpus");
  f.LoadText("a.txt", "the cat sat. a cat ran. the cat sat.\r\n");
  f.state.FreqSettings.MinimumFrequency = 1;
  ExpectEveryLetterBelongsToOneEntry(f, "no window");

  ASSERT_NE(test::SearchThroughDialog(f, QStringLiteral("cat")), nullptr);
  ExpectEveryLetterBelongsToOneEntry(f, "concordance");

  f.frame.Menu().FMQ_CollocateFrequency->trigger();
  ASSERT_EQ(f.frame.ActiveChild()->Kind(), ChildKind::CollocateFrequency);
  ExpectEveryLetterBelongsToOneEntry(f, "collocation");

  f.frame.Menu().FMQ_CorpusFrequencyOrder->trigger();
  ASSERT_NE(f.frame.Frequency().WordListWindow(false), nullptr);
  ExpectEveryLetterBelongsToOneEntry(f, "word list");

  f.frame.ShowText(0);
  ASSERT_EQ(f.frame.ActiveChild()->Kind(), ChildKind::CorpusText);
  ExpectEveryLetterBelongsToOneEntry(f, "text viewer");
}

}  // namespace
}  // namespace korvane::gui
