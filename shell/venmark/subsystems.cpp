#include "shell/venmark/subsystems.h"

#include "bank/ui/bankui.h"
#include "documents/install/documentsinstall.h"
#include "edeclarations/ui/edekui.h"
#include "firms/firmsinstall.h"
#include "firms/ui/firmsui.h"
#include "invoicing/ui/invoicingui.h"
#include "shell/ui/firms/firmlistui.h"

void InstallSubsystems() {
  // Each subsystem's UI library adds its Install...() call here and links
  // itself into venmark from its own CMakeLists.txt.
  InstallBankUi();
  InstallEdeclarationsUi();
  InstallFirmsServices();
  InstallFirmsUi();
  InstallFirmListUi();
  InstallDocumentsServices();
  InstallInvoicingUi();
}
