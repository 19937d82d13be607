// The printing service: one print job laid out on pages.
//
// TPrintLayout keeps the job's state (header and footer texts, resolution,
// page size, margins, page number and the current vertical position) and
// puts three kinds of line on paper: a plain line with tab stops, a
// word-wrapped paragraph, and a keyword-in-context line with the hit centred.
// It decorates every page with the title, "Page N", a rule and the footer.
//
// It draws only through TPrintPainter, a small device interface (page
// metrics, text extents, draw text and lines, new page, abort), so the whole
// layout runs in tests against a recording painter and in the desktop
// program against a real printer. Everything here runs on the user-interface
// thread; nothing lets pending messages run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/font.h"

namespace korvane {

class Host;

// A rectangle in device units, [Left, Right) × [Top, Bottom).
struct TPrintRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// What a printer reports once its job has started.
struct TPageMetrics {
  int ResolutionX = 300;  // dots per inch
  int ResolutionY = 300;
  int PageWidth = 0;  // the physical page, in device units
  int PageHeight = 0;
};

// A printer as the layout sees it. Texts are bytes of the language's code
// page; positions and sizes are device units.
class TPrintPainter {
 public:
  virtual ~TPrintPainter() = default;

  // Whether any destination exists at all (a printer, or a file).
  virtual bool HasDestination() = 0;
  // The printer setup dialog; false when the user cancels it.
  virtual bool Setup() = 0;
  // Starts the job under title and reports the page. Throws on failure.
  virtual TPageMetrics BeginDoc(const std::string& title) = 0;
  virtual void SetFont(const TFont& font) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  // The height of one line of text in the current font.
  virtual int TextHeight(const std::string& text) = 0;
  // Draws text with its top-left corner at (x, y), clipped to clip.
  virtual void DrawText(int x, int y, const std::string& text, const TPrintRect& clip) = 0;
  // A solid horizontal line of the given width.
  virtual void DrawLine(int x1, int x2, int y, int width) = 0;
  virtual void NewPage() = 0;
  // Sends the job to the printer.
  virtual void EndDoc() = 0;
  // Drops the job.
  virtual void Abort() = 0;
};

// "Printed by Korvane 2.2 on <date> at <time>", the date and the time in the
// platform's formats.
std::string PrintFooterText(const std::string& date, const std::string& time);
// "ERROR: There are no printers installed."
std::string NoPrintersMessage();

// n millimetres in device units at resolution dots per inch, rounded.
int MillimetresToDevice(double n, int resolution);
// n screen pixels (96 per inch) in device units, rounded: tab stops taken
// from screen columns.
int ScreenToDevice(int n, int resolution);

class TPrintLayout {
 public:
  // systemFont is the font of the page decoration (bold header, italic
  // footer). host shows the message when there is no printer. Both, and
  // painter, must outlive the layout.
  TPrintLayout(TPrintPainter& painter, Host& host, const TFont& systemFont);
  // A job that was begun and not ended is aborted.
  ~TPrintLayout();
  TPrintLayout(const TPrintLayout&) = delete;
  TPrintLayout& operator=(const TPrintLayout&) = delete;

  // Stores the texts, asks for the printer (the message "ERROR: There are
  // no printers installed." and false when there is none; false when the
  // setup dialog is cancelled), starts the job titled with the header,
  // computes the margins and decorates page 1. An error while starting
  // aborts the job and propagates.
  bool Begin(const std::string& title, const std::string& footer);
  // Ends the job: the pages go to the printer.
  void End();
  // Drops the job after an error.
  void Abort();

  void NewPage();
  // A line at the left margin with tabs at the given stops (device units
  // from the left margin; one stop repeats at its multiples; none: every
  // eight "0" widths), clipped to the margins and one line high. Starts a
  // new page first when the line does not fit.
  void TabbedLine(const TFont& font, const std::string& text, const std::vector<int>& tabStops);
  // A paragraph word-wrapped between the margins: the lines that fit on this
  // page, the rest at the top of the next page(s).
  void WrappedText(const TFont& font, const std::string& text);
  // number at the left margin in a column as wide as as many "0" as it has
  // characters; in the area right of it, hit centred with left ending right
  // before it and right starting right after it.
  void KwicLine(const TFont& font, const std::string& number, const std::string& left,
                const std::string& right, const std::string& hit);

  int PageNumber() const { return pageNumber_; }
  // The printer's horizontal resolution, once the job has begun.
  int ResolutionX() const { return metrics_.ResolutionX; }
  // The current vertical position, in device units.
  int Position() const { return y_; }
  // The printable band: left margin, top margin, right edge, bottom edge.
  TPrintRect Margins() const { return margins_; }

 private:
  void DecoratePage();
  // text split at its line breaks and word-wrapped to width.
  std::vector<std::string> WrapLines(const std::string& text, int width);
  // Draws text at x in the current band of one line height, expanding tabs.
  void DrawTabbed(const std::string& text, const std::vector<int>& tabStops, int height);

  TPrintPainter& painter_;
  Host& host_;
  TFont systemFont_;
  std::string header_;
  std::string footer_;
  TPageMetrics metrics_;
  TPrintRect margins_;
  int pageNumber_ = 0;
  int y_ = 0;
  bool running_ = false;
};

}  // namespace korvane
