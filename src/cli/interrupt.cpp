// The one handler of SIGINT, SIGTERM and SIGHUP, and the output that an
// interruption silences.
#include "interrupt.h"

#include <csignal>
#include <iterator>

namespace korvane::cli {
namespace {

// Set by the handler. A signal handler can only reach static storage, so
// this one flag is the process-wide exception to "no globals".
volatile std::sig_atomic_t g_interrupted = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

}  // namespace

TInterruptHandlers::TInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // A second signal finds the default action again and ends the program:
  // the way out when an operation does not poll for a long while.
  action.sa_flags = SA_RESETHAND;
  static_assert(std::size(kSignals) == std::size(decltype(previous_){}));
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previous_[i]);
}

TInterruptHandlers::~TInterruptHandlers() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

TInterruptibleBuffer::int_type TInterruptibleBuffer::overflow(int_type c) {
  if (Interrupted() || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return target_->sputc(traits_type::to_char_type(c));
}

std::streamsize TInterruptibleBuffer::xsputn(const char* bytes, std::streamsize count) {
  if (Interrupted()) return count;
  return target_->sputn(bytes, count);
}

int TInterruptibleBuffer::sync() { return target_->pubsync(); }

}  // namespace korvane::cli
