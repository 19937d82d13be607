// The concordance line builder: context types, the window around the hit,
// masks, line breaks, the shortened long hit and collocate segments.
#include "search/line_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "corpus/buf_stream.h"
#include "app/corpus_loader.h"
#include "corpus/synchro_stream.h"
#include "line_model.h"
#include "temp_dir.h"

namespace korvane {
namespace {

// Each Load writes its text to a new numbered file and adds it to the corpus, so one test can
// build lines from several texts.
class LineBuilderTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  test::TempDir dir;
  TWordPool pool;
  int texts = 0;

  // Loads text as a new corpus text and returns its reader.
  TBufStream& Load(const std::string& text) {
    const std::string path = dir.WriteFile("t" + std::to_string(texts++) + ".txt", text);
    LoadTexts(state, {path});
    // Checks after each load that the corpus holds exactly as many texts as were loaded.
    EXPECT_EQ(state.corpus.Count(), texts) << "the fixture text did not load";
    // Returns the reader of the text just loaded.
    return *state.corpus.Texts.back().CorpusReaders;
  }

  // A hit on the occurrence of hitText at or after from.
  TConcordItem HitOn(const std::string& text, const std::string& hitText, std::size_t from = 0) {
    // Offsets are byte positions in text: HitEnd is one past the hit's last byte.
    TConcordItem hit;
    const std::size_t at = text.find(hitText, from);
    EXPECT_NE(at, std::string::npos) << hitText;
    hit.HitStart = static_cast<std::int32_t>(at);
    hit.HitEnd = static_cast<std::int32_t>(at + hitText.size());
    hit.Words[pcSearchTerm] = pool.Intern(hitText);
    return hit;
  }

  // The configuration is applied to the reader and its tag state is cleared before building, so
  // tag settings a test changes beforehand take effect.
  TConcordLine Build(const std::string& text, const TConcordItem& hit,
                     const TLineSettings& settings) {
    TBufStream& reader = Load(text);
    reader.ApplySettings(state.ConcordConfig);
    reader.ClearTagState();
    return BuildConcordLine(reader, hit, settings, LineFontsOf(state.ConcordConfig),
                            state.Sentences, state.Language);
  }

  static TLineSettings Context(std::uint8_t type, std::int32_t size) {
    TLineSettings settings;
    settings.ContextType = type;
    settings.ContextSize = size;
    return settings;
  }

