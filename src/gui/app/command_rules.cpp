// The menu's enabling rules, one function each.
#include "gui/app/command_rules.h"

namespace korvane::gui {

// Each rule reads only the facts it is given, so the FrameFacts gathered once decides every
// command in that idle pass. Always keeps a command enabled even while busy.
bool Always(const FrameFacts&) { return true; }
bool UnlessBusy(const FrameFacts& f) { return !f.Busy; }
bool CorpusLoaded(const FrameFacts& f) { return f.CorpusNotEmpty; }
bool CorpusAndIdle(const FrameFacts& f) { return f.CorpusNotEmpty && !f.Busy; }
bool WhileURLsUnfinished(const FrameFacts& f) { return f.UnfinishedURLs; }
bool WorkspaceAndIdle(const FrameFacts& f) { return f.WorkspaceLoaded && !f.Busy; }
bool WorkspaceLoaded(const FrameFacts& f) { return f.WorkspaceLoaded; }
// Shows the tick only while a workspace is loaded, so a set SaveOnExit flag alone leaves the
// command unticked.
bool SaveOnExitTicked(const FrameFacts& f) { return f.WorkspaceLoaded && f.SaveOnExit; }
bool CountWordsTicked(const FrameFacts& f) { return f.CountWordsWhileLoading; }
bool TagInfoMissingAndIdle(const FrameFacts& f) { return f.TagInfoMissing && !f.Busy; }
bool ConcordanceAndIdle(const FrameFacts& f) { return f.ActiveConcordance && !f.Busy; }
bool AnyConcordanceAndIdle(const FrameFacts& f) { return f.AnyConcordance && !f.Busy; }
// The corpus must also be non-empty: an open concordance window is not enough once the texts are
// gone.
bool CorpusConcordanceAndIdle(const FrameFacts& f) { return f.CorpusNotEmpty && f.ActiveConcordance && !f.Busy; }
bool FrequencyAndIdle(const FrameFacts& f) { return f.ActiveFrequency && !f.Busy; }
bool FrequencyActive(const FrameFacts& f) { return f.ActiveFrequency; }
// A collocation window brings its own "&Display" menu, so the frame's menu shows only for
// word-list and comparison windows.
bool FrameDisplayMenuShown(const FrameFacts& f) { return f.ActiveFrequency && !f.ActiveCollocation; }
bool ComparisonActive(const FrameFacts& f) { return f.ActiveComparison; }
bool ComparisonAndIdle(const FrameFacts& f) { return f.ActiveComparison && !f.Busy; }
bool WordListAndIdle(const FrameFacts& f) { return f.ActiveWordList && !f.Busy; }
bool AnyChildOpen(const FrameFacts& f) { return f.AnyChild; }

}  // namespace korvane::gui
