// A real server for the network tests, run by Python on 127.0.0.1 with a
// free port: the test gives the interpreter and its arguments, and the
// server prints "port N " on standard output once it listens. Stopped (by
// its process id) on destruction; Port() is 0 when it could not be started.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace korvane::test {

class PythonServer {
 public:
  // interpreter: "python3" (looked up on PATH) or a full path.
  PythonServer(const std::string& interpreter, std::vector<std::string> args) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    args.insert(args.begin(), {interpreter, "-u"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, interpreter.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
      pid_ = -1;
      ::close(out[0]);
      return;
    }
    // The pipe stays open while the server runs: it may write the rest of
    // its line after the port and would die of a broken pipe.
    output_ = out[0];
    ReadPort(output_);
  }

  ~PythonServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  PythonServer(const PythonServer&) = delete;
  PythonServer& operator=(const PythonServer&) = delete;

  // 0 when the server did not start.
  int Port() const { return port_; }

 private:
  // Reads its output for at most 10 seconds until "port N" appears.
  void ReadPort(int fd) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char chunk[256];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n <= 0) return;
      output.append(chunk, static_cast<std::size_t>(n));
      // "port N " with the whole number (the space after it has arrived).
      for (std::size_t at = output.find("port "); at != std::string::npos; at = output.find("port ", at + 1)) {
        const std::size_t digits = at + 5;
        const std::size_t end = output.find_first_not_of("0123456789", digits);
        if (end != std::string::npos && end > digits && output[end] == ' ') {
          port_ = std::stoi(output.substr(digits, end - digits));
          return;
        }
      }
    }
  }

  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
};

}  // namespace korvane::test
