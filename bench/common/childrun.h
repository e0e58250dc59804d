#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// A measurement in a process of its own, so that its peak memory and its
// allocator are its own: this program run again with the arguments, the
// child writing one result of type T raw to its standard output.

namespace bench {

// Writes the child's result to standard output; the exit code.
template <typename T>
int WriteChildResult(const T& result) {
  return write(1, &result, sizeof result) == static_cast<ssize_t>(sizeof result) ? 0 : 1;
}

// False when the child failed or wrote no whole result.
template <typename T>
bool RunChildProgram(const std::vector<std::string>& args, T& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&out);
  for (ssize_t n; got < sizeof out && (n = read(fds[0], bytes + got, sizeof out - got)) > 0;)
    got += static_cast<std::size_t>(n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid > 0 && got == sizeof out && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
