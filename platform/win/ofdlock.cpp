#include "platform/win/ofdlock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace platform::win {
namespace {

int Lock(int fd, int command, short type, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int rc;
  do {
    rc = ::fcntl(fd, command, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

void Wake(int) {}

// The signal that ends a bounded wait in the lock's queue, with a handler
// that does nothing and restarts nothing; 0 where another handler has it.
int WakeSignal() {
  static const int signal = [] {
    const int candidate = SIGRTMIN + 5;
    struct sigaction old {};
    if (candidate > SIGRTMAX || ::sigaction(candidate, nullptr, &old) != 0) return 0;
    if ((old.sa_flags & SA_SIGINFO) != 0 || (old.sa_handler != SIG_DFL && old.sa_handler != Wake))
      return 0;
    struct sigaction wake {};
    wake.sa_handler = Wake;
    sigemptyset(&wake.sa_mask);
    return ::sigaction(candidate, &wake, nullptr) == 0 ? candidate : 0;
  }();
  return signal;
}

using Clock = std::chrono::steady_clock;

// Where no timer can end the wait: tries again every few milliseconds.
int PollFileLock(int fd, short type, off_t start, off_t length, Clock::time_point deadline) {
  for (;;) {
    const int refused = Lock(fd, F_OFD_SETLK, type, start, length);
    if (refused != EAGAIN && refused != EACCES) return refused;
    if (Clock::now() >= deadline) return ETIMEDOUT;
    ::usleep(2000);
  }
}

}  // namespace

int TryFileLock(int fd, short type, off_t start, off_t length) {
  return Lock(fd, F_OFD_SETLK, type, start, length);
}

int WaitFileLock(int fd, short type, off_t start, off_t length) {
  return Lock(fd, F_OFD_SETLKW, type, start, length);
}

int WaitFileLockFor(int fd, short type, off_t start, off_t length, int milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  if (milliseconds <= 0) return PollFileLock(fd, type, start, length, deadline);
  const int signal = WakeSignal();
  sigevent event {};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = signal;
  event._sigev_un._tid = ::gettid();
  timer_t timer;
  if (signal == 0 || ::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
    return PollFileLock(fd, type, start, length, deadline);
  sigset_t wake, before;
  sigemptyset(&wake);
  sigaddset(&wake, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &wake, &before);
  // Again every 10 ms after the first: a signal that came just before the
  // call went into the system would leave it waiting.
  itimerspec when {};
  when.it_value.tv_sec = milliseconds / 1000;
  when.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
  when.it_interval.tv_nsec = 10000000;
  if (::timer_settime(timer, 0, &when, nullptr) != 0) {
    ::timer_delete(timer);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return PollFileLock(fd, type, start, length, deadline);
  }
  int result = -1;
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  while (result < 0) {
    if (::fcntl(fd, F_OFD_SETLKW, &fl) == 0)
      result = 0;
    else if (errno != EINTR)
      result = errno;
    else if (Clock::now() >= deadline)
      result = ETIMEDOUT;
  }
  ::timer_delete(timer);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return result;
}

int OtherFileLock(int fd, off_t start, off_t length) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  int rc;
  do {
    rc = ::fcntl(fd, F_OFD_GETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? fl.l_type : -1;
}

}  // namespace platform::win
