// The regular-expression scan over the corpus: the language tables reach the
// engine, line breaks and skipping characters are seen as running text but
// hits keep real text positions, and matches near the edges of the scan's
// window are found once and whole.
#include "search/regex_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "app/corpus_loader.h"
#include "corpus/synchro_stream.h"
#include "search/concord_item.h"
#include "search/regex/reg_exp.h"
#include "search/regex/regex_tables.h"
#include "search/scan_control.h"
#include "search/search.h"
#include "search/search_context.h"
#include "temp_dir.h"
#include "quiet_scan_control.h"

namespace korvane {
namespace {

constexpr LanguageId kEnglishUS = 0x0409;
constexpr LanguageId kJapanese = 0x0411;

struct Hit {
  std::int32_t text, start, end;
  bool operator==(const Hit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Hit& h) {
  return out << "{text " << h.text << ", " << h.start << ".." << h.end << "}";
}
using Hits = std::vector<Hit>;

class RegexScanTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  test::TempDir dir;
  std::vector<std::unique_ptr<TConcordItem>> items;

  void SetUp() override { UseLanguage(kEnglishUS); }

  void UseLanguage(LanguageId id) {
    state.Language.SetLanguage(id, state.ConcordConfig);
    state.Language.RebuildCharTables(state.ConcordConfig);
  }

  void Load(const std::vector<std::string>& texts) {
    UnloadCorpus(state);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < texts.size(); ++i)
      names.push_back(dir.WriteFile("t" + std::to_string(i) + ".txt", texts[i]));
    LoadTexts(state, names);
    ASSERT_EQ(state.corpus.Count(), static_cast<int>(texts.size()));
  }

  static TSearchRec Request(const std::string& pattern, std::uint8_t flags = 0) {
    TSearchRec r;
    r.Mode = smRegex;
    r.Flags = flags;
    r.Patterns = {pattern};
    r.PatternNames = {pattern};
    return r;
  }

  Hits Run(const TSearchRec& request) {
    items.clear();
    TSearch search(state);
    std::string message;
    EXPECT_EQ(search.Prepare(request, message), esNone) << message;
    search.Execute(0, [this](TConcordItem& item) { items.push_back(std::make_unique<TConcordItem>(item)); });
    Hits hits;
    for (const auto& item : items) hits.push_back({item->TextIndex, item->HitStart, item->HitEnd});
    return hits;
  }

