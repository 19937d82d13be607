// korvane-cli: opens a corpus, runs one operation of the core, writes the
// result in the program's own file format and exits.
//   0 done, 1 an error (its message on standard error), 2 bad usage,
//   130 interrupted by Ctrl-C (what was found so far is still written).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/config_file.h"
#include "base/errors.h"
#include "base/ini_file.h"
#include "app/program_state.h"
#include "base/temp_file.h"
#include "app/workspace.h"
#include "base/version.h"
#include "cli_host.h"
#include "cli_options.h"
#include "app/corpus_loader.h"
#include "commands.h"
#include "encoding.h"

namespace korvane::cli {
namespace {

constexpr const char* kUsage =
    "usage: korvane-cli [global options] COMMAND [command options] [TEXT ...]\n"
    "\n"
    "global options:\n"
    "  --ini FILE                 read settings from FILE (never written)\n"
    "  --set SECTION.KEY=VALUE    override a configuration key after reading\n"
    "  --workspace FILE.KWS       open a workspace; TEXT arguments are added after its texts\n"
    "  --yes | --no               answer every question\n"
    "  --quiet                    no progress on standard error\n"
    "  -o, --output FILE          write the result to FILE\n"
    "  --encoding NAME            write the result in the charset NAME (e.g. utf-8) instead of\n"
    "                             the code page of the language; text arguments are read in\n"
    "                             the locale's charset\n"
    "  -h, --help, --version\n"
    "\n"
    "commands:\n"
    "  info [--count] TEXT...     the corpus info and status-line texts (--count: count words first),\n"
    "                             then each text converted from Unicode and from what\n"
    "  search PATTERN [options] TEXT...\n"
    "                             a concordance (text export format, --html for HTML):\n"
    "                             --regex | --tag, --case-sensitive, --skip-equal, --sentence,\n"
    "                             --heading NAME --heading-pattern P, --left P [--right P],\n"
    "                             --context chars|words|lines|sentence[:SIZE], --max-hits N,\n"
    "                             --every N, --sort TEXT [--sort-tag NAME], --file-names,\n"
    "                             --line-numbers, --page-numbers, --relative-lines,\n"
    "                             --tracked-tags, --labels,\n"
    "                             --conceal-hits, --conceal-collocates,\n"
    "                             --suppress tags|pos|words, --limit N, --count\n"
    "  batch PATTERN-FILE -o FILE [--append] [--html] [--regex | --tag] TEXT...\n"
    "                             a batch search into FILE\n"
    "  wordlist [--alpha] TEXT... the word list of the corpus\n"
    "  batchfreq [--alpha] TEXT...\n"
    "                             the batch frequency data\n"
    "  compare REFERENCE [--sort SPEC] TEXT...\n"
    "                             the corpus comparison table\n"
    "  collocates PATTERN TEXT... the collocate table of a search\n"
    "  advcolloc PATTERN (--positions TEXT | --span N) TEXT...\n"
    "                             the advanced collocation list\n"
    "  distribution PATTERN [search options] [--scope corpus|files|N] [--step PERCENT] TEXT...\n"
    "                             the hits distribution table (N: the N-th text alone)\n"
    "  tags TEXT...               collect tag information; per text its lines, pages and words\n"
    "  workspace-save FILE.KWS [--keep l,t,f,u|none] TEXT...\n"
    "                             save the settings and texts as a workspace, keeping line and\n"
    "                             page tables (l), tracked-tag tables (t), the corpus word\n"
    "                             table (f) and downloaded URLs (u)\n";

// Reads the settings as the desktop program does, then applies --set. With
// --workspace the workspace's settings and texts follow (--set applying to
// them too). Returns false when the workspace cannot be read (its error was
// shown).
bool ReadSettings(ProgramState& state, const GlobalOptions& options) {
  const std::string file =
      options.IniFile ? *options.IniFile : ConfigReadLocation(ConfigLocations::ForCurrentProcess());
  IniFile ini = IniFile::Load(file);
  for (const SettingOverride& o : options.Overrides) ini.WriteString(o.Section, o.Key, o.Value);
  ReadConfiguration(state, ini);
  if (!options.Workspace) return true;
  return OpenWorkspace(state, NormalizePath(*options.Workspace), [&options](IniFile& workspace) {
    for (const SettingOverride& o : options.Overrides) workspace.WriteString(o.Section, o.Key, o.Value);
  });
}

int Run(int argc, char** argv) {
  GlobalOptions options;
  try {
    options = ParseGlobalOptions(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "korvane-cli: " << e.what() << "\n" << kUsage;
    return 2;
  }
  if (options.Help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.Version) {
    std::cout << "korvane-cli " << kProductVersion << "\n";
    return 0;
  }
  const Command* command = nullptr;
  for (const Command& c : Commands())
    if (options.Command == c.name) command = &c;
  if (command == nullptr) {
    std::cerr << "korvane-cli: " << (options.Command.empty() ? "no command" : "unknown command " + options.Command)
              << "\n" << kUsage;
    return 2;
  }

  if (options.Encoding && command->ownsOutput) {
    std::cerr << "korvane-cli: --encoding is not available for " << command->name << "\n";
    return 2;
  }
  // A settings file that is not there would silently give the defaults.
  if (options.IniFile && !std::filesystem::exists(*options.IniFile)) {
    std::cerr << "korvane-cli: --ini: " << *options.IniFile << " does not exist\n" << kUsage;
    return 2;
  }
  CliHost host(options.Answer, options.Quiet);
  ProgramState state(host);
  // -o FILE is replaced only by a whole result: a failing command or a
  // failed write leaves the previous file.
  std::optional<TReplacementFile> file;
  if (options.Output && !command->ownsOutput) {
    try {
      file.emplace(*options.Output, UnableToOpenFileMessage(*options.Output));
    } catch (const Exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  std::ostream& destination = file ? file->Stream() : std::cout;
  // With --encoding the result is gathered and converted at the end.
  std::ostringstream gathered;
  std::ostream& out = options.Encoding ? static_cast<std::ostream&>(gathered) : destination;
  int status = 0;
  try {
    if (ReadSettings(state, options)) {
      if (options.Encoding) OutputText(state, std::string(), options.Encoding);
      CommandContext context{state, host, options, out};
      CommandArgs args(options.Arguments);
      status = command->run(context, args);
    } else {
      status = 1;
    }
  } catch (const UsageError& e) {
    std::cerr << "korvane-cli: " << e.what() << "\n";
    return 2;
  } catch (const EAbort&) {
    status = 0;
  } catch (const Exception& e) {
    host.ShowError(e.what());
  }
  if (options.Encoding && !gathered.str().empty()) {
    try {
      destination << OutputText(state, gathered.str(), options.Encoding);
    } catch (const Exception& e) {
      host.ShowError(e.what());
    }
  }
  if (status == 0 && host.ErrorShown()) status = 1;
  // An interrupted command keeps what it wrote, as a cancel keeps what was found.
  if (status == 0 || CliHost::Interrupted()) {
    try {
      if (file) file->Commit();
      else if (!destination.flush()) throw Exception("korvane-cli: could not write to standard output");
    } catch (const Exception& e) {
      std::cerr << e.what() << "\n";
      status = 1;
    }
  }
  if (CliHost::Interrupted()) return 130;
  return status;
}

}  // namespace
}  // namespace korvane::cli

int main(int argc, char** argv) { return korvane::cli::Run(argc, argv); }
