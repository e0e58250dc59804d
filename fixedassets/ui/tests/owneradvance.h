#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "documents/install/documentsinstall.h"
#include "firms/incomesources.h"
#include "ledger/stock/stocktake.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/sourcelists.h"
#include "ownertax/tests/ownertaxdata.h"

// The owner's side of what the fixed-asset and vehicle windows book: the
// firm's figures read from its tax book as the program installs them, and
// the owner's PIT-5 advance of a month prepared as the tax hub does.
namespace fa_ui_test {

class ScopedBookFigures {
 public:
  ScopedBookFigures() {
    InstallDocumentsServices();
    InstallStockTakeReader();
  }
  ~ScopedBookFigures() {
    SetFirmFiguresSource(nullptr);
    SetStockTakeReader({});
  }
};

struct OwnerAdvance {
  CAmount revenue, costs, taxBase;
};

// The year-to-date figures of the owner's PIT-5 for the month (earlier
// months never saved count as zero: the question is answered Yes).
inline OwnerAdvance OwnersAdvance(std::int32_t ownerId, int year, int month) {
  CIncomeSrcList0 lump, general, rental;
  EXPECT_TRUE(CollectIncomeSources(ownerId, year, lump, general, rental, nullptr));
  Pit5Computation pit5(ownerId, year, month, "J. Nowak");
  EXPECT_TRUE(pit5.Prepare(general, rental, false));
  return {pit5.businessRevenue, pit5.businessCosts, pit5.taxBase};
}

// An owner holding the whole firm from January of the year; his ID.
inline std::int32_t WholeOwnerOf(std::int32_t firmId, int year) {
  const std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274");
  ownertaxdata::SetShares(owner, {ownertaxdata::Share(true, firmId, year, 1, 2050, 12)});
  return owner;
}

}  // namespace fa_ui_test
