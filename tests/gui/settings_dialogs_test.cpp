// The settings dialogs: their refusals and the field they leave the focus in;
// what their OK changes in the program state and which windows it closes,
// reached through the main window's menu as a user would; and corpus text
// decoded with the code page of the language in force.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include <functional>
#include <memory>

#include "base/scripted_host.h"
#include "gui/app/frame_menu.h"
#include "gui/app/text_codec.h"
#include "gui/corpus/full_text_form.h"
#include "gui/results/strings_view.h"
#include "gui/search/concord_config_dlg.h"
#include "gui/search/lang_config.h"
#include "gui/tags/edit_meta_tags_dlg.h"
#include "gui/tags/edit_watch_tags_dlg.h"
#include "gui/tags/tag_cfg_dialog.h"
#include "gui/tags/word_tags_cfg_dialog.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;
using test::FrameFixture;

// A dialog over a program state whose host records messages instead of
// showing them.
struct DialogFixture {
  // Runs after host, state and codec are built, since members initialise in declaration order. So
  // the codec already refers to state.Language when the language is set. Every case below builds a
  // fresh fixture and so starts from the same language and an empty message record.
  DialogFixture() { state.Language.SetLanguage(0x0409, state.ConcordConfig); }

  // Shows the dialog and waits until it has the keyboard.
  static void Show(QDialog& dialog) {
    dialog.show();
    // show alone can leave another window active. The QTest key clicks and the focusWidget checks
    // in the tests need this dialog to be the active window, and qWaitForWindowActive waits for
    // that.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // The order of these three is required: state is built from host, and codec from state.Language.
  ScriptedHost host;
  ProgramState state{host};
  TextCodec codec{state.Language};
};

// Each case builds its dialog over a fresh fixture, does what the user does, and then checks four
// things: the dialog is still shown, it was not accepted, exactly the expected error message was
// recorded, and the focus is in the expected field.
TEST(SettingsDialogsTest, RefusalsSayWhyAndLeaveTheFocusOnTheField) {
  struct Case {
    const char* what;
    // Builds the dialog over the fixture and fills its fields.
    std::function<std::unique_ptr<QDialog>(DialogFixture&)> open;
    // Does what the user does to be refused.
    std::function<void(QDialog&)> act;
    // The field that has the focus afterwards.
    std::function<QWidget*(QDialog&)> focus;
    const char* message;  // empty: refused with a beep only
  };
  // The rows the tracked-tag editor checks a new name against. The case below types " Speaker",
  // which differs from "speaker" by a leading space and by case, and still expects the duplicate
  // message.
  static const std::vector<TTrackedTagRow> tagRows = {{"speaker", "<sp>", "</sp>"}, {"", "", ""}};
  // One existing meta-tag. The duplicate case types "NOUN" against "noun", so the name check is
  // expected to ignore case.
  static const std::vector<TMetaTagRow> metaRows = {{"noun", "NN, NNS"}};
  const Case cases[] = {
      {"tag start #",
       [](DialogFixture& f) { return std::make_unique<TTagCfgDialog>(f.state, f.codec); },
       [](QDialog& d) {
         // open for this case built a TTagCfgDialog, so the downcast matches the object.
         auto& dialog = static_cast<TTagCfgDialog&>(d);
         dialog.TagStartEdit->setFocus();
         dialog.TagStartEdit->setText(QStringLiteral("#"));
         // The refusal is expected when the field is left with Tab, before any OK, and the focus
         // must stay in TagStartEdit.
         QTest::keyClick(dialog.TagStartEdit, Qt::Key_Tab);
       },
       [](QDialog& d) -> QWidget* { return static_cast<TTagCfgDialog&>(d).TagStartEdit; },
       "Tag start could not be \"#\"."},
      {"tracked tag named like another in another case",
       [](DialogFixture& f) {
         return std::make_unique<TEditWatchTagsDlg>(tagRows, -1, f.state.Language, f.host, f.codec);
       },
       [](QDialog& d) {
         auto& dialog = static_cast<TEditWatchTagsDlg&>(d);
         dialog.NameEdit->setText(QStringLiteral(" Speaker"));
         dialog.StartEdit->setText(QStringLiteral("who"));
         dialog.StopEdit->setText(QStringLiteral("/who"));
         dialog.StartEdit->setFocus();
         // Return in StartEdit presses the dialog's default button. The refusal then moves the
         // focus to NameEdit, not back to the field that had it.
         QTest::keyClick(dialog.StartEdit, Qt::Key_Return);
       },
       [](QDialog& d) -> QWidget* { return static_cast<TEditWatchTagsDlg&>(d).NameEdit; },
       "Duplicated tag name."},
      {"meta-tag named like another",
       [](DialogFixture& f) {
         return std::make_unique<TEditMetaTagsDlg>(metaRows, -1, f.state.Language, f.host, f.codec);
       },
       [](QDialog& d) {
         auto& dialog = static_cast<TEditMetaTagsDlg&>(d);
         dialog.NameEdit->setText(QStringLiteral("NOUN"));
         dialog.ContentsEdit->setText(QStringLiteral("NP"));
         dialog.ContentsEdit->setFocus();
         QTest::keyClick(dialog.ContentsEdit, Qt::Key_Return);
       },
       [](QDialog& d) -> QWidget* { return static_cast<TEditMetaTagsDlg&>(d).NameEdit; },
       "Duplicated meta-tag name."},
      {"meta-tag without contents",
       [](DialogFixture& f) {
         return std::make_unique<TEditMetaTagsDlg>(metaRows, -1, f.state.Language, f.host, f.codec);
       },
       [](QDialog& d) {
         auto& dialog = static_cast<TEditMetaTagsDlg&>(d);
         dialog.NameEdit->setText(QStringLiteral("verb"));
         // Contents of spaces only count as none. Return is pressed in NameEdit, yet the focus is
         // expected to end in ContentsEdit, with a beep and no message.
         dialog.ContentsEdit->setText(QStringLiteral("  "));
         QTest::keyClick(dialog.NameEdit, Qt::Key_Return);
       },
       [](QDialog& d) -> QWidget* { return static_cast<TEditMetaTagsDlg&>(d).ContentsEdit; }, ""},
      {"invalid equal characters",
       [](DialogFixture& f) { return std::make_unique<TConcordConfigDlg>(f.state, f.codec, true); },
       [](QDialog& d) {
         auto& dialog = static_cast<TConcordConfigDlg&>(d);
         // The text holds an empty entry between two semicolons. OK with it is expected to show
         // the syntax error and leave the focus in the box.
         dialog.EqualCharsBox->setEditText(QStringLiteral("a=b;;c=d"));
         dialog.OKButton->click();
       },
       [](QDialog& d) -> QWidget* { return static_cast<TConcordConfigDlg&>(d).EqualCharsBox; },
       "Wrong \"equal characters\" syntax"},
      {"outside word without tag starts",
       [](DialogFixture& f) { return std::make_unique<TWordTagsCfgDialog>(f.state, f.codec); },
       [](QDialog& d) {
         auto& dialog = static_cast<TWordTagsCfgDialog&>(d);
         // The fresh fixture has no tag starts, so checking OutsideBox and pressing Return is
         // refused with a beep only, and the focus goes to the grid that needs filling.
         dialog.OutsideBox->click();
         QTest::keyClick(dialog.OutsideBox, Qt::Key_Return);
       },
       [](QDialog& d) -> QWidget* { return static_cast<TWordTagsCfgDialog&>(d).TagStartsGrid; }, ""},
  };
  for (const Case& c : cases) {
    DialogFixture f;
    std::unique_ptr<QDialog> dialog = c.open(f);
    DialogFixture::Show(*dialog);
    c.act(*dialog);
    // Delivers the focus and close events queued by the action before anything is checked.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible()) << c.what << ": the dialog stays open";
    // A dialog that was never accepted keeps QDialog's initial result, Rejected, so this checks
    // that OK did not go through.
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.what;
    std::vector<std::string> expected;
    // An empty message means no error at all is expected, so expected stays empty and any recorded
    // error fails the case.
    if (*c.message != '\0') expected.push_back(c.message);
    // Only error messages are compared, so messages of other kinds recorded by the host do not
    // affect the check.
    EXPECT_EQ(f.host.MessagesOfKind(TMsgDlgType::mtError), expected) << c.what;
    EXPECT_EQ(QApplication::focusWidget(), c.focus(*dialog)) << c.what << ": focus";
  }
}

// The dialog is never shown: clicking OK on a hidden dialog still writes the setting into the
// state.
TEST(SettingsDialogsTest, UnicodeTextsAreSwitchedInTheSearchOptions) {
  DialogFixture f;
  TConcordConfigDlg dialog(f.state, f.codec, true);
  EXPECT_TRUE(dialog.UnicodeTextsBox->isChecked()) << "converted by default";
  dialog.UnicodeTextsBox->click();
  dialog.OKButton->click();
  EXPECT_FALSE(f.state.General.UnicodeTexts);
  // A second dialog over the same state shows the stored value, so the box is read from the state
  // when the dialog is built.
  TConcordConfigDlg again(f.state, f.codec, true);
  EXPECT_FALSE(again.UnicodeTextsBox->isChecked());
}

TEST(SettingsDialogsTest, TagCharactersRewrapTheTextsAndAddedTagsGetThem) {
  DialogFixture f;
  // Gives the page delimiter field a value in the default tag characters, so that the rewrap to
  // "[pb]" can be checked below.
  f.state.ConcordConfig.PageSeparator = "<pb>";
  TTagCfgDialog dialog(f.state, f.codec);
  DialogFixture::Show(dialog);
  // The handler is registered before AddButton is clicked, because the click runs the editor
  // modally and only returns once the handler has pressed OK. OK stays disabled until the name,
  // start and stop are filled.
  AnswerNextModal([](QWidget* modal) {
    auto* editor = qobject_cast<TEditWatchTagsDlg*>(modal);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Add new tag"));
    EXPECT_FALSE(editor->OKButton->isEnabled());
    editor->NameEdit->setText(QStringLiteral("speaker"));
    editor->StartEdit->setText(QStringLiteral("speaker"));
    editor->StopEdit->setText(QStringLiteral("/speaker"));
    EXPECT_TRUE(editor->OKButton->isEnabled());
    editor->OKButton->click();
  });
  dialog.AddButton->click();
  EXPECT_EQ(dialog.TrackedTagsGrid->rowCount(), 1) << "the empty row takes the first tag";
  // The bare "speaker" typed as the start is shown wrapped in the current tag characters, as
  // "<speaker>".
  EXPECT_EQ(dialog.TrackedTagsGrid->item(0, 1)->text(), QStringLiteral("<speaker>"));

  DialogFixture::Show(dialog);  // back from the editor
  dialog.TagStartEdit->setFocus();
  dialog.TagStartEdit->setText(QStringLiteral("["));
  // Tab after each edit commits that character. After both commits, "<pb>" reads "[pb]" and the
  // stop "</speaker>" reads "[/speaker]".
  QTest::keyClick(dialog.TagStartEdit, Qt::Key_Tab);
  dialog.TagStopEdit->setText(QStringLiteral("]"));
  QTest::keyClick(dialog.TagStopEdit, Qt::Key_Tab);
  EXPECT_EQ(dialog.PageDelimiterEdit->text(), QStringLiteral("[pb]"));
  EXPECT_EQ(dialog.TrackedTagsGrid->item(0, 2)->text(), QStringLiteral("[/speaker]"));
  // accept writes the change into the state. Change() reports which parts moved: here both the
  // tags and the page delimiter.
  dialog.accept();
  EXPECT_TRUE(dialog.Change().TagsChanged);
  EXPECT_TRUE(dialog.Change().PageDelimiterChanged);
  ASSERT_EQ(f.state.WatchedTags.size(), 1u);
  EXPECT_EQ(f.state.WatchedTags[0].WatchStart, "[speaker]");
  EXPECT_EQ(f.state.ConcordConfig.TagStart, '[');
  // Exactly one notice goes to the host, even though both the tags and the page delimiter changed.
  EXPECT_EQ(f.host.tagSettingsChanges, 1);
}

// A stand-in for a result window of one kind, counting what it is told.
class StandInChild : public TChildForm {
 public:
  explicit StandInChild(ChildKind kind) : TChildForm(kind) {}
  // Counts the notices, so the menu test can tell whether a concordance was told about new tag
  // settings.
  void TagSettingsChanged() override { ++tagSettingsChanges; }
  int tagSettingsChanges = 0;
};

// QPointer becomes null once its window is deleted, so a closed and deleted window reads as null
// here instead of leaving a dangling pointer.
struct OpenWindows {
  QPointer<StandInChild> wordList, collocates, concordance;
  QPointer<TFullTextForm> viewer;
};

// Adds one window of each of the three counting kinds to the frame's MDI area, and looks up the
// viewer that loading path opened. The MDI area owns the added windows.
OpenWindows OpenEveryKind(FrameFixture& f, const std::string& path) {
  OpenWindows w;
  const auto add = [&f](ChildKind kind) {
    auto* child = new StandInChild(kind);
    // The sub-window is shown so that it counts among the frame's open windows.
    f.frame.MdiArea()->addSubWindow(child)->show();
    return child;
  };
  w.wordList = add(ChildKind::WordList);
  w.collocates = add(ChildKind::CollocateFrequency);
  w.concordance = add(ChildKind::Concordance);
  w.viewer = f.frame.FindViewer(path);
  return w;
}

// For each menu command, the dialog is answered by the case. The test then checks whether the
// corpus counts survive, which windows remain open, and whether the concordance was told about tag
// settings.
TEST(SettingsDialogsTest, EachOKChangesTheStateAndClosesItsWindowsFromTheMenu) {
  struct Case {
    const char* what;
    // A pointer to a member of TFrameMenu, so each fresh frame's own action is the one triggered.
    QAction* TFrameMenu::*command;
    std::function<void(QWidget*)> answer;  // fills the dialog and presses OK
    bool countsKept;
    bool wordListOpen, collocatesOpen, othersOpen;
    bool tagsTold;
  };
  // Expected results, row by row. A new delimiter drops the counts and closes both frequency
  // windows. A new maximum hits closes nothing. Embedding part-of-speech tags drops the counts,
  // closes both frequency windows and tells the concordance. A new page delimiter keeps everything
  // and tells the concordance. A new language closes every window.
  const Case cases[] = {
      {"search options: a delimiter added", &TFrameMenu::FMC_SearchOptions,
       [](QWidget* modal) {
         auto* d = qobject_cast<TConcordConfigDlg*>(modal);
         ASSERT_NE(d, nullptr);
         // An apostrophe is appended to the current delimiters, so the set really changes whatever
         // it held before.
         d->DelimitersBox->setEditText(d->DelimitersBox->currentText() + "'");
         d->OKButton->click();
       },
       false, false, true, true, false},
      {"search options: hits only", &TFrameMenu::FMC_SearchOptions,
       [](QWidget* modal) {
         auto* d = qobject_cast<TConcordConfigDlg*>(modal);
         ASSERT_NE(d, nullptr);
         // Only the maximum hits changes, which the row expects to leave the counts and all
         // windows in place.
         d->MaximumHitsEdit->setText(QStringLiteral("77"));
         d->OKButton->click();
       },
       true, true, true, true, false},
      {"part of speech: embedded, SkipTags on", &TFrameMenu::FMF_PartOfSpeechTags,
       [](QWidget* modal) {
         auto* d = qobject_cast<TWordTagsCfgDialog*>(modal);
         ASSERT_NE(d, nullptr);
         d->EmbeddedBox->click();
         d->accept();
       },
       false, false, false, true, true},
      {"normal tags: page delimiter", &TFrameMenu::FMF_NormalTags,
       [](QWidget* modal) {
         auto* d = qobject_cast<TTagCfgDialog*>(modal);
         ASSERT_NE(d, nullptr);
         d->PageDelimiterEdit->setText(QStringLiteral("<page>"));
         d->accept();
       },
       true, true, true, true, true},
      {"language: Russian", &TFrameMenu::FMF_Language,
       [](QWidget* modal) {
         auto* d = qobject_cast<TLangConfig*>(modal);
         ASSERT_NE(d, nullptr);
         // Exactly one list item must match the name. Otherwise the assertion stops this case
         // before anything is selected.
         const QList<QListWidgetItem*> russian = d->LanguageList->findItems(QStringLiteral("Russian"), Qt::MatchExactly);
         ASSERT_EQ(russian.size(), 1);
         d->LanguageList->setCurrentItem(russian.front());
         d->accept();
       },
       false, false, false, false, false},
  };
  for (const Case& c : cases) {
    FrameFixture f;
    f.state.Language.SetLanguage(0x0409, f.state.ConcordConfig);
    // The part-of-speech case is named for this setting, and its expected row assumes it is on.
    f.state.FreqSettings.SkipTags = true;
    const std::string path = f.LoadText("a.txt", "dog_NN barks_VBZ\r\n<pb>cat\r\n");
    // Counts must exist first, or the countsKept checks could not tell a drop from nothing.
    ASSERT_GT(f.state.corpus.TotalWords, 0) << c.what;
    OpenWindows w = OpenEveryKind(f, path);
    ASSERT_TRUE(w.viewer) << c.what;
    // Registered before the trigger, because the trigger runs the dialog modally.
    AnswerNextModal(c.answer);
    (f.frame.Menu().*c.command)->trigger();
    QApplication::processEvents();
    // A second pass handles events posted while the first pass was being handled, before the
    // windows are checked.
    QApplication::processEvents();
    const bool counted = !f.state.corpus.Empty() && f.state.corpus.TotalWords > 0;
    EXPECT_EQ(counted, c.countsKept) << c.what;
    // A window still being closed counts as closed, as does one already deleted.
    EXPECT_EQ(!w.wordList.isNull() && !w.wordList->IsClosing(), c.wordListOpen) << c.what;
    EXPECT_EQ(!w.collocates.isNull() && !w.collocates->IsClosing(), c.collocatesOpen) << c.what;
    EXPECT_EQ(!w.concordance.isNull() && !w.concordance->IsClosing(), c.othersOpen) << c.what;
    EXPECT_EQ(!w.viewer.isNull() && !w.viewer->IsClosing(), c.othersOpen) << c.what;
    // Checked only while the concordance exists. In the language case it is closed, so its
    // tagsTold is never compared.
    if (w.concordance) {
      EXPECT_EQ(w.concordance->tagSettingsChanges > 0, c.tagsTold) << c.what;
    }
  }
}

TEST(SettingsDialogsTest, CollectTagInformationWaitsForReleasedTrackedTagTables) {
  FrameFixture f;
  f.state.WatchedTags = {TWatchedTag::Make("speaker", "<sp>", "</sp>")};
  f.state.ConcordConfig.PageSeparator = "<pb>";  // without one the page tables stay missing
  f.LoadText("a.txt", "<sp>A</sp> one\r\n");
  TFrameMenu& m = f.frame.Menu();
  // With the tracked tags and page separator set before loading, the command starts disabled.
  EXPECT_FALSE(m.FMF_CollectTagInformation->isEnabled());
  AnswerNextModal([](QWidget* modal) {
    auto* d = qobject_cast<TTagCfgDialog*>(modal);
    ASSERT_NE(d, nullptr);
    d->TagStopEdit->setText(QStringLiteral("#"));
    d->accept();
  });
  m.FMF_NormalTags->trigger();
  // The command states are updated explicitly, so the check sees the state after the dialog's
  // change rather than a stale one.
  f.frame.UpdateCommandStates();
  EXPECT_TRUE(m.FMF_CollectTagInformation->isEnabled());
}

// The same words in the code page of each language, and what they must read as.
TEST(SettingsDialogsTest, TheViewerDecodesTextInTheCodePageOfTheLanguage) {
  struct Case {
    const char* language;
    const char* bytes;
    const char* text;  // UTF-8
  };
  const Case cases[] = {
      {"Russian", "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0", "Привет, мир"},
      {"Polish", "Za\xbf\xf3\xb3\xe6 g\xea\x9c\x6c\xb9 ja\x9f\xf1", "Zażółć gęślą jaźń"},
  };
  for (const Case& c : cases) {
    FrameFixture f;
    AnswerNextModal([&c](QWidget* modal) {
      auto* d = qobject_cast<TLangConfig*>(modal);
      ASSERT_NE(d, nullptr);
      // value(0) gives a null item when the name is not found, and setCurrentItem then has no item
      // to select.
      d->LanguageList->setCurrentItem(d->LanguageList->findItems(QString::fromUtf8(c.language), Qt::MatchExactly).value(0));
      d->accept();
    });
    // The language is set before the text is loaded, so loading decodes with that language's code
    // page.
    f.frame.Menu().FMF_Language->trigger();
    const std::string path = f.LoadText("text.txt", std::string(c.bytes) + "\r\n");
    TFullTextForm* viewer = f.frame.FindViewer(path);
    ASSERT_NE(viewer, nullptr) << c.language;
    // The viewer loads in the background, and this waits up to ten seconds for it to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->Loaded(); }, 10000));
    // Builds Screen(), whose first line's first part is compared below.
    viewer->TextWindow->RefreshView();
    ASSERT_FALSE(viewer->TextWindow->Screen().empty()) << c.language;
    EXPECT_EQ(viewer->TextWindow->Screen()[0].Lines[0], QString::fromUtf8(c.text)) << c.language;
    // Encoding the expected text must give back the same bytes, so the frame's codec converts both
    // ways with the same code page.
    EXPECT_EQ(f.frame.Codec().Encode(QString::fromUtf8(c.text)), c.bytes) << c.language;
  }
}

}  // namespace
}  // namespace korvane::gui
