// The fuzzing driver of the readers of outside files (scripts/fuzz runs it,
// built with the sanitizers): kdx_fuzz list | seeds <entry> <folder> |
// <entry|all> [seconds] [seed].
#include "exchange/fuzz/entries.h"
#include "exchange/fuzz/fuzzdriver.h"

int main(int argc, char** argv) { return kdx::fuzz::RunFuzzDriver(argc, argv, kdx::fuzz::FuzzEntries()); }
