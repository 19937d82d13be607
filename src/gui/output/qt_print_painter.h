// QtPrintPainter: the print layout's device on a Qt printer. It runs the
// print dialog (where a PDF file is always a destination), opens a painter
// on the printer with the whole physical page as its coordinate space, and
// draws the layout's texts, decoded from the language's code page.
#pragma once

#include <QPainter>

#include "output/print_layout.h"

class QPrinter;
class QWidget;

namespace korvane::gui {

class TextCodec;

class QtPrintPainter final : public TPrintPainter {
 public:
  // parent owns the print dialog. printer, codec and parent must outlive
  // the painter.
  QtPrintPainter(QPrinter& printer, const TextCodec& codec, QWidget* parent);
  ~QtPrintPainter() override;

  // A PDF file can always be written, so there is always a destination.
  bool HasDestination() override;
  bool Setup() override;
  TPageMetrics BeginDoc(const std::string& title) override;
  void SetFont(const TFont& font) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void DrawText(int x, int y, const std::string& text, const TPrintRect& clip) override;
  void DrawLine(int x1, int x2, int y, int width) override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;

 private:
  QPrinter& printer_;
  const TextCodec& codec_;
  QWidget* parent_;
  QPainter painter_;
};

// The print footer with today's date in the system's short date format and
// the time in its long time format (without a time zone).
std::string CurrentPrintFooter();

}  // namespace korvane::gui
