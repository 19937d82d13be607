// Recording hits: the words around a hit, read once for hits close together
// into one reused item, against reading them afresh for every hit into a new
// one.
#include "search/hit_recorder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "corpus/buf_stream.h"
#include "corpus/synchro_stream.h"
#include "search/scan_control.h"
#include "search/search_context.h"
#include "search/word_match.h"
#include "temp_dir.h"
#include "quiet_scan_control.h"

namespace korvane {
namespace {

// Everything a recorded hit holds, its words as text.
std::string Describe(const TConcordItem& item, const TWordPool& pool) {
  std::string out = std::to_string(item.HitStart) + "-" + std::to_string(item.HitEnd);
  for (int slot = 0; slot < kWordSlots; ++slot) {
    const auto word = pool.Word(item.Words[static_cast<std::size_t>(slot)]);
    out += " [" + (word ? std::string(*word) : std::string("<none>")) + " " +
           std::to_string(item.WordStart[static_cast<std::size_t>(slot)]) + "-" +
           std::to_string(item.WordEnd[static_cast<std::size_t>(slot)]) + "]";
  }
  return out;
}

// Random texts in which the hits' contexts overlap, hits stand at the text's
// start and end, the words run across buffer refills, and some words are
// longer than a word may be or stand further back than the reader looks;
// with zero bytes, tags, part-of-speech tags and tags left open.
TEST(HitRecorderTest, WordsRecordedOnceEqualWordsReadForEachHit) {
  std::mt19937 random(20261213);
  const std::vector<std::string> vocabulary = {
      "the", "the", "the", "The", "a", "cat", "dog_NN1", "the_AT0", "<p>", "<b x=\"the\">", "<",
      std::string(300, 'w'), std::string(255, 'v'), std::string(254, 'u') + "the"};
  const std::vector<std::string> separators = {" ", " ", ", ", ".\r\n", "\n", "\t",
                                               std::string(1, '\0'), std::string(300, ' ')};
  const std::vector<std::string> patterns = {"the", "*", "the @ the", "a cat"};
  test::TempDir dir;
  int hits = 0;
  for (int round = 0; round < 40; ++round) {
    ConcordConfig config;
    config.WordTag = static_cast<std::uint8_t>(round % 2);
    std::string text = round % 3 == 0 ? "the " : "";
    const int words = 1 + static_cast<int>(random() % 4000);
    for (int i = 0; i < words; ++i) {
      text += vocabulary[random() % vocabulary.size()];
      const auto pick = random() % 100;
      // A zero byte ends the search, so it comes near the end only.
      const bool zero = i > words - 20 && pick < 10;
      text += zero ? separators[6] : pick == 1 ? separators[7] : separators[pick % 6];
    }
    if (round % 2 == 0) text += "the";
    const std::string file = dir.WriteFile("t.txt", text);
    TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
    const auto size = static_cast<std::int32_t>(text.size());
    for (const std::string& pattern : patterns) {
      SCOPED_TRACE("round " + std::to_string(round) + ", pattern " + pattern);
      TBufStream scan(&stream, config.DelimiterSet());
      TBufStream once(&stream, config.DelimiterSet());
      TBufStream afresh(&stream, config.DelimiterSet());
      for (TBufStream* reader : {&scan, &once, &afresh}) reader->ApplySettings(config);
      TWordPool oncePool, afreshPool;
      TRecentWords recent(oncePool);
      const TPatternRules rules = MakePatternRules(config, IdentityCaseTable(), smText, false, false, "");
      TSearchContext context(pattern, rules);
      scan.SetRange(0, size);
      context.Attach(scan, &stream);
      QuietScanControl control;
      // One item for every hit, as the search fills it, against a new one.
      TConcordItem a;
      while (context.FindNext(control)) {
        MakeConcordItem(once, context, 0, size, recent, a);
        TRecentWords none(afreshPool);
        TConcordItem b;
        MakeConcordItem(afresh, context, 0, size, none, b);
        ASSERT_EQ(Describe(a, oncePool), Describe(b, afreshPool)) << "hit " << hits;
        ++hits;
      }
    }
  }
  EXPECT_GT(hits, 10000) << "the texts hold hits close together";
}

// Hits of any extent: starting or ending inside words, empty, longer than a
// word, a few words apart or going back over earlier hits (as the hits of a
// second pattern do), in each search mode and with each kind of
// part-of-speech tag, including tags found by start strings, whose classes
// depend on where reading stops.
TEST(HitRecorderTest, WordsRecordedOnceEqualWordsReadForEachHitOfAnyExtent) {
  std::mt19937 random(1213);
  const std::vector<std::string> vocabulary = {
      "the", "the", "The", "of", "a-b", "it's", "cat", "dog_NN1", "<w NN1>run", "<p>", "<b x=\"the cat\">",
      "_VVZ", std::string(70, 'x'), std::string(260, 'y')};
  const std::vector<std::string> separators = {" ", " ", "  ", ", ", "\r\n", "\n\n", ".\t", std::string(1, '\0')};
  struct Case {
    TSearchMode mode;
    std::uint8_t wordTag;
    std::vector<std::string> starts;
  };
  const Case cases[] = {{smText, 0, {}}, {smText, 1, {}}, {smText, 2, {"<w ", "_"}},
                        {smRegex, 0, {}}, {smRegex, 2, {"<w "}}, {smTag, 1, {}}, {smTag, 2, {"<w "}}};
  test::TempDir dir;
  for (const Case& c : cases) {
    for (int round = 0; round < 6; ++round) {
      ConcordConfig config;
      config.WordTag = c.wordTag;
      config.wTagStarts = c.starts;
      std::string text;
      const int words = 200 + static_cast<int>(random() % 3000);
      for (int i = 0; i < words; ++i) {
        text += vocabulary[random() % vocabulary.size()];
        const auto pick = random() % 400;
        text += separators[pick == 0 ? 7 : pick % 7];
      }
      const std::string file = dir.WriteFile("t.txt", text);
      TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
      const auto size = static_cast<std::int32_t>(text.size());
      TBufStream once(&stream, config.DelimiterSet());
      TBufStream afresh(&stream, config.DelimiterSet());
      for (TBufStream* reader : {&once, &afresh}) reader->ApplySettings(config);
      TWordPool oncePool, afreshPool;
      TRecentWords recent(oncePool);
      const TPatternRules rules = MakePatternRules(config, IdentityCaseTable(), smText, false, false, "");
      TSearchContext context("the", rules);
      context.Mode = c.mode;
      std::int32_t at = 0;
      TConcordItem a;
      for (int hit = 0; hit < 3000 && at < size; ++hit) {
        const auto pick = random() % 100;
        if (pick < 3) at = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size));  // back or far on
        else if (pick < 8) at = std::max(0, at - static_cast<std::int32_t>(random() % 40));  // a little back
        else at += static_cast<std::int32_t>(random() % (pick < 60 ? 12 : 300));
        at = std::min(at, size);
        context.HitStart = at;
        context.HitEnd = std::min(size, at + static_cast<std::int32_t>(random() % (pick % 10 == 0 ? 90 : 8)));
        context.LastDelimiterConsumed = c.mode == smText && context.HitEnd > context.HitStart && pick % 2 == 0;
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", tags " + std::to_string(c.wordTag) + ", round " +
                     std::to_string(round) + ", hit " + std::to_string(context.HitStart) + "-" +
                     std::to_string(context.HitEnd));
        MakeConcordItem(once, context, 0, size, recent, a);
        TRecentWords none(afreshPool);
        TConcordItem b;
        MakeConcordItem(afresh, context, 0, size, none, b);
        ASSERT_EQ(Describe(a, oncePool), Describe(b, afreshPool));
        at = context.HitEnd;
      }
    }
  }
}

