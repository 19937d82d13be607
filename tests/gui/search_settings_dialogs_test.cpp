// The dialogs around the search: headings and the heading editor, the
// headings/contexts search, the sentence options with their exceptions
// list, and the batch search options. What each refuses, what its OK
// changes and what Cancel leaves alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTest>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "gui/app/frame_commands.h"
#include "gui/app/text_codec.h"
#include "gui/search/batch_options_form.h"
#include "gui/search/context_options_form.h"
#include "gui/search/heading_context_form.h"
#include "gui/search/heading_edit.h"
#include "gui/search/search_command.h"
#include "gui/search/search_template_dlg.h"
#include "gui/search/headings_dlg.h"
#include "gui/search/sent_cfg_dlg.h"
#include "gui/search/view_sent_excepts_dlg.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;

// Each fixture starts with two headings, Chapter then Speaker, both accepted as new (index -1).
struct StateFixture {
  StateFixture() : state(host) {
    state.Headings.Accept(host, state.Language, -1, {"Chapter", {"<h1>", "</h1>", "<p>", "</p>"}});
    state.Headings.Accept(host, state.Language, -1, {"Speaker", {"<s>", "</s>", "<u>", "</u>"}});
  }
  // The names come back in list order.
  std::vector<std::string> Names() const { return state.Headings.Names(); }
  ScriptedHost host;
  ProgramState state;
  TextCodec codec;
};

TEST(SearchSettingsDialogsTest, HeadingEditorRefusesATakenNameAndMovesAnEditedHeadingToTheEnd) {
  // Names clash regardless of case: "speaker" and "SPEAKER" both meet Speaker. Chapter kept under
  // its own name is accepted and moves to the end. The new name "  Section " is trimmed and also
  // lands last.
  struct Case {
    int edited;  // -1 new
    const char* name;
    bool accepted;
    std::vector<std::string> names;  // the list afterwards
  } cases[] = {
      {-1, "Page", true, {"Chapter", "Speaker", "Page"}},
      {-1, "speaker", false, {"Chapter", "Speaker"}},
      {0, "SPEAKER", false, {"Chapter", "Speaker"}},
      {0, "Chapter", true, {"Speaker", "Chapter"}},
      {0, "  Section ", true, {"Speaker", "Section"}},
  };
  for (const Case& c : cases) {
    StateFixture f;
    THeadingEdit editor(f.state, f.codec, c.edited);
    EXPECT_EQ(editor.windowTitle(), c.edited < 0 ? QStringLiteral("New heading") : QStringLiteral("Edit heading"));
    editor.NameEdit->setText(QString::fromLatin1(c.name));
    // The markers end in a space, to show they are stored as typed while the name is trimmed.
    for (QLineEdit* marker : {editor.HeadStartEdit, editor.HeadStopEdit, editor.TextStartEdit, editor.TextStopEdit})
      marker->setText(QStringLiteral("<m> "));
    // The editor is shown before accept, so a refusal can be seen to leave it visible.
    editor.show();
    editor.accept();
    EXPECT_EQ(editor.result() == QDialog::Accepted, c.accepted) << c.name;
    EXPECT_EQ(f.Names(), c.names) << c.name;
    const auto warnings = f.host.MessagesOfKind(TMsgDlgType::mtWarning);
    if (c.accepted) {
      EXPECT_TRUE(warnings.empty()) << c.name;
      // Markers are kept as typed.
      EXPECT_EQ(f.state.Headings.Items().back().Record.HeadStart, "<m> ");
    } else {
      // A refusal gives exactly one warning, naming the text as typed.
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_EQ(warnings[0], "Heading with name \"" + std::string(c.name) + "\" already exists.");
      EXPECT_TRUE(editor.isVisible());
    }
  }
}

