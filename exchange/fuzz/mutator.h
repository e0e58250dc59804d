#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// A small seeded mutating fuzzer of our own (the toolchain has no libFuzzer):
// it starts from seed inputs and feeds an entry of the LLVMFuzzerTestOneInput
// shape inputs made by flipping, setting, inserting, deleting, repeating and
// splicing bytes. The same seed gives the same inputs, so a bounded run is a
// repeatable test; a crash or a sanitizer's report ends the process.

namespace kdx::fuzz {

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// The oracles' own test of a digit, apart from the readers they check.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Mutator {
 public:
  Mutator(std::vector<std::string> seeds, std::uint64_t seed, std::size_t maxSize = 1u << 16);
  // The next input: a seed, mutated one to eight times.
  std::string Next();

 private:
  void MutateOnce(std::string& input);

  std::vector<std::string> seeds_;
  std::mt19937_64 random_;
  std::size_t maxSize_;
};

struct FuzzResult {
  int runs = 0;
  std::size_t largest = 0;
};

// The input RunFuzz runs now (empty between inputs), for a driver's handler
// of an abort that keeps the input found.
std::string_view CurrentFuzzInput();

// Runs the entry on every seed and then on iterations mutated inputs, or
// until seconds (when above 0) have passed.
FuzzResult RunFuzz(FuzzEntry entry, const std::vector<std::string>& seeds, std::uint64_t seed,
                   int iterations, double seconds = 0, std::size_t maxSize = 1u << 16);

}  // namespace kdx::fuzz
