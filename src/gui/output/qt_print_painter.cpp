// The print layout's device on a Qt printer.
#include "gui/output/qt_print_painter.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "base/errors.h"
#include "gui/app/gui_messages.h"
#include "gui/app/qt_convert.h"
#include "gui/app/text_codec.h"

namespace korvane::gui {

QtPrintPainter::QtPrintPainter(QPrinter& printer, const TextCodec& codec, QWidget* parent)
    : printer_(printer), codec_(codec), parent_(parent) {}

QtPrintPainter::~QtPrintPainter() {
  // A painter still active here means neither EndDoc nor Abort ran, for example after an exception
  // between BeginDoc and EndDoc; ending it keeps the printer from being left with an open painter.
  if (painter_.isActive()) painter_.end();
}

bool QtPrintPainter::HasDestination() { return true; }

bool QtPrintPainter::Setup() {
  // Without a printer the dialog starts on its file destination.
  if (QPrinterInfo::availablePrinterNames().isEmpty() && printer_.outputFileName().isEmpty())
    printer_.setOutputFormat(QPrinter::PdfFormat);
  QPrintDialog dialog(&printer_, parent_);
  // The dialog writes the chosen printer, file and page size into printer_, and BeginDoc then
  // reads them from there; PrintToFile keeps the file choice available.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  return dialog.exec() == QDialog::Accepted;
}

TPageMetrics QtPrintPainter::BeginDoc(const std::string& title) {
  printer_.setDocName(codec_.Decode(title));
  printer_.setFullPage(true);  // coordinates from the physical page's corner
  // A failed begin throws, so none of the drawing methods ever runs on an inactive painter.
  if (!painter_.begin(&printer_)) throw Exception(S(PrinterErrorMessage()));
  TPageMetrics metrics;
  metrics.ResolutionX = printer_.logicalDpiX();
  metrics.ResolutionY = printer_.logicalDpiY();
  // The page size is taken in device pixels at the printer's resolution. With setFullPage(true)
  // this is the whole sheet, which is the same coordinate space that DrawText and DrawLine use.
  const QRect page = printer_.pageLayout().fullRectPixels(printer_.resolution());
  metrics.PageWidth = page.width();
  metrics.PageHeight = page.height();
  return metrics;
}

void QtPrintPainter::SetFont(const TFont& font) {
  // Building the QFont for the printer as its paint device scales it to the printer's resolution,
  // so TextWidth and TextHeight measure in the units the layout draws in.
  painter_.setFont(QFont(ToQFont(font), &printer_));
  painter_.setPen(ToQColor(font.Color));
}

int QtPrintPainter::TextWidth(const std::string& text) {
  return QFontMetrics(painter_.font(), &printer_).horizontalAdvance(codec_.Decode(text));
}

// The height does not depend on the text: every text is one font line high.
int QtPrintPainter::TextHeight(const std::string&) {
  return QFontMetrics(painter_.font(), &printer_).height();
}

void QtPrintPainter::DrawText(int x, int y, const std::string& text, const TPrintRect& clip) {
  painter_.save();
  // The clip's Right and Bottom are exclusive, while QRect's two-corner form is inclusive, hence
  // the -1. For example, Left 10 and Right 20 give a clip 10 pixels wide.
  painter_.setClipRect(QRect(QPoint(clip.Left, clip.Top), QPoint(clip.Right - 1, clip.Bottom - 1)));
  // y is the top of the text line, but drawText places the baseline, so the font's ascent is added
  // to y.
  painter_.drawText(QPoint(x, y + QFontMetrics(painter_.font(), &printer_).ascent()), codec_.Decode(text));
  painter_.restore();
}

void QtPrintPainter::DrawLine(int x1, int x2, int y, int width) {
  // save and restore keep the pen that SetFont set for the text colour.
  painter_.save();
  painter_.setPen(QPen(Qt::black, width, Qt::SolidLine));
  painter_.drawLine(x1, y, x2, y);
  painter_.restore();
}

void QtPrintPainter::NewPage() {
  if (!printer_.newPage()) throw Exception(S(PrinterErrorMessage()));
}

void QtPrintPainter::EndDoc() {
  if (painter_.isActive()) painter_.end();
}

void QtPrintPainter::Abort() {
  // The run is aborted before the painter is ended.
  printer_.abort();
  if (painter_.isActive()) painter_.end();
}

std::string CurrentPrintFooter() {
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  const QString date = locale.toString(now.date(), QLocale::ShortFormat);
  const QString time = locale.toString(now.time(), timeFormat.trimmed());
  // toLatin1 replaces characters outside Latin-1 with '?'.
  return PrintFooterText(date.toLatin1().toStdString(), time.toLatin1().toStdString());
}

}  // namespace korvane::gui
