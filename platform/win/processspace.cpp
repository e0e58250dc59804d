#include "platform/win/processspace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>

namespace platform::win {
namespace {

struct Space {
  pid_t pid = 0;
  std::string tag;
  std::uint32_t base = 0;
};

std::mutex gSpaceMutex;
Space gSpace;

std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t Fnv1a(std::string_view text) { return Fnv1a(text, 14695981039346656037ull); }

std::string ReadBootId() {
  const int fd = ::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char text[64];
  const ssize_t n = ::read(fd, text, sizeof text);
  ::close(fd);
  std::string id(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

Space Compute(pid_t pid) {
  Space space;
  space.pid = pid;
  const std::string boot = ReadBootId();
  struct stat ns {};
  if (!boot.empty() && ::stat("/proc/self/ns/pid", &ns) == 0) {
    const std::uint64_t hash =
        Fnv1a(std::to_string(ns.st_dev) + ":" + std::to_string(ns.st_ino), Fnv1a(boot));
    static const char* kHex = "0123456789abcdef";
    const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
    for (int shift = 28; shift >= 0; shift -= 4) space.tag += kHex[(folded >> shift) & 0xF];
  }
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t mixed = Fnv1a(std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec) +
                                    "." + std::to_string(pid) + space.tag);
  // Below 10^8, so the names stay within what every release reads as a number.
  space.base = static_cast<std::uint32_t>((mixed ^ (mixed >> 32)) % 100000000u);
  return space;
}

Space Current() {
  const pid_t pid = ::getpid();
  const std::lock_guard<std::mutex> lock(gSpaceMutex);
  if (gSpace.pid != pid) gSpace = Compute(pid);
  return gSpace;
}

}  // namespace

std::string ProcessSpaceTag() { return Current().tag; }

bool IsOfThisProcessSpace(std::string_view tag) {
  if (tag.empty()) return false;
  return tag == Current().tag;
}

bool LooksLikeSpaceTag(std::string_view text) {
  if (text.size() != 8) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::uint32_t TemporaryNameBase() { return Current().base; }

std::uint64_t StableHash(std::string_view text) { return Fnv1a(text); }

bool RunsInThisProcessSpace(long pid, std::string_view tag) {
  if (pid <= 0 || !IsOfThisProcessSpace(tag)) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace platform::win
