// The search dialog's rules: examples, OK checks and the request they make.
#include "app/search_dialog_rules.h"

#include <gtest/gtest.h>

#include "app/program_state.h"
#include "base/scripted_host.h"

namespace korvane {
namespace {

// The default text examples show the four wildcard characters %, *, ? and @ and the tag separator
// &; after the configuration changes, the examples show the new characters in the same places.
TEST(SearchDialogRulesTest, ExamplesFollowTheConfiguredCharacters) {
  ScriptedHost host;
  ProgramState state(host);
  ConcordConfig& config = state.ConcordConfig;
  EXPECT_EQ(SearchExamples(config, smText), "e.g. \"colo%r\", \"a * of\", \"thr?w\" or \"made @ mind\"");
  // The regex examples use no configured character, so they are not checked again after the
  // changes.
  EXPECT_EQ(SearchExamples(config, smRegex), "e.g. \"colou?r\", \"\\ba\\W\\w+\\Wof\\b\", \"(\\b[A-Z]\\w*\\W){2}\"");
  EXPECT_EQ(SearchExamples(config, smTag), "e.g. \"computer& &NN1\", \"run&VVN &PRP\"");
  config.WildCard0or1 = '~';
  config.WildCard0orMore = '+';
  config.WildCardExactly1 = '_';
  config.WildCardMatchWords = '$';
  config.TagSearchSeparator = '_';
  EXPECT_EQ(SearchExamples(config, smText), "e.g. \"colo~r\", \"a + of\", \"thr_w\" or \"made $ mind\"");
  EXPECT_EQ(SearchExamples(config, smTag), "e.g. \"computer_ _NN1\", \"run_VVN _PRP\"");
}

// Each case sets the heading/context state, builds the choices, and checks the verdict, where
// focus goes back to, the selection and at most one error.
TEST(SearchDialogRulesTest, OkRefusesAndSaysWhereToGoBack) {
  using F = TSearchFocus;
  struct Case {
    const char* what;
    TSearchMode mode;
    bool batch;
    std::vector<std::string> lines;  // the pattern box (one line) or the batch list
    bool heading, left;              // restrict by heading / by context
    const char* headingPattern;
    const char* leftContext;
    const char* rightContext;
    bool accepted;
    F focus;
    // The selection counts through the trimmed batch text: "cat, dog" plus CR LF takes 10
    // characters, so "bird." is selected from 10 for 5; "cat, " takes 5, so "a @@ b" is selected
    // from 5 for 6.
    std::int32_t selectStart, selectLength;
    // Testing *c.message for an empty string means no error is expected.
    const char* message;  // empty: none shown
  } cases[] = {
      {"plain word", smText, false, {"  cat "}, false, false, "", "", "", true, F::None, 0, 0, ""},
      {"empty box", smText, false, {"   "}, false, false, "", "", "", false, F::PatternBox, 0, 0, ""},
      {"delimiter", smText, false, {"end."}, false, false, "", "", "", false, F::PatternBox, 0, 0,
       "The following characters in the search term are invalid:\r\n."},
      {"two word wildcards", smText, false, {"made @@ mind"}, false, false, "", "", "", false, F::PatternBox, 0, 0,
       "You cannot specify @@ in the search term"},
      {"tag search without tags", smTag, false, {"run&VVN"}, false, false, "", "", "", false, F::None, 0, 0,
       "You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first."},
      {"blank batch", smText, true, {"", "  "}, false, false, "", "", "", false, F::PatternsEditor, 0, 0, ""},
      {"bad batch pattern", smText, true, {"cat, dog", "  bird.  "}, false, false, "", "", "", false,
       F::PatternsEditor, 10, 5, "The following characters in the search pattern are invalid:\r\n."},
      {"batch double wildcard", smText, true, {"cat, a @@ b"}, false, false, "", "", "", false, F::PatternsEditor, 5,
       6, "You cannot specify @@ in the search pattern"},
      {"regex line with comma", smRegex, true, {"a{1,2}"}, false, false, "", "", "", true, F::None, 0, 0, ""},
      {"empty heading pattern", smText, false, {"cat"}, true, false, "", "", "", false, F::HeadingPattern, 0, 0,
       ""},
      {"empty left context", smText, false, {"cat"}, false, true, "", "", "dog", false, F::LeftContext, 0, 0, ""},
      {"bad right context", smText, false, {"cat"}, false, true, "", "the", "@ x", false, F::RightContext, 0, 0,
       "You cannot begin or end a right context pattern with @"},
      {"empty right context", smText, false, {"cat"}, false, true, "", "the", "", true, F::None, 0, 0, ""},
      {"left context may repeat @", smText, false, {"cat"}, false, true, "", "a @@ b", "", true, F::None, 0, 0, ""},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    ProgramState state(host);
    // The heading and context settings live in ProgramState and not in the choices; the choices
    // only switch them on through HeadingsContexts.
    state.HeadingContext.HeadingSearch = c.heading;
    state.HeadingContext.HeadingPattern = c.headingPattern;
    state.HeadingContext.ContextSearch = c.left;
    state.HeadingContext.LeftContext = c.leftContext;
    // When contexts are on, an empty left context is refused but an empty right context is
    // accepted; "@@" is allowed in the left context, while the right context may not begin or end
    // with "@".
    state.HeadingContext.RightContext = c.rightContext;
    TSearchChoices choices;
    choices.Mode = c.mode;
    choices.Batch = c.batch;
    // Batch cases fill only BatchLines and single cases fill only Pattern, so each check reads the
    // field its mode uses.
    if (c.batch)
      choices.BatchLines = c.lines;
    else
      choices.Pattern = c.lines[0];
    choices.HeadingsContexts = c.heading || c.left;
    const TSearchVerdict verdict = CheckSearchChoices(state, choices);
    EXPECT_EQ(verdict.Accepted, c.accepted) << c.what;
    EXPECT_EQ(verdict.Focus, c.focus) << c.what;
    EXPECT_EQ(verdict.SelectStart, c.selectStart) << c.what;
    EXPECT_EQ(verdict.SelectLength, c.selectLength) << c.what;
    const std::vector<std::string> errors = host.MessagesOfKind(TMsgDlgType::mtError);
    if (*c.message) {
      ASSERT_EQ(errors.size(), 1u) << c.what;
      EXPECT_EQ(errors[0], c.message) << c.what;
    } else {
      EXPECT_TRUE(errors.empty()) << c.what;
    }
  }
}

TEST(SearchDialogRulesTest, AcceptedChoicesBecomeTheRequestAndTheConfiguration) {
  ScriptedHost host;
  ProgramState state(host);
  THeading heading;
  heading.Name = "Title";
  heading.Record = {"<h>", "</h>", "<t>", "</t>"};
  // The heading has to be accepted into state.Headings so that HeadingName "Title" leads to its
  // record's marks in the request.
  ASSERT_TRUE(state.Headings.Accept(host, state.Language, -1, heading));
  HeadingContextSearch& hc = state.HeadingContext;
  hc.HeadingSearch = true;
  hc.HeadingName = "Title";
  hc.HeadingPattern = "war";
  hc.ContextSearch = true;
  hc.LeftContext = "the";
  hc.RightContext = "end";

  TSearchChoices choices;
  choices.Mode = smText;
  choices.IgnoreCase = false;
  choices.UseSkipEqual = true;
  choices.SentenceMode = true;
  choices.Batch = true;
  choices.BatchLines = {" cat,  dog ", "", "bird"};
  choices.HeadingsContexts = true;
  const TSearchVerdict verdict = CheckSearchChoices(state, choices);
  ASSERT_TRUE(verdict.Accepted);
  // CheckSearchChoices trims each line in place; spacing inside a line and empty lines stay.
  EXPECT_EQ(choices.BatchLines, (std::vector<std::string>{"cat,  dog", "", "bird"})) << "lines are trimmed";
  const TSearchRec request = MakeSearchRequest(state, choices, verdict.Patterns);
  // Lines split at commas, each piece is trimmed and empty lines are dropped, which leaves three
  // patterns.
  EXPECT_EQ(request.Patterns, (std::vector<std::string>{"cat", "dog", "bird"}));
  EXPECT_EQ(request.PatternNames, request.Patterns);
  // IgnoreCase false sets sfCaseSensitive, and UseSkipEqual sets sfSkipEqual.
  EXPECT_EQ(request.Flags, sfHeadingSearch | sfContextSearch | sfSentenceMode | sfCaseSensitive | sfSkipEqual);
  // The first and last fields of the heading record become HeadStart and TextStop.
  EXPECT_EQ(request.HeadStart, "<h>");
  EXPECT_EQ(request.TextStop, "</t>");
  EXPECT_EQ(request.HeadingPattern, "war");
  EXPECT_EQ(request.LeftContext, "the");
  EXPECT_EQ(request.RightContext, "end");
  EXPECT_EQ(request.SkippingChars, state.ConcordConfig.SkippingChars);
  EXPECT_EQ(SearchName(choices), "(multiple patterns)");

  // The accepted check also writes the choices back into the configuration, so they are in force
  // for the next dialog.
  const ConcordConfig& config = state.ConcordConfig;
  EXPECT_FALSE(config.IgnoreCase);
  EXPECT_TRUE(config.UseSkipEqualChars);
  EXPECT_TRUE(config.SentenceMode);
  EXPECT_FALSE(config.RegularExpressions);

  // With choices reset, HeadingsContexts is off, so the heading and context state left in
  // ProgramState adds no flags.
  choices = {};
  choices.Mode = smRegex;
  choices.Pattern = "colou?r";
  const TSearchVerdict single = CheckSearchChoices(state, choices);
  ASSERT_TRUE(single.Accepted);
  const TSearchRec plain = MakeSearchRequest(state, choices, single.Patterns);
  EXPECT_EQ(plain.Flags, 0) << "no restriction without Headings/Contexts, case ignored";
  EXPECT_EQ(plain.Mode, smRegex);
  // config is a reference, so it sees what the second check wrote: regex mode on, tag search off.
  EXPECT_TRUE(config.RegularExpressions);
  EXPECT_FALSE(config.TagSearch);
  EXPECT_EQ(SearchName(choices), "colou?r");
}

}  // namespace
}  // namespace korvane
