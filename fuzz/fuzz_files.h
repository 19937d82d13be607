// What the fuzz targets share: a scratch folder per fuzzing process for
// parsers that read files, a program state per language that lives for the
// whole run (making a language is far slower than any one input), and a
// reader that cuts an input into a few choice bytes and texts.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/program_state.h"
#include "base/scripted_host.h"
#include "language/language_table.h"

namespace korvane::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// This process's own folder, ending with "/".
inline const std::string& Folder() {
  static const std::string folder = [] {
    std::string path = "/tmp/korvane-fuzz-" + std::to_string(::getpid());
    ::mkdir(path.c_str(), 0700);
    return path + "/";
  }();
  return folder;
}

// Writes bytes to name in this process's folder and returns the path.
inline std::string WriteFile(const std::string& name, std::string_view bytes) {
  const std::string path = Folder() + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string InputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  return WriteFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

// The languages a target may choose: the Western code page and three others
// whose upper halves are letters of other alphabets, so case tables,
// collation and character classes are tried beyond ASCII.
inline constexpr std::array<LanguageId, 4> kLanguages = {
    kEnglishUnitedStates,
    0x0419,  // Russian, code page 1251
    0x0405,  // Czech, code page 1250
    0x0408,  // Greek, code page 1253
};

// A program state in the language that choice picks, made once per
// language and kept for the run, with its host's answers and records
// cleared: every question is answered Yes. A target that changes settings
// must put them back before it returns.
inline ProgramState& SharedState(std::uint8_t choice = 0) {
  struct Slot {
    ScriptedHost host;
    std::unique_ptr<ProgramState> state;
  };
  static std::array<Slot, kLanguages.size()> slots;
  Slot& slot = slots[choice % kLanguages.size()];
  if (!slot.state) {
    slot.state = std::make_unique<ProgramState>(slot.host);
    slot.state->Language.SetLanguage(kLanguages[choice % kLanguages.size()], slot.state->ConcordConfig);
  }
  ScriptedHost& host = slot.host;
  host.answers.assign(64, TModalResult::mrYes);
  host.inputAnswers.clear();
  host.messages.clear();
  host.statusTexts.clear();
  host.urlEvents.clear();
  host.shownTexts.clear();
  host.removedTexts.clear();
  host.progressLog.clear();
  return *slot.state;
}

// Reads an input from the front: single bytes that choose, texts that end
// at a given byte, and the rest.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The next byte, 0 when none is left.
  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }

  // The text up to the next end byte (dropped), or all that is left.
  std::string Text(char end = '\0') {
    const std::size_t at = rest_.find(end);
    std::string text(rest_.substr(0, at));
    rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
    return text;
  }

  std::string Rest() {
    std::string text(rest_);
    rest_ = {};
    return text;
  }

 private:
  std::string_view rest_;
};

}  // namespace korvane::fuzz
