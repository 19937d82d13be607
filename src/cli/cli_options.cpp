/*
 * Parses argv in two passes. The first pass takes the global options up to the command name. The
 * second takes the command's arguments, where only the options accepted anywhere are still read as
 * global and everything after "--" becomes Operands. CommandArgs lets a command consume its own
 * options by name, erasing each one as it is read, so Positionals sees only what no call took.
 */
#include "cli_options.h"

#include <algorithm>

namespace korvane::cli {

// The first "=" splits the name from the value, so the value may hold "=". For example,
// "a.b.c=x=y" gives section "a.b", key "c" and value "x=y".
SettingOverride ParseOverride(const std::string& text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) throw UsageError("--set needs SECTION.KEY=VALUE: " + text);
  const std::string name = text.substr(0, eq);
  const std::size_t dot = name.rfind('.');
  // Refuses a name with no dot, with an empty section or with an empty key.
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
    throw UsageError("--set needs SECTION.KEY=VALUE: " + text);
  return SettingOverride{name.substr(0, dot), name.substr(dot + 1), text.substr(eq + 1)};
}

namespace {

// "--format tsv|json".
TRecordFormat ParseFormat(const std::string& name) {
  if (name == "tsv") return TRecordFormat::Tsv;
  if (name == "json") return TRecordFormat::JsonLines;
  throw UsageError("--format takes tsv or json");
}

}  // namespace

GlobalOptions ParseGlobalOptions(int argc, char** argv) {
  GlobalOptions options;
  // std::min guards against an argc of 0, which gives an empty CommandLine.
  options.CommandLine.assign(argv + std::min(argc, 1), argv + argc);
  int i = 1;
  // Advances the shared index past the value it returns.
  auto value = [&](const std::string& option) -> std::string {
    if (i + 1 >= argc) throw UsageError(option + " needs a value");
    return argv[++i];
  };
  // The options that may also follow the command: how to answer, what to
  // show, and where and how to write the result.
  auto anywhere = [&](const std::string& arg) {
    if (arg == "-o" || arg == "--output") options.Output = value(arg);
    else if (arg == "--encoding") options.Encoding = value(arg);
    else if (arg == "--native") options.Native = true;
    else if (arg == "--format") options.Format = ParseFormat(value(arg));
    else if (arg == "--provenance") options.Provenance = true;
    else if (arg == "--quiet") options.Quiet = true;
    else if (arg == "--yes") options.Answer = true;
    else if (arg == "--no") options.Answer = false;
    else return false;
    return true;
  };
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    // After "--" the next argument is taken as the command even if it starts with "-".
    if (arg == "--") {
      ++i;
      break;
    }
    if (anywhere(arg)) continue;
    if (arg == "--ini") options.IniFile = value(arg);
    else if (arg == "--set") options.Overrides.push_back(ParseOverride(value(arg)));
    else if (arg == "--workspace") options.Workspace = value(arg);
    else if (arg == "-h" || arg == "--help") options.Help = true;
    else if (arg == "--version") options.Version = true;
    else if (!arg.empty() && arg[0] == '-') throw UsageError("unknown option " + arg);
    else break;
  }
  if (i < argc) options.Command = argv[i++];
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      options.Operands.assign(argv + i + 1, argv + argc);
      break;
    }
    // Global options after the command still apply, and a later one overrides an earlier one, so
    // "--yes --no" gives false.
    if (!anywhere(arg)) options.Arguments.push_back(arg);
  }
  return options;
}

CommandArgs::CommandArgs(std::vector<std::string> args, std::vector<std::string> operands)
    : args_(std::move(args)), operands_(std::move(operands)) {}

bool CommandArgs::Flag(const std::string& name) {
  for (auto it = args_.begin(); it != args_.end(); ++it) {
    if (*it == name) {
      // Only the first occurrence is consumed, and a repeat stays in args_.
      args_.erase(it);
      return true;
    }
  }
  return false;
}

std::optional<std::string> CommandArgs::Value(const std::string& name) {
  for (auto it = args_.begin(); it != args_.end(); ++it) {
    if (*it == name) {
      // The next argument is taken as the value even when it looks like an option.
      if (it + 1 == args_.end()) throw UsageError(name + " needs a value");
      std::string value = *(it + 1);
      args_.erase(it, it + 2);
      return value;
    }
  }
  return std::nullopt;
}

std::vector<std::string> CommandArgs::Values(const std::string& name) {
  std::vector<std::string> values;
  while (auto v = Value(name)) values.push_back(*v);
  return values;
}

std::vector<std::string> CommandArgs::Positionals() const {
  for (const std::string& arg : args_)
    if (arg.size() > 2 && arg.rfind("--", 0) == 0) throw UsageError("unknown option " + arg);
  std::vector<std::string> positionals = args_;
  positionals.insert(positionals.end(), operands_.begin(), operands_.end());
  return positionals;
}

}  // namespace korvane::cli
