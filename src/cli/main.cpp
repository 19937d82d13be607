// korvane-cli: opens a corpus, runs one operation of the core, writes the
// result and exits. The result goes to standard output in the terminal's
// conventions, to -o FILE (or with --native) in the program's own format,
// or as records for scripts with --format (see OutputChannel).
//   0 done, 1 an error (its message on standard error; running out of memory
//   is one), 2 bad usage, 130 interrupted by Ctrl-C, SIGTERM or SIGHUP (a
//   result file named by -o keeps its previous content, and what the command
//   would still have printed is dropped).
// Every way out unwinds the program state, so the temporary files of the run
// go with it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>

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
#include "interrupt.h"
#include "output_channel.h"

namespace korvane::cli {
namespace {

// Bytes held back for reporting that memory ran out.
constexpr std::size_t kOutOfMemoryReserve = 2048;

constexpr const char* kUsage =
    "usage: korvane-cli [global options] COMMAND [command options] [TEXT ...]\n"
    "\n"
    "global options:\n"
    "  --ini FILE                 read settings from FILE (never written)\n"
    "  --set SECTION.KEY=VALUE    override a configuration key after reading\n"
    "  --workspace FILE.KWS       open a workspace; TEXT arguments are added after its texts\n"
    "  --yes | --no               answer every question\n"
    "  --quiet                    no progress on standard error\n"
    "  -o, --output FILE          write the result to FILE, in the program's own format\n"
    "  --native                   write the program's own format to standard output too\n"
    "  --encoding NAME            write text in the charset NAME (e.g. utf-8)\n"
    "  --format tsv|json          write the rows for scripts (every command but batch and\n"
    "                             workspace-save): tab-separated values with a header row,\n"
    "                             or JSON Lines whose first record says what produced them;\n"
    "                             UTF-8 with LF line ends wherever they go\n"
    "  --provenance               with --format tsv: say what produced the rows in \"# \" lines\n"
    "  -h, --help, --version\n"
    "  --                         ends the options: every argument after it is a text (or\n"
    "                             the pattern), even one that begins with \"-\"\n"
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
    "  wordlist [--alpha] [--dispersion] TEXT...\n"
    "                             the word list of the corpus (--dispersion: with range,\n"
    "                             Juilland's D, DP and DPnorm over the texts, or ten parts of one)\n"
    "  batchfreq [--alpha] TEXT...\n"
    "                             the batch frequency data\n"
    "  compare REFERENCE [--sort SPEC] [--effect] [--min-log-ratio X] TEXT...\n"
    "                             the corpus comparison table (--effect: with Log Ratio, %DIFF, BIC)\n"
    "  collocates PATTERN [--measures LIST [--span N] [--min-freq N] [--sort M]] TEXT...\n"
    "                             the collocate table of a search; --measures: the collocates of\n"
    "                             the span with mi, mi3, t, z, ll, dice, logdice, deltap,\n"
    "                             logratio, pctdiff, bic\n"
    "  ngrams [--size 2-3] [--min-freq N] [--min-range N] [--stop-list] TEXT...\n"
    "                             the n-grams of the corpus (2 to 5 words) with frequency and range\n"
    "  clusters PATTERN [--size 2-4] [--side left|right|both] [--min-freq N] [--min-range N]\n"
    "           [--stop-list] TEXT...\n"
    "                             the word sequences around the hits of a search\n"
    "  advcolloc PATTERN (--positions TEXT | --span N) TEXT...\n"
    "                             the advanced collocation list\n"
    "  distribution PATTERN [search options] [--scope corpus|files|N] [--step PERCENT] TEXT...\n"
    "                             the hits distribution table (N: the N-th text alone)\n"
    "  tags TEXT...               collect tag information; per text its lines, pages and words\n"
    "  workspace-save FILE.KWS [--keep l,t,f,u|none] TEXT...\n"
    "                             save the settings and texts as a workspace, keeping line and\n"
    "                             page tables (l), tracked-tag tables (t), the corpus word\n"
    "                             table (f) and downloaded URLs (u)\n"
    "\n"
    "Text arguments (patterns, headings, contexts, --set values) are read in the charset of\n"
    "the locale. Results on standard output follow the terminal's conventions: the locale's\n"
    "charset and LF line ends (characters the charset lacks are written as \"?\" and\n"
    "counted on standard error). With -o FILE or --native they are written in the program's\n"
    "own formats, as the desktop program saves them: the code page of the language and\n"
    "CR LF line ends. --encoding changes the charset of either.\n";

// Writes the --set overrides into ini. Like every text argument their values
// arrive in the locale's charset; they are stored in the code page of the
// language that ini, overrides included, selects.
void ApplyOverrides(ProgramState& state, IniFile& ini, const GlobalOptions& options) {
  for (const SettingOverride& o : options.Overrides) ini.WriteString(o.Section, o.Key, o.Value);
  state.Language.Read(ini, state.ConcordConfig);
  for (const SettingOverride& o : options.Overrides) ini.WriteString(o.Section, o.Key, ArgumentText(state, o.Value));
}

// Reads the settings as the desktop program does, then applies --set. With
// --workspace the workspace's settings and texts follow (--set applying to
// them too). Returns false when the workspace cannot be read (its error was
// shown).
bool ReadSettings(ProgramState& state, const GlobalOptions& options) {
  const std::string file =
      options.IniFile ? *options.IniFile : ConfigReadLocation(ConfigLocations::ForCurrentProcess());
  IniFile ini = IniFile::Load(file);
  ApplyOverrides(state, ini, options);
  ReadConfiguration(state, ini);
  if (!options.Workspace) return true;
  return OpenWorkspace(state, NormalizePath(*options.Workspace),
                       [&](IniFile& workspace) { ApplyOverrides(state, workspace, options); });
}

// A combination of output options that cannot be honoured, or none.
std::optional<std::string> OutputOptionConflict(const GlobalOptions& options, const Command& command) {
  if (options.Format && !command.records) return std::string("--format is not available for ") + command.name;
  if (options.Format && options.Native) return std::string("--format and --native exclude each other");
  if (options.Format && options.Encoding) return std::string("--format writes UTF-8; --encoding does not apply");
  if (options.Provenance && !options.Format) return std::string("--provenance goes with --format tsv");
  if (options.Encoding && command.ownsOutput) return std::string("--encoding is not available for ") + command.name;
  return std::nullopt;
}

int Run(int argc, char** argv) {
  RemoveOrphanedTempFiles();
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
  if (const std::optional<std::string> conflict = OutputOptionConflict(options, *command)) {
    std::cerr << "korvane-cli: " << *conflict << "\n";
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
  TInterruptibleBuffer standardOutputBuffer(std::cout.rdbuf());
  std::ostream standardOutput(&standardOutputBuffer);
  std::ostream& destination = file ? file->Stream() : standardOutput;
  // Made once the settings have chosen the language and so the code page.
  std::optional<OutputChannel> channel;
  int status = 0;
  try {
    if (ReadSettings(state, options)) {
      channel.emplace(destination, file.has_value(), options, state);
      CommandContext context{state, host, options, channel->Stream(), channel->Records(), channel->HtmlCharset()};
      CommandArgs args(options.Arguments, options.Operands);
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
  // Nothing of an interrupted command is written: -o keeps the previous file.
  if (Interrupted()) return 130;
  if (channel) {
    try {
      if (const std::string lacking = channel->Finish(); !lacking.empty()) std::cerr << lacking << "\n";
    } catch (const Exception& e) {
      host.ShowError(e.what());
    }
  }
  if (status == 0 && host.ErrorShown()) status = 1;
  if (status == 0 && !Interrupted()) {
    try {
      if (file) file->Commit();
      else if (!destination.flush()) throw Exception("korvane-cli: could not write to standard output");
    } catch (const Exception& e) {
      std::cerr << e.what() << "\n";
      status = 1;
    }
  }
  if (Interrupted()) return 130;
  return status;
}

// Runs the program with its one way out for exhausted memory: the state of
// the run has unwound (its temporary files and hits gone) before the
// message is written, and a small reserve is given back first so that
// writing it does not fail too.
int RunGuarded(int argc, char** argv) {
  TInterruptHandlers interruptHandlers;
  auto reserve = std::make_unique<char[]>(kOutOfMemoryReserve);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    reserve.reset();
    std::cout.flush();
    std::cerr << OutOfMemoryMessage() << std::endl;
    return 1;
  }
}

}  // namespace
}  // namespace korvane::cli

int main(int argc, char** argv) { return korvane::cli::RunGuarded(argc, argv); }
