// Recording hits: the words around a hit, read once for hits close together,
// against reading them afresh for every hit.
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
      while (context.FindNext(control)) {
        const auto a = MakeConcordItem(once, context, 0, size, recent);
        TRecentWords none(afreshPool);
        const auto b = MakeConcordItem(afresh, context, 0, size, none);
        ASSERT_EQ(Describe(*a, oncePool), Describe(*b, afreshPool)) << "hit " << hits;
        ++hits;
      }
    }
  }
  EXPECT_GT(hits, 10000) << "the texts hold hits close together";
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
