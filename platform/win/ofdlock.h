#pragma once

namespace platform::win {

// Open file description locks on a whole file: every process and, through a
// network file system's byte-range locks, every workstation sees them, and
// they end with their holder's descriptor (a killed holder's too).

// Takes type (F_RDLCK, F_WRLCK or F_UNLCK) on fd without waiting; 0, or the
// errno of the refusal (EAGAIN or EACCES while another holds a conflicting
// lock, ENOLCK where the file system has no locks).
int TryFileLock(int fd, short type);

// The same, waiting while another holds a conflicting lock.
int WaitFileLock(int fd, short type);

// The type of a lock another description holds on fd that a write lock would
// conflict with, F_UNLCK when there is none; -1 with errno set when it
// cannot be told (ENOLCK where the file system has no locks).
int OtherFileLock(int fd);

}  // namespace platform::win
