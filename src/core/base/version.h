// The product's name and version: the one place they are written. The About
// box, korvane-cli --version, the HTTP client's identification and the print
// footer all read them from here, and CMake reads the project version from
// this file, so the build and the program never disagree.
#pragma once

namespace korvane {

inline constexpr const char* kProductName = "Korvane";
// Kept in the form "MAJOR.MINOR"; the top-level CMakeLists.txt parses it.
inline constexpr const char* kProductVersion = "2.2";
// The build number the HTTP client sends after the version.
inline constexpr int kProductBuild = 258;

}  // namespace korvane
