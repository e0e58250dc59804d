#include "upgrade/install/upgradeinstall.h"

#include "database/folder/upgradechain.h"
#include "database/legacy/recordmanager.h"
#include "database/restructure/leftovers.h"
#include "upgrade/restructure/restructure.h"
#include "upgrade/steps/upgradesteps.h"

void InstallUpgradeSteps() {
  const struct {
    int generation;
    bool (*step)(const std::string&);
  } steps[] = {
      {11, UpgradeGen11}, {12, UpgradeGen12}, {13, UpgradeGen13}, {14, UpgradeGen13},
      {15, UpgradeGen15}, {16, UpgradeGen16}, {17, UpgradeGen17}, {18, UpgradeGen18},
      {19, UpgradeGen19}, {20, UpgradeGen20}, {21, UpgradeGen21}, {22, UpgradeGen22},
      {24, UpgradeGen24}, {25, UpgradeGen25}, {27, UpgradeGen27}, {30, UpgradeGen30},
      {32, UpgradeGen32}, {34, UpgradeGen34}, {35, UpgradeGen35}, {36, UpgradeGen36},
      {37, UpgradeGen37}, {40, UpgradeGen40}, {41, UpgradeGen41}, {42, UpgradeGen42},
      {43, UpgradeGen43}, {44, UpgradeGen44}, {45, UpgradeGen45}, {46, UpgradeGen46},
      {47, UpgradeGen47}, {48, UpgradeGen48}, {50, UpgradeGen50}, {51, UpgradeGen51},
      {52, UpgradeGen52}, {53, UpgradeGen53}, {54, UpgradeGen54}, {55, UpgradeGen55},
      {57, UpgradeGen57}, {58, UpgradeGen58}, {59, UpgradeGen59}, {60, UpgradeGen60},
      {61, UpgradeGen61}, {62, UpgradeGen62}, {63, UpgradeGen63}, {64, UpgradeGen64},
      {65, UpgradeGen65}, {66, UpgradeGen66}, {67, UpgradeGen67}, {68, UpgradeGen68},
      {69, UpgradeGen69}, {70, UpgradeGen70}, {71, UpgradeGen71},
  };
  for (const auto& s : steps) RegisterUpgradeStep(s.generation, s.step);
  RegisterUpgradeStep(38, [](const std::string& folder) {
    return RestructureDatabase(folder, RestructureFirmsWithPayments);
  });
  RegisterWorkAfterStep(32, RemoveAuthAndEuroRateFiles);
  RegisterWorkAfterStep(34, RemovePaymentReferenceFiles);
  RegisterWorkAfterStep(38, RemoveRestructuredSources);
  SetRecordManagerHandlers(LoadBuiltInRecordManager, UnloadBuiltInRecordManager);
}
