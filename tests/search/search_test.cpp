// The corpus scan: term sequences, regions, sentence mode, tag search, the
// counting of hits, and what a recorded hit holds.
#include "search/search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <tuple>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "hit_words.h"
#include "app/corpus_loader.h"
#include "corpus/synchro_stream.h"
#include "search/hit_recorder.h"
#include "temp_dir.h"
#include "quiet_scan_control.h"

namespace korvane {
namespace {

// Each test gets a fresh scripted host, a program state bound to it and a temporary folder for the
// corpus files. hits holds a copy of every item the default add-hit routine receives. search is
// replaced by each Run, so word lookups through its pool serve the hits of the latest run only.
class SearchTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  test::TempDir dir;
  std::vector<std::unique_ptr<TConcordItem>> hits;
  std::unique_ptr<TSearch> search;

  // Writes the texts as t0.txt, t1.txt and so on, so a text's index in the corpus is its position
  // in texts; the count check catches a file that did not become a corpus text.
  void Load(const std::vector<std::string>& texts) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < texts.size(); ++i)
      names.push_back(dir.WriteFile("t" + std::to_string(i) + ".txt", texts[i]));
    LoadTexts(state, names);
    ASSERT_EQ(state.corpus.Count(), static_cast<int>(texts.size()));
  }

  // Uses each pattern as its own display name; the progress caption later shows these names in
  // brackets, as in "Searching for [c?t]...".
  static TSearchRec Request(const std::vector<std::string>& patterns, TSearchMode mode = smText,
                            std::uint8_t flags = 0) {
    TSearchRec r;
    r.Mode = mode;
    r.Flags = flags;
    r.Patterns = patterns;
    r.PatternNames = patterns;
    return r;
  }

  // The word of a recorded hit at slot, "" when the slot is empty.
  std::string WordOf(const TConcordItem& hit, int slot) const {
    return WordOr(search->WordPool(), hit, slot, "");
  }

  // Prepare must succeed, otherwise its message is printed and the test stops. A maximum of 0 sets
  // no limit in the tests below, while 1 ends the search after the first recorded hit.
  void Run(const TSearchRec& request, std::int32_t maximum = 0, TAddHitRoutine addHit = {}) {
    hits.clear();
    search = std::make_unique<TSearch>(state);
    std::string message;
    ASSERT_EQ(search->Prepare(request, message), esNone) << message;
    // The routine gets the same item for every hit, as a later test shows, so the default routine
    // stores a copy and not the reference.
    if (!addHit) addHit = [this](TConcordItem& item) { hits.push_back(std::make_unique<TConcordItem>(item)); };
    search->Execute(maximum, addHit);
  }

  // Builds a search for "dog" limited by headings: a heading lies between headStart and headStop
  // and must match headingPattern, and only the text between textStart and textStop after it is
  // searched.
  static TSearchRec HeadingRequest(const char* headStart, const char* headStop, const char* textStart,
                                   const char* textStop, const char* headingPattern) {
    TSearchRec r = Request({"dog"}, smText, sfHeadingSearch);
    r.HeadStart = headStart;
    r.HeadStop = headStop;
    r.TextStart = textStart;
    r.TextStop = textStop;
    r.HeadingPattern = headingPattern;
    return r;
  }

  // The word in one slot of every hit.
  std::vector<std::string> WordsAt(int slot) const {
    std::vector<std::string> words;
    for (const auto& h : hits) words.push_back(WordOf(*h, slot));
    return words;
  }

  std::vector<std::string> HitTexts() const {
    std::vector<std::string> texts;
    for (const auto& h : hits) texts.push_back(WordOr(search->WordPool(), *h, pcSearchTerm, "<none>"));
    return texts;
  }

  // The hit texts of one text search.
  std::vector<std::string> Find(const std::string& pattern, std::uint8_t flags = 0) {
    TSearchRec r = Request({pattern}, smText, flags);
    // With sfSkipEqual the characters to pass over come from the request, so the configured set is
    // copied into it.
    if (flags & sfSkipEqual) r.SkippingChars = state.ConcordConfig.SkippingChars;
    Run(r);
    return HitTexts();
  }
};

using Texts = std::vector<std::string>;

