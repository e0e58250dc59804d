// The fuzzing driver of the archiver's readers of outside data (scripts/fuzz
// runs it, built with the sanitizers): backup_fuzz list | seeds <entry>
// <folder> | <entry|all> [seconds] [seed].
#include "archiver/fuzz/entries.h"
#include "exchange/fuzz/fuzzdriver.h"

int main(int argc, char** argv) { return kdx::fuzz::RunFuzzDriver(argc, argv, backup::fuzz::ArchiverFuzzEntries()); }
