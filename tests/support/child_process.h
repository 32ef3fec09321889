#pragma once
// Runs the programs of the build tree as child processes: one run with its output captured
// (stderr optionally on a pseudo-terminal, as a user's terminal), or a program kept running in
// the background until the test stops it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zv::test {

// A program of the build tree ($ZV_BINARY_DIR/name); empty when it has not been built.
inline std::string BuiltProgram(const std::string& name) {
  const char* dir = std::getenv("ZV_BINARY_DIR");
  const std::string path = std::string(dir ? dir : ".") + "/" + name;
  return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

struct ProcessResult {
  int ExitCode = -1;  // -1 when it did not end normally
  std::string Out, Err;
};

// The current environment with `changes` applied; a change to nullopt removes the variable.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

inline std::vector<std::string> Environment(const EnvChanges& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!changes.count(entry.substr(0, entry.find('=')))) env.push_back(entry);
  }
  for (const auto& [name, value] : changes)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Runs `program` with `args` to its end. With `stderrOnTerminal` its stderr is a new
// pseudo-terminal, as when a user runs it in a terminal window.
inline ProcessResult RunProcess(const std::string& program, std::vector<std::string> args,
                                const EnvChanges& changes = {}, bool stderrOnTerminal = false) {
  ProcessResult result;
  int out[2], err[2] = {-1, -1};
  if (::pipe(out) != 0) return result;
  std::string terminal;
  if (stderrOnTerminal) {
    err[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (err[0] < 0 || ::grantpt(err[0]) != 0 || ::unlockpt(err[0]) != 0) return result;
    terminal = ::ptsname(err[0]);
  } else if (::pipe(err) != 0) {
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (stderrOnTerminal)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
  else
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);

  args.insert(args.begin(), program);
  std::vector<std::string> env = Environment(changes);
  std::vector<char*> argv = Pointers(args), envp = Pointers(env);
  pid_t pid = -1;
  const bool started =
      ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (err[1] >= 0) ::close(err[1]);
  if (started) {
    // Both streams are read together, so a child that fills one of them never blocks.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    int open = 2;
    while (open > 0) {
      if (::poll(fds, 2, 100) < 0 && errno != EINTR) break;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, size_t(n));
        } else if (n == 0 || errno != EINTR) {  // a terminal reads EIO once the child has gone
          fds[i].fd = -1;
          --open;
        }
      }
    }
    if (pid > 0) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  return result;
}

// A program left running (stdin and stdout on /dev/null) until Stop or the end of the scope.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv = Pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    started_ = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~BackgroundProcess() { Stop(); }
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool Started() const { return started_; }
  // SIGTERM and wait; the exit code, -1 when it did not end normally.
  int Stop() {
    if (!started_) return -1;
    started_ = false;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool started_ = false;
};

// Waits up to five seconds for `path` to appear (or, with `present` false, to go).
inline bool WaitForPath(const std::string& path, bool present = true) {
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists(std::filesystem::symlink_status(path)) == present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace zv::test
