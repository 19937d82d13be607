// The search dialog: its refusals and where each leaves the focus, the
// history of each syntax, the request that OK fills, and batch patterns
// that open the patterns editor at the one in error.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "gui/app/text_codec.h"
#include "gui/search/patterns_edit_form.h"
#include "gui/search/search_template_dlg.h"
#include "gui_test_support.h"

namespace korvane::gui {
namespace {

using test::AnswerNextModal;

// host, state, histories and codec are declared before dialog, so they are built before the dialog
// that is constructed from them.
struct DialogFixture {
  DialogFixture() : state(host), dialog(state, histories, codec) {}
  // Shows the dialog as Execute does, without running it modally.
  void Open(bool advanced) {
    TSearchRec unused;
    // Execute runs the dialog modally. The queued answer rejects it at once, leaving it set up for
    // the chosen form, and show() then brings it back non-modally so tests can drive it.
    AnswerNextModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    dialog.Execute(advanced, false, unused);
    dialog.show();
  }
  ScriptedHost host;
  ProgramState state;
  TSearchHistories histories;
  TextCodec codec;
  TSearchTemplateDlg dialog;
};

TEST(SearchDialogTest, RefusalsKeepTheDialogOpenWithTheFocusOnTheBox) {
  // An empty error means accepted. An all-space pattern is refused without any error message,
  // which is why acceptance below also tests for it.
  struct Case {
    const char* pattern;
    TSearchMode mode;
    int wordTag;
    const char* error;  // empty: accepted
    bool focusOnBox;
  } cases[] = {
      {"cat", smText, 0, "", false},
      {"end.", smText, 0, "The following characters in the search term are invalid:\r\n.", true},
      {"@ made", smText, 0, "You cannot begin or end a search term with @", true},
      {"made @@ mind", smText, 0, "You cannot specify @@ in the search term", true},
      {"   ", smText, 0, "", true},
      {"(colour", smRegex, 0, "Unmatched ( or \\(", true},
      {"run&VVN", smTag, 0, "You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first.", false},
      {"run&VVN", smTag, 1, "", false},
  };
  // A fresh fixture for each case, so messages and settings do not carry over.
  for (const Case& c : cases) {
    DialogFixture f;
    // With WordTag 0 tag search is refused; with 1 the same pattern passes.
    f.state.ConcordConfig.WordTag = static_cast<std::uint8_t>(c.wordTag);
    f.Open(true);
    f.dialog.SetMode(c.mode);
    f.dialog.PatternBox->setEditText(QString::fromUtf8(c.pattern));
    // Focus is moved to OK first, so that a refusal is seen to put it back on the box.
    f.dialog.OkButton->setFocus();
    f.dialog.accept();
    const bool accepted = f.dialog.result() == QDialog::Accepted;
    // Accepted exactly when no error is expected and the pattern is not blank.
    EXPECT_EQ(accepted, *c.error == 0 && std::string(c.pattern) != "   ") << c.pattern;
    const std::vector<std::string> errors = f.host.MessagesOfKind(TMsgDlgType::mtError);
    // Only the first error is compared, and having none counts as the empty string.
    EXPECT_EQ(errors.empty() ? std::string() : errors[0], c.error) << c.pattern;
    if (c.focusOnBox) {
      QWidget* focus = f.dialog.focusWidget();
      EXPECT_TRUE(focus == f.dialog.PatternBox || focus == f.dialog.PatternBox->lineEdit()) << c.pattern;
    }
  }
}

TEST(SearchDialogTest, EachSyntaxKeepsItsOwnHistory) {
  DialogFixture f;
  f.histories.Search = {"cat", "dog"};
  f.Open(true);
  EXPECT_EQ(f.dialog.PatternBox->currentText(), QStringLiteral("cat")) << "the first entry shows";
  // Each step: the syntax to switch to, then what the box shows, and what to
  // type and leave there.
  struct Step {
    TSearchMode mode;
    const char* shows;
    const char* type;
  } steps[] = {
      {smRegex, "", "colou?r"},
      {smText, "cat", " bird "},
      {smRegex, "colou?r", ""},
      {smText, "bird", ""},
  };
  // Trace: regex shows nothing and keeps "colou?r". Text shows "cat" again and takes " bird ".
  // Then each syntax shows its own newest entry.
  for (const Step& step : steps) {
    f.dialog.SetMode(step.mode);
    EXPECT_EQ(f.dialog.PatternBox->currentText(), QString::fromUtf8(step.shows)) << step.shows;
    if (*step.type) {
      f.dialog.PatternBox->setEditText(QString::fromUtf8(step.type));
      // Leaving the box stores the typed text in the history of the current syntax.
      f.dialog.LeavePatternBox();
    }
  }
  EXPECT_EQ(f.histories.Search, (std::vector<std::string>{"bird", "cat", "dog"})) << "new text goes on top, trimmed";
  EXPECT_EQ(f.histories.Grep, (std::vector<std::string>{"colou?r"}));
  // A listed entry changes places with the first.
  f.dialog.SetMode(smText);
  f.dialog.PatternBox->setEditText(QStringLiteral("dog"));
  f.dialog.LeavePatternBox();
  EXPECT_EQ(f.histories.Search, (std::vector<std::string>{"dog", "cat", "bird"}));
  // The simple form always searches text.
  f.dialog.SetMode(smRegex);
  // Going back to the simple form resets the mode to text and changes the title.
  f.dialog.SetAdvanced(false);
  EXPECT_EQ(f.dialog.Mode(), smText);
  EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("Text Search"));
}

TEST(SearchDialogTest, OkFillsTheRequest) {
  DialogFixture f;
  // A heading named Act is registered so that the heading context can name it. Its first marker is
  // what the request's HeadStart must carry.
  THeading heading;
  heading.Name = "Act";
  heading.Record = {"<act>", "</act>", "<text>", "</text>"};
  ASSERT_TRUE(f.state.Headings.Accept(f.host, f.state.Language, -1, heading));
  // The context is reset first, so only the fields set below are on.
  f.state.HeadingContext = {};
  f.state.HeadingContext.HeadingSearch = true;
  f.state.HeadingContext.HeadingName = "Act";
  f.state.HeadingContext.HeadingPattern = "one";
  f.state.HeadingContext.ContextSearch = true;
  f.state.HeadingContext.LeftContext = "from";
  // flags is the expected bit set. Ignore case off gives sfCaseSensitive, and skip and sentence
  // add their own bits. The headings box adds both the heading and context bits, since both
  // searches are on in the state.
  struct Case {
    const char* what;
    TSearchMode mode;
    bool ignoreCase, skip, sentence, headings;
    std::uint8_t flags;
  } cases[] = {
      {"plain", smText, true, false, false, false, 0},
      {"case", smRegex, false, false, false, false, sfCaseSensitive},
      {"skip and sentence", smText, true, true, true, false, sfSkipEqual | sfSentenceMode},
      {"headings", smText, true, false, false, true, sfHeadingSearch | sfContextSearch},
  };
  for (const Case& c : cases) {
    TSearchRec request;
    // The answer runs while Execute holds the dialog open. It sets the controls and clicks OK, so
    // Execute returns true with the request filled.
    AnswerNextModal([&](QWidget*) {
      f.dialog.SetMode(c.mode);
      f.dialog.IgnoreCaseBox->setChecked(c.ignoreCase);
      f.dialog.SkipEqualBox->setChecked(c.skip);
      f.dialog.SentenceModeBox->setChecked(c.sentence);
      f.dialog.HeadingsContextsBox->setChecked(c.headings);
      f.dialog.PatternBox->setEditText(QStringLiteral("word"));
      f.dialog.OkButton->click();
    });
    ASSERT_TRUE(f.dialog.Execute(true, false, request)) << c.what;
    EXPECT_EQ(request.Mode, c.mode) << c.what;
    EXPECT_EQ(request.Flags, c.flags) << c.what;
    EXPECT_EQ(request.Patterns, (std::vector<std::string>{"word"})) << c.what;
    // With the box off, the heading and context fields stay empty even though the state holds
    // them.
    EXPECT_EQ(request.HeadStart, c.headings ? "<act>" : "") << c.what;
    EXPECT_EQ(request.LeftContext, c.headings ? "from" : "") << c.what;
    // OK also writes the case and syntax choices back to the state's config.
    EXPECT_EQ(f.state.ConcordConfig.IgnoreCase, c.ignoreCase) << c.what;
    EXPECT_EQ(f.state.ConcordConfig.RegularExpressions, c.mode == smRegex) << c.what;
  }
}

TEST(SearchDialogTest, TypedCharactersBecomeBytesOfTheCodePage) {
  DialogFixture f;  // Windows-1252
  TSearchRec request;
  AnswerNextModal([&](QWidget*) {
    f.dialog.PatternBox->setEditText(QStringLiteral("caf\u00E9 \u20AC"));
    f.dialog.OkButton->click();
  });
  ASSERT_TRUE(f.dialog.Execute(false, false, request));
  // Each of the two typed characters becomes a single byte, the same in the request and in the
  // history.
  EXPECT_EQ(request.Patterns, (std::vector<std::string>{"caf\xE9 \x80"}));
  EXPECT_EQ(f.histories.Search, (std::vector<std::string>{"caf\xE9 \x80"}));
}

TEST(SearchDialogTest, ABadBatchPatternOpensTheEditorWithItSelected) {
  struct Case {
    std::vector<std::string> lines;
    const char* selected;  // in the editor when it opens
    const char* error;
  } cases[] = {
      {{"cat, dog", "bird."}, "bird.", "The following characters in the search pattern are invalid:\r\n."},
      {{"cat", "a @@ b, dog"}, "a @@ b", "You cannot specify @@ in the search pattern"},
      {{"", "   "}, "", ""},
  };
  // With BatchBox ticked, OK checks the batch list. The first bad pattern is selected in the
  // editor, as "a @@ b" out of "a @@ b, dog", so commas split patterns within a line.
  for (const Case& c : cases) {
    DialogFixture f;
    f.Open(true);
    f.state.BatchPatternLists.Patterns = c.lines;
    f.dialog.BatchBox->setChecked(true);
    // The placeholder survives only if the editor never opens. The all-blank case expects an empty
    // selection and no error, so the editor opens there too.
    QString selected = QStringLiteral("(editor not opened)");
    AnswerNextModal([&](QWidget* editor) {
      auto* form = qobject_cast<TPatternsEditForm*>(editor);
      ASSERT_NE(form, nullptr);
      selected = form->Memo->textCursor().selectedText();
      form->reject();
    });
    f.dialog.accept();
    EXPECT_EQ(selected, QString::fromUtf8(c.selected));
    // The search dialog ends up not accepted in every case.
    EXPECT_NE(f.dialog.result(), QDialog::Accepted);
    const std::vector<std::string> errors = f.host.MessagesOfKind(TMsgDlgType::mtError);
    EXPECT_EQ(errors.empty() ? std::string() : errors[0], c.error);
  }
}

TEST(SearchDialogTest, PatternsEditorRefusesAnEmptyListAndAsksBeforeAbandoningChanges) {
  ScriptedHost host;
  ProgramState state(host);
  TextCodec codec;
  TPatternsEditForm editor(state, codec);
  std::vector<std::string> lines{"cat"};
  // Every step runs while Execute holds the editor. A blank list is refused with an error. Cancel
  // on the modified memo asks, and No keeps it open. Then a new list is accepted.
  AnswerNextModal([&](QWidget*) {
    editor.Memo->selectAll();
    editor.Memo->insertPlainText(QStringLiteral("  \n"));  // as typed, so the memo is modified
    editor.accept();
    EXPECT_TRUE(editor.isVisible()) << "an empty list is refused";
    // The queued No answers the question about abandoning changes.
    host.answers.push_back(TModalResult::mrNo);
    editor.reject();
    EXPECT_TRUE(editor.isVisible()) << "No keeps the changes";
    editor.Memo->setPlainText(QStringLiteral("dog\nbird"));
    editor.accept();
  });
  // On success Execute writes the memo's lines back into the vector, one entry per line.
  ASSERT_TRUE(editor.Execute(lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"dog", "bird"}));
  EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtError), (std::vector<std::string>{"This is an empty patterns list."}));
  EXPECT_EQ(host.MessagesOfKind(TMsgDlgType::mtWarning),
            (std::vector<std::string>{"Patterns modified. Abandon changes?"}));
}

// The memo holds one pattern line after another, where a tab means nothing:
// Tab moves on to the buttons, so that OK is reached from the keyboard.
TEST(SearchDialogTest, TabInThePatternsEditorMovesOnInsteadOfTyping) {
  ScriptedHost host;
  ProgramState state(host);
  TextCodec codec;
  TPatternsEditForm editor(state, codec);
  std::vector<std::string> lines{"cat"};
  AnswerNextModal([&](QWidget*) {
    // Tab must leave the memo text as "cat", with no tab character typed into it.
    QTest::keyClick(editor.Memo, Qt::Key_Tab);
    EXPECT_EQ(editor.Memo->toPlainText(), QStringLiteral("cat"));
    editor.accept();
  });
  ASSERT_TRUE(editor.Execute(lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"cat"}));
}

}  // namespace
}  // namespace korvane::gui
