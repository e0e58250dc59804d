#include <gtest/gtest.h>

#include "vatregisters/accounts/accountfind.h"
#include "vatregisters/tests/vatregtest.h"

namespace {

using AccountLookupTest = VatRegTest;

// The set is fixed when the lookup is built, each lookup is one seek, and an
// open that failed is tried again.
TEST_F(AccountLookupTest, SetFixedAtConstructionAndAFailedOpenRetried) {
  Run("INSERT INTO KontHdr (ID, nazwa) VALUES (4, 'Handel')");
  Run("INSERT INTO KontLin (hdr_ID, numer, rodzaj, nazwa, komentarz, TaxID) VALUES (4, '490', 2, "
      "'Towary', 'zakup', 1)");
  Run("INSERT INTO KontLin (hdr_ID, numer, rodzaj, nazwa) VALUES (0, '490', 4, 'Bez zestawu')");
  Run("UPDATE Firma SET KontHdr_ID = 4 WHERE ID = 1");
  AcctLookup lookup(kFirm);
  EXPECT_EQ(lookup.SetId(), 4);
  EXPECT_FALSE(lookup.IsOpened());
  Run("UPDATE Firma SET KontHdr_ID = 0 WHERE ID = 1");

  // The table cannot be opened while the main database is closed: the flag
  // stays down and the next lookup opens it.
  CloseMainDatabase();
  AcctEntry entry;
  EXPECT_FALSE(FindAccountOpening(lookup, entry, "490"));
  EXPECT_FALSE(lookup.IsOpened());
  SetMainDatabase(GetDbEngine().OpenDatabase(folder.file("MAIN.MDB")));
  db = GetMainDatabase();
  ASSERT_TRUE(FindAccountOpening(lookup, entry, "490"));
  EXPECT_TRUE(lookup.IsOpened());
  EXPECT_EQ(entry.setId, 4);
  EXPECT_EQ(entry.name, "Towary");
  EXPECT_EQ(entry.kind, acctkind::kPurchase);
  EXPECT_FALSE(FindAccountOpening(lookup, entry, "491"));

  // A firm without a set seeks under set 0.
  AcctLookup noSet(kFirm);
  EXPECT_EQ(noSet.SetId(), 0);
  ASSERT_TRUE(FindAccountOpening(noSet, entry, "490"));
  EXPECT_EQ(entry.name, "Bez zestawu");
}

}  // namespace
