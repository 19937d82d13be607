// Fuzz target for the configuration file and every settings loader: the
// input is read as an INI file and applied as the program's configuration,
// then written back and read again. The context sizes that cut lines must
// end up inside their units' ranges whatever the file says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/config_file.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "app/program_state.h"
#include "base/scripted_host.h"
#include "fuzz_files.h"
#include "corpus/context_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane;
  const std::string path = fuzz::InputFile("KORVANE.INI", data, size);
  ScriptedHost host;
  ProgramState state(host);
  try {
    const IniFile ini = IniFile::Load(path);
    ReadConfiguration(state, ini);
    for (int i = 0; i < 3; ++i) {
      const ContextSizeRange& range = kContextSizeRanges[i];
      fuzz::Check(state.ConcordConfig.ContextSizes[i] >= range.Min);
      fuzz::Check(state.ConcordConfig.ContextSizes[i] <= range.Max);
      fuzz::Check(state.ConcordConfig.BatchContextSizes[i] >= range.Min);
      fuzz::Check(state.ConcordConfig.BatchContextSizes[i] <= range.Max);
    }
    fuzz::Check(state.ConcordConfig.FrequencyOfHits >= 1);
    IniFile written(path);
    WriteConfiguration(state, written);
    written.Save();
    ReadConfiguration(state, IniFile::Load(path));
  } catch (const Exception&) {
  }
  return 0;
}
