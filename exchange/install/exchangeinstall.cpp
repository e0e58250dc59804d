#include "exchange/install/exchangeinstall.h"

#include "base/settings/stalefiles.h"
#include "exchange/export/exportinstall.h"
#include "exchange/kdx/objectswap.h"
#include "exchange/restore/restoreinstall.h"

void InstallExchangeServices() {
  kdx::InstallTransferExport();
  kdx::InstallTransferImport();
  AddStartupRepair([](const std::string& folder) { kdx::RecoverInterruptedSwaps(folder); });
}
