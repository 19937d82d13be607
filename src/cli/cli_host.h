// The terminal host of korvane-cli: messages go to standard error, questions
// are answered by --yes/--no, by the user at a terminal, or else by the
// dialog's focused button; progress is drawn on standard error only when it
// is a terminal; once the program is interrupted (Ctrl-C, SIGTERM, SIGHUP)
// every progress object, live or made later, reads as cancelled.
#pragma once

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "base/queued_host.h"

namespace korvane::cli {

class CliHost : public QueuedHost {
 public:
  // answer: the fixed answer to every question (--yes/--no), or none.
  CliHost(std::optional<bool> answer, bool quiet);
  ~CliHost() override;

  TModalResult ShowMessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                 TMsgDlgBtn focused) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, const TFont& font,
                  std::string& text) override;
  std::unique_ptr<TProgressForm> CreateProgress(bool cancelAll) override;
  std::unique_ptr<TDoubleProgressForm> CreateDoubleProgress() override;
  // Runs posted calls and turns an interruption into a Cancel request (Cancel
  // All where offered).
  void ProcessMessages() override;

  // True once an error message was shown (the command then exits with 1).
  bool ErrorShown() const { return errorShown_; }
  // Draws one progress line ("caption: label 42%") when progress is shown.
  void DrawProgress(const std::string& line);
  void EndProgress();

 private:
  std::optional<bool> answer_;
  bool showProgress_;
  bool errorShown_ = false;
  bool progressLineOpen_ = false;
  // The Tag of every live progress object, with the value that cancels it.
  std::vector<std::pair<std::atomic<int>*, int>> liveTags_;
  friend class LiveTag;
};

}  // namespace korvane::cli
