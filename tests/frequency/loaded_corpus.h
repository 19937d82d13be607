// A corpus of small texts loaded into a program state, for the frequency
// tests that count over texts.
#pragma once

#include <string>
#include <vector>

#include "app/corpus_loader.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "temp_dir.h"

namespace korvane::test {

struct LoadedCorpus {
  ScriptedHost host;
  ProgramState state{host};
  TempDir dir;
  // Writes each text to a file of its own and loads them in order.
  explicit LoadedCorpus(const std::vector<std::string>& texts) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < texts.size(); ++i)
      paths.push_back(dir.WriteFile("t" + std::to_string(i) + ".txt", texts[i]));
    LoadTexts(state, paths);
  }
};

}  // namespace korvane::test
