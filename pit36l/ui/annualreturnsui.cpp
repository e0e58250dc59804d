#include "pit36l/ui/annualreturnsui.h"

#include "pit28/ui/pit28ui.h"
#include "pit36/ui/pit36ui.h"
#include "pit36l/ui/pit36lui.h"

void InstallAnnualReturnsUi() {
  InstallPit28Ui();
  InstallPit36Ui();
  InstallPit36lUi();
}