  // The text of the hit segment, checking that there is exactly one.
  static std::string HitSegmentText(const TConcordLine& line) {
    std::string text;
    int hits = 0;
    for (const TSVFormatInfo& segment : line.Format)
      if (segment.Hit) {
        ++hits;
        text = line.Text.substr(static_cast<std::size_t>(segment.Start - 1),
                                static_cast<std::size_t>(segment.Length));
      }
    EXPECT_EQ(hits, 1) << line.Text;
    return text;
  }
};

// Character and word contexts are framed by "... " and " ...", while line and sentence contexts
// are not. In the first case, four characters on each side of "brown" are "ick " and " fox". In
// the word case, "f" keeps its following space, which the closing ellipsis then doubles. Each line
// break inside a line context becomes one space.
TEST_F(LineBuilderTest, ContextTypesCutTheLineAroundTheHit) {
  struct Case {
    const char* what;
    std::string text;
    std::string hit;
    std::uint8_t type;
    std::int32_t size;
    std::string line;
  } cases[] = {
      {"characters on both sides", "the quick brown fox jumps", "brown", ctxCharacters, 4,
       "... ick brown fox ..."},
      {"characters stop at the text's ends", "a cat b", "cat", ctxCharacters, 40,
       "... a cat b ..."},
      {"one word each side of a text that is just three words", "the cat sat", "cat",
       ctxWords, 1, "... the cat sat ..."},
      {"words keep the character that ends the last word", "a b c d e f g", "d", ctxWords, 2,
       "... b c d e f  ..."},
      {"one line: the hit's own line, CR LF", "first line\r\nsecond hit line\r\nthird", "hit",
       ctxLines, 1, "second hit line "},
      {"one line: the hit's own line, LF", "first line\nsecond hit line\nthird", "hit",
       ctxLines, 1, "second hit line "},
      {"two lines reach the text start", "first line\r\nsecond hit line\r\nthird\r\nfourth",
       "hit", ctxLines, 2, "first line second hit line third "},
      {"sentence between full stops", "It rained. Then the hit came. Later more.", "hit",
       ctxSentence, 1, "Then the hit came."},
      {"sentence from the text start", "The hit came! Later more.", "hit", ctxSentence, 1,
       "The hit came!"},
      {"sentence without an end runs to the window's end", "It rained. The hit came", "hit",
       ctxSentence, 1, "The hit came"},
      {"the largest size saturates at the text's ends", "a cat b", "cat", ctxCharacters,
       INT32_MAX, "... a cat b ..."},
      {"the largest word count reaches the text's ends", "a cat b", "cat", ctxWords, INT32_MAX,
       "... a cat b ..."},
  };
  // Every line must hold exactly one hit segment, and that segment must hold the hit text.
  for (const Case& c : cases) {
    const TConcordLine line = Build(c.text, HitOn(c.text, c.hit), Context(c.type, c.size));
    EXPECT_EQ(line.Text, c.line) << c.what;
    EXPECT_EQ(HitSegmentText(line), c.hit) << c.what;
  }
}

// Size 0 shows the hit alone for characters, words and lines: the line text is the hit, and its
// one segment starts at 1 with the hit's length of 5.
TEST_F(LineBuilderTest, SizeZeroShowsTheHitAloneWithoutEllipses) {
  const std::string text = "one two three four";
  for (std::uint8_t type : {ctxCharacters, ctxWords, ctxLines}) {
    const TConcordLine line = Build(text, HitOn(text, "three"), Context(type, 0));
    EXPECT_EQ(line.Text, "three") << int(type);
    ASSERT_EQ(line.Format.size(), 1u);
    EXPECT_EQ(line.Format[0].Start, 1);
    EXPECT_EQ(line.Format[0].Length, 5);
  }
}

// The configured highlight font appears in the segment with its fields in a different order (name,
// style, colour, size). Centring is set only for character and word contexts.
TEST_F(LineBuilderTest, HitSegmentCarriesHighlightFontAndCentresForCharactersAndWords) {
  state.ConcordConfig.HiliteFont = TFont{"Serif", 12, fsBold, clBlue, 0};
  const std::string text = "the cat sat";
  for (std::uint8_t type : {ctxCharacters, ctxWords, ctxLines, ctxSentence}) {
    const TConcordLine line = Build(text, HitOn(text, "cat"), Context(type, 1));
    ASSERT_EQ(line.Format.size(), 1u) << int(type);
    const TSVFormatInfo& hit = line.Format[0];
    EXPECT_EQ(hit.Hit, 1);
    EXPECT_EQ(hit.Centring, type <= ctxWords ? 1 : 0) << int(type);
    EXPECT_EQ(hit.Font, (TSVFontInfo{"Serif", fsBold, clBlue, 12}));
  }
}

// With smart detection, "Dr." and "Mr." do not end the sentence. Without it, both do, so the line
// runs from after "Dr. " to "Mr.".
TEST_F(LineBuilderTest, SentenceContextFollowsTheAbbreviationRule) {
  const std::string text = "It rained. Dr. Smith saw the hit of Mr. Jones. Then he left.";
  struct Case {
    bool smart;
    std::string line;
  } cases[] = {
      {true, "Dr. Smith saw the hit of Mr. Jones."},
      {false, "Smith saw the hit of Mr."},
  };
  for (const Case& c : cases) {
    state.Sentences.SmartAbbrDetect = c.smart;
    const TConcordLine line = Build(text, HitOn(text, "hit"), Context(ctxSentence, 1));
    EXPECT_EQ(line.Text, c.line) << "smart " << c.smart;
  }
}

TEST_F(LineBuilderTest, SentenceEndPassedAsAbbreviationStillEndsTheLine) {
  // No delimiter follows the abbreviation: the line ends behind it.
  state.Sentences.SmartAbbrDetect = true;
  const std::string text = "It ended. The hit of Dr. Smith and more";
  const TConcordLine line = Build(text, HitOn(text, "hit"), Context(ctxSentence, 1));
  EXPECT_EQ(line.Text, "The hit of Dr.");
}

// CR LF pairs and runs of blank lines each become a single space. A line feed at the text start is
// dropped, while a lone carriage return there becomes a space, which gives the double space after
// the ellipsis.
TEST_F(LineBuilderTest, LineBreaksBecomeSingleSpaces) {
  struct Case {
    const char* what;
    std::string text;
    std::string line;
  } cases[] = {
      {"CR LF", "a\r\nhit\r\nb", "... a hit b ..."},
      {"blank lines collapse", "a\r\n\r\n\r\nhit\n\nb", "... a hit b ..."},
      {"a line feed at the start is dropped", "\nhit b", "... hit b ..."},
      {"a carriage return at the start stays", "\rhit b", "...  hit b ..."},
  };
  for (const Case& c : cases) {
    const TConcordLine line = Build(c.text, HitOn(c.text, "hit"), Context(ctxCharacters, 40));
    EXPECT_EQ(line.Text, c.line) << c.what;
    EXPECT_EQ(HitSegmentText(line), "hit") << c.what;
  }
}

// WordTag 1 with '_' makes "_JJ" a part-of-speech tag. The three DisplayMask flags remove, in
// turn, tags, part-of-speech tags, and words. Removing words also hides the hit, and then the line
// has no segment at all.
TEST_F(LineBuilderTest, MaskLeavesOutSuppressedClasses) {
  state.ConcordConfig.WordTag = 1;
  state.ConcordConfig.wTagDelimiter = '_';
  const std::string text = "<p>the big_JJ <b>cat</b> sat</p>";
  struct Case {
    const char* what;
    TCharTypeMask mask;
    std::string line;
    std::string hit;
  } cases[] = {
      {"everything", DisplayMask(false, false, false), "... <p>the big_JJ <b>cat</b> sat</p> ...",
       "cat"},
      {"no tags", DisplayMask(true, false, false), "... the big_JJ cat sat ...", "cat"},
      {"no part-of-speech tags", DisplayMask(false, true, false),
       "... <p>the big <b>cat</b> sat</p> ...", "cat"},
      {"no words: tags, spaces and line breaks", DisplayMask(false, false, true),
       "... <p> _JJ <b></b> </p> ...", ""},
  };
  for (const Case& c : cases) {
    TLineSettings settings = Context(ctxCharacters, 100);
    settings.Mask = c.mask;
    const TConcordLine line = Build(text, HitOn(text, "cat"), settings);
    EXPECT_EQ(line.Text, c.line) << c.what;
    if (c.hit.empty())
      EXPECT_TRUE(line.Format.empty()) << c.what << ": a hit that does not show has no segment";
    else
      EXPECT_EQ(HitSegmentText(line), c.hit) << c.what;
  }
}

// At 100 characters or more, the hit is shown as its first 27 characters, " ... " and its last 28,
// which is 60 in all. Its segment starts at 10, right after "... left ". The collocate "right" is
// cut to "righ" by the five-character context, and its segment moves left by the length the hit
// lost.
TEST_F(LineBuilderTest, LongHitIsShortenedAndLaterSegmentsMoveLeft) {
  // Hits of 100, 1,000 (the window loses the middle) and 9,000 characters
  // (two type maps), with a ranked collocate after the hit.
  for (std::size_t length : {100u, 1000u, 9000u}) {
    std::string hitText;
    for (std::size_t i = 0; i < length; ++i) hitText += static_cast<char>('a' + i % 26);
    const std::string text = "left " + hitText + " right more";
    TConcordItem hit = HitOn(text, hitText);
    hit.Words[pc1R] = pool.Intern("right");
    hit.WordStart[pc1R] = static_cast<std::int32_t>(text.find("right"));
    hit.WordEnd[pc1R] = hit.WordStart[pc1R] + 5;
    // Rank 0 takes the base collocate colour unchanged, so the segment shows clRed.
    hit.CollocateRanks[pc1R] = 0;
    TLineSettings settings = Context(ctxCharacters, 5);
    settings.CollocFirst = pc4L;
    settings.CollocLast = pc4R;
    settings.RankCount = 1;
    settings.CollocColor = clRed;

    const TConcordLine line = Build(text, hit, settings);
    const std::string shown = hitText.substr(0, 27) + " ... " + hitText.substr(length - 28);
    EXPECT_EQ(line.Text, "... left " + shown + " righ ...") << length;
    ASSERT_EQ(line.Format.size(), 2u) << length;
    EXPECT_EQ(line.Format[0].Hit, 1);
    EXPECT_EQ(line.Format[0].Start, 10);
    EXPECT_EQ(line.Format[0].Length, 60);
    EXPECT_EQ(line.Format[1].Hit, 0);
    EXPECT_EQ(line.Text.substr(static_cast<std::size_t>(line.Format[1].Start - 1),
                               static_cast<std::size_t>(line.Format[1].Length)),
              "righ")
        << length;
    EXPECT_EQ(line.Format[1].Font.Color, clRed);
  }
}

// The long open and close tags together exceed 60 characters, yet they are shown in full:
// shortening applies only to a hit that shows.
TEST_F(LineBuilderTest, LineWhoseHitDoesNotShowIsNotShortened) {
  // With words suppressed the hit is hidden; the tags around it are shown in
  // full instead of being cut as if they were a long hit.
  const std::string open = "<section title=the-first-chapter-of-the-book>";
  const std::string close = "</section><!-- end of the first chapter -->";
  const std::string text = open + "cat" + close;
  TLineSettings settings = Context(ctxCharacters, 100);
  settings.Mask = DisplayMask(false, false, true);
  const TConcordLine line = Build(text, HitOn(text, "cat"), settings);
  EXPECT_EQ(line.Text, "... " + open + close + " ...");
  EXPECT_TRUE(line.Format.empty());
}

// A hit of exactly 60 characters is kept whole, whereas a hit of 100 is shortened to 60.
TEST_F(LineBuilderTest, HitOfSixtyCharactersIsShownWhole) {
  const std::string hitText(60, 'x');
  const std::string text = "a " + hitText + " b";
  const TConcordLine line = Build(text, HitOn(text, hitText), Context(ctxCharacters, 2));
  EXPECT_EQ(line.Text, "... a " + hitText + " b ...");
  EXPECT_EQ(HitSegmentText(line), hitText);
}

// Each word plus its space is 20 bytes, so word 100 starts at byte 2000. The window reaches 512
// bytes on each side of the hit.
TEST_F(LineBuilderTest, ContextStaysInsideTheWindowAroundTheHit) {
  // Words of 19 letters: 40 words to the left would need 800 characters.
  std::string text;
  for (int i = 0; i < 200; ++i) text += std::string(19, static_cast<char>('a' + i % 26)) + " ";
  const std::size_t hitAt = 100 * 20;
  TConcordItem hit;
  hit.HitStart = static_cast<std::int32_t>(hitAt);
  hit.HitEnd = static_cast<std::int32_t>(hitAt + 19);

  // Words: the left context stops at the window start (hit - 512) plus 64,
  // then steps forward one character.
  const TConcordLine words = Build(text, hit, Context(ctxWords, 40));
  // 2000 - 512 + 64 + 1 = 1553. The first four characters of the line are the opening "... ".
  const std::size_t wordsStart = hitAt - 512 + 64 + 1;
  EXPECT_EQ(words.Text.substr(4, 30), text.substr(wordsStart, 30));
  // Characters: a context wider than the window is cut at the window.
  const TConcordLine chars = Build(text, hit, Context(ctxCharacters, 1000));
  // 512 + 19 + 512 = 1043 characters, even though 1000 were asked for on each side.
  EXPECT_EQ(chars.Text, "... " + text.substr(hitAt - 512, 512 + 19 + 512) + " ...");

  TBufStream& reader = *state.corpus.Texts.back().CorpusReaders;
  EXPECT_FALSE(reader.HasTypeMap()) << "the reader is left without its type map";
}

// A collocate is highlighted only if its slot lies between CollocFirst and CollocLast and it has a
// rank. "big" (rank 1) and "sat" (rank 0) are highlighted. "red" (255) counts as unranked, and
// "down" (2R) lies outside the range. The hit segment "cat" lies between them.
TEST_F(LineBuilderTest, CollocatesInRangeWithARankAreHighlighted) {
  const std::string text = "big red cat sat down";
  TConcordItem hit = HitOn(text, "cat");
  const struct {
    std::uint8_t slot;
    const char* word;
    std::uint8_t rank;
  } words[] = {{pc2L, "big", 1}, {pc1L, "red", 255}, {pc1R, "sat", 0}, {pc2R, "down", 0}};
  for (const auto& w : words) {
    hit.Words[w.slot] = pool.Intern(w.word);
    hit.WordStart[w.slot] = static_cast<std::int32_t>(text.find(w.word));
    hit.WordEnd[w.slot] = hit.WordStart[w.slot] + static_cast<std::int32_t>(strlen(w.word));
    hit.CollocateRanks[w.slot] = w.rank;
  }
  state.ConcordConfig.CollocateFont = TFont{"Mono", 9, fsItalic, clRed, 0};
  TLineSettings settings = Context(ctxCharacters, 40);
  settings.CollocFirst = pc2L;
  settings.CollocLast = pc1R;  // "down" (2R) is out of range
  settings.RankCount = 4;
  settings.CollocColor = 0x0000FF;

  const TConcordLine line = Build(text, hit, settings);
  ASSERT_EQ(line.Text, "... big red cat sat down ...");
  std::vector<std::string> segments;
  for (const TSVFormatInfo& s : line.Format)
    segments.push_back(line.Text.substr(static_cast<std::size_t>(s.Start - 1),
                                        static_cast<std::size_t>(s.Length)));
  // "red" has no rank, "down" lies outside the slot range.
  EXPECT_EQ(segments, (std::vector<std::string>{"big", "cat", "sat"}));
  // The collocate font supplies name, style and size, while the colour is CollocColor shaded for
  // rank 1 of 4: 0x0000C5, as in the rank-colour cases below.
  EXPECT_EQ(line.Format[0].Font, (TSVFontInfo{"Mono", fsItalic, 0x0000C5, 9}));
  EXPECT_EQ(line.Format[2].Font.Color, 0x0000FF);

  // kNoCollocates as the first slot leaves only the hit segment.
  settings.CollocFirst = kNoCollocates;
  const TConcordLine plain = Build(text, hit, settings);
  ASSERT_EQ(plain.Format.size(), 1u) << "slot 10 turns highlighting off";
}

// A text of a little over two 64 KiB blocks with everything a line meets:
// words short and long (past the 255 a word keeps), tags, part-of-speech
// tags in both forms, line breaks of every kind, sentence ends with and
// without abbreviations, and a zero byte.
std::string MixedText(std::mt19937& random) {
  static const char* const kPieces[] = {
      "the", "cat", "Dr.", "Smith", "sat.", "Then", "<p>", "</p>", "<b>", "</b>", "big_JJ", "dog_NN1",
      "<w NN1>house", "end!", "why?", ",", "\r\n", "\n", "\r", "\r\n\r\n", "  ", "\t", "e.g.", "Mr."};
  std::string text;
  while (text.size() < 2 * 65536 + 5000) {
    const std::uint32_t pick = random() % 100;
    if (pick == 0) text += std::string(300 + random() % 400, 'w');  // a word past 255 characters
    else if (pick == 1) text += std::string(1, '\0');
    else text += kPieces[random() % std::size(kPieces)];
    text += random() % 4 == 0 ? "" : " ";
  }
  return text;
}

TEST_F(LineBuilderTest, ReadsTheWindowAsTheCharacterModelDoes) {
  // Hits at the text's first and last bytes, across the 64 KiB block ends,
  // long enough to lose their middle or to need two type maps, and random
  // ones; every context type and size, every mask, collocates on and off,
  // with each tag setting. Each line must be the model's, text and
  // segments, and the hit column found alone its hit segment's start. The
  // reader reads through the source's kept blocks, as the writers read.
  std::mt19937 random(32);
  const std::string text = MixedText(random);
  const auto size = static_cast<std::int32_t>(text.size());
  TBufStream& reader = Load(text);
  TSynchroStream& source = *state.corpus.Texts.back().CorpusStreams;
  // Keeps the source's blocks while the test runs, so both readers read through the kept blocks.
  TReadCacheScope kept(source);
  // The model reads the same source through its own reader, so the two readers share no position
  // or tag state.
  TBufStream model(&source, state.ConcordConfig.DelimiterSet());

  struct Span {
    std::int32_t start, end;
  };
  // Fixed hits: the first and last bytes, empty hits at the start and at the end, spans across the
  // 64 KiB block ends, hits long enough to be shortened, and one of 9,000 bytes ending at the
  // text's end. Sixty random hits of up to 39 bytes follow.
  std::vector<Span> hits = {{0, 3},       {0, 0},          {size - 3, size}, {size - 1, size},
                            {size, size}, {65530, 65540},  {65536, 65539},   {131070, 131075},
                            {100, 700},   {40000, 50000},  {65000, 66000},   {size - 9000, size}};
  for (int i = 0; i < 60; ++i) {
    const auto start = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(size));
    hits.push_back({start, std::min(size, start + static_cast<std::int32_t>(random() % 40))});
  }
  const TLineFonts fonts = LineFontsOf(state.ConcordConfig);
  const struct {
    std::uint8_t type;
    std::int32_t size;
  } contexts[] = {{ctxCharacters, 0}, {ctxCharacters, 40}, {ctxCharacters, 2000}, {ctxWords, 1},
                  {ctxWords, 5},      {ctxWords, 300},     {ctxLines, 1},         {ctxLines, 3},
                  {ctxSentence, 1}};
  state.Sentences.SmartAbbrDetect = true;
  for (int wordTag = 0; wordTag <= 2; ++wordTag) {
    state.ConcordConfig.WordTag = static_cast<std::uint8_t>(wordTag);
    state.ConcordConfig.wTagStarts = {"<w "};
    // Both readers get the same settings and a cleared tag state for each tag setting, so any
    // difference between the lines comes from the builders.
    for (TBufStream* r : {&reader, &model}) {
      r->ApplySettings(state.ConcordConfig);
      r->ClearTagState();
    }
    for (const Span& span : hits) {
      TConcordItem hit;
      hit.HitStart = span.start;
      hit.HitEnd = span.end;
      // Collocates: stretches around the hit, some ranked.
      for (int slot = pc4L; slot <= pc4R; ++slot) {
        if (random() % 3 == 0) continue;
        // Left slots sit 6 bytes per step before the hit start, right slots 6 bytes per step after
        // its end. For a hit at 100, the slot two to the left starts at 88, clamped at 0. Each
        // slot is filled with a chance of two in three, and half of the filled slots get a rank
        // from 0 to 3.
        const std::int32_t at = slot <= pc1L ? span.start - (pc1L - slot + 1) * 6 : span.end + (slot - pc1R) * 6;
        hit.Words[slot] = pool.Intern("w");
        hit.WordStart[slot] = std::max(0, at);
        hit.WordEnd[slot] = std::max(0, at + 4);
        hit.CollocateRanks[slot] = static_cast<std::uint8_t>(random() % 2 == 0 ? random() % 4 : kNoRank);
      }
      for (const auto& context : contexts) {
        TLineSettings settings = Context(context.type, context.size);
        // One of the eight combinations of the three suppress flags, chosen at random for each
        // line.
        const int masks = static_cast<int>(random() % 8);
        settings.Mask = DisplayMask((masks & 1) != 0, (masks & 2) != 0, (masks & 4) != 0);
        // Half the lines highlight collocates from 3L to 2R with four ranks.
        if (random() % 2 == 0) {
          settings.CollocFirst = pc3L;
          settings.CollocLast = pc2R;
          settings.RankCount = 4;
          settings.CollocColor = 0x3080F0;
        }
        const TConcordLine line = BuildConcordLine(reader, hit, settings, fonts, state.Sentences, state.Language);
        const TConcordLine expected =
            test::BuildLineByCharacters(model, hit, settings, fonts, state.Sentences, state.Language);
        ASSERT_EQ(line.Text, expected.Text) << "hit " << span.start << ".." << span.end << ", context "
                                            << int(context.type) << ":" << context.size << ", word tags "
                                            << wordTag;
        ASSERT_EQ(line.Format, expected.Format) << "hit " << span.start << ".." << span.end;
        // The column alone, as the first pass of a text export asks for it.
        std::int32_t column = 0;
        for (const TSVFormatInfo& segment : line.Format)
          if (segment.Hit) {
            column = segment.Start;
            break;
          }
        ASSERT_EQ(ConcordLineHitColumn(reader, hit, settings, state.Sentences, state.Language), column)
            << "hit " << span.start << ".." << span.end << ", context " << int(context.type);
      }
    }
  }
}

