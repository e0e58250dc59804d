#include "pit36l/ui/pit36lui.h"

#include "pit36l/ui/estatesheet.h"

// The estate returns wrap the hub's openers installed before them: keep
// their line last.
void InstallPit36lUi() { InstallEstateReturnsUi(); }
