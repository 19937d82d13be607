// One compiled search pattern (TSearchContext) with its terms (TTerm), and
// the rules that every pattern of one search shares (TPatternRules).
//
// A text or tag pattern is read as tokens separated by spaces, tabs and
// word-count wildcards; each token becomes a word term, a word/tag pair of
// terms (tag search), or a word-count term ("@" skips a few words, "@@" any
// number). A regular-expression pattern becomes one term that holds the
// compiled expression. The context also carries the working state of the
// scan that uses it: the reader, the current token, where the current
// attempt and hit start and end. The scan itself (how terms are matched in
// sequence over a text) is in term_sequence.cpp, its skip-ahead for patterns
// that begin with plain characters in literal_skip.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corpus/buf_stream.h"
#include "search/byte_finder.h"
#include "corpus/concord_config.h"
#include "search/pattern_rules.h"
#include "search/regex_scan.h"
#include "search/scan_cursor.h"
#include "search/search_rec.h"
#include "search/word_match.h"

namespace korvane {

class TScanControl;
class TSynchroStream;

enum TTermKind : std::uint8_t {
  tkWord = 0,          // one word, by the word-pattern rules
  tkTag = 1,           // one part-of-speech tag, by the word-pattern rules
  tkMetaTag = 2,       // a tag that one of a meta tag's patterns matches
  tkRegex = 3,         // a regular expression over running text
  tkSkipWords = 4,     // skips MatchWordsLo to MatchWordsHi words
  tkSkipAnyWords = 5,  // skips any number of words, none included
};

class TTerm {
 public:
  // A term of kind tkRegex gets its compiled expression from the context that
  // adds it (TSearchContext::AddTerm).
  TTerm(TTermKind kind, std::string text);
  ~TTerm();
  TTerm(TTerm&&) noexcept;
  TTerm& operator=(TTerm&&) noexcept;

  TTermKind Kind;
  std::string Text;
  std::unique_ptr<TRegexScan> Regex;  // kind tkRegex only: the compiled expression and its scan

  // Kind tkMetaTag, filled when a run starts (TSearchContext::ResolveMetaTags):
  // the meta tag's patterns, case-folded as the search requires, or
  // MetaTagKnown false when no meta tag of this name exists any longer.
  bool MetaTagKnown = false;
  std::vector<std::string> MetaTagPatterns;

  // A tag term accepts a word that carries no tag when it is of kind tkTag
  // and its text is empty or the zero-or-more wildcard alone.
  bool AcceptsMissingTag(char wildCard0orMore) const;
};

// The text of the error a meta-tag term raises when its meta tag is gone.
std::string UnknownMetaTagMessage(const std::string& name);
// The text of the error a regular-expression term raises in the word matcher.
std::string MisplacedCaseMessage();

class TSearchContext : public TScanCursor {
 public:
  // Compiles the pattern under the rules (which must outlive the context).
  // In regular-expression mode throws ERegExp when it does not compile.
  TSearchContext(const std::string& pattern, const TPatternRules& rules,
                 std::string patternName = {});
  ~TSearchContext();
  TSearchContext(const TSearchContext&) = delete;
  TSearchContext& operator=(const TSearchContext&) = delete;

  // Adds a term; a term of kind tkRegex is compiled at once and throws
  // ERegExp when it does not compile.
  void AddTerm(TTermKind kind, std::string text);

  // Looks the meta tags of every meta-tag term up in the list as it is now.
  void ResolveMetaTags(const std::vector<TMetaTag>& metaTags);

  // The tag match: the current tag token against a term of kind tkTag or
  // tkMetaTag. Throws Exception "Unknown meta tag: <name>" when a meta-tag
  // term's meta tag no longer exists.
  bool MatchTag(std::string_view tag, const TTerm& term) const;

  const TPatternRules& Rules;
  TSearchMode Mode;
  std::vector<TTerm> Terms;
  int TermCount() const { return static_cast<int>(Terms.size()); }
  CharSet SkipSet;
  std::string EqualChars;
  bool CaseSensitive;
  CharSet DelimiterSet;
  std::string PatternName;

  // Finds the next match of the pattern from HitStart (the current position
  // of Reader) within Reader's range. On success HitStart is where the match
  // attempt began, HitEnd the position after it, and the reader stands at
  // HitEnd, so the next call continues there and matches of one pattern
  // never overlap. False when there is no further match in the range or the
  // search was cancelled. Polls control for cancel on every term tried (and
  // so lets pending messages run every 512th time) and reports progress
  // through it. Throws Exception "Unknown meta tag: ..." and "Missplaced
  // case." (a regular-expression term among word terms); these end the search.
  bool FindNext(TScanControl& control);