// The cases show what each wildcard admits: "%" at most one character (colouur is missed), "?"
// exactly one, and a pattern word must cover a whole word, so thrown is missed. Between two words
// "@" took two, three or five words but not one or six, while "@@" took none, one or six.
TEST_F(SearchTest, TextPatternsFindWordsAndWordSequences) {
  struct Case {
    const char* pattern;
    const char* text;
    Texts found;
  } cases[] = {
      {"colo%r", "Colour, color; colouur colr.", {"Colour", "color"}},
      {"thr?w", "threw throw thrw thrown", {"threw", "throw"}},
      {"made @ mind", "He made up his mind.", {"made up his mind"}},
      {"made @ mind", "She made up her own mind.", {"made up her own mind"}},
      {"made @ mind", "They made his mind.", {}},
      {"made @ mind", "made a b c d e mind", {"made a b c d e mind"}},
      {"made @ mind", "made a b c d e f mind", {}},
      {"made @@ mind", "They made his mind.", {"made his mind"}},
      {"made @@ mind", "We made mind.", {"made mind"}},
      {"made @@ mind", "made a b c d e f mind", {"made a b c d e f mind"}},
      // Matches of one pattern do not overlap; adjacent ones are all found.
      {"the the", "the the the", {"the the"}},
      {"a b a", "a b a b a", {"a b a"}},
      {"dog", "dog dog", {"dog", "dog"}},
      // A failed attempt restarts after its first word only.
      {"x y", "x x y", {"x y"}},
      {"dog", "cat", {}},
  };
  // Unloading first keeps each case to a single text, which Load's count check requires.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    UnloadCorpus(state);
    Load({c.text});
    EXPECT_EQ(Find(c.pattern), c.found);
  }
}

// A zero byte closes the scan where it stands: in "dog dog\0dog dog" only the two dogs before it
// count, and a text that starts with one yields nothing. "d*" repeats every case through the
// token-by-token scan, so both scans must stop at the same byte.
TEST_F(SearchTest, ZeroBytesEndTheRegionWhereverTheyStand) {
  struct Case {
    std::string text;
    std::size_t hits;
  } cases[] = {
      {std::string("dog dog\0dog dog", 15), 2},
      {std::string("cat\0dog", 7), 0},
      {std::string("\0dog", 4), 0},
      {std::string("dog\0", 4), 1},
  };
  for (const Case& c : cases) {
    UnloadCorpus(state);
    Load({c.text});
    Run(Request({"dog"}));
    // The size is streamed because the text itself holds a zero byte.
    EXPECT_EQ(hits.size(), c.hits) << c.text.size();
    Run(Request({"d*"}));
    EXPECT_EQ(hits.size(), c.hits) << "token by token, " << c.text.size();
  }
}

TEST_F(SearchTest, SkippingCharactersAndCase) {
  Load({"An ice-cream, two icecreams and an ICECREAM."});
  // Without the skip flag ice-cream is missed because the hyphen is kept, and icecreams because a
  // pattern word must cover a whole word; case is ignored by default, so ICECREAM is found.
  EXPECT_EQ(Find("icecream"), (Texts{"ICECREAM"}));
  EXPECT_EQ(Find("icecream", sfSkipEqual), (Texts{"ice-cream", "ICECREAM"}));
  EXPECT_EQ(Find("ice-cream", sfSkipEqual), Texts{}) << "the pattern's own skipping characters are compared";
  // sfCaseSensitive compares bytes as they stand, so lower-case "icecream" finds only a whole word
  // spelt that way, and the text has none.
  EXPECT_EQ(Find("icecream", sfCaseSensitive), Texts{});
  EXPECT_EQ(Find("ICECREAM", sfCaseSensitive), (Texts{"ICECREAM"}));
}