TEST(SearchSettingsDialogsTest, HeadingEditorOkWaitsForAllFiveFields) {
  StateFixture f;
  THeadingEdit editor(f.state, f.codec, -1);
  // OK is enabled only while all five fields hold non-blank text. Blanking any one of them
  // disables it again.
  EXPECT_FALSE(editor.OkButton->isEnabled());
  QLineEdit* fields[] = {editor.NameEdit, editor.HeadStartEdit, editor.HeadStopEdit, editor.TextStartEdit,
                         editor.TextStopEdit};
  for (QLineEdit* field : fields) field->setText(QStringLiteral("x"));
  EXPECT_TRUE(editor.OkButton->isEnabled());
  for (QLineEdit* field : fields) {
    field->setText(QStringLiteral("   "));
    EXPECT_FALSE(editor.OkButton->isEnabled());
    field->setText(QStringLiteral("x"));
  }
}

TEST(SearchSettingsDialogsTest, HeadingsDialogRemovesWithDeleteAfterAskingAndDisablesOnEmpty) {
  StateFixture f;
  THeadingsDlg dialog(f.state, f.codec);
  dialog.show();
  ASSERT_EQ(dialog.HeadingList->count(), 2);
  EXPECT_TRUE(dialog.EditButton->isEnabled());
  // Three queued answers: No for the first delete, Yes for the second, and Yes for Remove below.
  f.host.answers = {TModalResult::mrNo, TModalResult::mrYes, TModalResult::mrYes};
  // Row 1 is Speaker, and the No leaves both headings in place.
  dialog.HeadingList->setCurrentRow(1);
  QTest::keyClick(dialog.HeadingList, Qt::Key_Delete);
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Chapter", "Speaker"}));
  // The second press, answered Yes, removes Speaker.
  QTest::keyClick(dialog.HeadingList, Qt::Key_Delete);
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Chapter"}));
  // messages[1] is the second question, asked with No as its default button.
  ASSERT_GE(f.host.messages.size(), 2u);
  EXPECT_EQ(f.host.messages[1].text, "Remove \"Speaker\"?");
  EXPECT_EQ(f.host.messages[1].focused, TMsgDlgBtn::mbNo);
  // Remove takes the remaining heading. The empty list then disables the Edit and Remove buttons.
  dialog.Remove();
  EXPECT_EQ(dialog.HeadingList->count(), 0);
  EXPECT_FALSE(dialog.EditButton->isEnabled());
  EXPECT_FALSE(dialog.RemoveButton->isEnabled());

  // Insert opens the editor for a new heading.
  AnswerNextModal([](QWidget* modal) {
    auto* editor = qobject_cast<THeadingEdit*>(modal);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("New heading"));
    for (QLineEdit* field : editor->findChildren<QLineEdit*>()) field->setText(QStringLiteral("Part"));
    editor->accept();
  });
  // Insert opens the editor for a new heading. The answer fills every field with "Part", which
  // becomes the only heading and the current row.
  QTest::keyClick(dialog.HeadingList, Qt::Key_Insert);
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"Part"}));
  EXPECT_EQ(dialog.HeadingList->currentItem()->text(), QStringLiteral("Part"));
}

TEST(SearchSettingsDialogsTest, HeadingsContextsDialogKeepsHistoriesAndFocusesTheRefusedPattern) {
  StateFixture f;
  HeadingContextSearch& hc = f.state.HeadingContext;
  // LastHeading is lower case, yet the choice box finds Speaker. Accept leaves LastHeading
  // unchanged.
  hc.LastHeading = "speaker";
  hc.LeftHistory = {"old"};
  hc.ContextSearch = true;
  THdCtxForm form(f.state, f.codec);
  form.show();
  // Loading with LeftContext focus puts the focus in the left context box.
  form.Load(TSearchFocus::LeftContext);
  EXPECT_EQ(form.HeadingChoice->currentText(), QStringLiteral("Speaker"));
  EXPECT_TRUE(form.focusWidget() == form.LeftBox || form.focusWidget() == form.LeftBox->lineEdit());
  // With context search off, both the left box and the heading pattern box are disabled.
  form.ContextSearchBox->setChecked(false);
  EXPECT_FALSE(form.LeftBox->isEnabled());
  EXPECT_FALSE(form.HeadingPatternBox->isEnabled());
  form.ContextSearchBox->setChecked(true);
  EXPECT_TRUE(form.LeftBox->isEnabled());
  form.HeadingSearchBox->setChecked(true);
  form.HeadingPatternBox->setEditText(QStringLiteral("  Hamlet "));
  form.LeftBox->setEditText(QStringLiteral(" dear"));
  form.RightBox->setEditText(QString());
  // Accept trims the patterns and puts the new left context on top of its history. An empty right
  // context adds nothing to its own history.
  form.accept();
  EXPECT_TRUE(hc.HeadingSearch);
  EXPECT_TRUE(hc.ContextSearch);
  EXPECT_EQ(hc.HeadingName, "Speaker");
  EXPECT_EQ(hc.HeadingPattern, "Hamlet");
  EXPECT_EQ(hc.LeftContext, "dear");
  EXPECT_EQ(hc.LeftHistory, (std::vector<std::string>{"dear", "old"}));
  EXPECT_TRUE(hc.RightHistory.empty());
  EXPECT_EQ(hc.LastHeading, "speaker");

  // Without headings heading search cannot be switched on.
  f.state.Headings.Clear();
  // With no headings the form disables heading search and leaves it unticked.
  THdCtxForm empty(f.state, f.codec);
  empty.Load(TSearchFocus::None);
  EXPECT_FALSE(empty.HeadingSearchBox->isEnabled());
  EXPECT_FALSE(empty.HeadingSearchBox->isChecked());
}

