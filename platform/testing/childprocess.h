#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace kalder::testing {

// A forked child process running body; its exit status is body's result
// (98 when body throws). The child may signal the parent through the pipe
// whose end body receives (SignalParent).
class ChildProcess {
 public:
  static ChildProcess Start(const std::function<int(int toParent)>& body);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Waits for a child not yet waited for.
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  // Waits for one signal byte; false when the child ended first.
  bool AwaitSignal() const;
  // Everything the child writes to the pipe until it ends.
  std::string ReadAll() const;
  void Kill() const;
  // The exit status, or minus the signal that ended the child.
  int Wait();

 private:
  ChildProcess() = default;
  pid_t pid_ = -1;
  int fromChild_ = -1;
};

// In the child: one byte to the parent (ends the child when the parent is gone).
void SignalParent(int toParent);

// A child paused at a step waits at the gate until the parent opens it (made
// before the child is started).
class Gate {
 public:
  Gate();
  ~Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;
  // In the parent.
  void Open() const;
  // In the child: false when the gate did not open within a minute.
  bool Wait() const;

 private:
  int fds_[2] = {-1, -1};
};

// In a child process: runs body in a process that stands for one of another
// workstation sharing a folder: in a pid namespace of its own, with a pid
// (as it sees it, getpid) that no process of this machine has, so this
// machine cannot tell whether it lives. Its exit status, or kNoOtherMachine
// when no such process can be made here (no right to make the namespace).
inline constexpr int kNoOtherMachine = 77;
int RunAsOnAnotherMachine(const std::function<int()>& body);

// In a child process: runs body as the first process (pid 1) of a pid
// namespace of its own, as a program in a sandbox or container runs: a pid
// that runs on every machine. body's exit status, 128 + the signal that
// ended it, or kNoOtherMachine when no such namespace can be made here. A
// kill of itself does not end such a process (the first of its namespace):
// body ends as if killed with _exit.
int RunAsFirstOfItsPidSpace(const std::function<int()>& body);

// In a child process: gives up root for the unprivileged user "nobody", so
// that file permissions apply to it as to any user. True when the process now
// runs without root (also when it never had it).
bool DropRootPrivileges();

}  // namespace kalder::testing
