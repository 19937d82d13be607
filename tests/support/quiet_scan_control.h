// A scan control for tests that run a scan directly: it never cancels and
// shows nothing.
#pragma once

#include <cstdint>

#include "search/scan_control.h"

namespace korvane {

class QuietScanControl : public TScanControl {
 public:
  bool PollCancel() override { return false; }
  bool Cancelled() const override { return false; }
  void ReportProgress(std::int32_t, bool) override {}
  void CountAttempts(std::uint32_t) override {}
  void SetSpeedDisplay(bool) override {}
};

}  // namespace korvane
