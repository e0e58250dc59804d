#include "vatregisters/ui/vatregistersui.h"

#include "vatregisters/ui/osswindow.h"
#include "vatregisters/ui/rejsprzlayoutdlg.h"

void InstallVatRegistersUi() {
  RegisterOssMenu();
  RegisterOssWindows();
  InstallSalesColumnChooser();
  RegisterVatRegistersFirmOperations();
  RegisterVatRegisterDocumentsCommands();
}
