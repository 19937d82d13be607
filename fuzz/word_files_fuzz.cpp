// Fuzz target for the two word files a user keeps: a stop-list file and a
// sentence-exceptions file, read in the language that the first byte picks.
// Every word read as a stop word must be found as one, with and without
// case, and every exception must keep its word followed by a full stop
// from ending a sentence.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "frequency/stop_list.h"
#include "fuzz_files.h"
#include "search/sentence_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  if (size == 0) return 0;
  ProgramState& state = fuzz::SharedState(data[0]);
  const std::string path = fuzz::InputFile("words.txt", data + 1, size - 1);

  TStopList stopList(state.Language);
  stopList.StopListFileName = path;
  stopList.LoadFromFile(state.host);
  fuzz::Check(stopList.Active() == !stopList.Words().empty());
  for (const std::string& word : stopList.Words()) {
    fuzz::Check(stopList.IsStopWord(word, false));
    fuzz::Check(stopList.IsStopWord(word, true));
  }

  SentenceSettings sentences;
  try {
    sentences.LoadExceptions(path, state.Language);
  } catch (const Exception&) {
    return 0;
  }
  for (const std::string& word : sentences.Exceptions()) {
    fuzz::Check(!word.empty());
    fuzz::Check(sentences.IsAbbreviation(word + ".", state.Language));
  }
  return 0;
}
