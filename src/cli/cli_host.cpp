/*
 * Implements the terminal host: messages go to standard error, and each question is settled by the
 * fixed answer, by a reply typed at a terminal, or else by the focused button. Each progress
 * object owns a LiveTag, which keeps a pointer to the object's atomic Tag in liveTags_ for as long
 * as the object lives, together with the value that cancels it. ProcessMessages writes that value
 * into every listed Tag once the program is interrupted. Progress is a single overwritten stderr
 * line, which is cleared before any message and when a progress object goes away.
 */
#include "cli_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "interrupt.h"

namespace korvane::cli {
namespace {

// Drops every '&' from a caption, so "&Yes" becomes "Yes".
std::string StripAccelerator(const std::string& caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

}  // namespace

// Enters a progress object's Tag among the live ones for its lifetime;
// after an interruption it starts cancelled.
class LiveTag {
 public:
  LiveTag(CliHost& host, std::atomic<int>& tag, int cancel) : host_(host), tag_(tag) {
    host_.liveTags_.emplace_back(&tag_, cancel);
    // Sets the Tag to its cancel value right away, so it reads as cancelled before the next
    // ProcessMessages call.
    if (Interrupted()) tag_ = cancel;
  }
  ~LiveTag() {
    auto& tags = host_.liveTags_;
    // Removes the entry by the Tag's address, so only this object's entry goes.
    tags.erase(std::remove_if(tags.begin(), tags.end(), [this](const auto& live) { return live.first == &tag_; }),
               tags.end());
    // Clears the progress line so that later output starts on a fresh line.
    host_.EndProgress();
  }
  LiveTag(const LiveTag&) = delete;
  LiveTag& operator=(const LiveTag&) = delete;

 private:
  CliHost& host_;
  std::atomic<int>& tag_;
};

class CliProgressForm : public TProgressForm {
 public:
  CliProgressForm(CliHost& host, bool cancelAll)
      : TProgressForm(cancelAll), host_(host), live_(host, Tag, cancelAll ? 2 : 1) {}
  void Update() override {
    host_.DrawProgress(Caption + ": " + ProgressLabel + " " + std::to_string(ProgressBar) + "%");
  }

 private:
  CliHost& host_;
  LiveTag live_;
};

class CliDoubleProgressForm : public TDoubleProgressForm {
 public:
  explicit CliDoubleProgressForm(CliHost& host) : host_(host), live_(host, Tag, 1) {}
  void Update() override {
    host_.DrawProgress(ActionLabel + " " + SubProgressLabel + " " + ProgressLabel + " " +
                       std::to_string(ProgressBar) + "% " + SpecialText);
  }

 private:
  CliHost& host_;
  LiveTag live_;
};

CliHost::CliHost(std::optional<bool> answer, bool quiet)
    : answer_(answer), showProgress_(!quiet && isatty(STDERR_FILENO)) {}

CliHost::~CliHost() = default;

TModalResult CliHost::ShowMessageDialog(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                                        TMsgDlgBtn focused) {
  // Clears any progress line first, so the message does not share a line with it.
  EndProgress();
  std::string oneLine = text;
  for (char& c : oneLine)
    if (c == '\r') c = ' ';
  // A dialog with Yes or Cancel is a question; any other dialog is a notice, which is printed and
  // answered with its focused button.
  const bool question = buttons.Contains(TMsgDlgBtn::mbYes) || buttons.Contains(TMsgDlgBtn::mbCancel);
  if (!question) {
    if (kind == TMsgDlgType::mtError) errorShown_ = true;
    std::cerr << oneLine << std::endl;
    return MessageButtonResult(focused);
  }
  const TMsgDlgBtn positive = buttons.Contains(TMsgDlgBtn::mbYes) ? TMsgDlgBtn::mbYes : TMsgDlgBtn::mbOK;
  const TMsgDlgBtn negative = CancelMessageButton(buttons);
  TMsgDlgBtn chosen = focused;
  if (answer_) {
    chosen = *answer_ ? positive : negative;
  } else if (isatty(STDIN_FILENO)) {
    std::cerr << oneLine << " [" << StripAccelerator(MessageButtonCaption(positive)) << "/"
              << StripAccelerator(MessageButtonCaption(negative)) << "] " << std::flush;
    std::string reply;
    // End of input or an empty reply keeps the focused button. Otherwise only the first letter
    // counts: "y" or "o" picks the positive button and anything else the negative one, so "nope"
    // gives the negative button.
    if (std::getline(std::cin, reply) && !reply.empty()) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(reply[0])));
      chosen = (c == 'y' || c == 'o') ? positive : negative;
    }
    return MessageButtonResult(chosen);
  }
  // Reached with a fixed answer or without a terminal on standard input; the chosen button is
  // echoed after the text.
  std::cerr << oneLine << " -> " << StripAccelerator(MessageButtonCaption(chosen)) << std::endl;
  return MessageButtonResult(chosen);
}

bool CliHost::InputQuery(const std::string& caption, const std::string& prompt, const TFont&,
                         std::string& text) {
  text.clear();
  // Without a terminal on standard input the query is refused and text is left empty.
  if (!isatty(STDIN_FILENO)) return false;
  std::cerr << caption << " - " << StripAccelerator(prompt) << " " << std::flush;
  return static_cast<bool>(std::getline(std::cin, text));
}

std::unique_ptr<TProgressForm> CliHost::CreateProgress(bool cancelAll) {
  return std::make_unique<CliProgressForm>(*this, cancelAll);
}

std::unique_ptr<TDoubleProgressForm> CliHost::CreateDoubleProgress() {
  return std::make_unique<CliDoubleProgressForm>(*this);
}

void CliHost::ProcessMessages() {
  RunPosted();
  // This runs on every call, so a Tag that a caller reset is cancelled again.
  if (Interrupted())
    for (const auto& [tag, cancel] : liveTags_) *tag = cancel;
}

void CliHost::DrawProgress(const std::string& line) {
  if (!showProgress_) return;
  // The line is cut to 78 characters and padded to 78, so a short line fully covers a longer one
  // drawn before it.
  std::string shown = line.substr(0, 78);
  std::fprintf(stderr, "\r%-78s", shown.c_str());
  std::fflush(stderr);
  progressLineOpen_ = true;
}

void CliHost::EndProgress() {
  if (!progressLineOpen_) return;
  // Overwrites the line with 78 spaces and returns to its start.
  std::fprintf(stderr, "\r%-78s\r", "");
  std::fflush(stderr);
  progressLineOpen_ = false;
}

}  // namespace korvane::cli
