#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "archiver/fuzz/entries.h"
#include "exchange/fuzz/mutator.h"
#include "platform/testing/childprocess.h"

namespace backup::fuzz {
namespace {

// A fixed-seed bounded run of each of the archiver's fuzz entries, in a
// process of its own so that an abort fails the test instead of ending the
// suite.
TEST(ArchiverFuzz, ABoundedRunOfEveryEntryMeetsNoBrokenRule) {
  for (const kdx::fuzz::NamedEntry& e : ArchiverFuzzEntries()) {
    const auto start = std::chrono::steady_clock::now();
    kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int) {
      const kdx::fuzz::FuzzResult result = kdx::fuzz::RunFuzz(e.entry, e.seeds(), 20240305, 600);
      return result.runs > 600 ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(), 0) << e.name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30) << e.name;
  }
}

}  // namespace
}  // namespace backup::fuzz
