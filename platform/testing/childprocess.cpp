#include "platform/testing/childprocess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

namespace kalder::testing {
namespace {

// Ends this process with body's result, 98 when body throws.
[[noreturn]] void ExitWith(const std::function<int()>& body) {
  int code = 98;
  try {
    code = body();
  } catch (...) {
    code = 98;
  }
  ::_exit(code);
}

}  // namespace

ChildProcess ChildProcess::Start(const std::function<int(int toParent)>& body) {
  int fds[2] = {-1, -1};
  ChildProcess child;
  if (::pipe(fds) != 0) return child;
  child.pid_ = ::fork();
  if (child.pid_ == 0) {
    ::close(fds[0]);
    ExitWith([&] { return body(fds[1]); });
  }
  ::close(fds[1]);
  child.fromChild_ = fds[0];
  return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), fromChild_(std::exchange(other.fromChild_, -1)) {}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Wait();
}

bool ChildProcess::AwaitSignal() const {
  char b = 0;
  return fromChild_ >= 0 && ::read(fromChild_, &b, 1) == 1;
}

std::string ChildProcess::ReadAll() const {
  std::string out;
  char buffer[4096];
  ssize_t n;
  while (fromChild_ >= 0 && (n = ::read(fromChild_, buffer, sizeof buffer)) > 0)
    out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

void ChildProcess::Kill() const {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  if (fromChild_ >= 0) ::close(fromChild_);
  fromChild_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void SignalParent(int toParent) {
  const char b = 1;
  if (::write(toParent, &b, 1) != 1) ::_exit(97);
}

Gate::Gate() {
  if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
}

Gate::~Gate() {
  for (int fd : fds_)
    if (fd >= 0) ::close(fd);
}

void Gate::Open() const {
  const char b = 1;
  if (fds_[1] >= 0 && ::write(fds_[1], &b, 1) != 1) return;
}

bool Gate::Wait() const {
  // A parent that failed before it opened the gate ends the wait after a
  // minute: a failing test fails, it does not hang.
  pollfd in{fds_[0], POLLIN, 0};
  char b = 0;
  return fds_[0] >= 0 && ::poll(&in, 1, 60000) == 1 && ::read(fds_[0], &b, 1) == 1;
}

namespace {

int StatusOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

}  // namespace

int RunAsOnAnotherMachine(const std::function<int()>& body) {
  pid_t wanted = 0;
  for (pid_t pid = 32000; pid > 1000 && wanted == 0; pid -= 97)
    if (::kill(pid, 0) != 0 && errno == ESRCH) wanted = pid;
  if (wanted == 0 || ::unshare(CLONE_NEWPID) != 0) return kNoOtherMachine;
  const pid_t init = ::fork();
  if (init < 0) return kNoOtherMachine;
  if (init == 0) {
    // The namespace's first process: the next pid it gives is the one wanted.
    const std::string last = std::to_string(wanted - 1);
    const int fd = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
    const bool set =
        fd >= 0 && ::write(fd, last.data(), last.size()) == static_cast<ssize_t>(last.size());
    if (fd >= 0) ::close(fd);
    if (!set) ::_exit(kNoOtherMachine);
    const pid_t worker = ::fork();
    if (worker == 0) {
      if (::getpid() != wanted) ::_exit(kNoOtherMachine);
      ExitWith(body);
    }
    ::_exit(worker < 0 ? kNoOtherMachine : StatusOf(worker));
  }
  return StatusOf(init);
}

int RunAsFirstOfItsPidSpace(const std::function<int()>& body) {
  if (::unshare(CLONE_NEWPID) != 0) return kNoOtherMachine;
  const pid_t first = ::fork();
  if (first < 0) return kNoOtherMachine;
  if (first == 0) ExitWith(body);
  int status = 0;
  while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool DropRootPrivileges() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
         ::geteuid() != 0;
}

}  // namespace kalder::testing
