#include "venmark/subsystems.h"

#include "bank/ui/bankui.h"
#include "documents/install/documentsinstall.h"
#include "documents/ui/documentsui.h"
#include "edeclarations/ui/edekui.h"
#include "employertax/ui/employertaxui.h"
#include "exchange/install/exchangeinstall.h"
#include "exchange/ui/exchangeui.h"
#include "firms/firmsinstall.h"
#include "firms/ui/firmsui.h"
#include "fixedassets/ui/fixedassetsui.h"
#include "fixedassets/ui/vehiclesui.h"
#include "invoicing/ui/invoicingui.h"
#include "jpk/ui/jpkui.h"
#include "payroll/ui/payrollui.h"
#include "pit36l/ui/annualreturnsui.h"
#include "ksef/ui/ksefui.h"
#include "ledger/ui/ledgercommands.h"
#include "ownertax/ui/ownertaxui.h"
#include "firmlist/ui/firmlistui.h"
#include "upgrade/install/upgradeinstall.h"
#include "vatdeclarations/ui/vatdeclui.h"
#include "vatdeclarations/ui/info/vatinfoui.h"
#include "vatregisters/ui/vatregistersui.h"
#include "zus/ui/zusui.h"

void InstallSubsystems() {
  // Each subsystem's UI library adds its Install...() call here and links
  // itself into venmark from its own CMakeLists.txt.
  InstallBankUi();
  InstallEdeclarationsUi();
  InstallFirmsServices();
  InstallFirmsUi();
  InstallFirmListUi();
  InstallDocumentsServices();
  InstallDocumentsUi();
  InstallVatRegistersUi();
  InstallLedgerUi();
  InstallKsefUi();
  InstallJpkUi();
  InstallVatDeclarationsUi();
  InstallVatInfoUi();
  InstallInvoicingUi();
  InstallOwnerTaxUi();
  InstallPayrollUi();
  InstallEmployerTaxUi();
  InstallAnnualReturnsUi();
  InstallUpgradeSteps();
  InstallFixedAssetsUi();
  InstallVehiclesUi();
  InstallExchangeServices();
  InstallExchangeUi();
  InstallZusUi();
}
