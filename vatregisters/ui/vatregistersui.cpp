#include "vatregisters/ui/vatregistersui.h"

#include "vatregisters/ui/osswindow.h"

void InstallVatRegistersUi() { RegisterOssMenu(); }
