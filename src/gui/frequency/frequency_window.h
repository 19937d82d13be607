// TFrequencyWindow: what the main window's frequency commands ask of the
// window they act on ("Copy to Clipboard", "Sa&ve as File...", "&Print...",
// "Change &Font ..."). The word-list, collocation and comparison windows
// implement it; the frame finds it on the active child.
#pragma once

namespace korvane::gui {

class TFrequencyWindow {
 public:
  virtual ~TFrequencyWindow() = default;
  virtual void CopyToClipboard() = 0;
  virtual void SaveAsFile() = 0;
  virtual void Print() = 0;
  // Opens the font dialog on the frequency font; a chosen font becomes the
  // frequency font and this window's font.
  virtual void ChangeFont() = 0;
};

}  // namespace korvane::gui
