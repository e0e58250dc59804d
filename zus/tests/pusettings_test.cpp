/*
 * Checks how an owner's dated settings rows are stored, found again and turned into months in
 * which health contributions are due. A row holds from its date until the next one, so a lookup
 * for a month finds the latest row that has started. Person 0 keeps his rows in the main database
 * and cooperating persons in the owner's, which is why tests prepare or drop a pu table in one or
 * the other. Functions that return a mask or a due flag report database errors through ok, while
 * LoadFor returns 1, 0 or -1.
 */
#include "zus/settings/pusettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "ownertax/tests/ownertaxtest.h"
#include "payroll/records/recordfields.h"

namespace {

using ownertaxdata::MakeOwner;

class PuSettingsTest : public OwnerTaxTest {
 protected:
  // A row of the owner's settings in the main database as another program may
  // have written it (any day, any mode).
  void Row(PackedDate from, bool noZdrow, int sw = 1) {
    // Goes round PuRec::Save, which takes a month and so cannot store a start in mid-month. Fields
    // set after AddNew reach the table with Update; without that call the new row would be lost.
    platform::dao::CdbRecordset rs = db->OpenRecordset("pu", platform::dao::dbOpenTable);
    rs.AddNew();
    rs.SetField("parent_id", platform::dao::Variant(owner));
    WritePackedDate(rs, "from_date", from);
    // Narrowed to one byte, so sw has to lie between 0 and 255.
    rs.SetField("sw", platform::dao::Variant(static_cast<std::uint8_t>(sw)));
    rs.SetField("krotnosc", platform::dao::Variant(static_cast<std::uint8_t>(1)));
    WriteFieldBool(rs, "no_zdrow", noZdrow);
    rs.Update();
  }

