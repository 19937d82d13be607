// "Distri&bution..." of a concordance window: opens its hits distribution
// window, or brings the one it has forward.
#pragma once

namespace korvane {
class ProgramState;
}

namespace korvane::gui {

class TConcordanceForm;
class TFrameForm;

// Collects the line tables that texts lack first (with "Cancel All"); opens
// nothing when one is still missing. The new window closes with its
// concordance window. A window that cannot be built is discarded and the
// out-of-memory message shown.
void OpenDistribution(TConcordanceForm& concordance, ProgramState& state, TFrameForm& frame);

}  // namespace korvane::gui
