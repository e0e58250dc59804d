#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/fuzz/entries.h"

// The command line of the fuzz drivers (kdx_fuzz of this folder, backup_fuzz
// of the archiver), each over its own entries:
//   <driver> list                          the entries' names, one a line
//   <driver> seeds <entry> <folder>        the entry's seeds written there as
//                                          files (libFuzzer's first corpus)
//   <driver> <entry|all> [seconds] [seed]  the seeded mutating run
// and the glue of their libFuzzer builds, where one executable runs the entry
// that KALDER_FUZZ_ENTRY names ("list": the names), or with
// KALDER_FUZZ_WRITE_SEEDS=<folder> writes its seeds there and ends.

namespace kdx::fuzz {

int RunFuzzDriver(int argc, char** argv, const std::vector<NamedEntry>& entries);

// libFuzzer's LLVMFuzzerInitialize: the entry KALDER_FUZZ_ENTRY names (the
// process ends with the names on the error stream when it names none).
void SelectLibFuzzerEntry(const std::vector<NamedEntry>& entries);
// libFuzzer's LLVMFuzzerTestOneInput: one input of the selected entry.
int RunSelectedEntry(const std::uint8_t* data, std::size_t size);

}  // namespace kdx::fuzz
