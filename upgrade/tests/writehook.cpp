/*
 * Puts a copy of SQLite's default VFS in front of the real one to number, log, fail or cut short
 * file operations. Open gives each file a method table whose write, sync and close lead here, and
 * these pass the call on through Original. The settings and counters are process-wide variables,
 * so two WriteHooks at once would share them, and creating one resets the count.
 */
#include "upgrade/tests/writehook.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace upgradetest {
namespace {

sqlite3_vfs* base = nullptr;
sqlite3_vfs hooked;
// The methods of each kind of file (database files and journals have their
// own) with the counted ones replaced.
std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> wrapped;
std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> originals;
std::map<sqlite3_file*, std::string> names;
int events = 0;
int killAfter = 0;
int logFd = -1;
std::string failName;
int failAt = 0;
int writesToFail = 0;

std::string LastPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteLine(const std::string& line) {
  if (logFd < 0) return;
  const std::string text = line + "\n";
  if (::write(logFd, text.data(), text.size()) < 0) return;
}

void Event(const char* kind, const std::string& name) {
  ++events;
  WriteLine(std::to_string(events) + " " + kind + " " + name);
  // The line is written before the kill, so the log ends with the event that triggered it. Events
  // start at 1, so a killAfter of 0 never matches.
  if (events == killAfter) ::kill(::getpid(), SIGKILL);
}

const sqlite3_io_methods* Original(sqlite3_file* file) { return originals.at(file->pMethods); }

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  const std::string& name = names[file];
  // The failing write neither reaches the file nor counts as an event. Just the n-th is hit: with
  // failAt 3 the fourth goes through again.
  if (!failName.empty() && name == failName && ++writesToFail == failAt) return SQLITE_IOERR_WRITE;
  const int rc = Original(file)->xWrite(file, data, amount, offset);
  Event("write", name);
  return rc;
}

int Sync(sqlite3_file* file, int flags) {
  const int rc = Original(file)->xSync(file, flags);
  Event("sync", names[file]);
  return rc;
}

int Close(sqlite3_file* file) {
  const sqlite3_io_methods* original = Original(file);
  names.erase(file);
  // The base gets its own table back before it closes the file. The name is dropped too, as SQLite
  // may use the same address for a later file.
  file->pMethods = original;
  return original->xClose(file);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = base->xOpen(base, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !file->pMethods) return rc;
  const sqlite3_io_methods* original = file->pMethods;
  auto& methods = wrapped[original];
  // Files with the same original table share one replacement, made at the first open.
  if (!methods) {
    methods = std::make_unique<sqlite3_io_methods>(*original);
    methods->xWrite = Write;
    methods->xSync = Sync;
    methods->xClose = Close;
    originals[methods.get()] = original;
  }
  file->pMethods = methods.get();
  names[file] = name ? LastPart(name) : std::string();
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  const int rc = base->xDelete(base, name, syncDir);
  Event("delete", LastPart(name));
  return rc;
}

}  // namespace

WriteHook::WriteHook() {
  // Taken once, while the default is still the real VFS; if base were the hooked copy, Open would
  // call itself without end.
  if (!base) {
    base = sqlite3_vfs_find(nullptr);
    hooked = *base;
    hooked.zName = "writehook";
    hooked.xOpen = Open;
    hooked.xDelete = Delete;
  }
  events = 0;
  killAfter = 0;
  failName.clear();
  failAt = writesToFail = 0;
  sqlite3_vfs_register(&hooked, 1);
}

WriteHook::~WriteHook() {
  sqlite3_vfs_unregister(&hooked);
  sqlite3_vfs_register(base, 1);
  if (logFd >= 0) ::close(logFd);
  logFd = -1;
}

void WriteHook::LogTo(const std::string& path) {
  logFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void WriteHook::Mark(const std::string& text) { WriteLine("# " + text); }

void WriteHook::KillAfter(int event) { killAfter = event; }

void WriteHook::FailWrite(const std::string& fileName, int n) {
  failName = fileName;
  failAt = n;
  writesToFail = 0;
}

int WriteHook::Events() const { return events; }

}  // namespace upgradetest
