#pragma once

#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxhub.h"
#include "ownertax/tests/ownertaxtest.h"
#include "pit28/returncore.h"
#include "pit28/tests/pit28test.h"

// An owner whose whole address is on record, so that a return made from it
// is up to date in its identity.
class Pit28OwnerTest : public OwnerTaxTest {
 protected:
  Pit28OwnerTest() {
    OwnerRecord o;
    EXPECT_TRUE(o.Load(owner));
    o.SetCountryCode("PL");
    o.SetCountry("Polska");
    o.SetVoivodeship("ŁÓDZKIE");
    o.SetDistrict("Łódź");
    o.SetCommune("Łódź");
    EXPECT_TRUE(SaveOwnerWithShares(o, nullptr));
  }
  std::int32_t owner = ownertaxdata::MakeOwner("Nowak", "Jan", "5260250274", "");

  // A new return of the year as the tax hub starts it.
  void Start(pit28::ReturnCore& r, int year) {
    OwnerRecord record;
    ASSERT_TRUE(record.Load(owner));
    r.TakeOwner(HubOwner::FromRecord(record, year));
    ASSERT_FALSE(r.TaxOfficeCode.empty());
    r.RentalRateThreshold = A("100000");
  }
  CIncomeSrcList0 Sources(int year) {
    CIncomeSrcList0 lump, general, rental;
    EXPECT_TRUE(CollectIncomeSources(owner, year, lump, general, rental, nullptr));
    return lump;
  }
};