  // The texts the hits of one search cover, as they stand in the corpus.
  std::vector<std::string> Find(const std::string& pattern, const std::vector<std::string>& texts,
                                std::uint8_t flags = 0) {
    Load(texts);
    TSearchRec request = Request(pattern, flags);
    if (flags & sfSkipEqual) request.SkippingChars = state.ConcordConfig.SkippingChars;
    std::vector<std::string> found;
    for (const Hit& h : Run(request))
      found.push_back(texts[h.text].substr(h.start, h.end - h.start));
    return found;
  }
};

using Strings = std::vector<std::string>;

TEST_F(RegexScanTest, LanguageTablesDecideWhatAnExpressionMatches) {
  struct Case {
    const char* what;
    const char* pattern;
    const char* text;
    bool ignoreCase;
    const char* extraDelimiters;
    const char* equalChars;  // with skipping/equal characters on when set
    Strings found;
  } cases[] = {
      {"optional letter", "colou?r", "color colour COLOUR", false, "", nullptr, {"color", "colour"}},
      {"ignore case folds text and pattern", "colou?r", "color colour COLOUR", true, "", nullptr,
       {"color", "colour", "COLOUR"}},
      {"ignore case on a class", "[a-z]+ing\\b", "RUNNING Walking", true, "", nullptr,
       {"RUNNING", "Walking"}},
      {"a word boundary is not inside a word", "\\bthe\\b", "other the", true, "", nullptr, {"the"}},
      {"a hyphen that is no delimiter is part of the word", "\\bwell\\b", "well-known", true, "",
       nullptr, {}},
      {"a hyphen that is a delimiter ends the word", "\\bwell\\b", "well-known", true, "-", nullptr,
       {"well"}},
      {"alpha takes the language's letters", "[[:alpha:]]+", "caf\xE9 1", true, "", nullptr,
       {"caf\xE9"}},
      {"word characters take the language's letters", "\\w+", "na\xEFve!", true, "", nullptr,
       {"na\xEFve"}},
      {"xdigit", "[[:xdigit:]]+", "cafe 09 xyz FA", true, "", nullptr, {"cafe", "09", "FA"}},
      {"equal characters", "a", "\xE1 a b", true, "", "a=\xE1", {"\xE1", "a"}},
      {"equal characters under ignore case", "a", "\xC1", true, "", "a=\xE1", {"\xC1"}},
      {"equal characters only with skip/equal on", "a", "\xE1 a", true, "", nullptr, {"a"}},
      {"only the empty string", "x*", "abc", true, "", nullptr, {}},
      {"only an anchor", "^|$|\\b", "abc def", true, "", nullptr, {}},
      {"back-reference", "(..)\\1", "abab cdce", true, "", nullptr, {"abab"}},
      {"matches do not overlap", "aa", "aaaaa", true, "", nullptr, {"aa", "aa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConcordConfig& config = state.ConcordConfig;
    config.IgnoreCase = c.ignoreCase;
    config.NonWordChars = std::string(kDefaultNonWordChars) + c.extraDelimiters;
    config.UseSkipEqualChars = c.equalChars != nullptr;
    config.EqualChars = c.equalChars ? c.equalChars : "";
    ASSERT_TRUE(config.CompileEqualChars());
    state.Language.RebuildCharTables(config);
    const std::uint8_t flags = (c.ignoreCase ? 0 : sfCaseSensitive) | (c.equalChars ? sfSkipEqual : 0);
    EXPECT_EQ(Find(c.pattern, {c.text}, flags), c.found);
  }
}

TEST_F(RegexScanTest, TheRequestsCaseAndEqualCharacterRulesWinOverTheStoredOnes) {
  ConcordConfig& config = state.ConcordConfig;
  config.IgnoreCase = true;
  config.UseSkipEqualChars = false;
  config.EqualChars = "a=\xE1";
  ASSERT_TRUE(config.CompileEqualChars());
  state.Language.RebuildCharTables(config);
  EXPECT_EQ(Find("colou?r", {"colour COLOUR"}, sfCaseSensitive), Strings{"colour"});
  EXPECT_EQ(Find("a", {"\xE1 a"}, sfSkipEqual), (Strings{"\xE1", "a"}));

  config.IgnoreCase = false;
  config.UseSkipEqualChars = true;
  state.Language.RebuildCharTables(config);
  EXPECT_EQ(Find("colou?r", {"colour COLOUR"}), (Strings{"colour", "COLOUR"}));
  EXPECT_EQ(Find("a", {"\xE1 a"}), Strings{"a"});
}

TEST_F(RegexScanTest, HitsKeepRealTextPositionsAcrossLineBreaksAndSkippedCharacters) {
  struct Case {
    const char* what;
    const char* pattern;
    std::string text;
    std::uint8_t flags;
    Hits hits;
  } cases[] = {
      {"a CR LF run reads as one space", "big dog", "a big\r\n\r\ndog", 0, {{0, 2, 12}}},
      {"a lone LF too", "big dog", "big\ndog big\rdog", 0, {{0, 0, 7}, {0, 8, 15}}},
      {"after a line break", "dog", "\r\n\r\ndog dog", 0, {{0, 4, 7}, {0, 8, 11}}},
      {"the space stands for the line break", "g d", "big\r\ndog", 0, {{0, 2, 6}}},
      {"a hit never ends with a line break", "big.", "big\r\n\r\ndog", 0, {{0, 0, 3}}},
      {"nor inside a run at the text end", "big.", "big\r\n", 0, {{0, 0, 3}}},
      {"skipping characters are left out", "wellknown", "a well-known fact", sfSkipEqual,
       {{0, 2, 12}}},
      {"skipped characters after the first one", "ab", "x a==b ab", sfSkipEqual,
       {{0, 2, 6}, {0, 7, 9}}},
      {"an anchor holds at the text start only", "^dog", "dog dog", 0, {{0, 0, 3}}},
      {"$ holds at the text end", "dog$", "dog dog", 0, {{0, 4, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load({c.text});
    TSearchRec request = Request(c.pattern, c.flags);
    if (c.flags & sfSkipEqual) request.SkippingChars = state.ConcordConfig.SkippingChars;
    EXPECT_EQ(Run(request), c.hits);
  }
}

// Puts word at position p of a text of filler words, one text per position.
std::vector<std::string> TextsWithWordAt(const std::string& word, std::int32_t from, std::int32_t to,
                                         std::int32_t size, const std::string& filler = "zz ") {
  std::vector<std::string> texts;
  for (std::int32_t p = from; p <= to; ++p) {
    std::string text;
    while (static_cast<std::int32_t>(text.size()) < size) text += filler;
    text.resize(size);
    text[p - 1] = ' ';
    text.replace(p, word.size(), word);
    text[p + word.size()] = ' ';
    texts.push_back(text);
  }
  return texts;
}

TEST_F(RegexScanTest, MatchesAtTheWindowEdgesAreFoundOnceAndWhole) {
  // The scan window holds 8,192 characters and slides by 4,096; its ends in
  // the text lie at 8,192 and 12,288 here. A word crossing them is found
  // whole, once, and a word boundary at a window end is not taken for one in
  // the text.
  struct Case {
    const char* pattern;
    const char* word;
    std::int32_t from, to;
    bool found;
  } cases[] = {
      {"[a-z]+ing\\b", "running", 8180, 8195, true},
      {"[a-z]+ing\\b", "running", 12275, 12290, true},
      {"\\bwell\\b", "wellness", 8185, 8192, false},
      {"\\bwell\\b", "wellness", 12280, 12287, false},
      {"ness$", "wellness", 8180, 8188, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + std::string(" at ") + std::to_string(c.from));
    Load(TextsWithWordAt(c.word, c.from, c.to, 20000));
    Hits expected;
    if (c.found)
      for (std::int32_t p = c.from; p <= c.to; ++p)
        expected.push_back({p - c.from, p, p + static_cast<std::int32_t>(std::strlen(c.word))});
    EXPECT_EQ(Run(Request(c.pattern)), expected);
  }
}

TEST_F(RegexScanTest, PositionsStayRightWhenManyLineBreaksWereDroppedBeforeASlide) {
  // Every filler unit drops one character, so the window ends fall far from
  // the text positions 8,192 and 12,288; the hits must still map back.
  const std::string filler = "ab\r\ncd ";
  std::vector<std::string> texts = TextsWithWordAt("running", 9330, 9370, 30000, filler);
  Load(texts);
  const Hits hits = Run(Request("run+ing"));
  ASSERT_EQ(hits.size(), texts.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const std::int32_t p = 9330 + static_cast<std::int32_t>(i);
    EXPECT_EQ(hits[i], (Hit{static_cast<std::int32_t>(i), p, p + 7}));
  }
}

TEST_F(RegexScanTest, DoubleByteCharactersStayWhole) {
  UseLanguage(kJapanese);
  // 0x83 0x41 is one character whose trail byte is the code of "A".
  Load({"\x83\x41 A \x83\x41"});
  EXPECT_EQ(Run(Request("A")), (Hits{{0, 3, 4}}));
  EXPECT_EQ(Run(Request("\x83\x41")), (Hits{{0, 0, 2}, {0, 5, 7}}));
  // A pair at the window's last place goes whole into the next window.
  Load(TextsWithWordAt("\x83\x41", 8188, 8195, 20000));
  Hits expected;
  for (std::int32_t p = 8188; p <= 8195; ++p) expected.push_back({p - 8188, p, p + 2});
  EXPECT_EQ(Run(Request("\x83\x41")), expected);
}

TEST_F(RegexScanTest, HeadingAndContextPatternsAreRegularExpressionsToo) {
  const std::string headed = "<h>Chap 1</h> <t>one dog</t> <h>Intro</h> <t>two dog</t>";
  Load({headed});
  TSearchRec heading = Request("dog", sfHeadingSearch);
  heading.HeadStart = "<h>";
  heading.HeadStop = "</h>";
  heading.TextStart = "<t>";
  heading.TextStop = "</t>";
  heading.HeadingPattern = "Chap [0-9]";
  const auto first = static_cast<std::int32_t>(headed.find("dog"));
  EXPECT_EQ(Run(heading), (Hits{{0, first, first + 3}}));

  Load({"from a dog to x dog from b dog to"});
  TSearchRec context = Request("dog", sfContextSearch);
  context.LeftContext = "\\bfro?m\\b";
  context.RightContext = "\\bto\\b";
  EXPECT_EQ(Run(context).size(), 2u);
}

TEST_F(RegexScanTest, PreparationReportsTheStageAndTheEnginesMessage) {
  struct Case {
    TSearchRec request;
    TSearchErrorStage stage;
    const char* message;
  };
  TSearchRec bad = Request("colo(u");
  TSearchRec badHeading = Request("dog", sfHeadingSearch);
  badHeading.HeadingPattern = "[z-a]";
  TSearchRec badLeft = Request("dog", sfContextSearch);
  badLeft.LeftContext = "a{2";
  TSearchRec badRight = Request("dog", sfContextSearch);
  badRight.LeftContext = "a";
  badRight.RightContext = "[[:word:]]";
  const Case cases[] = {
      {bad, esSearchPattern, "Unmatched ( or \\("},
      {badHeading, esHeadingPattern, "Invalid range end"},
      {badLeft, esLeftContext, "Unmatched \\{"},
      {badRight, esRightContext, "Invalid character class name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TSearch search(state);
    std::string message;
    EXPECT_EQ(search.Prepare(c.request, message), c.stage);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(RegexScanTest, AnExpressionTooCostlyToMatchEndsTheSearchWithTheEnginesMessage) {
  Load({std::string(200, 'a') + " " + std::string(40, 'b')});
  TSearch search(state);
  std::string message;
  ASSERT_EQ(search.Prepare(Request("(.*)(.*)(.*)(.*)\\4\\3\\2\\1(b|c)"), message), esNone);
  try {
    search.Execute(0, [](TConcordItem&) {});
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Internal regexp error.");
  }
}

TEST_F(RegexScanTest, CancellingStopsTheScan) {
  std::string text;
  while (text.size() < 400000) text += "zz ";
  Load({text});
  host.cancelAfterProcessMessages = host.processMessagesCalls + 3;
  TSearch search(state);
  std::string message;
  ASSERT_EQ(search.Prepare(Request("nowhere"), message), esNone);
  search.Execute(0, [](TConcordItem&) {});
  EXPECT_TRUE(search.WasCancelled());
}

// Every hit of one context over the reader's range [from, to). With jumps,
// every fifth hit moves the reader a little past the hit's end, as a caller
// stepping elsewhere would. With source, the scan reads the text in blocks
// from there (of the rules' size), else through the reader.
Hits ScanRange(TSearchContext& context, TBufStream& reader, std::int32_t from, std::int32_t to, bool jumps,
               TSynchroStream* source = nullptr) {
  QuietScanControl control;
  Hits hits;
  reader.SetRange(from, to);
  context.Attach(reader, source);
  while (context.FindNext(control)) {
    hits.push_back({0, context.HitStart, context.HitEnd});
    if (jumps && hits.size() % 5 == 0) reader.SetPosition(context.HitEnd + static_cast<std::int32_t>(hits.size() % 3));
  }
  return hits;
}

// Block sizes for the scans that read their text from the source: about a
// needle's length, small, just short of a slide, and the usual size.
constexpr std::int32_t kBlockSizes[] = {13, 100, 4093, 64 * 1024};

// Going on in the window of the last hit, reading the text in blocks, finds
// exactly what a window filled anew at every hit through the reader finds:
// over generated texts with dense hits, line-break
// runs, skipping characters, double-byte pairs and many window ends, for
// expressions whose matches depend on their surroundings and on the window's
// ends (anchors, word boundaries, long repeats).
TEST(RegexWindowTest, GoingOnInTheWindowFindsWhatANewWindowFinds) {
  std::mt19937 random(20261211);
  const std::vector<std::string> words = {"captain", "captain", "cap", "tain", "the", "other", "a", "ab",
                                          "abc", "well", "known", "bcd", "\x83\x41", "\x82\x81"};
  const std::vector<std::string> separators = {" ", " ", " ", "  ", "\r\n", "\n\r\n\r", "\r", "-", "'",
                                               "-\r\n-", "\r\n'\r\n", ", ", "'-", "\x83"};
  const std::vector<std::string> patterns = {"captain", "\\bthe\\b", "^[a-z]", "[a-z]$", "b\\>", "n [a-z]",
                                             "\\Bai", "t[^x]*n", "(ab|a)(c|bcd)?", "e[^\\r]*a"};
  ConcordConfig config;
  LowerCaseTable lower = IdentityCaseTable();
  for (int c = 'A'; c <= 'Z'; ++c) lower[c] = static_cast<unsigned char>(c + 32);
  test::TempDir dir;
  for (int round = 0; round < 8; ++round) {
    const bool doubleByte = round % 3 == 2;
    std::string text;
    const std::size_t size = round % 4 == 3 ? 14000 : 1 + random() % 6000;
    while (text.size() < size) {
      const std::string& word = words[random() % (doubleByte ? words.size() : words.size() - 2)];
      text += word;
      const auto pick = random() % (doubleByte ? separators.size() : separators.size() - 1);
      // Long line-break runs now and then, so that many characters drop.
      text += random() % 50 == 0 ? std::string(1 + random() % 300, '\n') : separators[pick];
    }
    const std::string file = dir.WriteFile("r" + std::to_string(round) + ".txt", text);
    TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
    TBufStream reader(&stream, config.DelimiterSet());
    const std::int32_t n = reader.Size();
    for (bool skipping : {false, true}) {
      TPatternRules kept = MakePatternRules(config, lower, smRegex, false, skipping, "-'");
      kept.DoubleByte = doubleByte;
      for (int b = 0x81; b <= 0x9f; ++b) kept.LeadByte[b] = true;
      kept.SkipChunkSize = kBlockSizes[round % 4];
      TPatternRules renewed = kept;
      renewed.KeepRegexWindow = false;
      for (const std::string& pattern : patterns) {
        SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + pattern + ", skipping " +
                     std::to_string(skipping));
        TSearchContext a(pattern, kept);
        TSearchContext b(pattern, renewed);
        for (bool jumps : {false, true}) {
          EXPECT_EQ(ScanRange(a, reader, 0, n, jumps, &stream), ScanRange(b, reader, 0, n, jumps)) << "jumps " << jumps;
        }
        // A new range on the same reader, right after a scan of the whole.
        EXPECT_EQ(ScanRange(a, reader, n / 3, n - n / 4, false, &stream), ScanRange(b, reader, n / 3, n - n / 4, false));
      }
    }
  }
}

// Leaping over text that holds no needle of the expression (a literal every
// match contains, or the bytes a match can begin with) finds exactly what
// searching every window finds: needles at the very start and end of a text,
// next to the window ends (every 4,095 characters), to the reader's runs
// of 8 KiB and to the ends of the blocks the leaping side reads, overlapping ("capcaptain"), in case variants, inside longer
// matches, and among line-break runs that move window offsets away from text
// positions. Inside a view the needles also lead the engine to the runs of
// match bytes that hold them; matches that begin long before their needle
// ([^x]*captain, [a-z ]+ment) check both.
TEST(RegexWindowTest, LeapingOverTextWithoutNeedlesFindsWhatSearchingEveryWindowFinds) {
  std::mt19937 random(20261213);
  const std::vector<std::string> needles = {"captain", "CAPTAIN", "capcaptain", "hacker", "crackinG", "statement",
                                            "reloaded", "3.14", "x", "mentment", "re-ed", "cap\r\ntain"};
  const std::vector<std::string> fillers = {"zz ", "yw ", "oo\n", "zo\r\n", "\n\n\n\r\n", "w-z ", "y.z "};
  const std::vector<std::string> patterns = {"captain", "(hack|crack)(er|ing)", "[a-z]+ment", "\\bre[a-z]*ed\\b",
                                             "[0-9]+[.][0-9]+", "ment$", "^cap", "x+", "(ab)?cap",
                                             "t[a-z ]*n\\b", "[a-z]+ment[a-z ]{0,20}", "ca[^x]*in",
                                             "[^x]*captain", "[a-z ]+ment"};
  ConcordConfig config;
  LowerCaseTable lower = IdentityCaseTable();
  for (int c = 'A'; c <= 'Z'; ++c) lower[c] = static_cast<unsigned char>(c + 32);
  auto folding = std::make_shared<TRegExpTables>(AsciiRegExpTables());
  for (int c = 'A'; c <= 'Z'; ++c) folding->Translate[c] = static_cast<std::uint8_t>(c + 32);
  test::TempDir dir;
  for (int round = 0; round < 16; ++round) {
    std::string text;
    const std::size_t size = 1000 + random() % 50000;
    while (text.size() < size) {
      text += fillers[random() % fillers.size()];
      if (random() % 400 == 0) text += std::string(1 + random() % 5000, '\n');  // a long run drops much
    }
    // Needles near the window ends and anywhere, and at both ends of the text.
    std::vector<std::size_t> places = {0, text.size() - 1};
    for (std::size_t end = 4095; end < text.size(); end += 4095) places.push_back(end - 8 + random() % 16);
    for (int k = 0; k < 6; ++k) places.push_back(random() % text.size());
    for (std::size_t place : places) {
      if (random() % (round % 2 == 0 ? 3 : 12) != 0) continue;  // long stretches without needles
      const std::string& needle = needles[random() % needles.size()];
      const std::size_t at = std::min(place, text.size() - needle.size());
      text.replace(at, needle.size(), needle);
    }
    const std::string file = dir.WriteFile("l" + std::to_string(round) + ".txt", text);
    TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
    TBufStream reader(&stream, config.DelimiterSet());
    const std::int32_t n = reader.Size();
    for (bool ignoreCase : {false, true}) {
      TPatternRules leaping = MakePatternRules(config, lower, smRegex, !ignoreCase, round == 15, "-");
      if (ignoreCase) leaping.RegExpTables = folding;
      leaping.SkipChunkSize = kBlockSizes[round % 4];
      TPatternRules searching = leaping;
      searching.RegexPrefilter = false;
      for (const std::string& pattern : patterns) {
        SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + pattern + ", ignore case " +
                     std::to_string(ignoreCase));
        TSearchContext a(pattern, leaping);
        TSearchContext b(pattern, searching);
        for (bool jumps : {false, true})
          EXPECT_EQ(ScanRange(a, reader, 0, n, jumps, &stream), ScanRange(b, reader, 0, n, jumps)) << "jumps " << jumps;
        EXPECT_EQ(ScanRange(a, reader, n / 5, n - n / 7, false, &stream), ScanRange(b, reader, n / 5, n - n / 7, false));
      }
    }
  }
}

// The hits of a whole text, found by the engine over a copy of the text made
// here without the scan's window: every run of line breaks one space, each
// character keeping its text position. Suits expressions whose matches
// neither begin nor end with a space and use no anchors, so that where a
// search goes on after a hit does not change what it finds.
Hits ReferenceHits(const std::string& text, const std::string& pattern, const TPatternRules& rules) {
  const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  std::string seen;
  std::vector<std::int32_t> position;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && isBreak(text[i]) && isBreak(text[i - 1])) continue;
    seen += isBreak(text[i]) ? ' ' : text[i];
    position.push_back(static_cast<std::int32_t>(i));
  }
  position.push_back(static_cast<std::int32_t>(text.size()));
  TRegExp regExp(pattern, rules.RegExpTables ? *rules.RegExpTables : AsciiRegExpTables());
  Hits hits;
  for (std::int32_t from = 0;;) {
    const TRegExpMatch m = regExp.Search(seen, from);
    if (!m.Found) break;
    hits.push_back({0, position[m.Start], position[m.End]});
    from = m.End;
  }
  return hits;
}

// The window's bytes and shifts, read through the hits of expressions that
// cover nearly every word, against the reference above: texts of LF, CR,
// CR LF and mixed line breaks, long lines, line-break runs long and short,
// and runs placed across the ends of the reads (8 KiB through the reader,
// blocks of 13 bytes to 64 KiB from the source) and of the window's filling.
TEST(RegexWindowTest, TheWindowHoldsTheTextAsRunningTextWithItsRealPositions) {
  std::mt19937 random(20261213);
  const std::vector<std::string> words = {"the", "a", "running", "x1", "3.14", "of", "z", "statement", "bb"};
  const std::vector<std::vector<std::string>> breaks = {
      {"\n", "\n\n"}, {"\r\n", "\r\n\r\n"}, {"\r", "\r\r"}, {"\n", "\r\n", "\r", "\n\r", "\r\n\r\n\n"}};
  const std::vector<std::string> patterns = {"[a-z0-9]+ [a-z0-9.]+", ". [a-z]", "[a-z]\\b", "[0-9]+[.][0-9]+"};
  ConcordConfig config;
  const LowerCaseTable lower = IdentityCaseTable();
  test::TempDir dir;
  for (int round = 0; round < 8; ++round) {
    const std::vector<std::string>& lineBreaks = breaks[round % breaks.size()];
    // Lines of a few words to lines far longer than a read or the window.
    const std::size_t longest = round < 4 ? 120 : 90000;
    std::string text;
    while (text.size() < 200000) {
      const std::size_t line = 1 + random() % longest;
      for (std::size_t start = text.size(); text.size() - start < line;)
        text += words[random() % words.size()] + " ";
      text.back() = 'q';
      text += random() % 60 == 0 ? std::string(1 + random() % 9000, '\n') : lineBreaks[random() % lineBreaks.size()];
    }
    // Runs of line breaks across the ends of reads of every size used below.
    for (std::size_t end : {std::size_t{8192}, std::size_t{65536}, std::size_t{131072}, std::size_t{4093 * 7},
                            std::size_t{13 * 1001}, std::size_t{100 * 777}})
      text.replace(end - 1 - random() % 2, 4, lineBreaks.back() + "\r\n\n\r", 0, 4);
    const std::string file = dir.WriteFile("w" + std::to_string(round) + ".txt", text);
    TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
    TBufStream reader(&stream, config.DelimiterSet());
    const std::int32_t n = reader.Size();
    TPatternRules rules = MakePatternRules(config, lower, smRegex, true, false, "");
    for (const std::string& pattern : patterns) {
      SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + pattern);
      const Hits expected = ReferenceHits(text, pattern, rules);
      ASSERT_FALSE(expected.empty());
      for (std::int32_t blockSize : {0, 13, 100, 4093, 64 * 1024}) {
        rules.SkipChunkSize = blockSize;
        TSearchContext context(pattern, rules);
        EXPECT_EQ(ScanRange(context, reader, 0, n, false, &stream), expected) << "blocks of " << blockSize;
      }
    }
  }
}

}  // namespace
}  // namespace korvane
