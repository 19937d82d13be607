// A scratch file per fuzzing process, for targets whose parser reads a file:
// the input is written to it before each run.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace korvane::fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Writes the input to name in this process's own folder and returns the path.
inline std::string InputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    std::string path = "/tmp/korvane-fuzz-" + std::to_string(::getpid());
    ::mkdir(path.c_str(), 0700);
    return path + "/";
  }();
  const std::string path = folder + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace korvane::fuzz
