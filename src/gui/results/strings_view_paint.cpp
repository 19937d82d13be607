// The line view's drawing: the visible lines (by the owner or by the default
// drawing, which aligns, centres on the centring segment and draws every run
// in its segment's font and colour), the label column and the focus frame.
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTimer>

#include <algorithm>

#include "corpus/file_strings.h"
#include "gui/app/qt_convert.h"
#include "gui/results/strings_view.h"

namespace korvane::gui {
namespace {

// One past QRect::bottom(), which is top+height-1. This makes it the exclusive lower edge used to
// stop drawing.
int Bottom(const QRect& r) { return r.top() + r.height(); }

QString Displayed(QString text) {
  // A tab is drawn as one space. The length stays the same, so run offsets computed on the raw
  // sub-line still index the displayed text.
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return text;
}

// The end (exclusive, 0-based in the sub-line) of the run that starts at from:
// the next segment boundary or the sub-line's end.
int RunEnd(const TSVFormatArray& format, int firstPosition, int from, int length) {
  // Segments are taken in array order, and the first one that does not end at or before position
  // decides. Example: with firstPosition 1 and a segment at Start 5, Length 3, from 0 gives a run
  // of 0..3 (unformatted), and from 4 gives 4..6, ending at 8-1 = 7.
  const int position = firstPosition + from;  // 1-based in the line
  for (const TSVFormatInfo& segment : format) {
    const int end = segment.Start + segment.Length;
    if (position < segment.Start) return std::min(length, segment.Start - firstPosition);
    if (position < end) return std::min(length, end - firstPosition);
  }
  return length;
}

}  // namespace

// Each channel is XORed and alpha is left at opaque. Example: a red run (255,0,0) on white
// selected text (255,255,255) draws as (0,255,255).
QColor TStringsView::SelectedRunColor(const QColor& run, const QColor& selectedText) {
  return QColor(run.red() ^ selectedText.red(), run.green() ^ selectedText.green(),
                run.blue() ^ selectedText.blue());
}

QColor TStringsView::InactiveSelectionColor() const { return palette().color(QPalette::Midlight); }

int TStringsView::SubLineWidth(const QString& subLine, int firstPosition, const TSVFormatArray& format,
                               int* centreStart) const {
  int x = 0;
  const int length = static_cast<int>(subLine.size());
  for (int from = 0; from < length;) {
    const int to = RunEnd(format, firstPosition, from, length);
    const TSVFormatInfo* segment = SegmentAt(format, firstPosition + from);
    const QFontMetrics metrics(segment != nullptr ? SegmentFont(segment->Font) : font());
    const int width = metrics.horizontalAdvance(Displayed(subLine.mid(from, to - from)));
    // Only the first centring run is recorded, because a non-negative value stops further writes.
    // The caller must pass a negative start to receive it.
    if (segment != nullptr && segment->Centring != 0 && centreStart != nullptr && *centreStart < 0) *centreStart = x;
    x += width;
    from = to;
  }
  return x;
}

int TStringsView::DefaultDrawItem(QPainter& painter, const QRect& rect, const TSVFormatArray& format,
                                  int startIndex, const TSVStringsArray& lines, TSVOwnerDrawState state) const {
  QColor text = fontColor_;
  QColor background = Color();
  // Without focus, selected text uses WindowText on the Midlight background instead of the
  // highlight pair.
  const QColor selectedText =
      hasFocus() ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::WindowText);
  const bool selected = state.Selected && !state.Disabled;
  // The disabled state overrides selection: a disabled line is never drawn as selected.
  if (state.Disabled) {
    text = palette().color(QPalette::Disabled, QPalette::Text);
  } else if (selected) {
    text = selectedText;
    background = hasFocus() ? palette().color(QPalette::Highlight) : InactiveSelectionColor();
  }
  painter.fillRect(rect, background);

  const int leftStart = rect.left() + 2;
  const int rightEdge = rect.left() + rect.width() - 2;
  const int available = rightEdge - leftStart;
  int widest = 0;
  int firstPosition = 1;
  // Sub-lines before startIndex only advance firstPosition. This works because the sub-lines
  // together are the line, so their lengths give the 1-based line position where the drawn
  // sub-line begins.
  for (int k = 0; k < startIndex && k < static_cast<int>(lines.size()); ++k)
    firstPosition += static_cast<int>(lines[static_cast<std::size_t>(k)].size());

  int y = rect.top();
  for (int k = std::max(0, startIndex); k < static_cast<int>(lines.size()); ++k) {
    const QString& subLine = lines[static_cast<std::size_t>(k)];
    int centreStart = -1;
    const int width = SubLineWidth(subLine, firstPosition, format, &centreStart);
    widest = std::max(widest, width);
    int x = leftStart;
    if (alignment_ == TAlignment::taRightJustify) {
      // Centring places the centring run's start at available/2-2 from the painter's origin.
      // Example: width 404 gives available 400; with centreStart 120, x = 200-2-120 = 78, so the
      // run starts at 198. A line without such a run is centred as a whole within the margins.
      x = rightEdge - width;
    } else if (alignment_ == TAlignment::taCenter) {
      // The centring segment of every line begins in the same column, the
      // middle of the view, whatever its own width: hits of unequal width
      // ("The", "the", "thee") would otherwise start a few pixels apart.
      x = centreStart >= 0 ? available / 2 - 2 - centreStart : leftStart + (available - width) / 2;
    }
    // The horizontal offset is counted in characters and becomes pixels through the average
    // character width.
    x -= hOffset_ * charWidth_;

    const int length = static_cast<int>(subLine.size());
    for (int from = 0; from < length;) {
      const int to = RunEnd(format, firstPosition, from, length);
      const TSVFormatInfo* segment = SegmentAt(format, firstPosition + from);
      QFont runFont = font();
      QColor color = text;
      if (segment != nullptr) {
        runFont = SegmentFont(segment->Font);
        if (!state.Disabled) {
          // A segment colour of 0 means it has no colour of its own, so fontColor_ is used. In a
          // selected line, formatted runs are XORed with the selected text colour, while
          // unformatted runs take that colour directly.
          const QColor own = segment->Font.Color != 0 ? ToQColor(segment->Font.Color) : fontColor_;
          color = selected ? SelectedRunColor(own, selectedText) : (segment->Font.Color != 0 ? own : text);
        }
      }
      const QFontMetrics metrics(runFont);
      const QString run = Displayed(subLine.mid(from, to - from));
      painter.setFont(runFont);
      painter.setPen(color);
      // This puts the baseline so the run's font height sits centred in the line height. Example:
      // lineHeight_ 20, font height 16 and ascent 12 put the baseline at y+14.
      painter.drawText(x, y + (lineHeight_ - metrics.height()) / 2 + metrics.ascent(), run);
      x += metrics.horizontalAdvance(run);
      from = to;
    }
    firstPosition += length;
    y += lineHeight_;
    // Sub-lines below the rectangle are not drawn or measured, so widest covers only what fits.
    if (y >= Bottom(rect)) break;
  }
  return widest;
}