TEST(SearchSettingsDialogsTest, SentenceOptionsStoreDelimitersWithoutSpaces) {
  StateFixture f;
  TSentCfgDlg dialog(f.state, f.codec);
  // The delimiters start as ".!?". Ticking smart detection disables the exceptions button.
  EXPECT_EQ(dialog.DelimitersEdit->text(), QStringLiteral(".!?"));
  EXPECT_TRUE(dialog.ExceptionsButton->isEnabled());
  dialog.SmartBox->setChecked(true);
  EXPECT_FALSE(dialog.ExceptionsButton->isEnabled());
  // Spaces are dropped on OK: ". ! ? ;" is stored as ".!?;".
  dialog.DelimitersEdit->setText(QStringLiteral(". ! ? ;"));
  dialog.accept();
  EXPECT_EQ(f.state.Sentences.SentDelimiters(), ".!?;");
  EXPECT_TRUE(f.state.Sentences.SmartAbbrDetect);

  // A second dialog that is changed and then rejected leaves the state as the first OK left it.
  TSentCfgDlg cancelled(f.state, f.codec);
  cancelled.DelimitersEdit->setText(QStringLiteral("."));
  cancelled.SmartBox->setChecked(false);
  cancelled.reject();
  EXPECT_EQ(f.state.Sentences.SentDelimiters(), ".!?;");
  EXPECT_TRUE(f.state.Sentences.SmartAbbrDetect);
}

TEST(SearchSettingsDialogsTest, ExceptionsListAddsNormalisedWordsAndCancelUndoesAfterAsking) {
  StateFixture f;
  f.state.Sentences.SetExceptions({"etc"}, f.state.Language);
  // Typed words are trimmed, lower-cased and lose a trailing dot, so " E.g. " adds "e.g" ahead of
  // "etc". "etc." repeats an entry and " . " ends up empty, so neither adds anything.
  struct Case {
    const char* typed;
    std::vector<std::string> words;
  } cases[] = {
      {" E.g. ", {"e.g", "etc"}},
      {"etc.", {"e.g", "etc"}},
      {" . ", {"e.g", "etc"}},
  };
  TViewSentExceptsDlg dialog(f.state, f.codec);
  dialog.show();
  for (const Case& c : cases) {
    // Add opens a one-line input. The answer types into its only line edit and accepts.
    AnswerNextModal([&](QWidget* modal) {
      modal->findChild<QLineEdit*>()->setText(QString::fromLatin1(c.typed));
      static_cast<QDialog*>(modal)->accept();
    });
    dialog.Add();
    EXPECT_EQ(f.state.Sentences.Exceptions(), c.words) << c.typed;
    EXPECT_EQ(dialog.WordList->count(), static_cast<int>(c.words.size())) << c.typed;
  }
  // Cancel asks; its Cancel keeps the editor, its OK restores the list.
  f.host.answers = {TModalResult::mrCancel, TModalResult::mrOk};
  // The two queued answers go to the two questions: Cancel keeps the editor open, and OK closes it
  // and restores the list.
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(f.state.Sentences.Exceptions(), (std::vector<std::string>{"etc"}));
  // Only the two questions were asked; adding the words raised no message.
  ASSERT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(f.host.messages[0].text,
            "Setting are modified.\rAre you sure that you want to exit without saving changes ?");
}

