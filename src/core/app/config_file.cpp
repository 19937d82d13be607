// The configuration file KORVANE.INI: its location next to the program or in
// the user's configuration folder, the full read and write in the fixed order
// of the subsystems, and the two keys kept on their own.
//
// The full configuration is always written into a fresh image that replaces
// the file in one rename, so stale keys disappear as with deleting the file
// first, but a failed write leaves the previous file as it was.
#include "app/config_file.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/errors.h"
#include "app/program_state.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kURLHistorySection = "URLHistory";
constexpr const char* kURLHistoryName = "URLs";

std::string ReadErrorMessage(const std::string& file) {
  return "Could not read from configuration file " + file + "!";
}

// ---- Location -------------------------------------------------------------

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// The user's configuration base: $XDG_CONFIG_HOME when it is an absolute
// path, else the home folder's ".config". Empty when neither is known.
std::string UserConfigBase() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return WithSlash(home) + ".config";
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return WithSlash(found->pw_dir) + ".config";
  return {};
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool FolderWritable(const std::string& dir) { return access(dir.c_str(), W_OK | X_OK) == 0; }

// The file can be read and replaced through a temporary file beside it.
bool Replaceable(const std::string& file) {
  return access(file.c_str(), R_OK | W_OK) == 0 &&
         FolderWritable(WithSlash(fs::path(file).parent_path().string()));
}

std::string InDir(const std::string& dir) { return dir.empty() ? std::string() : dir + kConfigFileName; }

// Writes the full configuration into a fresh image of file and replaces the
// file with it; withSingleKeys also carries SaveOnExit and WorkspacePath over,
// which the fresh image would otherwise drop.
bool WriteConfigurationFile(ProgramState& state, const std::string& file, bool withSingleKeys) {
  IniFile ini(file);
  WriteConfiguration(state, ini);
  if (withSingleKeys) {
    ini.WriteBool(kGeneralSection, "SaveOnExit", state.General.SaveOnExit);
    ini.WriteString(kGeneralSection, "WorkspacePath", state.General.WorkspacePath);
  }
  return SaveConfigurationImage(state, ini);
}

// The configuration file at the reading location; an empty image when it
// cannot be read, so that every key takes its default.
IniFile LoadSilently(const ConfigLocations& locations) {
  const std::string file = ConfigReadLocation(locations);
  try {
    return IniFile::Load(file);
  } catch (const std::exception&) {
    return IniFile(file);
  }
}

// Changes one key of the file at the writing location. Silent on errors, and
// a file that exists but cannot be read is left alone rather than replaced
// by one holding a single key.
void WriteSingleKey(const ConfigLocations& locations, const std::function<void(IniFile&)>& write) {
  const std::optional<std::string> file = ConfigWriteLocation(locations);
  if (!file) return;
  try {
    IniFile ini = IniFile::Load(*file);
    write(ini);
    ini.Save();
  } catch (const std::exception&) {
  }
}

}  // namespace

// ---- Location -------------------------------------------------------------

ConfigLocations ConfigLocations::ForCurrentProcess() {
  ConfigLocations locations;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error && program.has_parent_path()) locations.ProgramDir = WithSlash(program.parent_path().string());
  const std::string base = UserConfigBase();
  if (!base.empty()) locations.UserDir = WithSlash(base) + "korvane/";
  return locations;
}

std::string ConfigReadLocation(const ConfigLocations& locations) {
  const std::string programFile = InDir(locations.ProgramDir);
  const std::string userFile = InDir(locations.UserDir);
  const bool programFileExists = !programFile.empty() && IsRegularFile(programFile);
  if (programFileExists && Replaceable(programFile)) return programFile;
  if (!userFile.empty() && IsRegularFile(userFile)) return userFile;
  // Read-only settings beside the program serve until the user's own file exists.
  if (programFileExists) return programFile;
  return userFile.empty() ? programFile : userFile;
}

std::optional<std::string> ConfigWriteLocation(const ConfigLocations& locations) {
  const std::string programFile = InDir(locations.ProgramDir);
  if (!programFile.empty() && IsRegularFile(programFile) && Replaceable(programFile)) return programFile;
  if (locations.UserDir.empty()) return std::nullopt;
  std::error_code error;
  fs::create_directories(locations.UserDir, error);
  if (error) return std::nullopt;
  const std::string userFile = InDir(locations.UserDir);
  const bool usable = fs::exists(userFile, error) ? Replaceable(userFile) : FolderWritable(locations.UserDir);
  if (!usable) return std::nullopt;
  return userFile;
}

// ---- Full configuration ---------------------------------------------------

std::string ConfigWriteErrorMessage(const std::string& file) {
  return "Could not write to configuration file " + file + "!";
}

std::optional<IniFile> LoadConfigurationImage(ProgramState& state, const std::string& file) {
  try {
    return IniFile::Load(file);
  } catch (const std::exception&) {
    state.host.ShowError(ReadErrorMessage(file));
    return std::nullopt;
  }
}