TEST_F(SearchTest, RecordedHitHoldsItsPlaceAndTheWordsAround) {
  // Every word appears once in this text, so text.find gives each word's own offset; the
  // parentheses, comma and double space are delimiters, not words.
  const std::string text = "one two, three four  five (six) seven eight nine";
  Load({text});
  Run(Request({"five six"}));
  ASSERT_EQ(hits.size(), 1u);
  const TConcordItem& hit = *hits[0];
  EXPECT_EQ(hit.TextIndex, 0);
  EXPECT_EQ(hit.HitStart, static_cast<std::int32_t>(text.find("five")));
  EXPECT_EQ(hit.HitEnd, static_cast<std::int32_t>(text.find("six") + 3)) << "the delimiter after it is not part of the hit";
  EXPECT_EQ(WordOf(hit, pcSearchTerm), "five six");
  // Left slots count outward from the hit, pc1L being the nearest word ("four"), and right slots
  // likewise; "five six" has four words on its left and only three on its right.
  const std::pair<int, const char*> words[] = {{pc4L, "one"},   {pc3L, "two"},   {pc2L, "three"},
                                               {pc1L, "four"},  {pc1R, "seven"}, {pc2R, "eight"},
                                               {pc3R, "nine"}};
  for (auto [slot, word] : words) {
    EXPECT_EQ(WordOf(hit, slot), word) << slot;
    EXPECT_EQ(hit.WordStart[slot], static_cast<std::int32_t>(text.find(word))) << slot;
    EXPECT_EQ(hit.WordEnd[slot], static_cast<std::int32_t>(text.find(word) + std::strlen(word))) << slot;
  }
  EXPECT_EQ(hit.Words[pc4R], kNoWord) << "the text ends before a fourth word";

  // A word that runs to the end of the text ends the hit there.
  UnloadCorpus(state);
  // "last word" has 9 bytes, so HitEnd 9 is the end of the text, with no delimiter after the word.
  Load({"last word"});
  Run(Request({"word"}));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->HitEnd, 9);
  EXPECT_EQ(WordOf(*hits[0], pc1L), "last");
}

TEST_F(SearchTest, LongHitTextIsShortenedAroundItsLastWord) {
  std::string text = "start";
  // Builds "start word0 ... word19 finish", far longer than a shown hit text may be.
  for (int i = 0; i < 20; ++i) text += " word" + std::to_string(i);
  text += " finish";
  Load({text});
  Run(Request({"start @@ finish"}));
  ASSERT_EQ(hits.size(), 1u);
  const std::string shown = WordOf(*hits[0], pcSearchTerm);
  // Traced: the first 48 bytes of the text, then " ... finish" of 11 bytes, make 59; the last word
  // is kept whole and the part before it is cut.
  EXPECT_EQ(shown.size(), 59u);
  EXPECT_EQ(shown, text.substr(0, 54 - 6) + " ... finish");

  // Added words are joined with single spaces, and a text that fits is left as it is.
  THitTextBuilder fits;
  for (const char* w : {"a", "b"}) fits.Add(w);
  EXPECT_EQ(fits.Text(), "a b");
  THitTextBuilder longLast;
  longLast.Add("x");
  longLast.Add(std::string(60, 'y'));
  // "x " plus 60 y's would be 62 bytes; the result keeps the first 60, so 58 y's remain.
  EXPECT_EQ(longLast.Text(), "x " + std::string(58, 'y')) << "a last word of 54 or more is cut at 60";
  // Each run of line breaks in a regex hit becomes a single space between words, and those at
  // either end are dropped.
  EXPECT_EQ(RegexHitText("\r\nab\r\n\ncd", {}, false), "ab cd");
}

