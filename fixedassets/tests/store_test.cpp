// Storing assets, their plans, improvements and liquidation, each with the
// recalculated end of amortisation in one transaction.
#include <gtest/gtest.h>

#include "firms/suspensions.h"
#include "fixedassets/assets/amortrows.h"
#include "fixedassets/assets/recalc.h"
#include "fixedassets/tests/fatest.h"

using namespace fa_test;
namespace dao = platform::dao;

namespace {

class AssetStore : public FixedAssetsTest {
 protected:
  void Fail(const std::string& table, const char* event) {
    FirmSql(std::string("CREATE TEMP TRIGGER fault BEFORE ") + event + " ON main." + table +
            " BEGIN SELECT RAISE(ABORT, 'fault'); END");
  }
  void Heal() { FirmSql("DROP TRIGGER temp.fault"); }
};

TEST_F(AssetStore, NewAssetsByMethod) {
  EXPECT_EQ(ProposeAssetNumber(firmDb()), 1);
  struct Case {
    const char* name;
    PackedDate accepted;
    bool notAmortised, oneOff, degressive;
    std::int64_t conditionYear;  // -1: no conditions
    PackedDate end;
  };
  const Case cases[] = {
      {"jednorazowo", D(2021, 5, 15), false, true, false, -1, D(2021, 5, 15)},
      {"wcale", D(2021, 5, 15), true, false, false, -1, D(2047, 12, 31)},
      {"liniowo", D(2021, 5, 15), false, false, false, 2021, D(2026, 5, 31)},
      {"degresywnie, 1995", D(1995, 6, 1), false, false, true, 1997, D(2001, 12, 31)},
  };
  std::int32_t lp = 0;
  for (const Case& c : cases) {
    AssetRow a = Asset(++lp, c.name, c.accepted, Zloty(10000));
    a.notAmortised = c.notAmortised;
    a.oneOff = c.oneOff;
    a.degressive = c.degressive;
    if (c.accepted < D(1997, 1, 1)) a.updatedValue1997 = Zloty(10000);
    const std::int32_t id = Add(a);
    const std::string rows = "FROM WarunkiAmort WHERE STID = " + std::to_string(id);
    EXPECT_EQ(Scalar("SELECT count(*) " + rows), c.conditionYear < 0 ? 0 : 1) << c.name;
    if (c.conditionYear > 0) {
      EXPECT_EQ(Scalar("SELECT rok " + rows), c.conditionYear) << c.name;
      auto rs = firmDb().OpenRecordset("SELECT stawka, wsp, odpis, odpis_wylicz, sezon " + rows,
                                       dao::dbOpenSnapshot);
      EXPECT_EQ(rs.FieldValue(0), dao::Variant(0.2)) << c.name;
      EXPECT_EQ(rs.FieldValue(1), dao::Variant(1.0)) << c.name;
      EXPECT_EQ(rs.FieldValue(2), dao::Variant::Currency(0)) << c.name;
      EXPECT_EQ(rs.FieldValue(3), dao::Variant(true)) << c.name;
      EXPECT_EQ(rs.FieldValue(4), dao::Variant(std::int16_t{4095})) << c.name;
    }
    const AssetRow stored = Read(id);
    EXPECT_EQ(stored.endDate, c.end) << c.name;
    EXPECT_EQ(stored.notAmortised, c.notAmortised) << c.name;
    EXPECT_EQ(stored.oneOff, c.oneOff) << c.name;
    EXPECT_EQ(stored.degressive, c.degressive) << c.name;
    EXPECT_FALSE(stored.liquidated) << c.name;
  }
  EXPECT_EQ(ProposeAssetNumber(firmDb()), 5);
}

TEST_F(AssetStore, DuplicateNumberIsRefusedAndStoresNothing) {
  Add(Asset(7, "pierwszy", D(2022, 1, 10), Zloty(1000)));
  const std::string before = Dump();
  std::int32_t id = 0;
  EXPECT_FALSE(StoreNewAsset(firmDb(), Asset(7, "drugi", D(2022, 1, 10), Zloty(1000)), 2000, 100, &id));
  EXPECT_EQ(answers.lastText(), "Podany numer już wystąpił w ewidencji");
  EXPECT_EQ(Dump(), before);
}

TEST_F(AssetStore, AFaultLeavesEveryTableAsItWas) {
  const std::int32_t id = Add(Asset(1, "maszyna", D(2022, 1, 10), Zloty(12000)));
  ImprovementRow first{D(2022, 6, 1), Zloty(1000), "modernizacja", "FV 7", D(2022, 5, 30)};
  {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
    ASSERT_TRUE(AddImprovement(firmDb(), rs, id, first));
  }
  struct Case {
    const char* name;
    const char* table;
    const char* event;
    std::function<bool()> write;
  };
  const CRokItem later{2023, 1000, 100, CAmount(), true, 4095};
  const CRokItem current{2022, 2000, 100, CAmount(), true, 4095};
  const Case cases[] = {
      {"new asset: its conditions", "WarunkiAmort", "INSERT",
       [&] {
         std::int32_t unused = 0;
         return StoreNewAsset(firmDb(), Asset(2, "nowy", D(2022, 3, 1), Zloty(500)), 2000, 100, &unused);
       }},
      {"new asset: its end", "Srodek", "UPDATE",
       [&] {
         std::int32_t unused = 0;
         return StoreNewAsset(firmDb(), Asset(2, "nowy", D(2022, 3, 1), Zloty(500)), 2000, 100, &unused);
       }},
      {"plan: the second conditions", "WarunkiAmort", "INSERT",
       [&] {
         const CRokItem items[] = {current, later};
         return SaveAssetPlan(firmDb(), id, CAmount(), CAmount(), items, true);
       }},
      {"delete: the conditions", "WarunkiAmort", "DELETE", [&] { return DeleteAsset(firmDb(), id); }},
      {"delete: the improvements", "Ulepsz", "DELETE", [&] { return DeleteAsset(firmDb(), id); }},
      {"improvement", "Ulepsz", "INSERT",
       [&] {
         dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
         return AddImprovement(firmDb(), rs, id, {D(2022, 9, 1), Zloty(300), "x", "", 0});
       }},
      // With the 1 000 of June the year's sum passes 10 000 zł: the end moves.
      {"improvement: the asset's end", "Srodek", "UPDATE",
       [&] {
         dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
         return AddImprovement(firmDb(), rs, id, {D(2022, 9, 1), Zloty(16000), "x", "", 0});
       }},
      {"liquidation", "Srodek", "UPDATE",
       [&] { return LiquidateAsset(firmDb(), id, D(2023, 2, 1), "złom", false); }},
  };
  for (const Case& c : cases) {
    const std::string before = Dump();
    Fail(c.table, c.event);
    EXPECT_FALSE(c.write()) << c.name;
    EXPECT_NE(answers.lastText().find("fault"), std::string::npos) << c.name << answers.lastText();
    EXPECT_EQ(Dump(), before) << c.name;
    Heal();
  }
  // Once the fault is gone the same writes go through.
  const CRokItem items[] = {current, later};
  EXPECT_TRUE(SaveAssetPlan(firmDb(), id, CAmount(), CAmount(), items, true));
  EXPECT_EQ(Scalar("SELECT count(*) FROM WarunkiAmort WHERE STID = " + std::to_string(id)), 2);
}

TEST_F(AssetStore, DeleteTakesTheImprovementsAndConditionsAlong) {
  const std::int32_t keep = Add(Asset(1, "zostaje", D(2022, 1, 10), Zloty(1000)));
  const std::int32_t gone = Add(Asset(2, "usuwany", D(2022, 1, 10), Zloty(1000)));
  for (std::int32_t id : {keep, gone}) {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
    ASSERT_TRUE(AddImprovement(firmDb(), rs, id, {D(2022, 6, 1), Zloty(100), "u", "", 0}));
  }
  ASSERT_TRUE(DeleteAsset(firmDb(), gone));
  EXPECT_EQ(Scalar("SELECT count(*) FROM Srodek"), 1);
  EXPECT_EQ(Scalar("SELECT count(*) FROM Ulepsz WHERE STID = " + std::to_string(gone)), 0);
  EXPECT_EQ(Scalar("SELECT count(*) FROM WarunkiAmort WHERE STID = " + std::to_string(gone)), 0);
  EXPECT_EQ(Scalar("SELECT count(*) FROM Ulepsz WHERE STID = " + std::to_string(keep)), 1);
  EXPECT_EQ(Scalar("SELECT count(*) FROM WarunkiAmort WHERE STID = " + std::to_string(keep)), 1);
}

TEST_F(AssetStore, ChangesMoveTheEndOfAmortisation) {
  const std::int32_t id = Add(Asset(1, "maszyna", D(2022, 12, 10), Zloty(12000)));
  EXPECT_EQ(EndOf(id), D(2027, 12, 31));
  struct Step {
    const char* name;
    std::function<bool()> change;
    PackedDate end;
  };
  dao::CdbRecordset improvements = OpenImprovements(firmDb(), id);
  const Step steps[] = {
      // An improvement on the acceptance day counts from the next month:
      // 24 000 at 20 % is 4 800 a year, five years as before.
      {"improvement", [&] { return AddImprovement(firmDb(), improvements, id, {D(2022, 12, 10), Zloty(12000), "u", "", 0}); },
       D(2027, 12, 31)},
      // In June 2023: 6 x 200 + 6 x 400 = 3 600 in 2023, 4 x 4 800 to 2027,
      // the last 1 200 in January to March 2028.
      {"edited improvement", [&] {
         improvements.Requery();
         return EditImprovement(firmDb(), improvements, id, {D(2023, 6, 15), Zloty(12000), "u", "", 0});
       },
       D(2028, 3, 31)},
      // 10 000 zł does not pass the limit of art. 22g ust. 17: a current cost.
      {"improvement of the limit", [&] {
         improvements.Requery();
         return EditImprovement(firmDb(), improvements, id, {D(2023, 6, 15), Zloty(10000), "u", "", 0});
       },
       D(2027, 12, 31)},
      {"deleted improvement", [&] {
         improvements.Requery();
         return DeleteImprovement(firmDb(), improvements, id);
       },
       D(2027, 12, 31)},
      {"liquidation", [&] { return LiquidateAsset(firmDb(), id, D(2024, 8, 20), "złom", false); },
       D(2024, 8, 31)},
      {"cancelled", [&] { return CancelAssetLiquidation(firmDb(), id); }, D(2027, 12, 31)},
      {"one-off", [&] { return SetAssetMethod(firmDb(), id, AssetMethod::OneOff); }, D(2022, 12, 10)},
      {"not amortised", [&] { return SetAssetMethod(firmDb(), id, AssetMethod::NotAmortised); },
       D(2047, 12, 31)},
      {"linear", [&] { return SetAssetMethod(firmDb(), id, AssetMethod::Linear); }, D(2027, 12, 31)},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(s.change()) << s.name << answers.lastText();
    EXPECT_EQ(EndOf(id), s.end) << s.name;
  }
  const AssetRow a = Read(id);
  EXPECT_FALSE(a.liquidated);
  EXPECT_EQ(Text("SELECT opis_likwid FROM Srodek"), "");
  EXPECT_EQ(Scalar("SELECT data_likwid IS NULL FROM Srodek"), 1);
}

TEST_F(AssetStore, TheNotAmortisedFlagKeepsTheOtherTwoAndOneOffKeepsDegres) {
  AssetRow a = Asset(1, "x", D(2022, 3, 1), Zloty(1000));
  a.degressive = true;
  const std::int32_t id = Add(a);
  ASSERT_TRUE(SetAssetMethod(firmDb(), id, AssetMethod::OneOff));
  ASSERT_TRUE(SetAssetMethod(firmDb(), id, AssetMethod::NotAmortised));
  AssetRow b = Read(id);
  EXPECT_TRUE(b.notAmortised && b.oneOff && b.degressive);
  EXPECT_EQ(b.Method(), AssetMethod::NotAmortised);
  ASSERT_TRUE(SetAssetMethod(firmDb(), id, AssetMethod::OneOff));
  b = Read(id);
  EXPECT_TRUE(!b.notAmortised && b.oneOff && b.degressive);
}

TEST_F(AssetStore, DataOfAnAssetMovedPast1997ClearsThe1997Values) {
  AssetRow a = Asset(1, "stary", D(1995, 4, 1), Zloty(5000));
  a.updatedValue1997 = Zloty(6000);
  a.writeOffsBefore1997 = Zloty(1000);
  const std::int32_t id = Add(a);
  a.accepted = D(1998, 4, 1);
  ASSERT_TRUE(SaveAssetData(firmDb(), id, a));
  const AssetRow b = Read(id);
  EXPECT_EQ(b.updatedValue1997, CAmount());
  EXPECT_EQ(b.writeOffsBefore1997, CAmount());
  EXPECT_EQ(b.accepted, D(1998, 4, 1));
  // Another asset's number is refused.
  Add(Asset(2, "drugi", D(2020, 1, 1), Zloty(100)));
  a.lp = 2;
  const std::string before = Dump();
  EXPECT_FALSE(SaveAssetData(firmDb(), id, a));
  EXPECT_EQ(answers.lastText(), "Podany numer już wystąpił w ewidencji");
  EXPECT_EQ(Dump(), before);
}

class Recalculation : public FixedAssetsTest {};

TEST_F(Recalculation, TheFirmPassSkipsAssetsWithoutAPlanAndWritesOnlyChanges) {
  const std::int32_t linear = Add(Asset(1, "liniowo", D(2022, 12, 10), Zloty(12000)), 1000);
  AssetRow none = Asset(2, "wcale", D(2022, 12, 10), Zloty(12000));
  none.notAmortised = true;
  const std::int32_t notAmortised = Add(none);
  FirmSql("UPDATE Srodek SET data_konc = NULL WHERE ID = " + std::to_string(notAmortised));
  // Unchanged periods: nothing is written.
  int written = -1;
  ASSERT_TRUE(RecalculateFirmAssetRows(firmDb(), SuspensionList(), &written));
  EXPECT_EQ(written, 0);
  EXPECT_EQ(EndOf(linear), D(2032, 12, 31));
  // A suspension over months with write-offs moves the end later; the asset
  // that is not amortised keeps its (empty) end.
  SuspensionList periods;
  periods.Add(D(2023, 3, 10), D(2023, 5, 31));
  ASSERT_TRUE(RecalculateFirmAssetRows(firmDb(), periods, &written));
  EXPECT_EQ(written, 1);
  EXPECT_EQ(EndOf(linear), D(2033, 2, 28));
  EXPECT_EQ(EndOf(notAmortised), PackedDate{0});
  // One asset alone gives the one not amortised its end.
  ASSERT_TRUE(RecalculateAsset(firmDb(), notAmortised));
  EXPECT_EQ(EndOf(notAmortised), D(2047, 12, 31));
  EXPECT_FALSE(RecalculateAsset(firmDb(), 999));
}

TEST_F(Recalculation, UnreadableConditionsStopTheRecalculation) {
  const std::int32_t id = Add(Asset(1, "liniowo", D(2022, 12, 10), Zloty(12000)), 1000);
  const std::string before = Dump();
  // A table of that name that shadows the firm's: reading the conditions fails.
  FirmSql("CREATE TEMP TABLE WarunkiAmort (x INTEGER)");
  SuspensionList periods;
  periods.Add(D(2023, 3, 10), D(2023, 5, 31));
  EXPECT_FALSE(RecalculateFirmAssetRows(firmDb(), periods));
  EXPECT_FALSE(RecalculateAsset(firmDb(), id));
  FirmSql("DROP TABLE temp.WarunkiAmort");
  EXPECT_EQ(Dump(), before);
}

TEST_F(Recalculation, FirmRowsAreReadInOnePass) {
  const std::int32_t a = Add(Asset(1, "a", D(2022, 12, 10), Zloty(12000)), 1000);
  const std::int32_t b = Add(Asset(2, "b", D(2021, 3, 1), Zloty(500)), 2000);
  for (std::int32_t id : {a, b}) {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), id);
    ASSERT_TRUE(AddImprovement(firmDb(), rs, id, {D(2023, 6, 1), Zloty(id), "u", "", 0}));
  }
  FirmAmortRows rows;
  rows.Load(firmDb());
  for (std::int32_t id : {a, b}) {
    EXPECT_EQ(std::vector<CRokItem>(rows.Conditions(id).begin(), rows.Conditions(id).end()),
              ReadYearConditions(firmDb(), id));
    EXPECT_EQ(std::vector<AmortImprovement>(rows.Improvements(id).begin(), rows.Improvements(id).end()),
              ReadImprovements(firmDb(), id));
  }
  EXPECT_TRUE(rows.Conditions(999).empty());
}