  // Points the context at a reader for the next scans (FindNext from the
  // reader's position within its range). source, when given, is the source
  // under the reader, which the skip-ahead may read directly in large chunks;
  // without it the skip-ahead reads through the reader.
  void Attach(TBufStream& reader, TSynchroStream* source);
  // Ends the scans of the reader attached: the context forgets it and gives
  // back the memory of the scan (the skip-ahead's chunk and the regular-
  // expression scan's window), so that a search of many patterns, which
  // scans with them one after another, holds that memory for one pattern at
  // a time rather than for all (a batch held 66 KB a pattern).
  void Detach();

  // --- Working state of the word scan -------------------------------------
  // (The reader, its source and the last hit are the TScanCursor this
  // context is; Attach sets the reader and source.)
  char WordBuffer[256] = {};     // the current token, at most 255 characters
  std::size_t WordLength = 0;
  TCharType TokenKind = ctNone;  // in tag search: ctWord or ctWordTag

 private:
  void Tokenize(const std::string& pattern);
  void AddTagSearchToken(const std::string& token);
  bool IsMetaTagName(const std::string& name) const;
  void PrepareLiteralPrefix();
  void PrepareAnchor();

  // The term sequence (term_sequence.cpp).
  bool TryTerm(int i);
  bool MatchPair(int i);
  bool SkipWords(int i);
  bool SkipAnyWords(int i);
  bool ReadToken();
  bool ReadTextToken();
  bool ReadTagToken();
  void TakeTagValue(bool cut);
  void GiveBackToken();
  void SkipFollowing(TCharType kind);
  bool ReadWordUnit();
  void HoldAtZero();
  bool MatchWordTerm(const TTerm& term) const;
  // The skip-ahead (literal_skip.cpp).
  enum class TChunkAttempt { Match, NoMatch, Undecided };
  bool SkipToLiteralPrefix();
  TChunkAttempt AttemptWordInChunk();
  bool SkipInChunks();
  bool SkipByteByByte();
  bool PrefixAt(const unsigned char* bytes) const;
  std::int32_t NextAnchorStop(const unsigned char* bytes, std::int32_t q, std::int32_t end) const;

  TScanControl* control_ = nullptr;
  bool first_ = false;              // the attempt's first term is not decided yet
  std::int32_t attemptStart_ = 0;   // where a failed attempt restarts
  bool lastTokenEmpty_ = true;      // the last token read met the end of the range
  std::int32_t tokenStart_ = 0;     // position before the last token was read
  std::int32_t attemptStartBefore_ = 0;  // attemptStart_ before the last token

  // The literal start of the first term, when the scan may skip ahead to the
  // next token that begins with it (text search without skipping or equal
  // characters); empty otherwise. skipClass_ marks delimiters and the bytes
  // that fold to the prefix's first byte, and 0 as the end.
  static constexpr std::uint8_t kPrefixStart = 4;
  static constexpr std::uint8_t kRangeEnd = 8;  // the 0 read at the end (or a zero byte)
  std::string literalPrefix_;
  std::array<std::uint8_t, 256> skipClass_{};
  // The pattern is one word of plain characters, the prefix itself: an
  // attempt is decided by the byte after the prefix (AttemptWordInChunk).
  bool wholeWordPrefix_ = false;
  // The prefix character the chunked skip-ahead looks for first (the rarest
  // in English text whose case variants the finder can hold), -1 for none,
  // and the finder of its variants and the zero byte.
  std::int32_t anchor_ = -1;
  TByteFinder anchorFinder_;
  TByteFinder anchorLetters_;  // the anchor's variants without the zero byte
  // A second prefix character, partnerOffset_ bytes from the anchor (0 for
  // none), and the finder of its variants: an anchor byte is a stop only
  // where its partner stands too, so a common prefix ("the") stops the scan
  // at few bytes that cannot begin it.
  std::int32_t partnerOffset_ = 0;
  TByteFinder partnerFinder_;
  // The skip-ahead's own window on Source: chunkLength_ bytes from chunkStart_.
  std::vector<unsigned char> chunk_;
  std::int32_t chunkStart_ = 0;
  std::int32_t chunkLength_ = 0;
};

}  // namespace korvane
