#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "exchange/fuzz/entries.h"
#include "exchange/fuzz/mutator.h"
#include "platform/testing/childprocess.h"

namespace kdx::fuzz {
namespace {

// The same seed gives the same inputs: a failure found in a bounded run is
// found again.
TEST(Fuzz, TheMutatorRepeatsItselfForASeed) {
  Mutator a({"abc", "KDXA\n33"}, 7), b({"abc", "KDXA\n33"}, 7), c({"abc", "KDXA\n33"}, 8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::string x = a.Next();
    EXPECT_EQ(x, b.Next());
    differs = differs || x != c.Next();
  }
  EXPECT_TRUE(differs);
}

// A fixed-seed bounded run of every entry, each in a process of its own so
// that a crash fails the test instead of ending the suite.
TEST(Fuzz, ABoundedRunOfEveryEntryMeetsNoBrokenRule) {
  for (const NamedEntry& e : FuzzEntries()) {
    const std::string name = e.name;
    const int iterations = name == "firm" || name == "firmtables" || name == "general" || name == "owner" ? 20
                           : name == "unpack"                                         ? 300
                                                                                      : 600;
    const auto start = std::chrono::steady_clock::now();
    kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int) {
      const FuzzResult result = RunFuzz(e.entry, e.seeds(), 20240305, iterations);
      RemoveFuzzScratch();
      return result.runs > iterations ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(), 0) << name;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30)
        << name;
  }
}

}  // namespace
}  // namespace kdx::fuzz
