// The checks a pattern passes before a search accepts it.
#include "search/pattern_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_state.h"
#include "base/scripted_host.h"

namespace korvane {
namespace {

// Each case pairs a pattern, role and mode with its exact error text. The cases show that the
// role's name appears in the message, "@" is refused only at a pattern's ends, and "@@" is refused
// in a search term or pattern but accepted in a left context pattern. They also show that "&"
// passes only in tag mode, while "." passes only in regex mode.
TEST(PatternValidationTest, RefusesWhatCanNeverMatch) {
  ScriptedHost host;
  ProgramState state(host);
  using R = TPatternRole;
  struct Case {
    const char* pattern;
    TPatternRole role;
    TSearchMode mode;
    const char* error;  // empty: accepted
  } cases[] = {
      {"don't", R::SearchTerm, smText, ""},
      {"end.", R::SearchTerm, smText, "The following characters in the search term are invalid:\r\n."},
      {"(a;b)", R::HeadingPattern, smText,
       "The following characters in the heading pattern are invalid:\r\n;()"},
      {"@ made", R::SearchTerm, smText, "You cannot begin or end a search term with @"},
      {"made @", R::RightContextPattern, smText, "You cannot begin or end a right context pattern with @"},
      {"made @ mind", R::SearchTerm, smText, ""},
      {"made @@ mind", R::SearchTerm, smText, "You cannot specify @@ in the search term"},
      {"made @@ mind", R::SearchPattern, smTag, "You cannot specify @@ in the search pattern"},
      {"made @@ mind", R::LeftContextPattern, smText, ""},
      {"run&VVN", R::SearchTerm, smTag, ""},
      {"run&VVN", R::SearchTerm, smText, "The following characters in the search term are invalid:\r\n&"},
      {"run&VVN.", R::SearchTerm, smTag, "The following characters in the search term are invalid:\r\n."},
      {"colou?r", R::SearchTerm, smRegex, ""},
      {"end.", R::SearchTerm, smRegex, ""},
      {"(colour", R::SearchTerm, smRegex, "Unmatched ( or \\("},
  };
  for (const Case& c : cases) {
    // The final false keeps validation from asking about skipping characters, so every outcome
    // here depends on the pattern alone.
    const TPatternCheck check = ValidatePattern(state, c.pattern, c.role, c.mode, false);
    // A non-empty expected error means the outcome must be Invalid; "*c.error" tests that the
    // string is not empty.
    EXPECT_EQ(check.Outcome, *c.error ? TPatternCheck::Invalid : TPatternCheck::Accepted) << c.pattern;
    EXPECT_EQ(check.Error, c.error) << c.pattern;
  }
  // ValidatePattern only returns the error text, so nothing reaches the host while these cases
  // run.
  EXPECT_TRUE(host.messages.empty()) << "the caller shows the error";
}

TEST(PatternValidationTest, AsksBeforeAcceptingSkippingCharacters) {
  ScriptedHost host;
  ProgramState state(host);
  // With asking turned off, a pattern holding the skipping character "-" is accepted and no
  // message is shown.
  EXPECT_EQ(ValidatePattern(state, "ice-cream", TPatternRole::SearchTerm, smText, false).Outcome,
            TPatternCheck::Accepted);
  EXPECT_TRUE(host.messages.empty());

  // With asking on and no answer queued on the host, the question is declined, which yields
  // Refused rather than Invalid.
  EXPECT_EQ(ValidatePattern(state, "ice-cream", TPatternRole::SearchTerm, smText, true).Outcome,
            TPatternCheck::Refused)
      << "No is the focused answer";
  // The warning lists each skipping character found, set between CR LF line breaks.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "There are skipping characters in the search term:\r\n-\r\nContinue anyway?");
  EXPECT_EQ(host.messages[0].kind, TMsgDlgType::mtWarning);
  EXPECT_EQ(host.messages[0].focused, TMsgDlgBtn::mbNo);

  // Once a Yes answer is queued, the same question ends in acceptance.
  host.answers.push_back(TModalResult::mrYes);
  EXPECT_EQ(ValidatePattern(state, "ice-cream", TPatternRole::SearchTerm, smText, true).Outcome,
            TPatternCheck::Accepted);
}

TEST(PatternValidationTest, RequestChecksStopAtTheFirstFault) {
  ScriptedHost host;
  ProgramState state(host);
  const std::string tagRefusal = "You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first.";
  using P = TRequestCheck::TPlace;
  // Place names the first part of the request that fails. The last case shows that a valid heading
  // pattern is checked before the empty left context that then fails.
  struct Case {
    TSearchMode mode;
    std::uint8_t wordTag;
    std::vector<std::string> patterns;
    std::uint8_t flags;
    const char* heading;
    const char* left;
    const char* right;
    P place;  // None: accepted
    int index;
    std::string error;
  } cases[] = {
      {smText, 0, {"made @ mind"}, 0, "", "", "", P::None, -1, ""},
      {smTag, 0, {"run&VVN"}, 0, "", "", "", P::Mode, -1, tagRefusal},
      {smTag, 1, {"run&VVN"}, 0, "", "", "", P::None, -1, ""},
      {smText, 0, {"a", "end."}, 0, "", "", "", P::Pattern, 1,
       "The following characters in the search pattern are invalid:\r\n."},
      {smText, 0, {"a"}, sfContextSearch, "", "", "", P::LeftContext, -1,
       "The left context pattern cannot be empty."},
      {smText, 0, {"a"}, sfContextSearch, "", "said", "", P::None, -1, ""},
      {smText, 0, {"a"}, sfContextSearch, "", "said", "end.", P::RightContext, -1,
       "The following characters in the right context pattern are invalid:\r\n."},
      {smText, 0, {"a"}, sfHeadingSearch, "", "", "", P::Heading, -1, "The heading pattern cannot be empty."},
      {smText, 0, {"a"}, sfHeadingSearch | sfContextSearch, "Intro*", "", "", P::LeftContext, -1,
       "The left context pattern cannot be empty."},
  };
  for (const Case& c : cases) {
    // The state is shared by all cases, so WordTag is reset each time. Tag mode is refused while
    // it is 0 and allowed when it is 1.
    state.ConcordConfig.WordTag = c.wordTag;
    TSearchRec request;
    request.Mode = c.mode;
    request.Patterns = c.patterns;
    request.Flags = c.flags;
    request.HeadingPattern = c.heading;
    request.LeftContext = c.left;
    request.RightContext = c.right;
    // The third argument is true only for the two-pattern case, and that case's message names the
    // "search pattern" rather than the "search term".
    const TRequestCheck check = CheckSearchRequest(state, request, c.patterns.size() > 1);
    EXPECT_EQ(check.Place, c.place) << c.patterns.front() << " " << c.left;
    // PatternIndex is 1 when "end." fails after "a", and -1 whenever no search pattern is at
    // fault.
    EXPECT_EQ(check.PatternIndex, c.index);
    EXPECT_EQ(check.Check.Error, c.error);
    // Accepted() must agree with the place, holding exactly when no part failed.
    EXPECT_EQ(check.Accepted(), c.place == P::None);
  }
}

}  // namespace
}  // namespace korvane