TEST_F(SearchTest, FrequencyOfHitsCountsAcrossTextsAndPatterns) {
  Load({"dog cat dog", "cat dog", "dog cat cat"});
  // With FrequencyOfHits 3 only every third match reaches the routine, counted across all texts
  // and patterns together; within a text, all matches of one pattern come before those of the
  // next.
  state.ConcordConfig.FrequencyOfHits = 3;
  // Matches in order: text 0: dog dog cat; text 1: dog cat; text 2: dog cat cat.
  Run(Request({"dog", "cat"}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->TextIndex, 0);
  EXPECT_EQ(hits[0]->HitStart, 4) << "the third match is text 0's cat";
  EXPECT_EQ(hits[1]->TextIndex, 2);
  EXPECT_EQ(hits[1]->HitStart, 0) << "the sixth is text 2's dog";
  // MatchCount counts all eight matches, recorded or not: three in text 0, two in text 1 and three
  // in text 2.
  EXPECT_EQ(search->MatchCount(), 8);

  state.ConcordConfig.FrequencyOfHits = 0;  // never a division by zero
  Run(Request({"dog"}));
  // 0 records every match, just as 1 would: four dogs across the three texts.
  EXPECT_EQ(hits.size(), 4u);
}

TEST_F(SearchTest, MaximumEndsTheWholeSearch) {
  Load({"dog cat dog", "dog cat"});
  // Within text 0 "dog" is searched before "cat", so the single hit allowed is the first dog;
  // reaching the maximum marks the search cancelled and stops the counting, hence MatchCount 1.
  Run(Request({"dog", "cat"}), 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(WordOf(*hits[0], pcSearchTerm), "dog");
  EXPECT_TRUE(search->WasCancelled());
  EXPECT_EQ(search->MatchCount(), 1);
}

TEST_F(SearchTest, SilentAbortFromTheAddHitRoutineDoesNotCount) {
  Load({"a1 a2 a3 a4 a5 a6"});
  // Traced: a1 is match 1 and skipped. a2 is match 2, but the routine throws EAbort, which is not
  // counted, so a3 takes its place as match 2 and is recorded. a4 is match 3 and a5 is match 4,
  // the second record, which reaches the maximum of 2.
  state.ConcordConfig.FrequencyOfHits = 2;
  int calls = 0;
  // The first routine call (a2) is refused: a3 becomes the second match.
  Run(Request({"a?"}), 2, [&](TConcordItem& item) {
    if (++calls == 1) throw EAbort();
    hits.push_back(std::make_unique<TConcordItem>(item));
  });
  EXPECT_EQ(HitTexts(), (Texts{"a3", "a5"}));
  EXPECT_TRUE(search->WasCancelled()) << "two recorded hits reach the maximum";

  // Any other error ends the search and reaches the caller, progress window gone.
  EXPECT_THROW(Run(Request({"a?"}), 0, [](TConcordItem&) { throw Exception("full"); }),
               Exception);
  // The progress window is closed even though the exception left Execute.
  EXPECT_TRUE(host.liveDoubleProgress.empty());
}

// The routine gets the same item for every hit and may write to it; the next
// hit must still arrive as a new item would, with nothing left of the one
// before: here the first hit has four words after it and the second none,
// and the routine scribbles on every field.
TEST_F(SearchTest, EveryHitReachesTheRoutineWithNothingLeftOfTheHitBefore) {
  // The first dog opens text 0 and has four words after it; the second closes text 1 and has four
  // words before it and none after.
  Load({"dog b c d e", "f g h i dog"});
  Run(Request({"dog"}), 0, [&](TConcordItem& item) {
    hits.push_back(std::make_unique<TConcordItem>(item));
    // Every slot is set to the search term's word, so a slot not reset for the next hit would show
    // "dog" there.
    item.Words.fill(item.Words[pcSearchTerm]);
    item.WordStart.fill(7);
    item.WordEnd.fill(9);
    item.CollocateRanks.fill(1);
    item.Letter = 'q';
    item.TagValue = item.Words[pcSearchTerm];
    item.Serial = item.TextIndex = item.HitStart = item.HitEnd = 3;
  });
  ASSERT_EQ(hits.size(), 2u);
  const TConcordItem& second = *hits[1];
  EXPECT_EQ(WordsAt(pc1R), (Texts{"b", ""}));
  EXPECT_EQ(WordsAt(pc1L), (Texts{"", "i"}));
  const TConcordItem fresh;
  // In text 1 the entries for f, g, h and i start at 0, 2, 4 and 6 and end one byte later; every
  // other entry is zero, so none of the 7s and 9s written by the routine remain.
  EXPECT_EQ(second.WordStart, (std::array<std::int32_t, kWordSlots>{0, 0, 2, 4, 6, 0, 0, 0, 0}));
  EXPECT_EQ(second.WordEnd, (std::array<std::int32_t, kWordSlots>{0, 1, 3, 5, 7, 0, 0, 0, 0}));
  EXPECT_EQ(second.CollocateRanks, fresh.CollocateRanks);
  EXPECT_EQ(second.Letter, fresh.Letter);
  EXPECT_EQ(second.TagValue, fresh.TagValue);
  EXPECT_EQ(second.Serial, fresh.Serial);
  EXPECT_EQ(second.TextIndex, 1);
  // In "f g h i dog" the word dog covers bytes 8 to 11.
  EXPECT_EQ(second.HitStart, 8);
  EXPECT_EQ(second.HitEnd, 11);
}

TEST_F(SearchTest, HeadingSearchFindsTextUnderMatchingHeadings) {
  // The headings that match "sports", whatever their case, are the first, third and fourth. "dog
  // x" after the first range's end lies outside it, the third heading has no text start, and the
  // fourth heading's second range is not searched.
  Load({"<h>Sports</h> <t>dog one</t> dog x\n"
        "<h>News</h> <t>dog two</t>\n"
        "<h>Sports</h> no text start dog three\n"
        "<h>More sports</h> <t>dog four</t> <t>dog five</t>\n"});
  Run(HeadingRequest("<h>", "</h>", "<t>", "</t>", "sports"));
  EXPECT_EQ(WordsAt(pc1R), (Texts{"one", "four"}))
      << "a heading without a text start is skipped; one text range per heading";
}

TEST_F(SearchTest, HeadingMarkersAreNormalised) {
  // A trailing "#" is removed and sets BlankAfter, so the marker needs white space after it;
  // Length counts the four bytes that remain.
  const THeadingMarker m = NormaliseHeadingMarker("<H1>#");
  EXPECT_EQ(m.Text, "<H1>") << "the case is kept: markers are compared byte for byte";
  EXPECT_TRUE(m.BlankAfter);
  EXPECT_EQ(m.Length, 4);
  // A "#" inside the marker becomes a space and sets no flag.
  const THeadingMarker inner = NormaliseHeadingMarker("a#b");
  EXPECT_EQ(inner.Text, "a b");
  EXPECT_FALSE(inner.BlankAfter);

  // Without the "#", headings x, y and x are found. The first x gives the dog of its text range;
  // the last x gives the dog inside its <T> range, not the dog right after the heading, so there
  // are two hits.
  Load({"<H1>x</H1> <T>dog</T> <H1>y</H1> <T>dog</T> <H1>x</H1>dog <T>dog</T>"});
  Run(HeadingRequest("<H1>#", "</H1>", "<T>", "</T>", "x"));
  EXPECT_EQ(hits.size(), 0u) << "<H1> is followed by no white space anywhere";
  Run(HeadingRequest("<H1>", "</H1>", "<T>", "</T>", "x"));
  EXPECT_EQ(hits.size(), 2u);
}

TEST_F(SearchTest, ContextSearchSearchesBetweenLeftAndRightContexts) {
  // Regions run from each "start" to the next "end": "a dog b" and "e dog". So the dogs after a
  // and e are found, while those after c and after end lie outside.
  Load({"start a dog b end c dog d start e dog end dog"});
  TSearchRec r = Request({"dog"}, smText, sfContextSearch);
  r.LeftContext = "start";
  r.RightContext = "end";
  Run(r);
  EXPECT_EQ(WordsAt(pc1L), (Texts{"a", "e"}));

  // Traced: the region opened by the first "start" holds all four dogs, preceded by a, c, e and
  // end; the second "start" lies inside it and adds no duplicates.
  r.RightContext.clear();
  Run(r);
  EXPECT_EQ(WordsAt(pc1L), (Texts{"a", "c", "e", "end"}))
      << "without a right context the region runs to the end, once";
}

TEST_F(SearchTest, SentenceModeDropsHitsAcrossSentenceEnds) {
  // With SmartAbbrDetect the full stop of "Dr." is not taken as a sentence end, so "dr smith"
  // stays within one sentence.
  Load({"I met Dr. Smith at the end. The dog barked at the end."});
  state.Sentences.SmartAbbrDetect = true;
  struct Case {
    const char* pattern;
    std::size_t inSentenceMode;
    std::size_t without;
  } cases[] = {
      {"dr smith", 1, 1},
      {"end the", 0, 1},
      {"end", 2, 2},
      {"smith @@ barked", 0, 1},
  };
  // Each pattern runs with and without sentence mode. "end the" and "smith @@ barked" span the
  // full stop after the first "end", so only sentence mode drops them; "end" alone is found twice
  // either way.
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.pattern, sfSentenceMode).size(), c.inSentenceMode) << c.pattern;
    EXPECT_EQ(Find(c.pattern).size(), c.without) << c.pattern;
  }
  state.Sentences.SmartAbbrDetect = false;
  // Nothing in this test lists dr, so with smart detection off the full stop of "Dr." ends a
  // sentence.
  EXPECT_EQ(Find("dr smith", sfSentenceMode).size(), 0u) << "Dr. is no exception unless listed";
}

