// A fixture for tests of a hit list: a program state with texts loaded from a
// temporary folder, and hits added by hand with serials in order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/corpus_loader.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "results/concord_items.h"
#include "temp_dir.h"

namespace korvane::test {

class HitListFixture : public ::testing::Test {
 protected:
  ScriptedHost host;
  ProgramState state{host};
  TempDir dir;
  TConcordItems list{state};
  int serial = 0;

  // Loads text as the next text of the corpus.
  void LoadText(const std::string& text) {
    const int n = state.corpus.Count();
    LoadTexts(state, {dir.WriteFile("t" + std::to_string(n) + ".txt", text)});
    ASSERT_EQ(state.corpus.Count(), n + 1);
  }

  // Adds a hit on [start, end) of text textIndex with the next serial; gives
  // back where the list put it.
  int AddHit(int textIndex, std::int32_t start, std::int32_t end) {
    auto item = std::make_unique<TConcordItem>();
    item->TextIndex = textIndex;
    item->HitStart = start;
    item->HitEnd = end;
    item->Serial = serial++;
    return list.Add(*item);
  }
};

}  // namespace korvane::test
