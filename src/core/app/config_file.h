// The configuration file KORVANE.INI: where it lives, the order in which the
// settings of every subsystem are read and written, and the general section.
// The encodings of fonts, characters and string lists are in base/ini_values.h.
//
// Subsystems do not know each other's keys: each registers a read and a write
// operation for its step in ConfigurationRegistry, and ReadConfiguration and
// WriteConfiguration call them in the fixed order of ConfigStep.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/font.h"
#include "base/ini_file.h"
#include "base/ini_values.h"

namespace korvane {

class ProgramState;

// The steps in the order they are read and written.
enum class ConfigStep {
  SearchOptions,         // ConcordanceConfiguration and the three histories
  SearchDialog,          // switches and search histories
  BatchSearch,           // BatchSearchConfiguration
  Headings,              // Headings and the Heading.* sections
  HeadingContextSearch,  // heading/context search options
  AdvancedSortColloc,    // AdvancedSort, AdvancedColloc
  TagSettings,           // Tag Settings, Watched.*
  WordTagSettings,       // Word Tag Settings
  StopList,              // StopList
  FrequencyOptions,      // FrequencyConfiguration
  Sentences,             // SentDelimitersExcepts and FullSentence
  Language,              // GeneralConfiguration/Language, read after all others
  Count_
};

struct ConfigOperations {
  std::function<void(const IniFile&)> Read;
  std::function<void(IniFile&)> Write;
};

class ConfigurationRegistry {
 public:
  void Set(ConfigStep step, ConfigOperations operations) {
    steps_[static_cast<int>(step)] = std::move(operations);
  }
  const ConfigOperations& Get(ConfigStep step) const { return steps_[static_cast<int>(step)]; }

 private:
  ConfigOperations steps_[static_cast<int>(ConfigStep::Count_)];
};

// Where KORVANE.INI is looked for: the program's directory first, then the
// user's configuration directory ($XDG_CONFIG_HOME/korvane, by default
// ~/.config/korvane). Both end with "/".
struct ConfigLocations {
  std::string ProgramDir;
  std::string UserDir;
  // Locations of the running program and the current user.
  static ConfigLocations ForCurrentProcess();
};

inline constexpr const char* kConfigFileName = "KORVANE.INI";

// The file to read, kept in step with the file to write so that saved
// settings are the ones read next time: ProgramDir + KORVANE.INI when it
// exists and is writable; else UserDir + KORVANE.INI when it exists; else
// ProgramDir + KORVANE.INI when it exists (read-only settings shipped beside
// the program); else UserDir + KORVANE.INI (missing: every key its default).
std::string ConfigReadLocation(const ConfigLocations& locations);
// The file to write: ProgramDir + KORVANE.INI when it exists and is writable;
// else UserDir + KORVANE.INI when it can be opened (created if missing, with
// its folder); else none.
std::optional<std::string> ConfigWriteLocation(const ConfigLocations& locations);

// Reads the full configuration. On an error shows "Could not read from
// configuration file <file>!" and returns false; settings read before the
// error stay in effect. A missing file is no error.
bool ReadConfiguration(ProgramState& state, const std::string& file);
// Writes the full configuration into a new image of the file and replaces
// the file. On an error shows "Could not write to configuration file
// <file>!" and returns false; the previous file is then unchanged.
bool WriteConfiguration(ProgramState& state, const std::string& file);
// The image of a configuration file; on an error shows "Could not read from
// configuration file <file>!" and returns none. A missing file gives an
// empty image.
std::optional<IniFile> LoadConfigurationImage(ProgramState& state, const std::string& file);
// Reads the full configuration from image; on an error shows the read error
// for image.Path() and returns false (settings read before it stay).
bool ApplyConfigurationImage(ProgramState& state, const IniFile& image);
// "Could not write to configuration file <file>!"
std::string ConfigWriteErrorMessage(const std::string& file);
// Writes image to its file through a temporary file. On an error shows
// "Could not write to configuration file <file>!" and returns false; the
// previous file is then unchanged.
bool SaveConfigurationImage(ProgramState& state, const IniFile& image);
// The full configuration into an open image (also used for workspaces).
void ReadConfiguration(ProgramState& state, const IniFile& ini);
void WriteConfiguration(const ProgramState& state, IniFile& ini);

bool ReadDefaultConfiguration(ProgramState& state, const ConfigLocations& locations);
// Writes the full configuration, plus SaveOnExit and WorkspacePath, at the
// writing location. Returns false without a message when there is none.
bool WriteDefaultConfiguration(ProgramState& state, const ConfigLocations& locations);
// The single keys SaveOnExit and WorkspacePath. Reading gives the default
// when the file or key is missing or unreadable; writing changes only that
// key and is silent on errors.
void ReadSaveOnExit(ProgramState& state, const ConfigLocations& locations);
void WriteSaveOnExit(const ProgramState& state, const ConfigLocations& locations);
void ReadWorkspacePath(ProgramState& state, const ConfigLocations& locations);
void WriteWorkspacePath(const ProgramState& state, const ConfigLocations& locations);

}  // namespace korvane
