#include "firms/periods.h"

#include "firms/firmrow.h"
#include "firms/tests/firmstest.h"

namespace {

std::uint16_t Idx(int year, int month) { return static_cast<std::uint16_t>(year * 12 + month - 1); }

class PeriodsTest : public FirmsDatabaseTest {
 protected:
  void WriteVat(std::int32_t firmId, std::vector<VatPeriodEntry> entries) {
    ASSERT_TRUE(WriteVatPeriods(firmId, entries.data(), static_cast<int>(entries.size())));
  }
  void WritePit(std::int32_t firmId, std::vector<PitPeriodEntry> entries) {
    ASSERT_TRUE(WritePitPeriods(firmId, entries.data(), static_cast<int>(entries.size())));
  }
};

TEST_F(PeriodsTest, VatKindIsTheStoredKindInForceAndMonthlyWithoutAList) {
  WriteVat(
      2, {{Idx(2019, 1), 0, 1}, {Idx(2020, 4), 2, 15}, {Idx(2022, 1), 4, 1}, {Idx(2023, 7), 3, 1}});
  struct Case {
    std::int32_t firm;
    int year, month, kind;
  } cases[] = {
      {1, 2024, 5, 1}, {2, 2018, 12, 0}, {2, 2019, 6, 0}, {2, 2020, 3, 0},
      {2, 2020, 4, 2}, {2, 2021, 12, 2}, {2, 2022, 1, 4}, {2, 2023, 7, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetVatPeriodKind(c.firm, c.year, c.month), c.kind)
        << c.firm << " " << c.year << "-" << c.month;

  VatPeriods periods;
  ASSERT_TRUE(periods.Load(2));
  VatPeriodEntry entry;
  EXPECT_EQ(periods.KindForMonth(2020, 5, &entry), 2);
  EXPECT_EQ(entry.StartYear() * 100 + entry.StartMonth(), 202004);
  EXPECT_EQ(entry.day, 15);
  EXPECT_TRUE(periods.AnyFlagged());
  EXPECT_EQ(VatKindText(periods.KindForMonth(2022, 3, 0)), "miesięcznie, kasowo");

  WriteVat(2, {});
  EXPECT_FALSE(periods.Load(2) && periods.Exists());
  EXPECT_EQ(GetVatPeriodKind(2, 2020, 4), 1);
}

TEST_F(PeriodsTest, QuarterlyPeriodsOf2004BeginAgainInMay) {
  WriteVat(3, {{Idx(2004, 1), 2, 1}, {Idx(2006, 1), 1, 1}});
  VatPeriods periods;
  ASSERT_TRUE(periods.Load(3));
  struct Case {
    int year, month;
    int firstMonth, lastMonth;
    const char* text;
  } cases[] = {
      {2004, 1, 1, 4, "1. kw. 2004"}, {2004, 4, 1, 4, "1. kw. 2004"},
      {2004, 5, 5, 6, "2. kw. 2004"}, {2004, 6, 5, 6, "2. kw. 2004"},
      {2004, 8, 7, 9, "3. kw. 2004"}, {2004, 12, 10, 12, "4. kw. 2004"},
      {2005, 2, 1, 3, "1. kw. 2005"}, {2005, 5, 4, 6, "2. kw. 2005"},
  };
  for (const Case& c : cases) {
    std::uint16_t first = 0, last = 0;
    std::string text;
    periods.Describe(Idx(c.year, c.month), first, last, text);
    EXPECT_EQ(first, Idx(c.year, c.firstMonth)) << c.text;
    EXPECT_EQ(last, Idx(c.year, c.lastMonth)) << c.text;
    EXPECT_EQ(text, c.text);
  }
  std::uint16_t first = 0, last = 0;
  std::string text;
  periods.Describe(Idx(2006, 2), first, last, text);
  EXPECT_EQ(first, Idx(2006, 2));
  EXPECT_EQ(last, Idx(2006, 2));
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.find("kw."), std::string::npos);

  PackedDate end = 0;
  periods.PeriodEndDate(Idx(2004, 2), end, text);
  EXPECT_EQ(end, MakePackedDate(2004, 4, 30));
  periods.PeriodEndDate(Idx(2005, 11), end, text);
  EXPECT_EQ(end, MakePackedDate(2005, 12, 31));
}

TEST_F(PeriodsTest, MonthsEndingAVatPeriod) {
  WriteVat(4, {{Idx(2004, 1), 3, 1}});
  WriteVat(5, {{Idx(2015, 1), 1, 1}, {Idx(2021, 7), 2, 1}});
  WriteVat(6, {{Idx(2015, 1), 4, 1}});
  struct Case {
    std::int32_t firm;
    int year;
    std::uint16_t mask;
  } cases[] = {
      {1, 2021, 0x0FFF},                                      // no list: monthly
      {4, 2004, (1 << 3) | (1 << 5) | (1 << 8) | (1 << 11)},  // April, June, September, December
      {4, 2005, (1 << 2) | (1 << 5) | (1 << 8) | (1 << 11)},
      {5, 2021, 0x003F | (1 << 8) | (1 << 11)},  // monthly to June, then quarterly
      {6, 2021, 0x0FFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VatPeriodEndMonths(c.firm, c.year), c.mask) << c.firm << " " << c.year;
}

TEST_F(PeriodsTest, VatUeListOfOlderDatabasesIsInForceAlways) {
  platform::win::CreateDirectories(GetFirmFolder(7));
  ASSERT_TRUE(kalder::testing::WriteFile(platform::win::JoinPath(GetFirmFolder(7), "Prds_UE"),
                                         std::string("\x00\x00\xFF\xFF", 4)));
  const std::vector<VatPeriodEntry> ue = {{Idx(2020, 5), 1, 1}, {Idx(2021, 1), 0, 1}};
  ASSERT_TRUE(WriteVatUePeriods(8, ue.data(), 2));
  struct Case {
    std::int32_t firm;
    int year, month;
    bool inForce;
  } cases[] = {
      {7, 1995, 1, true}, {7, 2030, 12, true}, {8, 2020, 4, false},
      {8, 2020, 5, true}, {8, 2021, 2, false}, {9, 2022, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsVatUeMonthInForce(c.firm, c.year, c.month), c.inForce)
        << c.firm << " " << c.year << "-" << c.month;
}

TEST(PitPeriodsRules, FormsFirstLumpSumMonthAndCashPitStart) {
  const auto Make = [](std::vector<PitPeriodEntry> entries) {
    PitPeriods p;
    p.Entries() = std::move(entries);
    return p;
  };
  const std::uint8_t kBook = 1, kLump = 0;
  const PitPeriods switching = Make({{0, kBook}, {7, kLump}, {8, kBook}, {9, kLump}});
  struct RyczaltCase {
    const PitPeriods* periods;
    int year;
    PackedDate result;
  };
  const PitPeriods later = Make({{7, kBook}, {8, kLump}});
  const PitPeriods onlyLump = Make({{7, kLump}});
  const RyczaltCase ryczalt[] = {
      {&switching, 2020, MakePackedDate(2021, 12, 31)},
      {&switching, 2022, 0},
      {&switching, 2023, MakePackedDate(2023, 12, 31)},
      {&switching, 2024, 0},
      {&switching, 2025, 0},
      {&later, 2020, MakePackedDate(2022, 12, 31)},
      {&onlyLump, 2021, MakePackedDate(2021, 12, 31)},
      {&onlyLump, 2023, 0},
  };
  for (const RyczaltCase& c : ryczalt)
    EXPECT_EQ(c.periods->FirstRyczaltMonth(c.year), c.result) << c.year;

  EXPECT_EQ(Make({}).FormForYear(2024), 1);
  EXPECT_EQ(Make({{0, kLump}}).FormForYear(2010), kLump);
  EXPECT_EQ(Make({{3, 5}}).FormForYear(2017), 1);
  EXPECT_EQ(Make({{3, 5}}).FormForYear(2018), 5);

  struct CashCase {
    std::vector<PitPeriodEntry> entries;
    int result;
    std::uint8_t code;
  } cash[] = {
      {{{0, kBook}, {11, kLump}}, 1, 11},
      {{{9, kLump}, {12, kLump}}, 0, 0xEE},
      {{{0, kBook}, {11, 5}}, 0, 0xEE},
  };
  for (const CashCase& c : cash) {
    std::uint8_t code = 0xEE;
    EXPECT_EQ(Make(c.entries).CashPitStartYear(&code), c.result);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(PeriodsTest, FirmRowKnowsItsRegisterKind) {
  Run("INSERT INTO Firma (ID, NAZWA_SKROC, NIP, TEL, CODE) VALUES (11, 'Alfa', '525-000-12-3499', "
      "'42 1', 'AL')");
  WritePit(11, {{0, 0}, {9, 1}});
  WriteVat(11, {{Idx(2015, 1), 0, 1}, {Idx(2023, 1), 1, 1}});
  platform::dao::CdbRecordset firma = db->OpenRecordset("Firma", platform::dao::dbOpenTable);
  firma.SetIndex("ID");
  FirmRow row;
  ASSERT_TRUE(row.Load(11, firma));
  EXPECT_EQ(row.nip, "525-000-12-34");
  EXPECT_EQ(row.alias, "AL");
  EXPECT_EQ(row.codeByte, 1);
  EXPECT_EQ(row.RegisterKind(2023), 2);
  EXPECT_EQ(row.RegisterKind(2024), 4);
  const FirmRow pasted = FirmRow::FromBytes(row.ToBytes().data());
  EXPECT_EQ(pasted.shortName, "Alfa");
  EXPECT_EQ(pasted.id, 11);
  EXPECT_EQ(pasted.RegisterKind(2024), 4);
  FirmRow none;
  EXPECT_FALSE(none.Load(12, firma));
}

}  // namespace
