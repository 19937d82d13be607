// The printing service: margins, page decoration, page breaks and the three
// kinds of line.
#include "output/print_layout.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "base/host.h"
#include "base/version.h"

namespace korvane {

namespace {

// At 300 dpi these margins come to 177 device units at the sides (15 / 25.4 * 300 = 177.2) and 236
// at top and bottom.
constexpr double kSideMarginMm = 15;
constexpr double kTopBottomMarginMm = 20;
// The header's text ends this far above the top margin, the rule this far.
constexpr double kHeaderGapMm = 4;
constexpr double kRuleGapMm = 2;
// The footer starts this far below the bottom edge.
constexpr double kFooterGapMm = 2;
// Without tab stops a tab advances to the next multiple of this many "0".
constexpr int kDefaultTabCharacters = 8;

// The font is taken by value, so systemFont_ keeps its own style.
TFont WithStyle(TFont font, int style) {
  font.Style = style;
  return font;
}

}  // namespace

std::string PrintFooterText(const std::string& date, const std::string& time) {
  return std::string("Printed by ") + kProductName + " " + kProductVersion + " on " + date +
         " at " + time;
}

std::string NoPrintersMessage() { return "ERROR: There are no printers installed."; }

int MillimetresToDevice(double n, int resolution) {
  return static_cast<int>(std::lround(n / 25.4 * resolution));
}

// 96 screen pixels make one inch: 100 pixels at 300 dpi is 312.5, which lround rounds away from
// zero to 313.
int ScreenToDevice(int n, int resolution) {
  return static_cast<int>(std::lround(static_cast<double>(n) * resolution / 96.0));
}

TPrintLayout::TPrintLayout(TPrintPainter& painter, Host& host, const TFont& systemFont)
    : painter_(painter), host_(host), systemFont_(systemFont) {}

// A job left running, such as after an exception between Begin and End, is dropped rather than
// sent.
TPrintLayout::~TPrintLayout() {
  if (running_) Abort();
}

bool TPrintLayout::Begin(const std::string& title, const std::string& footer) {
  header_ = title;
  footer_ = footer;
  if (!painter_.HasDestination()) {
    host_.ShowError(NoPrintersMessage());
    return false;
  }
  if (!painter_.Setup()) return false;
  // running_ is set only once BeginDoc has returned, so when BeginDoc itself throws, Abort in the
  // handler does nothing; a throw from the margin or decoration steps does drop the started job.
  try {
    metrics_ = painter_.BeginDoc(header_);
    running_ = true;
    margins_.Left = MillimetresToDevice(kSideMarginMm, metrics_.ResolutionX);
    // Right and Bottom are coordinates from the page's left and top edges, not widths, so the
    // printable band is Left..Right by Top..Bottom.
    margins_.Right = metrics_.PageWidth - MillimetresToDevice(kSideMarginMm, metrics_.ResolutionX);
    margins_.Top = MillimetresToDevice(kTopBottomMarginMm, metrics_.ResolutionY);
    margins_.Bottom =
        metrics_.PageHeight - MillimetresToDevice(kTopBottomMarginMm, metrics_.ResolutionY);
    pageNumber_ = 1;
    y_ = margins_.Top;
    DecoratePage();
  } catch (...) {
    Abort();
    throw;
  }
  return true;
}

void TPrintLayout::End() {
  if (!running_) return;
  // Clearing running_ first makes a second End, or a later Abort or destructor, do nothing.
  running_ = false;
  painter_.EndDoc();
}

void TPrintLayout::Abort() {
  if (!running_) return;
  running_ = false;
  painter_.Abort();
}

void TPrintLayout::DecoratePage() {
  const TPrintRect page{0, 0, metrics_.PageWidth, metrics_.PageHeight};
  painter_.SetFont(WithStyle(systemFont_, fsBold));
  // The header sits above the top margin: its top is one bold "H" height plus 4 mm above Top. The
  // page number is right-aligned on the right margin, and the rule lies 2 mm above Top. The whole
  // page is the clip, so decoration outside the margins is drawn.
  const int headerY = margins_.Top - painter_.TextHeight("H") -
                      MillimetresToDevice(kHeaderGapMm, metrics_.ResolutionY);
  painter_.DrawText(margins_.Left, headerY, header_, page);
  const std::string pageText = "Page " + std::to_string(pageNumber_);
  painter_.DrawText(margins_.Right - painter_.TextWidth(pageText), headerY, pageText, page);
  painter_.DrawLine(margins_.Left, margins_.Right,
                    margins_.Top - MillimetresToDevice(kRuleGapMm, metrics_.ResolutionY), 1);
  // This leaves the italic font current, so every caller of NewPage sets its own font again
  // afterwards.
  painter_.SetFont(WithStyle(systemFont_, fsItalic));
  painter_.DrawText(margins_.Left,
                    margins_.Bottom + MillimetresToDevice(kFooterGapMm, metrics_.ResolutionY),
                    footer_, page);
}

void TPrintLayout::NewPage() {
  painter_.NewPage();
  ++pageNumber_;
  y_ = margins_.Top;
  DecoratePage();
}

void TPrintLayout::DrawTabbed(const std::string& text, const std::vector<int>& tabStops,
                              int height) {
  const TPrintRect band{margins_.Left, y_, margins_.Right, y_ + height};
  // The default step is eight "0" widths, at least 8 units even when the font reports a zero
  // width, so the division below never divides by zero.
  const int defaultStep = kDefaultTabCharacters * std::max(1, painter_.TextWidth("0"));
  const int space = painter_.TextWidth(" ");
  int x = 0;  // from the left margin
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = text.find('\t', from);
    const std::string piece = text.substr(from, tab == std::string::npos ? tab : tab - from);
    if (!piece.empty()) painter_.DrawText(margins_.Left + x, y_, piece, band);
    if (tab == std::string::npos) break;
    x += painter_.TextWidth(piece);
    // The next stop right of x: the given stops, the multiples of a single
    // stop or of the default step, else one space further.
    int next = -1;
    // With one stop or none, x advances to the next multiple strictly right of it: with a 200-unit
    // step, x = 230 goes to 400, and x = 200 also goes to 400. With several stops the first one
    // beyond x wins, and past the last stop a tab is one space wide.
    if (tabStops.size() == 1 || tabStops.empty()) {
      const int step = tabStops.empty() ? defaultStep : std::max(1, tabStops.front());
      next = (x / step + 1) * step;
    } else {
      for (int stop : tabStops)
        if (stop > x) {
          next = stop;
          break;
        }
      if (next < 0) next = x + space;
    }
    x = next;
    from = tab + 1;
  }
}