// The cases fit one rule: each channel c becomes c - (c - c div 10) * rank / count, with halves
// rounded to even. For 255 at rank 1 of 4, 230 / 4 = 57.5 is rounded to 58, giving 197 = 0xC5. At
// rank 4, the channel falls to a tenth, 25. A count of 0 keeps the base colour.
TEST(CollocateRankColorTest, ShadesEachChannelWithHalvesToEven) {
  struct Case {
    std::int32_t base;
    int rank;
    int count;
    std::int32_t color;
  } cases[] = {
      {0x0000FF, 0, 4, 0x0000FF},  // rank 0: the base colour
      {0x0000FF, 1, 4, 0x0000C5},  // 255 - 57.5 -> 255 - 58 (58 is even)
      {0x0000FF, 3, 4, 0x000053},  // 255 - 172.5 -> 255 - 172
      {0x0000FF, 4, 4, 0x000019},  // rank N: a tenth (255 div 10 = 25)
      {0x6432C8, 1, 3, 0x46238C},  // channels 200, 50, 100 each on their own
      {0x0000FF, 2, 0, 0x0000FF},  // no ranks counted: the base colour
  };
  for (const Case& c : cases)
    EXPECT_EQ(CollocateRankColor(c.base, c.rank, c.count), c.color)
        << std::hex << c.base << " rank " << c.rank << " of " << c.count;
}

// With nothing suppressed, every class shows except ctNone. Suppressing words also hides
// delimiters but keeps white space. The first flag hides tags and the second hides part-of-speech
// tags.
TEST(DisplayMaskTest, SuppressFlagsRemoveTheirClasses) {
  const TCharTypeMask all = DisplayMask(false, false, false);
  for (TCharType t : {ctDelimiter, ctWhiteSpace, ctNewLine, ctWord, ctTag, ctWordTag})
    EXPECT_TRUE(MaskShows(all, t)) << int(t);
  EXPECT_FALSE(MaskShows(all, ctNone));
  const TCharTypeMask noWords = DisplayMask(false, false, true);
  EXPECT_FALSE(MaskShows(noWords, ctWord));
  EXPECT_FALSE(MaskShows(noWords, ctDelimiter));
  EXPECT_TRUE(MaskShows(noWords, ctWhiteSpace));
  EXPECT_FALSE(MaskShows(DisplayMask(true, false, false), ctTag));
  EXPECT_FALSE(MaskShows(DisplayMask(false, true, false), ctWordTag));
}

}  // namespace
}  // namespace korvane
