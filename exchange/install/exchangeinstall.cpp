#include "exchange/install/exchangeinstall.h"

#include "base/settings/stalefiles.h"
#include "exchange/kdx/objectswap.h"

void InstallExchangeServices() {
  AddStartupRepair([](const std::string& folder) { kdx::RecoverInterruptedSwaps(folder); });
}
