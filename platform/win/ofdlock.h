#pragma once

#include <sys/types.h>

namespace platform::win {

// Open file description locks on a whole file, or on the bytes from start
// on (length 0: to the end, however long the file grows): every process
// and, through a network file system's byte-range locks, every workstation
// sees them, and they end with their holder's descriptor (a killed holder's
// too).

// Takes type (F_RDLCK, F_WRLCK or F_UNLCK) on fd without waiting; 0, or the
// errno of the refusal (EAGAIN or EACCES while another holds a conflicting
// lock, ENOLCK where the file system has no locks).
int TryFileLock(int fd, short type, off_t start = 0, off_t length = 0);

// The same, waiting while another holds a conflicting lock.
int WaitFileLock(int fd, short type, off_t start = 0, off_t length = 0);

// The same, waiting in the system's queue of the lock at most milliseconds:
// ETIMEDOUT when it was not taken within them.
int WaitFileLockFor(int fd, short type, off_t start, off_t length, int milliseconds);

// The type of a lock another description holds on fd that a write lock would
// conflict with, F_UNLCK when there is none; -1 with errno set when it
// cannot be told (ENOLCK where the file system has no locks).
int OtherFileLock(int fd, off_t start = 0, off_t length = 0);

}  // namespace platform::win