TEST_F(SearchTest, PreparationReportsTheStageOfAnExpressionThatDoesNotCompile) {
  // Each case makes exactly one expression fail to compile (the last none), and Prepare names the
  // part it came from. The failing search pattern is the second of two, so the patterns after the
  // first are compiled too.
  struct Case {
    const char* left;
    const char* right;
    const char* heading;
    const char* pattern;
    TSearchErrorStage stage;
  } cases[] = {
      {"(a", "b", "c", "d", esLeftContext},
      {"a", "b)x[", "c", "d", esRightContext},
      {"a", "", "[z-a]", "d", esHeadingPattern},
      {"a", "b", "c", "(d", esSearchPattern},
      {"a", "b", "c", "d", esNone},
  };
  for (const Case& c : cases) {
    TSearchRec r = Request({"ok", c.pattern}, smRegex, sfContextSearch | sfHeadingSearch);
    r.LeftContext = c.left;
    r.RightContext = c.right;
    r.HeadingPattern = c.heading;
    TSearch search(state);
    std::string message;
    EXPECT_EQ(search.Prepare(r, message), c.stage) << c.pattern;
    // A message is written exactly when a stage is reported.
    EXPECT_EQ(message.empty(), c.stage == esNone) << message;
  }
  // Text patterns never fail to compile.
  TSearch text(state);
  std::string message;
  // The unbalanced bracket that fails in regex mode is accepted in smText mode.
  EXPECT_EQ(text.Prepare(Request({"(d"}), message), esNone);
}

