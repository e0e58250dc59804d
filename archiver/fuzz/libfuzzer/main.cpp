// The coverage-guided build of the archiver's fuzz entries (clang's
// libFuzzer; scripts/fuzz builds it when clang is at hand):
// KALDER_FUZZ_ENTRY=<entry> backup_libfuzzer [libFuzzer's options and corpus folders].
#include <cstddef>
#include <cstdint>

#include "archiver/fuzz/entries.h"
#include "exchange/fuzz/fuzzdriver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kdx::fuzz::SelectLibFuzzerEntry(backup::fuzz::ArchiverFuzzEntries());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kdx::fuzz::RunSelectedEntry(data, size);
}
