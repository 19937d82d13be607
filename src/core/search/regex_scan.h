// The regular-expression scan of one pattern (TRegexScan).
//
// In regular-expression mode a pattern is one term holding a compiled
// expression, and finding its next match is not done token by token but by
// feeding the text to the expression engine in windows. The term owns a
// TRegexScan; the word scan hands it the cursor of the pattern
// (scan_cursor.h) and the rules of the search (pattern_rules.h), which are
// all the two scans share, so that nothing outside regex_scan.cpp needs the
// engine's own headers and this scan needs nothing of the word scan.
#pragma once

#include <memory>
#include <string>

namespace korvane {

class TRegExp;
class TRegexWindow;
class TScanControl;
struct TPatternRules;
struct TScanCursor;

class TRegexScan {
 public:
  // Compiles text with the tables of the rules (ASCII tables when the rules
  // carry none); the rules must outlive the scan. Throws ERegExp with the
  // engine's message when the text does not compile.
  TRegexScan(const std::string& text, const TPatternRules& rules);
  ~TRegexScan();
  TRegexScan(const TRegexScan&) = delete;
  TRegexScan& operator=(const TRegexScan&) = delete;

  // Finds the next match from the current position of the cursor's Reader
  // within the reader's range. The text is read into a window of 8,192
  // characters in which every run of carriage returns and line feeds is one
  // space and the skipping characters are left out; hits keep their real
  // text positions. On success sets HitStart and HitEnd (a hit never ends
  // with a line break) and leaves the reader at HitEnd. The filled window is
  // kept between calls: when the next search starts where the last hit
  // ended, on the same reader and range, it goes on in that window (the hits
  // are those a window filled anew would give). Stretches of text that hold
  // none of the texts every match contains are leapt over without filling
  // the window. Polls control for cancel once every 128 bytes it reads (so
  // lets pending messages run) and reports progress through it. Returns
  // false when there is no further match or the search was cancelled. Throws
  // Exception "Internal regexp error." when the engine cannot finish a
  // search.
  bool FindNext(TScanCursor& cursor, TScanControl& control);
  // Gives back the window's memory; the next search fills a new one.
  void ReleaseWindow();

 private:
  const TPatternRules& rules_;
  std::unique_ptr<TRegExp> regExp_;
  std::unique_ptr<TRegexWindow> window_;  // made at the first search
};

}  // namespace korvane
