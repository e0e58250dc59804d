#include "exchange/install/exchangeinstall.h"

#include "base/settings/stalefiles.h"
#include "exchange/export/exportinstall.h"
#include "exchange/kdx/objectswap.h"

void InstallExchangeServices() {
  kdx::InstallTransferExport();
  AddStartupRepair([](const std::string& folder) { kdx::RecoverInterruptedSwaps(folder); });
}
