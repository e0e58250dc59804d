#include "platform/testing/childprocess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <utility>

namespace kalder::testing {

ChildProcess ChildProcess::Start(const std::function<int(int toParent)>& body) {
  int fds[2] = {-1, -1};
  ChildProcess child;
  if (::pipe(fds) != 0) return child;
  child.pid_ = ::fork();
  if (child.pid_ == 0) {
    ::close(fds[0]);
    int code = 98;
    try {
      code = body(fds[1]);
    } catch (...) {
      code = 98;
    }
    ::_exit(code);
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

bool DropRootPrivileges() {
  if (::geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
         ::geteuid() != 0;
}

}  // namespace kalder::testing
