#pragma once

namespace platform::dao::testing {

// While it lives, database files opened through SQLite's default file system
// count every lock they take, and the take chosen by RefuseTake fails as busy,
// as when another workstation holds the file at that very moment. Open the
// files after creating it and close them before it ends; with a busy timeout
// of 0 the refusal reaches the caller at once.
class LockFaults {
 public:
  LockFaults();
  ~LockFaults();
  LockFaults(const LockFaults&) = delete;
  LockFaults& operator=(const LockFaults&) = delete;

  // Counts takes from 0 again; the n-th take from now (1-based) is refused,
  // none when n is 0.
  void RefuseTake(int n);
  // Takes since RefuseTake, and whether the refusal happened.
  int Taken() const;
  bool Refused() const;
};

}  // namespace platform::dao::testing
