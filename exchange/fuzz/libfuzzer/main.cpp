// The coverage-guided build of the fuzz entries (clang's libFuzzer; scripts/fuzz
// builds it when clang is at hand): KALDER_FUZZ_ENTRY=<entry> kdx_libfuzzer
// [libFuzzer's options and corpus folders].
#include <cstddef>
#include <cstdint>

#include "exchange/fuzz/entries.h"
#include "exchange/fuzz/fuzzdriver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kdx::fuzz::SelectLibFuzzerEntry(kdx::fuzz::FuzzEntries());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kdx::fuzz::RunSelectedEntry(data, size);
}
