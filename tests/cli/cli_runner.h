// Runs korvane-cli as a program for the command-line tests.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace korvane::test {

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// Runs korvane-cli with args (a shell-quoted string) and an empty settings
// file, in the folder cwd when one is given; the output is read from
// standard output, standard input is empty.
inline RunResult RunCli(const std::string& args, const std::string& cwd = "") {
  TempDir dir;
  const std::string ini = dir.WriteFile("KORVANE.INI", "");
  const std::string errFile = (dir.path() / "stderr").string();
  const std::string command = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + std::string(KORVANE_CLI) +
                              " --ini " + ini + " " + args + " 2>" + errFile + " </dev/null";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = dir.ReadFile("stderr");
  return result;
}

// korvane-cli running as a child process, for tests that act on it while
// it runs (send it a signal, say): started with args, an empty settings
// file, no standard input, the temporary folder tmp and the environment
// variables env ("NAME=VALUE"); standard output and error go to files in a
// folder of the object's own. program is the binary (another build of the
// same program).
class CliProcess {
 public:
  CliProcess(const std::vector<std::string>& args, const std::string& tmp,
             const std::vector<std::string>& extraEnv = {}, const std::string& program = KORVANE_CLI) {
    const std::string ini = dir_.WriteFile("KORVANE.INI", "");
    std::vector<std::string> argv = {program, "--ini", ini};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::vector<std::string> env = {"TMPDIR=" + tmp, "LC_ALL=C.UTF-8"};
    if (const char* asan = std::getenv("ASAN_OPTIONS")) env.push_back(std::string("ASAN_OPTIONS=") + asan);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> rawEnv;
    for (std::string& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string out = (dir_.path() / "stdout").string();
    const std::string err = (dir_.path() / "stderr").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, raw.data(), rawEnv.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  ~CliProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  void Signal(int signal) const { ::kill(pid_, signal); }

  // Waits at most 60 seconds for the end and returns what it left: the exit
  // status, or 128 + the signal that ended it (-1 when it did not end).
  RunResult Wait() {
    RunResult result{-1, {}, {}};
    for (int i = 0; i < 6000 && pid_ > 0; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.out = dir_.ReadFile("stdout");
    result.err = dir_.ReadFile("stderr");
    return result;
  }

 private:
  TempDir dir_;
  pid_t pid_ = -1;
};

}  // namespace korvane::test
