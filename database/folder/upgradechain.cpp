#include "database/folder/upgradechain.h"

#include <utility>

#include "database/folder/databaseini.h"

namespace {

// The chain. A generation without a step writes the next number.
const std::vector<ChainEntry>& DesignedChain() {
  static const std::vector<ChainEntry> chain = {
      {11, "UpgradeGen11", false, false, false, {12}},
      {12, "UpgradeGen12", false, false, false, {13}},
      {13, "UpgradeGen13", false, false, false, {15}},
      {14, "UpgradeGen13", false, false, false, {15}},
      {15, "UpgradeGen15", false, false, false, {16}},
      {16, "UpgradeGen16", false, true, false, {17}},
      {17, "UpgradeGen17", false, false, false, {18}},
      {18, "UpgradeGen18", false, false, false, {19}},
      {19, "UpgradeGen19", false, false, false, {20}},
      {20, "UpgradeGen20", false, false, false, {21}},
      {21, "UpgradeGen21", false, false, false, {22}},
      {22, "UpgradeGen22", false, false, false, {23, 24}},
      {23, nullptr, false, false, false, {24}},
      {24, "UpgradeGen24", false, false, false, {25}},
      {25, "UpgradeGen25", false, false, false, {26, 27}},
      {26, nullptr, false, false, false, {27}},
      {27, "UpgradeGen27", false, false, false, {29, 30}},
      {28, nullptr, true, false, false, {}},
      {29, nullptr, false, false, false, {30}},
      {30, "UpgradeGen30", false, false, false, {31, 32}},
      {31, nullptr, false, false, false, {32}},
      {32, "UpgradeGen32", false, true, false, {33, 34}},
      {33, nullptr, false, false, false, {34}},
      {34, "UpgradeGen34", false, true, false, {35}},
      {35, "UpgradeGen35", false, false, false, {36}},
      {36, "UpgradeGen36", false, false, false, {37}},
      {37, "UpgradeGen37", false, false, false, {38}},
      {38, "RestructureDatabase", false, true, true, {40}},
      {39, nullptr, true, false, false, {}},
      {40, "UpgradeGen40", false, false, false, {41}},
      {41, "UpgradeGen41", false, false, false, {42}},
      {42, "UpgradeGen42", false, false, false, {43}},
      {43, "UpgradeGen43", false, false, false, {44}},
      {44, "UpgradeGen44", false, false, false, {45}},
      {45, "UpgradeGen45", false, false, false, {46}},
      {46, "UpgradeGen46", false, false, false, {47}},
      {47, "UpgradeGen47", false, false, false, {48}},
      {48, "UpgradeGen48", false, false, false, {49, 50}},
      {49, nullptr, false, false, false, {50}},
      {50, "UpgradeGen50", false, false, false, {51}},
      {51, "UpgradeGen51", false, false, false, {52}},
      {52, "UpgradeGen52", false, false, false, {53}},
      {53, "UpgradeGen53", false, false, false, {54}},
      {54, "UpgradeGen54", false, false, false, {55}},
      {55, "UpgradeGen55", false, false, false, {56, 57}},
      {56, nullptr, false, false, false, {57}},
      {57, "UpgradeGen57", false, false, false, {58}},
      {58, "UpgradeGen58", false, false, false, {59}},
      {59, "UpgradeGen59", false, false, false, {60}},
      {60, "UpgradeGen60", false, false, false, {61}},
      {61, "UpgradeGen61", false, false, false, {62}},
      {62, "UpgradeGen62", false, false, false, {63}},
      {63, "UpgradeGen63", false, false, false, {64}},
      {64, "UpgradeGen64", false, false, false, {65}},
      {65, "UpgradeGen65", false, false, false, {66}},
      {66, "UpgradeGen66", false, false, false, {67}},
      {67, "UpgradeGen67", false, false, false, {68}},
      {68, "UpgradeGen68", false, false, false, {69}},
      {69, "UpgradeGen69", false, false, false, {70}},
      {70, "UpgradeGen70", false, false, false, {71}},
      {71, "UpgradeGen71", false, false, false, {72}},
  };
  return chain;
}

// A test's chain in force instead of the designed one (ScopedUpgradeChain).
const std::vector<ChainEntry>*& ChainInForce() {
  static const std::vector<ChainEntry>* chain = nullptr;
  return chain;
}

const std::vector<ChainEntry>& Chain() { return ChainInForce() ? *ChainInForce() : DesignedChain(); }

std::map<int, UpgradeStep>& Steps() {
  static std::map<int, UpgradeStep> steps;
  return steps;
}

RecordManagerLoader& LoadHandler() {
  static RecordManagerLoader load;
  return load;
}

std::map<int, FolderWork>& WorksAfterSteps() {
  static std::map<int, FolderWork> works;
  return works;
}

std::function<void()>& UnloadHandler() {
  static std::function<void()> unload;
  return unload;
}

}  // namespace

const ChainEntry* FindChainEntry(int generation) {
  for (const auto& e : Chain())
    if (e.generation == generation) return &e;
  return nullptr;
}

void RegisterUpgradeStep(int generation, UpgradeStep step) { Steps()[generation] = std::move(step); }

UpgradeStep GetUpgradeStep(int generation) {
  auto it = Steps().find(generation);
  return it == Steps().end() ? UpgradeStep() : it->second;
}

int FindMissingUpgradeStep(int first) {
  for (int g = first; g < kCurrentGeneration;) {
    const ChainEntry* e = FindChainEntry(g);
    if (!e || e->testDatabase) return g;
    if (e->stepName && !GetUpgradeStep(g)) return g;
    g = e->writes.back();
  }
  return 0;
}

void RegisterWorkAfterStep(int generation, FolderWork work) {
  WorksAfterSteps()[generation] = std::move(work);
}

FolderWork GetWorkAfterStep(int generation) {
  auto it = WorksAfterSteps().find(generation);
  return it == WorksAfterSteps().end() ? FolderWork() : it->second;
}

void SetRecordManagerHandlers(RecordManagerLoader load, std::function<void()> unload) {
  LoadHandler() = std::move(load);
  UnloadHandler() = std::move(unload);
}

bool LoadRecordManager() { return LoadHandler() && LoadHandler()(); }

void UnloadRecordManager() {
  if (UnloadHandler()) UnloadHandler()();
}

ScopedUpgradeSteps::ScopedUpgradeSteps(std::map<int, UpgradeStep> steps, RecordManagerLoader load)
    : previous_(std::move(Steps())),
      previousWorks_(WorksAfterSteps()),
      previousLoad_(LoadHandler()),
      previousUnload_(UnloadHandler()) {
  Steps() = std::move(steps);
  LoadHandler() = std::move(load);
  UnloadHandler() = {};
}

ScopedUpgradeSteps::~ScopedUpgradeSteps() {
  Steps() = std::move(previous_);
  WorksAfterSteps() = std::move(previousWorks_);
  LoadHandler() = std::move(previousLoad_);
  UnloadHandler() = std::move(previousUnload_);
}

ScopedUpgradeChain::ScopedUpgradeChain(std::vector<ChainEntry> chain)
    : chain_(std::move(chain)), previous_(ChainInForce()) {
  ChainInForce() = &chain_;
}

ScopedUpgradeChain::~ScopedUpgradeChain() { ChainInForce() = previous_; }
