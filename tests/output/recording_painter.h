// A printer for tests: fixed metrics and character widths, and a list of
// everything drawn, page by page.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "output/print_layout.h"

namespace korvane::test {

class RecordingPainter final : public TPrintPainter {
 public:
  struct Text {
    int page;
    int x, y;
    std::string text;
    TPrintRect clip;
    int style;  // of the font it was drawn in
  };
  struct Rule {
    int page;
    int x1, x2, y, width;
  };

  // 254 dots per inch: one millimetre is ten units.
  TPageMetrics metrics{254, 254, 1000, 600};
  bool hasDestination = true;
  bool setupAccepted = true;
  bool beginFails = false;
  // A space is narrower than every other character, so a column measured on
  // the wrong string shows.
  int charWidth = 10, spaceWidth = 5, lineHeight = 50;

  int page = 0;  // 0 before BeginDoc
  std::string title;
  bool ended = false, aborted = false;
  std::vector<Text> texts;
  std::vector<Rule> rules;
  TFont font;

  bool HasDestination() override { return hasDestination; }
  bool Setup() override { return setupAccepted; }
  TPageMetrics BeginDoc(const std::string& t) override {
    if (beginFails) throw std::runtime_error("printer gone");
    title = t;
    page = 1;
    return metrics;
  }
  void SetFont(const TFont& f) override { font = f; }
  int TextWidth(const std::string& text) override {
    int width = 0;
    for (char c : text) width += c == ' ' ? spaceWidth : charWidth;
    return width;
  }
  int TextHeight(const std::string&) override { return lineHeight; }
  void DrawText(int x, int y, const std::string& text, const TPrintRect& clip) override {
    texts.push_back({page, x, y, text, clip, font.Style});
  }
  void DrawLine(int x1, int x2, int y, int width) override {
    rules.push_back({page, x1, x2, y, width});
  }
  void NewPage() override { ++page; }
  void EndDoc() override { ended = true; }
  void Abort() override { aborted = true; }

  // The texts drawn on page p in the given font style, in drawing order.
  std::vector<Text> On(int p, int style) const {
    std::vector<Text> found;
    for (const Text& t : texts)
      if (t.page == p && t.style == style) found.push_back(t);
    return found;
  }
  const Text* Find(const std::string& text) const {
    for (const Text& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
};

}  // namespace korvane::test
