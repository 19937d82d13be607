// How korvane-cli stops when it is told to: Ctrl-C (SIGINT), SIGTERM and
// SIGHUP all go to one handler, which only notes the request. The host turns
// the note into Cancel on every progress object, now and later, so the
// running operation ends at its next poll and the program unwinds normally:
// temporary files go with their owners, a result file named by -o keeps its
// previous content, and the exit status is 130. A second signal of the same
// kind ends the program at once (the next run removes what that leaves in the
// temporary folder).
#pragma once

#include <csignal>
#include <streambuf>

namespace korvane::cli {

// Installs the handler for SIGINT, SIGTERM and SIGHUP for the object's
// lifetime; the previous handlers come back with its end.
class TInterruptHandlers {
 public:
  TInterruptHandlers();
  ~TInterruptHandlers();
  TInterruptHandlers(const TInterruptHandlers&) = delete;
  TInterruptHandlers& operator=(const TInterruptHandlers&) = delete;

 private:
  struct sigaction previous_[3] {};
};

// True once one of the signals arrived. Safe from any thread.
bool Interrupted();

// Passes what is written on to another stream buffer until the program is
// interrupted, and drops it from then on: an interrupted command must not
// print a part of its answer as if it were the whole (a count of the hits
// found before Ctrl-C, say). What went out before stays out.
class TInterruptibleBuffer : public std::streambuf {
 public:
  explicit TInterruptibleBuffer(std::streambuf* target) : target_(target) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* target_;
};

}  // namespace korvane::cli