bool SaveConfigurationImage(ProgramState& state, const IniFile& image) {
  try {
    image.Save();
    return true;
  } catch (const std::exception&) {
    state.host.ShowError(ConfigWriteErrorMessage(image.Path()));
    return false;
  }
}

bool ApplyConfigurationImage(ProgramState& state, const IniFile& image) {
  try {
    ReadConfiguration(state, image);
    return true;
  } catch (const std::exception&) {
    state.host.ShowError(ReadErrorMessage(image.Path()));
    return false;
  }
}

bool ReadConfiguration(ProgramState& state, const std::string& file) {
  const std::optional<IniFile> ini = LoadConfigurationImage(state, file);
  return ini && ApplyConfigurationImage(state, *ini);
}

bool WriteConfiguration(ProgramState& state, const std::string& file) {
  return WriteConfigurationFile(state, file, false);
}

void ReadConfiguration(ProgramState& state, const IniFile& ini) {
  GeneralSettings& general = state.General;
  general.CorpusFont = SystemDefaultFont();
  general.SystemFont = DefaultDialogFont();
  state.ConcordConfig.ResetFonts();

  general.CorpusPath = ini.ReadString(kGeneralSection, "CorpusPath", "");
  general.StopListPath = ini.ReadString(kGeneralSection, "StopListPath", "");
  general.ConcordancePath = ini.ReadString(kGeneralSection, "ConcordancePath", "");
  general.FreqPath = ini.ReadString(kGeneralSection, "FreqPath", "");
  general.CorpusFreqPath = ini.ReadString(kGeneralSection, "CorpusFreqPath", "");
  ReadFont(ini, kGeneralSection, "CorpusFont", general.CorpusFont);
  ReadFont(ini, kGeneralSection, "SystemFont", general.SystemFont);
  general.UnicodeTexts = ini.ReadBool(kGeneralSection, "UnicodeTexts", true);

  for (int i = 0; i < static_cast<int>(ConfigStep::Count_); ++i) {
    const auto step = static_cast<ConfigStep>(i);
    // The URL history comes after the sentence settings; the language is last.
    if (step == ConfigStep::Language) ReadList(ini, kURLHistorySection, kURLHistoryName, state.URLHistory);
    if (const auto& read = state.Configuration.Get(step).Read) read(ini);
  }
}

void WriteConfiguration(const ProgramState& state, IniFile& ini) {
  const GeneralSettings& general = state.General;
  ini.WriteString(kGeneralSection, "CorpusPath", general.CorpusPath);
  ini.WriteString(kGeneralSection, "StopListPath", general.StopListPath);
  ini.WriteString(kGeneralSection, "ConcordancePath", general.ConcordancePath);
  ini.WriteString(kGeneralSection, "FreqPath", general.FreqPath);
  ini.WriteString(kGeneralSection, "CorpusFreqPath", general.CorpusFreqPath);
  WriteFont(ini, kGeneralSection, "CorpusFont", general.CorpusFont);
  WriteFont(ini, kGeneralSection, "SystemFont", general.SystemFont);
  ini.WriteBool(kGeneralSection, "UnicodeTexts", general.UnicodeTexts);

  for (int i = 0; i < static_cast<int>(ConfigStep::Count_); ++i) {
    const auto step = static_cast<ConfigStep>(i);
    if (step == ConfigStep::Language) WriteList(ini, kURLHistorySection, kURLHistoryName, state.URLHistory);
    if (const auto& write = state.Configuration.Get(step).Write) write(ini);
  }
}

bool ReadDefaultConfiguration(ProgramState& state, const ConfigLocations& locations) {
  return ReadConfiguration(state, ConfigReadLocation(locations));
}

bool WriteDefaultConfiguration(ProgramState& state, const ConfigLocations& locations) {
  const std::optional<std::string> file = ConfigWriteLocation(locations);
  if (!file) return false;
  return WriteConfigurationFile(state, *file, true);
}

// ---- Single keys ------------------------------------------------------------

void ReadSaveOnExit(ProgramState& state, const ConfigLocations& locations) {
  state.General.SaveOnExit = LoadSilently(locations).ReadBool(kGeneralSection, "SaveOnExit", false);
}

void WriteSaveOnExit(const ProgramState& state, const ConfigLocations& locations) {
  WriteSingleKey(locations, [&](IniFile& ini) {
    ini.WriteBool(kGeneralSection, "SaveOnExit", state.General.SaveOnExit);
  });
}

void ReadWorkspacePath(ProgramState& state, const ConfigLocations& locations) {
  state.General.WorkspacePath = LoadSilently(locations).ReadString(kGeneralSection, "WorkspacePath", "");
}

void WriteWorkspacePath(const ProgramState& state, const ConfigLocations& locations) {
  WriteSingleKey(locations, [&](IniFile& ini) {
    ini.WriteString(kGeneralSection, "WorkspacePath", state.General.WorkspacePath);
  });
}

}  // namespace korvane
