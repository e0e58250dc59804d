// Preloaded into a test (LD_PRELOAD): the fcntl locks of files under the
// folders of $KALDER_TEST_NOLOCK fail with ENOLCK, as on a share mounted without
// a lock service, for every caller (the program's own lock calls and the
// database engine's). Without the variable every call passes through, so a
// test sets it in the one process that stands for such a workstation.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using FcntlCall = int (*)(int, int, ...);

bool IsLockCommand(int command) {
  switch (command) {
    case F_GETLK:
    case F_SETLK:
    case F_SETLKW:
    case F_OFD_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
      return true;
    default:
      return false;
  }
}

// Whether the file of fd lies under one of the folders of the variable
// (absolute, resolved paths separated by ':').
bool InFolderWithoutLocks(int fd) {
  const char* folders = std::getenv("KALDER_TEST_NOLOCK");
  if (!folders || !*folders) return false;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  for (const char* folder = folders; *folder;) {
    const char* end = std::strchr(folder, ':');
    const std::size_t length = end ? static_cast<std::size_t>(end - folder) : std::strlen(folder);
    if (length > 0 && std::strncmp(path, folder, length) == 0 &&
        (path[length] == '/' || path[length] == '\0'))
      return true;
    if (!end) break;
    folder = end + 1;
  }
  return false;
}

int Call(const char* name, int fd, int command, void* argument) {
  if (IsLockCommand(command) && InFolderWithoutLocks(fd)) {
    errno = ENOLCK;
    return -1;
  }
  const auto next = reinterpret_cast<FcntlCall>(::dlsym(RTLD_NEXT, name));
  if (!next) {
    errno = ENOSYS;
    return -1;
  }
  return next(fd, command, argument);
}

}  // namespace

extern "C" int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  return Call("fcntl", fd, command, argument);
}

extern "C" int fcntl64(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  return Call("fcntl64", fd, command, argument);
}