  std::int32_t owner = MakeOwner("Kowalczyk", "Piotr");
};

TEST_F(PuSettingsTest, HealthFreeMonthsLieWhollyInPeriodsWithoutHealth) {
  struct Case {
    const char* what;
    std::vector<std::pair<PackedDate, bool>> rows;
    // Bit m - 1 is set when health is due in month m. Free from March to May clears bits 2, 3 and
    // 4 of 0x1FFF, which leaves 0x1FE3. A start on 15 March keeps March due and gives 0x1FE7. Bit
    // 12 lies above December: it is clear in the cases whose last row is free and set in the
    // others.
    std::uint16_t mask;
  } cases[] = {
      {"no rows", {}, 0x1FFF},
      {"March to May", {{MakePackedDate(2024, 3, 1), true}, {MakePackedDate(2024, 6, 1), false}}, 0x1FE3},
      {"a free row mid-month leaves its month",
       {{MakePackedDate(2024, 3, 15), true}, {MakePackedDate(2024, 6, 1), false}}, 0x1FE7},
      {"the following row mid-month leaves its month too",
       {{MakePackedDate(2024, 3, 1), true}, {MakePackedDate(2024, 6, 10), false}}, 0x1FE3},
      {"free since before the year", {{MakePackedDate(2022, 7, 1), true}}, 0x0000},
      {"two free rows in a run", {{MakePackedDate(2023, 5, 1), true}, {MakePackedDate(2024, 2, 1), true},
                                  {MakePackedDate(2024, 4, 1), false}}, 0x1FF8},
      {"liable again, then free from December",
       {{MakePackedDate(2023, 1, 1), true}, {MakePackedDate(2024, 7, 1), false}, {MakePackedDate(2024, 12, 1), true}},
       0x07C0},
  };
  for (const Case& c : cases) {
    // The cases share one owner, so rows left from the case before would change the mask.
    Run("DELETE FROM pu");
    for (const auto& [from, free] : c.rows) Row(from, free);
    // Starts as false, so the call itself has to report success.
    bool ok = false;
    EXPECT_EQ(GetHealthDueMonths(2024, owner, ok), c.mask) << c.what;
    EXPECT_TRUE(ok) << c.what;
  }
}

TEST_F(PuSettingsTest, PeriodIsFreeOnlyWhenWhollyCovered) {
  // Together these rows free 1 March to 31 May without a gap, so a period may run across the first
  // two. January and February lie before the first row and count as due, and so does June.
  Row(MakePackedDate(2024, 3, 1), true);
  Row(MakePackedDate(2024, 5, 1), true);
  Row(MakePackedDate(2024, 6, 1), false);
  struct Case {
    PackedDate from, to;
    bool due;
  } cases[] = {
      {MakePackedDate(2024, 3, 1), MakePackedDate(2024, 5, 31), false},
      {MakePackedDate(2024, 2, 1), MakePackedDate(2024, 3, 31), true},
      {MakePackedDate(2024, 5, 1), MakePackedDate(2024, 6, 30), true},
      {MakePackedDate(2024, 1, 1), MakePackedDate(2024, 1, 31), true},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(IsHealthDueInPeriod(c.from, c.to, owner, 0, ok), c.due) << c.from << " " << c.to;
    EXPECT_TRUE(ok);
  }
}

TEST_F(PuSettingsTest, SettingInForceRoundTripsForOwnersAndCooperatingPersons) {
  {
    // The block gives the reference up before the settings functions run.
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute("INSERT INTO aso (id, nazwisko, imie1) VALUES (7, 'Kowalczyk', 'Anna')",
                               platform::dao::dbFailOnError);
  }
  for (const std::int32_t person : {0, 7}) {
    PuRec none;
    // A leftover value, to show that LoadFor resets the record when it finds no row and returns 0.
    none.emeryt = CAmount::FromParts(1, 0);
    EXPECT_EQ(none.LoadFor(owner, person, CMonth(2024, 5)), 0) << person;
    EXPECT_EQ(none, PuRec()) << person;

    PuRec r;
    r.sw = PuRec::kBasesGiven;
    r.emeryt = CAmount::FromParts(4694, 4000);
    r.chorob = CAmount::FromParts(4694, 4000);
    r.zdrow = CAmount::FromParts(3000, 0);
    r.krotnosc = 2;
    r.noFp = true;
    ASSERT_TRUE(r.Save(owner, person, CMonth(2024, 1)));
    PuRec march = r;
    march.zdrow = CAmount::FromParts(3500, 0);
    ASSERT_TRUE(march.Save(owner, person, CMonth(2024, 3)));

    PuRec read;
    // February has no row of its own and gets January's. December, further down, gets March's, the
    // latest one started by then.
    EXPECT_EQ(read.LoadFor(owner, person, CMonth(2024, 2)), 1) << person;
    // LoadFor fills in the first day of the month the row was saved for, so the expected record
    // needs that date before the comparison.
    r.fromDate = MakePackedDate(2024, 1, 1);
    EXPECT_EQ(read, r) << person;
    EXPECT_EQ(read.LoadFor(owner, person, CMonth(2024, 12)), 1) << person;
    EXPECT_EQ(read.zdrow, CAmount::FromParts(3500, 0)) << person;
    EXPECT_EQ(read.fromDate, MakePackedDate(2024, 3, 1)) << person;

    std::vector<CMonth> months;
    ASSERT_TRUE(LoadPuMonths(owner, person, months));
    EXPECT_EQ(months, (std::vector<CMonth>{CMonth(2024, 1), CMonth(2024, 3)})) << person;
    ASSERT_TRUE(DeletePuMonth(owner, person, CMonth(2024, 3)));
    ASSERT_TRUE(DeletePuMonth(owner, person, CMonth(2024, 4)));  // none: no error
    ASSERT_TRUE(LoadPuMonths(owner, person, months));
    EXPECT_EQ(months, std::vector<CMonth>{CMonth(2024, 1)}) << person;
  }
  // Deleting the cooperating person takes his settings along.
  {
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute("DELETE FROM aso WHERE id = 7", platform::dao::dbFailOnError);
  }
  // Person 7 still had his January row when he was deleted, so an empty list shows that it went
  // with him.
  std::vector<CMonth> months;
  ASSERT_TRUE(LoadPuMonths(owner, 7, months));
  EXPECT_TRUE(months.empty());
}

TEST_F(PuSettingsTest, AnUnknownModeCountsAsGeneralBases) {
  // Mode 7 goes straight into the table. The row still counts as found, with result 1, and just
  // its mode is replaced.
  Row(MakePackedDate(2024, 1, 1), false, 7);
  PuRec r;
  ASSERT_EQ(r.LoadFor(owner, 0, CMonth(2024, 6)), 1);
  EXPECT_EQ(r.sw, PuRec::kGeneralBases);
}

TEST_F(PuSettingsTest, ADatabaseErrorIsShownAndReported) {
  {
    // Person 3 is not the owner, so his settings depend on this table. The pu table of the main
    // database stays until it is dropped further down.
    DbRef ref;
    OpenOwnerDatabase(ref, owner);
    ref.GetDatabase()->Execute("DROP TABLE pu", platform::dao::dbFailOnError);
  }
  PuRec r;
  // Set so that the comparison with a default record shows the reset after an error too.
  r.noFp = true;
  EXPECT_EQ(r.LoadFor(owner, 3, CMonth(2024, 1)), -1);
  EXPECT_EQ(r, PuRec());
  EXPECT_FALSE(r.Save(owner, 3, CMonth(2024, 1)));
  bool ok = true;
  // On an error health counts as due, so the result looks like an ordinary one and ok alone tells
  // them apart.
  EXPECT_TRUE(IsHealthDueInPeriod(MakePackedDate(2024, 1, 1), MakePackedDate(2024, 1, 31), owner, 3, ok));
  EXPECT_FALSE(ok);
  Run("DROP TABLE pu");
  ok = true;
  GetHealthDueMonths(2024, owner, ok);
  EXPECT_FALSE(ok);
  // One message for each failing call: the load, the save, the period check and the month mask.
  EXPECT_EQ(answers.asked().size(), 4u);
}

}  // namespace
