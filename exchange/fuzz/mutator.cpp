#include "exchange/fuzz/mutator.h"

#include <algorithm>
#include <chrono>

namespace kdx::fuzz {

namespace {

// Values that tend to find the edges of parsers and sizes.
constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x09, 0x0A, 0x0D, 0x20, 0x2D, 0x2E, 0x2F,
                                         0x30, 0x39, 0x3A, 0x5C, 0x7F, 0x80, 0xFD, 0xFE, 0xFF};

}  // namespace

Mutator::Mutator(std::vector<std::string> seeds, std::uint64_t seed, std::size_t maxSize)
    : seeds_(std::move(seeds)), random_(seed), maxSize_(maxSize) {
  if (seeds_.empty()) seeds_.emplace_back();
}

void Mutator::MutateOnce(std::string& input) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random_() % n); };
  switch (random_() % 8) {
    case 0:  // flip a bit
      if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1u << (random_() % 8));
      break;
    case 1:  // set an interesting byte
      if (!input.empty())
        input[pick(input.size())] = static_cast<char>(kInteresting[pick(sizeof kInteresting)]);
      break;
    case 2:  // insert bytes
      input.insert(pick(input.size() + 1), 1 + pick(8), static_cast<char>(random_()));
      break;
    case 3:  // delete a run
      if (!input.empty()) {
        const std::size_t at = pick(input.size());
        input.erase(at, 1 + pick(std::min<std::size_t>(16, input.size() - at)));
      }
      break;
    case 4:  // repeat a run
      if (!input.empty()) {
        const std::size_t at = pick(input.size());
        const std::string run = input.substr(at, 1 + pick(32));
        input.insert(pick(input.size() + 1), run);
      }
      break;
    case 5: {  // splice with another seed
      const std::string& other = seeds_[pick(seeds_.size())];
      if (!other.empty())
        input = input.substr(0, pick(input.size() + 1)) + other.substr(pick(other.size()));
      break;
    }
    case 6:  // overwrite four bytes with a little-endian number
      if (input.size() >= 4) {
        const std::uint32_t values[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000};
        const std::uint32_t v = values[pick(std::size(values))];
        const std::size_t at = pick(input.size() - 3);
        for (int i = 0; i < 4; ++i)
          input[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
      }
      break;
    default:  // cut
      input.resize(pick(input.size() + 1));
      break;
  }
  if (input.size() > maxSize_) input.resize(maxSize_);
}

std::string Mutator::Next() {
  std::string input = seeds_[static_cast<std::size_t>(random_() % seeds_.size())];
  const int times = 1 + static_cast<int>(random_() % 8);
  for (int i = 0; i < times; ++i) MutateOnce(input);
  return input;
}

namespace {

std::string_view& Current() {
  static std::string_view current;
  return current;
}

}  // namespace

std::string_view CurrentFuzzInput() { return Current(); }

FuzzResult RunFuzz(FuzzEntry entry, const std::vector<std::string>& seeds, std::uint64_t seed,
                   int iterations, double seconds, std::size_t maxSize) {
  FuzzResult result;
  auto run = [&](const std::string& input) {
    Current() = input;
    entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    Current() = {};
    ++result.runs;
    result.largest = std::max(result.largest, input.size());
  };
  for (const std::string& s : seeds) run(s);
  Mutator mutator(seeds, seed, maxSize);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations || iterations < 0; ++i) {
    if (seconds > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
      break;
    run(mutator.Next());
  }
  return result;
}

}  // namespace kdx::fuzz
