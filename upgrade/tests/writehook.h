#pragma once

#include <string>

namespace upgradetest {

// While it lives, SQLite's files in this process pass through it. It counts
// the events that make a write durable, in the order they happen: every write
// to a database or journal file, every sync, every deletion (a journal
// deleted is a transaction committed). It can log them, kill the process right
// after the k-th (SIGKILL, as a power cut would leave the files), or fail the
// first write to one file as a disk error. Create it before the files are
// opened and let it end after they are closed.
class WriteHook {
 public:
  WriteHook();
  ~WriteHook();
  WriteHook(const WriteHook&) = delete;
  WriteHook& operator=(const WriteHook&) = delete;

  // Appends one line per event to the file: "<n> <kind> <file name>".
  void LogTo(const std::string& path);
  // Appends a line "# <text>" to the log (a step beginning or ending).
  void Mark(const std::string& text);
  // SIGKILL right after the event of that number (1-based; 0: never).
  void KillAfter(int event);
  // The n-th write (1-based) to the file of that name (the last part of its
  // path) fails as a disk error.
  void FailWrite(const std::string& fileName, int n);
  int Events() const;
};

}  // namespace upgradetest
