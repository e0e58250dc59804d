#pragma once

#include <cstdint>

#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxtest.h"

namespace pit36ltest {

// Jan Nowak running a workshop alone, for the returns filled from the
// owner's records.
class FillTest : public OwnerTaxTest {
 protected:
  std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274");

  // The workshop's general-rules source of the year (revenue 60 000, costs
  // 10 000), the owner's for the whole year.
  CIncomeSrcList0 Sources(int year) {
    const std::int32_t source = ownertaxdata::MakeSource("Warsztat", true, false, year,
                                                         {20000, 20000, 20000}, {5000, 5000});
    ownertaxdata::SetShares(owner, {ownertaxdata::Share(false, source, year, 1, year, 12)});
    CIncomeSrcList0 lump, general, rental;
    EXPECT_TRUE(CollectIncomeSources(owner, year, lump, general, rental, nullptr));
    return general;
  }
};

}  // namespace pit36ltest
