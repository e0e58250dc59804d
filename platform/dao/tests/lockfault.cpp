#include "platform/dao/tests/lockfault.h"

#include <sqlite3.h>

#include <cstdlib>

namespace platform::dao::testing {
namespace {

sqlite3_vfs* base = nullptr;
sqlite3_vfs counting;
// The main files' own methods with the lock replaced; one table serves while
// every file gets the same methods.
const sqlite3_io_methods* original = nullptr;
sqlite3_io_methods wrapped;
int taken = 0;
int refuseAt = 0;
bool refused = false;

int Lock(sqlite3_file* file, int level) {
  if (++taken == refuseAt) {
    refused = true;
    return SQLITE_BUSY;
  }
  return original->xLock(file, level);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = base->xOpen(base, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !(flags & SQLITE_OPEN_MAIN_DB) || !file->pMethods) return rc;
  if (!original) {
    original = file->pMethods;
    wrapped = *original;
    wrapped.xLock = Lock;
  }
  if (file->pMethods != original) std::abort();  // a second kind of file: not expected here
  file->pMethods = &wrapped;
  return rc;
}

}  // namespace

LockFaults::LockFaults() {
  if (!base) {
    base = sqlite3_vfs_find(nullptr);
    counting = *base;
    counting.zName = "lockfaults";
    counting.xOpen = Open;
  }
  RefuseTake(0);
  sqlite3_vfs_register(&counting, 1);
}

LockFaults::~LockFaults() {
  sqlite3_vfs_unregister(&counting);
  sqlite3_vfs_register(base, 1);
}

void LockFaults::RefuseTake(int n) {
  taken = 0;
  refuseAt = n;
  refused = false;
}

int LockFaults::Taken() const { return taken; }

bool LockFaults::Refused() const { return refused; }

}  // namespace platform::dao::testing