class TagSearchTest : public SearchTest {
 protected:
  // SetUp runs before each tag test and defines the meta tag "noun" as NN1 or NN2, which "&noun"
  // patterns stand for.
  void SetUp() override { state.ConcordConfig.MetaTags = {{"noun", {"NN1", "NN2"}}}; }

  Texts FindTag(const std::string& pattern) {
    Run(Request({pattern}, smTag));
    return HitTexts();
  }
};

TEST_F(TagSearchTest, EmbeddedTags) {
  // WordTag 1 reads a tag joined to its word by "_"; hit texts show the word only.
  state.ConcordConfig.WordTag = 1;
  Load({"hello the_AT0 dog_NN1 barks_VVZ ,_PUN loud_AJ0 dogs_NN2 dog_VVB"});
  // The cases show that "&" separates word from tag, an empty word or tag matches any, "*" works
  // inside a tag, "**" finds only hello, the one word without a tag, and "&noun" matches either
  // tag of the meta tag.
  struct Case {
    const char* pattern;
    Texts found;
  } cases[] = {
      {"dog&NN1", {"dog"}},
      {"&NN1", {"dog"}},
      {"dog", {"dog", "dog"}},
      {"dog&", {"dog", "dog"}},
      {"dog&VV*", {"dog"}},
      {"&noun", {"dog", "dogs"}},
      {"**", {"hello"}},
      {"the dog&NN1", {"the dog"}},
      // "@" counts words with their tags; a tag without a word is no word.
      {"dog @ dogs", {"dog barks loud dogs"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FindTag(c.pattern), c.found) << c.pattern;
}

TEST_F(TagSearchTest, TagsOutsideWordsInBothOrders) {
  // WordTag 2 reads tags standing apart from words; here a tag opens with "<w", closes with ">"
  // and comes before its word.
  state.ConcordConfig.WordTag = 2;
  state.ConcordConfig.wTagBefore = true;
  state.ConcordConfig.wTagStarts = {"<w"};
  state.ConcordConfig.wTagStop = '>';
  const std::string text = "hello <w AT0>the <w NN1>dog <p> <w VVZ>barks <w NN2>cats";
  Load({text});
  EXPECT_EQ(FindTag("dog&NN1"), (Texts{"dog"}));
  EXPECT_EQ(FindTag("&NN1"), (Texts{"dog"}));
  EXPECT_EQ(FindTag("&noun"), (Texts{"dog", "cats"}));
  EXPECT_EQ(FindTag("**"), (Texts{"hello"}));
  EXPECT_EQ(FindTag("dog barks"), (Texts{"dog barks"})) << "an SGML tag between them is passed over";
  // "the" is tagged AT0, so pairing it with NN1 finds nothing: NN1 belongs to the word after it.
  EXPECT_EQ(FindTag("the&NN1"), Texts{});
  Run(Request({"dog&NN1"}, smTag));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->HitStart, static_cast<std::int32_t>(text.find("<w NN1>"))) << "the hit starts at the tag before the word";

  // The same searches again, with tags in square brackets after their words.
  state.ConcordConfig.wTagBefore = false;
  state.ConcordConfig.wTagStarts = {"["};
  state.ConcordConfig.wTagStop = ']';
  UnloadCorpus(state);
  Load({"the [AT0] dog [NN1] barks [VVZ] cat"});
  EXPECT_EQ(FindTag("dog&NN1"), (Texts{"dog"})) << "a start string without a separator keeps the whole tag";
  EXPECT_EQ(FindTag("&VVZ"), (Texts{"barks"}));
  EXPECT_EQ(FindTag("cat"), (Texts{"cat"})) << "the last word stands without a tag";
  EXPECT_EQ(FindTag("**"), (Texts{"cat"}));
}

TEST_F(TagSearchTest, MissingMetaTagEndsTheSearch) {
  state.ConcordConfig.WordTag = 1;
  Load({"the_AT0 dog_NN1"});
  // The meta tag is looked up during Execute, not Prepare: clearing the list after a successful
  // Prepare makes the "&noun" lookup throw and end the search.
  search = std::make_unique<TSearch>(state);
  std::string message;
  ASSERT_EQ(search->Prepare(Request({"&noun"}, smTag), message), esNone);
  state.ConcordConfig.MetaTags.clear();
  try {
    search->Execute(0, [](TConcordItem&) {});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unknown meta tag: noun");
  }
  // The progress window is gone after this exception too.
  EXPECT_TRUE(host.liveDoubleProgress.empty());
}

TEST_F(SearchTest, ProgressWindowShowsTheSearchAndHonoursCancel) {
  Load({"dog cat"});
  // The skip and context flags are set so that the window shows their panels; the patterns are
  // replaced after Request, so the caption shows "c?t", and the left context "dog" opens a region
  // that holds "cat".
  TSearchRec r = Request({"dog"}, smText, sfSkipEqual | sfContextSearch);
  r.SkippingChars = "-";
  r.LeftContext = "dog";
  r.Patterns = {"c?t"};
  r.PatternNames = {"c?t"};
  Run(r, 0, [&](TConcordItem&) {
    // The checks run inside the routine because the window exists only while Execute runs; exactly
    // one is open then.
    ASSERT_EQ(host.liveDoubleProgress.size(), 1u);
    const TDoubleProgressForm& f = *host.liveDoubleProgress[0];
    EXPECT_EQ(f.Caption, "Searching for [c?t]...");
    EXPECT_EQ(f.SubProgressLabel, "Scanning t0.txt...");
    EXPECT_EQ(f.ProgressLabel, "Progress through entire corpus:");
    EXPECT_EQ(f.DetailSearch, "Text");
    // No sfCaseSensitive flag is set, so case is ignored and shown as ON.
    EXPECT_EQ(f.DetailIgnoreCase, "ON");
    EXPECT_EQ(f.DetailSentMode, "OFF");
    EXPECT_EQ(f.DetailFreqOfHits, "1");
    EXPECT_TRUE(f.PaddingPanelVisible);
    EXPECT_EQ(f.DetailSkippingChars, "-");
    EXPECT_FALSE(f.HeadingsPanelVisible);
    EXPECT_TRUE(f.ContextsPanelVisible);
    EXPECT_EQ(f.DetailLeftContext, "dog");
  });
  EXPECT_TRUE(host.liveDoubleProgress.empty());

  // Cancel: the hits recorded so far stay, the later texts are not read.
  std::string many;
  for (int i = 0; i < 20000; ++i) many += "dog ";
  UnloadCorpus(state);
  Load({many, "dog"});
  // The host reports a cancel three message-processing calls from now, well before 20000 dogs are
  // scanned; the hits so far stay and text 1 is never reached.
  host.cancelAfterProcessMessages = host.processMessagesCalls + 3;
  Run(Request({"dog"}));
  EXPECT_TRUE(search->WasCancelled());
  EXPECT_GT(hits.size(), 0u);
  EXPECT_LT(hits.size(), 20000u);
  for (const auto& h : hits) EXPECT_EQ(h->TextIndex, 0);
}

// --- The skip-ahead against the plain token-by-token scan ------------------------------

TEST(TermSequenceTest, RegularExpressionTermAmongWordsIsRefused) {
  // A term of kind tkRegex added to a context built from a text pattern is accepted by AddTerm;
  // the error is raised only by the first FindNext.
  test::TempDir dir;
  TFileSynchroStream stream(dir.WriteFile("t.txt", "x a"), TFileOpenMode::ReadShareWrite);
  ConcordConfig config;
  TBufStream reader(&stream, config.DelimiterSet());
  const TPatternRules rules = MakePatternRules(config, IdentityCaseTable(), smText, false, false, "");
  TSearchContext context("x", rules);
  context.AddTerm(tkRegex, "a");
  context.Attach(reader, nullptr);
  QuietScanControl control;
  try {
    context.FindNext(control);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Missplaced case.");
  }
}

// Each match as recorded: from its first word (an attempt may begin on the
// delimiters before it) to its end, and where its words end.
std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> Matches(TSearchContext& context,
                                                                          TBufStream& reader,
                                                                          TSynchroStream* source,
                                                                          const std::string& text) {
  QuietScanControl control;
  std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> found;
  // The same reader serves both contexts of a comparison, so its range is reset to the whole text
  // before each scan.
  reader.SetRange(0, reader.Size());
  // A null source makes the context read through the reader; a stream makes it read the file in
  // chunks.
  context.Attach(reader, source);
  while (context.FindNext(control)) {
    // An attempt's HitStart may fall on delimiters before the first word, so it is moved past
    // them; each tuple then holds that start, HitEnd and the end of the hit's words.
    std::int32_t start = context.HitStart;
    while (context.DelimiterSet.test(static_cast<unsigned char>(text[start]))) ++start;
    found.emplace_back(start, context.HitEnd, HitWordsEnd(context));
  }
  return found;
}

// The skip-ahead, through the reader or in chunks from the source (small
// chunks, so that prefixes straddle them, and large ones, read sixteen and
// thirty-two bytes at a time), against trying every token; a text may end
// inside a word, and words of 255 characters and more are cut.
TEST(LiteralSkipTest, SkippingAheadFindsWhatTheTokenScanFinds) {
  // A fixed seed makes every run build the same texts, so a failing round can be repeated.
  std::mt19937 random(20240611);
  // With "t" appended once or twice, the vocabulary holds words of 254, 255 and 256 t's, on both
  // sides of the length at which words are cut.
  const std::string longest(254, 't');
  const std::vector<std::string> vocabulary = {"the",  "then",  "they",   "The",   "THE", "at",
                                               "a",    "cat",   "cats",   "scat",  "colour", "color",
                                               "Co",   longest, longest + "t", longest + "tt"};
  // The last separator is a single zero byte, which ends the region.
  const std::vector<std::string> separators = {" ", "  ", ", ", ".\r\n", "\n", "-", std::string(1, '\0')};
  const std::vector<std::string> patterns = {"the",      "th*", "the cat", "co%o*r",      "ca? @ the",
                                             "a @@ the", "t",   "then*",   "cats the",    longest,
                                             longest + "t"};
  ConcordConfig config;
  // Full stops and commas are set as non-word characters for both scans.
  config.NonWordChars = ".,";
  LowerCaseTable lower = IdentityCaseTable();
  // The case table lowers only A to Z; every other byte maps to itself.
  for (int c = 'A'; c <= 'Z'; ++c) lower[c] = static_cast<unsigned char>(c + 32);
  test::TempDir dir;
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const int words = 1 + static_cast<int>(random() % 3000);
    for (int i = 0; i < words; ++i) {
      text += vocabulary[random() % vocabulary.size()];
      const auto pick = random() % 400;
      // A zero byte is chosen once in 400 picks, otherwise one of the first six separators; odd
      // rounds leave the last word without a separator, so the text ends inside it.
      if (i + 1 < words || round % 2 == 0) text += pick == 0 ? separators[6] : separators[pick % 6];
    }
    const std::string file = dir.WriteFile("r.txt", text);
    TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
    TBufStream reader(&stream, config.DelimiterSet());
    for (bool caseSensitive : {false, true}) {
      TPatternRules fast = MakePatternRules(config, lower, smText, caseSensitive, false, "");
      // Every third round uses chunks larger than 4096 bytes, the others chunks of 3 to 42 bytes.
      fast.SkipChunkSize = round % 3 == 0 ? 4096 + round : 3 + round % 40;
      TPatternRules plain = fast;
      // The reference is the same rules with the literal skip turned off.
      plain.AllowLiteralSkip = false;
      for (const std::string& pattern : patterns) {
        SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + pattern + ", case-sensitive " +
                     std::to_string(caseSensitive));
        TSearchContext a(pattern, fast);
        TSearchContext b(pattern, plain);
        // The expected matches come from the plain scan through the reader; the fast scan must
        // give them both through the reader and through the stream.
        const auto expected = Matches(b, reader, nullptr, text);
        EXPECT_EQ(Matches(a, reader, nullptr, text), expected) << "byte by byte";
        EXPECT_EQ(Matches(a, reader, &stream, text), expected) << "in chunks";
      }
    }
  }
}

}  // namespace
}  // namespace korvane