// Zero bytes end reading on but are stepped over when reading back right
// after a word: hits that come back to such a place get what reading them
// afresh gets.
TEST(HitRecorderTest, ZeroBytesBetweenWordsReadOnceAsAfresh) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::vector<std::string> hits;  // hit texts, in the order found
  };
  const Case cases[] = {
      {"one x\0cc dd the end"s, {"the", "cc", "x"}},
      {"one two\0 cc dd the end"s, {"the", "cc", " cc", "two"}},
      {"aa bb\0cc dd the ee ff gg"s, {"bb", "the", "\0cc"}},
      {"aa bb \0 cc the dd\0ee ff gg hh"s, {"the", "dd", "ee", "bb"}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.WriteFile("t.txt", c.text);
    TFileSynchroStream stream(file, TFileOpenMode::ReadShareWrite);
    const auto size = static_cast<std::int32_t>(c.text.size());
    ConcordConfig config;
    TBufStream once(&stream, config.DelimiterSet());
    TBufStream afresh(&stream, config.DelimiterSet());
    TWordPool oncePool, afreshPool;
    TRecentWords recent(oncePool);
    const TPatternRules rules = MakePatternRules(config, IdentityCaseTable(), smText, false, false, "");
    TSearchContext context("the", rules);
    context.Mode = smRegex;
    TConcordItem a;
    for (const std::string& hit : c.hits) {
      SCOPED_TRACE("hit \"" + hit + "\"");
      context.HitStart = static_cast<std::int32_t>(c.text.find(hit));
      context.HitEnd = context.HitStart + static_cast<std::int32_t>(hit.size());
      MakeConcordItem(once, context, 0, size, recent, a);
      TRecentWords none(afreshPool);
      TConcordItem b;
      MakeConcordItem(afresh, context, 0, size, none, b);
      EXPECT_EQ(Describe(a, oncePool), Describe(b, afreshPool));
    }
  }
}

// The search-term text is remembered by its bytes: a different text after
// it gets its own id.
TEST(HitRecorderTest, RecentWordsKeepWordsByExtentAndTermsByText) {
  TWordPool pool;
  TRecentWords recent(pool);
  recent.UseText(0);
  const TWordId the = recent.Intern(4, 7, "the");
  EXPECT_EQ(recent.Intern(4, 7, "the"), the);
  EXPECT_EQ(recent.Intern(4, 6, "th"), pool.Intern("th")) << "the same start, another end";
  EXPECT_EQ(recent.Intern(4 + 128, 4 + 131, "cat"), pool.Intern("cat")) << "a start that shares an entry";
  recent.UseText(1);
  EXPECT_EQ(recent.Intern(4, 7, "dog"), pool.Intern("dog")) << "another text, other words";
  EXPECT_EQ(recent.InternTerm("the"), the);
  EXPECT_EQ(recent.InternTerm("the cat"), pool.Intern("the cat"));
  EXPECT_EQ(recent.InternTerm("the"), the);
}

}  // namespace
}  // namespace korvane