// A plan built once is not built again while its inputs stay, but each input
// changed alone (the register row, the method, a condition, an improvement,
// the suspension periods) gives the end a plan built from scratch gives.
TEST_F(Recalculation, EachInputOfAPlanChangedAloneIsSeenByTheNextPass) {
  const struct {
    const char* input;
    const char* sql;  // for the asset <id>; empty: the periods change
    std::int32_t coefficient = 100;
  } changes[] = {
      {"acceptance date", "UPDATE Srodek SET data_przyj = '2023-06-15' WHERE ID = <id>"},
      {"prior write-offs", "UPDATE Srodek SET prev_odpis = 30000000 WHERE ID = <id>"},
      {"method", "UPDATE Srodek SET degres = -1 WHERE ID = <id>", 200},
      {"liquidation", "UPDATE Srodek SET likwid = 1, data_likwid = '2025-05-20' WHERE ID = <id>"},
      {"the rate", "UPDATE WarunkiAmort SET stawka = 0.125 WHERE STID = <id>"},
      {"the months used", "UPDATE WarunkiAmort SET sezon = 496 WHERE STID = <id>"},
      {"an improvement",
       "INSERT INTO Ulepsz (STID, data_przyj, wartosc, opis) VALUES (<id>, '2024-03-01', "
       "160000000, 'u')"},
      {"the periods", ""},
  };
  std::int32_t lp = 0;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.input);
    const std::int32_t id =
        Add(Asset(++lp, c.input, D(2022, 12, 10), Zloty(12000)), 1000, c.coefficient);
    SuspensionList periods;
    ASSERT_TRUE(RecalculateFirmAssetRows(firmDb(), periods));
    const PackedDate before = EndOf(id);
    std::string sql = c.sql;
    if (sql.empty())
      periods.Add(D(2024, 2, 1), D(2024, 9, 30));
    else
      FirmSql(sql.replace(sql.find("<id>"), 4, std::to_string(id)));
    int written = 0;
    ASSERT_TRUE(RecalculateFirmAssetRows(firmDb(), periods, &written));
    CAmort fresh;
    const PackedDate scratch = AssetEndDate(Read(id), ReadYearConditions(firmDb(), id),
                                            ReadImprovements(firmDb(), id), periods, fresh);
    EXPECT_NE(scratch, before);
    EXPECT_EQ(EndOf(id), scratch);
    EXPECT_GE(written, 1);
    // Nothing changed since: nothing is written.
    ASSERT_TRUE(RecalculateFirmAssetRows(firmDb(), periods, &written));
    EXPECT_EQ(written, 0);
  }
}

}  // namespace
