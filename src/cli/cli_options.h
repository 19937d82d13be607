// Command-line parsing of korvane-cli: the global options, the command name,
// and a small reader for each command's own options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "output/record_writer.h"

namespace korvane::cli {

// A command line that cannot be understood (exit status 2).
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

struct SettingOverride {
  std::string Section;
  std::string Key;
  std::string Value;
};

struct GlobalOptions {
  std::optional<std::string> IniFile;
  std::vector<SettingOverride> Overrides;
  std::optional<std::string> Workspace;
  std::optional<bool> Answer;  // --yes / --no
  bool Quiet = false;
  std::optional<std::string> Output;
  // --encoding NAME: what the command writes is turned into this charset.
  std::optional<std::string> Encoding;
  // --native: the program's own format (code page, CR LF) on standard
  // output too.
  bool Native = false;
  // --format tsv|json: records for scripts; --provenance: TSV says what
  // produced it.
  std::optional<TRecordFormat> Format;
  bool Provenance = false;
  bool Help = false;
  bool Version = false;
  std::string Command;
  std::vector<std::string> Arguments;  // the command's options and texts
  std::vector<std::string> CommandLine;  // every argument after the program's name
  // What follows "--": texts (or a pattern) even where they look like options.
  std::vector<std::string> Operands;
};

// Parses argv. "--" ends the options: before the command it ends the global
// options, after it every argument is an operand. Throws UsageError.
GlobalOptions ParseGlobalOptions(int argc, char** argv);
// "SECTION.KEY=VALUE": the key is the text between the last "." before the
// "=" and the "="; the section may hold spaces and dots. Throws UsageError.
SettingOverride ParseOverride(const std::string& text);

// Reads a command's options in order; whatever is not an option is a
// positional argument (a pattern or a text name), and so is every operand
// (what followed "--").
class CommandArgs {
 public:
  explicit CommandArgs(std::vector<std::string> args, std::vector<std::string> operands = {});

  // True (and consumed) when the flag is present.
  bool Flag(const std::string& name);
  // The value after the option (consumed), or none. Throws UsageError when
  // the option is last.
  std::optional<std::string> Value(const std::string& name);
  // Every value of a repeatable option (consumed).
  std::vector<std::string> Values(const std::string& name);
  // What is left, in order, then the operands. Throws UsageError on an
  // unknown "--option" before the operands.
  std::vector<std::string> Positionals() const;

 private:
  std::vector<std::string> args_;
  std::vector<std::string> operands_;
};

}  // namespace korvane::cli
