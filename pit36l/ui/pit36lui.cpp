#include "pit36l/ui/pit36lui.h"

void InstallPit36lUi() {}
