// Corpus text, patterns and tag values are bytes of the language's code page
// (here Windows-1252): every window shows them decoded by that code page,
// never read as UTF-8 — the concordance's caption and status, the
// collocation window's caption and the "Info" dialog's tracked tags.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

#include <string>

#include "gui/app/frame_menu.h"
#include "gui/results/concordance_form.h"
#include "gui/tags/tag_info_form.h"
#include "gui_test_support.h"
#include "search_through_dialog.h"
#include "tags/tag_settings.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;

TEST(CodePageTextTest, PatternsAndTagValuesShowDecodedByTheLanguagesCodePage) {
  FrameFixture f;
  // "Öl" and "Bjørn" in Windows-1252.
  f.LoadText("de.txt", "<sp who=\"Bj\xF8rn\">Das \xD6l ist gut. Mehr \xD6l.</sp>\r\n");
  f.state.WatchedTags.push_back(TWatchedTag::Make("Sprecher\xE9", "<sp who=\"Bj\xF8rn\">", "</sp>"));
  f.state.FreqSettings.MinimumFrequency = 1;
  f.frame.UpdateCommandStates();
  f.frame.Menu().FMF_CollectTagInformation->trigger();

  TConcordanceForm* form = test::SearchThroughDialog(f, QStringLiteral("\u00D6l"));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Items().Count(), 2);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Concordance - [\u00D6l]"));
  EXPECT_EQ(form->TemplateEdit->text(), QStringLiteral("Strings matching: \u00D6l"));

  QString name, value;
  AnswerNextModal([&](QWidget* w) {
    auto* info = qobject_cast<TTagInfoForm*>(w);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->TagsGrid->rowCount(), 1);
    name = info->TagsGrid->item(0, 0)->text();
    value = info->TagsGrid->item(0, 1)->text();
    info->accept();
  });
  form->DisplayInfo(0);
  EXPECT_EQ(name, QStringLiteral("Sprecher\u00E9"));
  EXPECT_TRUE(value.startsWith(QStringLiteral("<sp who=\"Bj\u00F8rn\">Das \u00D6l"))) << value.toStdString();

  f.frame.Menu().FMQ_CollocateFrequency->trigger();
  ASSERT_EQ(f.frame.ActiveChild()->Kind(), ChildKind::CollocateFrequency);
  EXPECT_TRUE(f.frame.ActiveChild()->windowTitle().contains(QStringLiteral("\u00D6l")))
      << f.frame.ActiveChild()->windowTitle().toStdString();
}

}  // namespace
}  // namespace korvane::gui
