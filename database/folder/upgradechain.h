#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The chain of schema upgrade steps: for every generation from 11 to 71 the
// step that runs at it (if any), whether it needs the legacy record manager,
// and the generations written to database.ini after it succeeds.

// An upgrade step: takes the database folder, shows its own messages, and
// returns true when every file it had to convert was converted.
using UpgradeStep = std::function<bool(const std::string& folder)>;

inline constexpr int kOldestGeneration = 11;

struct ChainEntry {
  int generation = 0;
  const char* stepName = nullptr;   // null: no step of its own, the next number is written
  bool testDatabase = false;        // a generation of test databases only: refused
  bool needsRecordManager = false;  // the record manager loaded before the step
  bool unloadRecordManager = false; // unloaded after it
  std::vector<int> writes;          // written to gen after the step, in order
};

// The entry of a generation from 11 to 71; null for any other.
const ChainEntry* FindChainEntry(int generation);

// The steps built so far, by generation. The steps register themselves; tests
// replace them for a scope with ScopedUpgradeSteps.
void RegisterUpgradeStep(int generation, UpgradeStep step);
// The registered step of a generation; empty when none is built.
UpgradeStep GetUpgradeStep(int generation);

// The lowest generation from first to 71 whose chain entry has a step that is
// not registered; 0 when every needed step is there.
int FindMissingUpgradeStep(int first);

// Work the step of a generation leaves to be done once the generations after
// it are written to database.ini (the removal of the sources it converted, so
// that a run cut off before the write still finds them). The driver marks it
// due in database.ini before that write and clears the mark when the work
// returns true; a start that finds it due for a generation already passed
// runs it first. Registered beside the step; never run after a failed step.
using FolderWork = std::function<bool(const std::string& folder)>;
void RegisterWorkAfterStep(int generation, FolderWork work);
// The registered work of a generation; empty when none.
FolderWork GetWorkAfterStep(int generation);

// The legacy record manager that four steps need. Without a loader set it is
// not available (the steps that need it cannot run).
using RecordManagerLoader = std::function<bool()>;
void SetRecordManagerHandlers(RecordManagerLoader load, std::function<void()> unload);
bool LoadRecordManager();
void UnloadRecordManager();

// For tests: the registered steps and record-manager handlers are replaced by
// the given ones for the scope and restored at its end (the works after steps
// too; the registered ones stay in force within the scope).
class ScopedUpgradeSteps {
 public:
  explicit ScopedUpgradeSteps(std::map<int, UpgradeStep> steps, RecordManagerLoader load = {});
  ~ScopedUpgradeSteps();
  ScopedUpgradeSteps(const ScopedUpgradeSteps&) = delete;
  ScopedUpgradeSteps& operator=(const ScopedUpgradeSteps&) = delete;

 private:
  std::map<int, UpgradeStep> previous_;
  std::map<int, FolderWork> previousWorks_;
  RecordManagerLoader previousLoad_;
  std::function<void()> previousUnload_;
};

// For tests: the chain replaced by the given entries for the scope (a chain
// that leaves generations out, as no release's chain may).
class ScopedUpgradeChain {
 public:
  explicit ScopedUpgradeChain(std::vector<ChainEntry> chain);
  ~ScopedUpgradeChain();
  ScopedUpgradeChain(const ScopedUpgradeChain&) = delete;
  ScopedUpgradeChain& operator=(const ScopedUpgradeChain&) = delete;

 private:
  std::vector<ChainEntry> chain_;
  const std::vector<ChainEntry>* previous_;
};
