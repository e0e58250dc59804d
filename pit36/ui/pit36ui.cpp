#include "pit36/ui/pit36ui.h"

void InstallPit36Ui() {}