TEST(SearchSettingsDialogsTest, SentenceContextOpensTheSentenceOptions) {
  StateFixture f;
  TContextOptionsForm form(f.state);
  ContextSettings settings;
  settings.ContextType = 3;
  // With context type 3 the options button shows, and it opens the sentence options. The inner
  // answer rejects them, then the outer one rejects the form, so Execute returns false.
  AnswerNextModal([&](QWidget* modal) {
    EXPECT_TRUE(form.OptionsButton->isVisible());
    AnswerNextModal([](QWidget* options) {
      EXPECT_EQ(options->windowTitle(), QStringLiteral("Show Full Sentence Options"));
      static_cast<QDialog*>(options)->reject();
    });
    form.OptionsButton->click();
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(form.Execute(settings));
}

TEST(SearchSettingsDialogsTest, BatchOptionsAllowTwoSuppressBoxesAndStoreOnlyOnOk) {
  // enabled[] gives the expected state of the tags, part-of-speech and words boxes. Once two are
  // ticked the third is disabled, while ticked boxes stay enabled.
  struct Case {
    bool tags, partOfSpeech, words;
    bool enabled[3];
  } cases[] = {
      {false, false, false, {true, true, true}},
      {true, false, false, {true, true, true}},
      {true, true, false, {true, true, false}},
      {false, true, true, {false, true, true}},
      {true, false, true, {true, false, true}},
  };
  for (const Case& c : cases) {
    StateFixture f;
    TAdvancedSortColList keys;
    // A new form for each case. Accept stores all three flags in the config.
    TBatchOptionsForm form(f.state, keys);
    form.SuppressTagsBox->setChecked(c.tags);
    form.SuppressPartOfSpeechBox->setChecked(c.partOfSpeech);
    form.SuppressWordsBox->setChecked(c.words);
    EXPECT_EQ(form.SuppressTagsBox->isEnabled(), c.enabled[0]);
    EXPECT_EQ(form.SuppressPartOfSpeechBox->isEnabled(), c.enabled[1]);
    EXPECT_EQ(form.SuppressWordsBox->isEnabled(), c.enabled[2]);
    form.accept();
    const ConcordConfig& config = f.state.ConcordConfig;
    EXPECT_EQ(config.BatchSuppressTags, c.tags);
    EXPECT_EQ(config.BatchSuppressWordTags, c.partOfSpeech);
    EXPECT_EQ(config.BatchSuppressWords, c.words);
  }

  // The context type goes through the context options on a copy: Cancel of
  // the batch dialog drops it.
  StateFixture f;
  // One fixture serves both passes, so the cancelled first pass must leave the config at type 0
  // and size 8 for the second pass to replace.
  TAdvancedSortColList keys;
  for (bool ok : {false, true}) {
    TBatchOptionsForm form(f.state, keys);
    AnswerNextModal([](QWidget* modal) {
      auto* context = qobject_cast<TContextOptionsForm*>(modal);
      ASSERT_NE(context, nullptr);
      // Type index 1 and size 5 are chosen in the context dialog, and the size lands in the slot
      // of that type.
      context->TypeBox->setCurrentIndex(1);
      context->SizeEdit->setValue(5);
      context->accept();
    });
    form.EditContext();
    // The form's own copy changes at once. The state changes only when the batch dialog is
    // accepted.
    EXPECT_EQ(form.Context().ContextType, 1);
    form.SuppressTagsBox->setChecked(true);
    if (ok)
      form.accept();
    else
      form.reject();
    EXPECT_EQ(f.state.ConcordConfig.BatchContextType, ok ? 1 : 0);
    EXPECT_EQ(f.state.ConcordConfig.BatchContextSizes[1], ok ? 5 : 8);
    EXPECT_EQ(f.state.ConcordConfig.BatchSuppressTags, ok);
  }
}

TEST(SearchSettingsDialogsTest, SearchDialogButtonsOpenTheirDialogs) {
  test::FrameFixture f;
  TSearchCommand command(f.state, f.frame);
  TSearchTemplateDlg& dialog = command.Dialog();
  // The three boxes are ticked so that every options button is enabled.
  dialog.HeadingsContextsBox->setChecked(true);
  dialog.BatchBox->setChecked(true);
  dialog.SaveToFileBox->setChecked(true);
  struct Case {
    QPushButton* button;
    const char* title;
  } cases[] = {
      {dialog.HeadingsEditButton, "Headings/Contexts Search"},
      {dialog.BatchOptionsButton, "Batch search options"},
      {dialog.SaveOptionsButton, "Output Information"},
  };
  for (const Case& c : cases) {
    QString title;
    // Each click opens a modal dialog whose title is read before it is rejected.
    AnswerNextModal([&](QWidget* modal) {
      title = modal->windowTitle();
      static_cast<QDialog*>(modal)->reject();
    });
    ASSERT_TRUE(c.button->isEnabled()) << c.title;
    c.button->click();
    EXPECT_EQ(title, QString::fromLatin1(c.title));
  }
}

TEST(SearchSettingsDialogsTest, RefusedContextPatternReopensTheHeadingsContextsDialogThere) {
  // Each case leaves one needed pattern empty or bad: an empty left context, a left context with
  // an invalid character, or heading search on with no heading pattern. focusLeft names the box
  // expected to get the focus.
  struct Case {
    bool headingSearch;
    const char* left;
    const char* error;
    bool focusLeft;  // else the heading pattern
  } cases[] = {
      {false, "", "", true},
      {false, "end.", "The following characters in the left context pattern are invalid:\r\n.", true},
      {true, "dear", "", false},
  };
  for (const Case& c : cases) {
    test::FrameFixture f;
    f.state.Headings.Accept(f.host, f.state.Language, -1, {"Act", {"<a>", "</a>", "<t>", "</t>"}});
    HeadingContextSearch& hc = f.state.HeadingContext;
    hc.ContextSearch = true;
    hc.LeftContext = c.left;
    hc.HeadingSearch = c.headingSearch;
    hc.HeadingName = "Act";
    TSearchCommand command(f.state, f.frame);
    TSearchTemplateDlg& dialog = command.Dialog();
    // The dialog lives only while it shows: what it shows is read then.
    bool shown = false;
    bool focusedThere = false;
    // focusLeft is copied for answerForm to capture by value. shown and focusedThere are captured
    // by reference, because they are read after Execute returns.
    const bool focusLeft = c.focusLeft;
    AnswerNextModal([&](QWidget*) {
      dialog.HeadingsContextsBox->setChecked(true);
      dialog.PatternBox->setEditText(QStringLiteral("cat"));
      const auto answerForm = [&shown, &focusedThere, focusLeft](QWidget* modal) {
        auto* form = qobject_cast<THdCtxForm*>(modal);
        shown = form != nullptr;
        if (form != nullptr) {
          QComboBox* expected = focusLeft ? form->LeftBox : form->HeadingPatternBox;
          focusedThere = modal->focusWidget() == expected || modal->focusWidget() == expected->lineEdit();
        }
        static_cast<QDialog*>(modal)->reject();
      };
      // The error box of a refused pattern comes first, then the dialog.
      if (*c.error != 0)
        AnswerNextModal([answerForm](QWidget* box) {
          EXPECT_EQ(qobject_cast<THdCtxForm*>(box), nullptr);
          AnswerNextModal(answerForm);
          static_cast<QDialog*>(box)->reject();
        });
      else
        AnswerNextModal(answerForm);
      // The refused accept reopens the headings/contexts dialog, so the search dialog stays
      // visible, and reject then makes Execute return false.
      dialog.accept();
      EXPECT_TRUE(dialog.isVisible());
      dialog.reject();
    });
    TSearchRec request;
    EXPECT_FALSE(dialog.Execute(true, false, request));
    EXPECT_TRUE(shown) << c.left;
    EXPECT_TRUE(focusedThere) << c.left;
  }
}

// One run of the program over a settings folder: the main window reads the
// configuration when first shown and writes it when closed.
struct ProgramRun {
  // Both configuration locations lie inside the given folder, so a second run over the same folder
  // reads what the first one wrote.
  explicit ProgramRun(const std::filesystem::path& folder)
      : state(host), frame(state, host, ConfigLocations{folder.string() + "/", folder.string() + "/user/"}, {}) {
    // The host points at the frame for as long as the run lives. The destructor detaches it before
    // the frame member is destroyed.
    host.SetFrame(&frame);
    frame.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(20);  // the first activation reads the configuration
  }
  ~ProgramRun() { host.SetFrame(nullptr); }
  void Quit() {
    // AskBeforeQuit is turned off so the close does not stop at a question, and closing writes the
    // configuration.
    frame.AskBeforeQuit = false;
    frame.close();
  }
  // The dialog belongs to the frame's search command, so its settings last across Execute calls
  // within one run.
  TSearchTemplateDlg& Dialog() { return frame.Commands().SearchCommand().Dialog(); }
  QtHost host;
  ProgramState state;
  TFrameForm frame;
};

TEST(SearchSettingsDialogsTest, SearchOptionsAndHistoriesSurviveARestart) {
  korvane::test::TempDir dir;
  {
    // The first run sets options through the dialog and the state, then quits inside the block, so
    // everything is written before the second run reads the folder.
    ProgramRun run(dir.path());
    TSearchTemplateDlg& dialog = run.Dialog();
    // A text history entry set before the dialog runs. The second run shows it after switching
    // back to text search.
    run.state.SearchHistories.Search = {"cat"};
    AnswerNextModal([&](QWidget*) {
      dialog.RegexButton->setChecked(true);
      dialog.IgnoreCaseBox->setChecked(false);
      dialog.SkipEqualBox->setChecked(true);
      dialog.SentenceModeBox->setChecked(true);
      dialog.PatternBox->setEditText(QStringLiteral("colou?r"));
      dialog.accept();
    });
    TSearchRec request;
    ASSERT_TRUE(dialog.Execute(true, false, request));
    HeadingContextSearch& hc = run.state.HeadingContext;
    hc.LeftHistory = {"dear"};
    hc.HeadingHistory = {"Hamlet"};
    run.state.Headings.Accept(run.state.host, run.state.Language, -1, {"Act", {"<a>", "</a>", "<t>", "</t>"}});
    run.state.Sentences.SetSentDelimiters(".;");
    run.Quit();
  }
  // The second run reads the same folder when it is first activated.
  ProgramRun run(dir.path());
  EXPECT_EQ(run.state.HeadingContext.LeftHistory, std::vector<std::string>{"dear"});
  EXPECT_EQ(run.state.HeadingContext.HeadingHistory, std::vector<std::string>{"Hamlet"});
  EXPECT_EQ(run.state.Headings.Names(), std::vector<std::string>{"Act"});
  EXPECT_EQ(run.state.Sentences.SentDelimiters(), ".;");
  TSearchTemplateDlg& dialog = run.Dialog();
  bool seen = false;
  AnswerNextModal([&](QWidget*) {
    seen = true;
    // The options and the regex history entry come back as they were left.
    EXPECT_TRUE(dialog.RegexButton->isChecked());
    EXPECT_FALSE(dialog.IgnoreCaseBox->isChecked());
    EXPECT_TRUE(dialog.SkipEqualBox->isChecked());
    EXPECT_TRUE(dialog.SentenceModeBox->isChecked());
    EXPECT_EQ(dialog.PatternBox->currentText(), QStringLiteral("colou?r"));
    // Switching to text search shows the text history, which is kept separately.
    dialog.TextSearchButton->setChecked(true);
    EXPECT_EQ(dialog.PatternBox->currentText(), QStringLiteral("cat"));
    dialog.reject();
  });
  TSearchRec request;
  EXPECT_FALSE(dialog.Execute(true, false, request));
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace korvane::gui