void TPrintLayout::TabbedLine(const TFont& font, const std::string& text,
                              const std::vector<int>& tabStops) {
  painter_.SetFont(font);
  // The line's height comes from its own text, and the page breaks before the line when it would
  // cross the bottom margin.
  const int height = painter_.TextHeight(text);
  if (y_ + height > margins_.Bottom) {
    NewPage();
    painter_.SetFont(font);
  }
  DrawTabbed(text, tabStops, height);
  y_ += height;
}

std::vector<std::string> TPrintLayout::WrapLines(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    // Paragraphs end at CR, LF or the pair CRLF, which counts as one break; an empty paragraph
    // still yields one empty line.
    const std::size_t stop = text.find_first_of("\r\n", from);
    const std::string paragraph = text.substr(from, stop == std::string::npos ? stop : stop - from);
    // Each line takes as many characters as fit and breaks at the last space
    // among them; the spaces at a break go, all others stay. A word wider
    // than the whole line is broken between characters, so nothing is cut
    // off.
    const std::size_t n = paragraph.size();
    std::size_t start = 0;
    if (n == 0) lines.emplace_back();
    while (start < n) {
      std::size_t end = start;
      while (end < n && painter_.TextWidth(paragraph.substr(start, end + 1 - start)) <= width) ++end;
      if (end == n) {
        lines.push_back(paragraph.substr(start));
        break;
      }
      // rfind starts at end itself, so a space that did not fit is also a break point. In "ab cd"
      // with "ab c" fitting, end is 4 and the space is at 2, giving "ab" and then the next line
      // starts at "cd".
      const std::size_t space = paragraph.rfind(' ', end);
      // A space at start would give an empty line, so this case also breaks between characters.
      if (space != std::string::npos && space > start) {
        lines.push_back(paragraph.substr(start, space - start));
        start = paragraph.find_first_not_of(' ', space);
        if (start == std::string::npos) start = n;
      } else {
        // At least one character per line, even one wider than width, so the loop always moves on.
        end = std::max(end, start + 1);
        lines.push_back(paragraph.substr(start, end - start));
        start = end;
      }
    }
    if (stop == std::string::npos) break;
    from = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

void TPrintLayout::WrappedText(const TFont& font, const std::string& text) {
  painter_.SetFont(font);
  // Clamped to 1 so the division by lineHeight below is defined.
  const int lineHeight = std::max(1, painter_.TextHeight("H"));
  const std::vector<std::string> lines = WrapLines(text, margins_.Right - margins_.Left);
  std::size_t next = 0;
  while (next < lines.size()) {
    // The number of whole lines left on this page: 1000 units left at 45 per line gives 22.
    auto fits = static_cast<std::size_t>(std::max(0, (margins_.Bottom - y_) / lineHeight));
    // A page that cannot hold one line still gets one, so a paragraph
    // always ends.
    if (fits == 0 && y_ == margins_.Top) fits = 1;
    if (fits == 0) {
      NewPage();
      painter_.SetFont(font);
      continue;
    }
    const std::size_t count = std::min(fits, lines.size() - next);
    // The clip band covers exactly the count lines drawn on this page.
    const TPrintRect band{margins_.Left, y_, margins_.Right,
                          y_ + static_cast<int>(count) * lineHeight};
    for (std::size_t k = 0; k < count; ++k)
      painter_.DrawText(margins_.Left, y_ + static_cast<int>(k) * lineHeight, lines[next + k],
                        band);
    y_ += static_cast<int>(count) * lineHeight;
    next += count;
    // A new page follows only when lines remain, so the cursor stays just below the paragraph's
    // last line.
    if (next < lines.size()) {
      NewPage();
      painter_.SetFont(font);
    }
  }
}

void TPrintLayout::KwicLine(const TFont& font, const std::string& number,
                            const std::string& left, const std::string& right,
                            const std::string& hit) {
  painter_.SetFont(font);
  const int lineHeight = painter_.TextHeight("H");
  if (y_ + lineHeight > margins_.Bottom) {
    NewPage();
    painter_.SetFont(font);
  }
  // The number column is as wide as that many "0", so numbers of equal length line up whatever
  // digits they hold.
  const int numberWidth = painter_.TextWidth(std::string(number.size(), '0'));
  painter_.DrawText(margins_.Left, y_, number,
                    TPrintRect{margins_.Left, y_, margins_.Right, y_ + lineHeight});
  const TPrintRect area{margins_.Left + numberWidth, y_, margins_.Right, y_ + lineHeight};
  const int hitWidth = painter_.TextWidth(hit);
  // The hit is centred in the area right of the number. With an area spanning 200 to 2000 and a
  // hit 300 wide, hitX is 950, the left context ends at 950 and the right context starts at 1250.
  // Both are clipped to the area, so long contexts are cut at the number column and at the right
  // margin.
  const int hitX = (area.Left + area.Right) / 2 - hitWidth / 2;
  painter_.DrawText(hitX - painter_.TextWidth(left), y_, left, area);
  painter_.DrawText(hitX, y_, hit, area);
  painter_.DrawText(hitX + hitWidth, y_, right, area);
  y_ += lineHeight;
}

}  // namespace korvane