void TStringsView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect update = event->rect();
  const QColor background = Color();
  // The painter is already open on the viewport, but nothing is drawn while Layout() is running.
  if (inLayout_) return;  // a repaint follows the layout
  if (source_ == nullptr || Count() == 0 || !ClientHoldsALine()) {
    painter.fillRect(update, background);
    return;
  }

  // widest starts from the stored width, so within this method the horizontal range can only grow,
  // never shrink.
  int widest = widestPixels_;
  for (const TSVScreenDrawInfo& info : screen_) {
    if (!info.Rect.intersects(update)) continue;
    TSVOwnerDrawState state;
    state.Disabled = !isEnabled();
    state.Selected = IsSelected(info.Index);
    state.Focused = info.Index == current_ && hasFocus();
    painter.save();
    // Each line is clipped to its own rectangle within the update area, and save/restore keeps an
    // owner's painter changes from reaching the next line.
    painter.setClipRect(info.Rect & update);
    int height = 0;
    int width = 0;
    if (OnDrawItem)
      OnDrawItem(*this, painter, info.Rect, height, width, info.Format, info.Index, 0, info.Lines, state);
    else
      width = DefaultDrawItem(painter, info.Rect, info.Format, 0, info.Lines, state);
    painter.restore();
    widest = std::max(widest, width);
  }

  const int viewHeight = viewport()->height();
  const int below = screen_.empty() ? 0 : Bottom(screen_.back().Rect);
  if (below < viewHeight) painter.fillRect(QRect(0, below, viewport()->width(), viewHeight - below), background);
  // Labels are painted after the lines, so the label column's fill lies over anything a line drew
  // there.
  if (LabelsShown()) PaintLabels(painter, update);

  if (hasFocus()) {
    for (const TSVScreenDrawInfo& info : screen_) {
      if (info.Index != current_) continue;
      QStyleOptionFocusRect option;
      option.initFrom(this);
      // The frame is shrunk by one pixel at the right and bottom so it stays inside the line's
      // rectangle.
      option.rect = info.Rect.adjusted(0, 0, -1, -1);
      option.backgroundColor = palette().color(QPalette::Highlight);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
  }

  if (widest != widestPixels_) {
    // The horizontal range follows the widest line drawn; the scroll bar is
    // changed after painting.
    widestPixels_ = widest;
    // Example: widest 305 with charWidth_ 8 gives 305/8+1 = 39 characters; the +1 covers the
    // truncated remainder.
    widestChars_ = widest / charWidth_ + 1;
    QTimer::singleShot(0, this, [this] { UpdateScrollBars(); });
  }
}

void TStringsView::PaintLabels(QPainter& painter, const QRect& update) const {
  const int column = labelWidth_ + 2;
  painter.fillRect(QRect(0, 0, column, viewport()->height()) & update, Color());
  for (const TSVScreenDrawInfo& info : screen_)
    if (!info.Label.Text.isEmpty()) PaintLabel(painter, info);
  painter.setPen(palette().color(QPalette::Mid));
  // The separator is drawn over the full viewport height, not clipped to the update area.
  painter.drawLine(labelWidth_ - 2, 0, labelWidth_ - 2, viewport()->height());
}

void TStringsView::PaintLabel(QPainter& painter, const TSVScreenDrawInfo& info) const {
  // The label area is indented 2 pixels, is labelWidth_-6 wide (never negative) and is one line
  // height tall from the line's top, even when the line is wrapped.
  const QRect rect(2, info.Rect.top(), std::max(0, labelWidth_ - 6), lineHeight_);
  if (OnDrawLabel) {
    OnDrawLabel(const_cast<TStringsView&>(*this), painter, info.Index, rect, info.Label);
    return;
  }
  Qt::Alignment alignment = Qt::AlignLeft;
  // Kind values other than 1 and 2 stay left-aligned.
  if (info.Label.Kind == 1) alignment = Qt::AlignRight;
  if (info.Label.Kind == 2) alignment = Qt::AlignHCenter;
  painter.save();
  painter.setFont(SegmentFont(info.Label.Font));
  painter.setPen(info.Label.Font.Color != 0 ? ToQColor(info.Label.Font.Color) : fontColor_);
  // Clipping keeps a long label from spilling past its area into the separator or the lines.
  painter.setClipRect(rect);
  painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter), info.Label.Text);
  painter.restore();
}

}  // namespace korvane::gui
