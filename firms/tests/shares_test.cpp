#include "firms/shares.h"

#include "firms/incomesources.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/sourcestore.h"
#include "firms/tests/firmstest.h"

namespace {

namespace dao = platform::dao;

TEST(ShareRatioTexts, FormatsOfPercentAndFractionShares) {
  struct Case {
    ShareRatio share;
    const char* format;
    const char* asPercent;
    const char* percent2;
    const char* percent6;
    const char* comma;
    double value;
  } cases[] = {
      {{1, 100, 100}, "100%", "100%", "100", "100", "100,00", 1.0},
      {{1, 50, 100}, "50%", "50%", "50", "50", "50,00", 0.5},
      {{0, 1, 3}, "1/3", "33,33%", "33.33", "33.333333", "33,33", 1.0 / 3},
      {{0, 1, 8}, "1/8", "12,50%", "12.5", "12.5", "12,50", 0.125},
      {{0, 2, 2}, "1", "100%", "100", "100", "100,00", 1.0},
      {{0, 0, 5}, "0/5", "0%", "0", "0", "0,00", 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.share.Format(), c.format);
    EXPECT_EQ(c.share.Format(true), c.asPercent);
    EXPECT_EQ(c.share.FormatPercent(2), c.percent2);
    EXPECT_EQ(c.share.FormatPercent(6), c.percent6);
    EXPECT_EQ(c.share.FormatPercentComma(), c.comma);
    EXPECT_DOUBLE_EQ(c.share.ToDouble(), c.value);
  }
}

TEST(ShareRatioTexts, ParsePercentReducesAndRefusesWhatTheColumnsCannotHold) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t numerator, denominator;
  } cases[] = {
      {"12.5", true, 1, 8},       {"12,5", true, 1, 8},     {"50", true, 1, 2},
      {"100", true, 1, 1},        {"0.01", true, 1, 10000}, {" 25 ", true, 1, 4},
      {"33.333333", false, 0, 0}, {"12.3.4", false, 0, 0},  {"-5", false, 0, 0},
      {"abc", false, 0, 0},       {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    ShareRatio share{1, 7, 9};
    EXPECT_EQ(share.ParsePercent(c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(share.Equals({0, c.numerator, c.denominator})) << c.text << " " << share.Format();
    } else {
      EXPECT_TRUE(share.Equals({1, 7, 9})) << c.text;
    }
  }
}

TEST(SumZrdStatIncome, RunsOfEqualSharesAreMultipliedWhole) {
  CAmount amounts[12];
  for (CAmount& a : amounts) a = CAmount::FromParts(1000, 0);
  ShareRatio shares[12];
  for (int m = 0; m < 12; ++m)
    shares[m] = m < 3 ? ShareRatio::Whole() : m < 6 ? ShareRatio{0, 1, 3} : ShareRatio{1, 50, 100};
  struct Case {
    int months;
    CAmount sum;
  } cases[] = {
      // 3000 * 1/3 is 999.99999..., cut to 999.9999 and rounded to 1000.00;
      // month by month it would be 999.99.
      {12, CAmount::FromParts(7000, 0)},
      {6, CAmount::FromParts(4000, 0)},
      {5, CAmount::FromParts(3666, 6700)},
      {0, CAmount()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SumZrdStatIncome(amounts, shares, c.months), c.sum) << c.months;
}

// An owner's part of an amount: amount × numerator ÷ denominator exact,
// cut to ten-thousandths, then half up to the grosz. 70 % of 18 000,05 is
// 12 600,035 and so 12 600,04; 30 % is 5 400,015 and so 5 400,02 (a binary
// 0,7 or 0,3 gives 12 600,0349… and 5 400,0149…, a grosz less each).
TEST(ShareOfAmount, ThePartIsExactToTheGrosz) {
  const CAmount base = Zloty(18000, 5);
  struct Case {
    CAmount amount;
    ShareRatio share;
    CAmount part;
  } cases[] = {
      {base, {1, 70, 100}, Zloty(12600, 4)},
      {base, {1, 30, 100}, Zloty(5400, 2)},
      {base, {0, 7, 10}, Zloty(12600, 4)},
      {-base, {1, 70, 100}, Zloty(-12600, -4)},
      {Zloty(100), {0, 1, 3}, Zloty(33, 33)},
      {Zloty(200), {0, 2, 3}, Zloty(133, 33)},
      {base, ShareRatio::Whole(), base},
      {base, {0, 3, 3}, base},
      {base, ShareRatio::None(), CAmount()},
      {base, {0, 1, 0}, CAmount::Null()},
      {CAmount::Null(), {1, 50, 100}, CAmount::Null()},
      {CAmount::FromRaw(INT64_MAX), {0, 3, 2}, CAmount::Null()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShareOfAmount(c.amount, c.share), c.part) << c.amount << " " << c.share.Format();
}

TEST(ActiveMonthsOfRange, MonthsOutsideTheActivityAreCleared) {
  struct Case {
    PackedDate start, end;
    std::uint16_t mask;
  } cases[] = {
      {0, 0, 0x1FFF},
      {MakePackedDate(2024, 3, 15), 0, 0x1FFC},
      {0, MakePackedDate(2024, 10, 31), 0x03FF},
      {MakePackedDate(2023, 5, 1), MakePackedDate(2025, 1, 31), 0x1FFF},
      {MakePackedDate(2024, 12, 1), MakePackedDate(2025, 6, 30), 0x1800},
      {MakePackedDate(2025, 2, 1), 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ActiveMonthsOfRange(2024, c.start, c.end), c.mask) << c.start << " " << c.end;
}

class SharesTest : public FirmsDatabaseTest {
 protected:
  SharesTest() {
    Run("INSERT INTO Wsl (ID, NAZWISKO, IMIE1) VALUES (3, 'Nowak', 'Jan')");
    Run("INSERT INTO Wsl (ID, NAZWISKO, IMIE1) VALUES (4, 'Kowal', 'Ewa')");
    for (int id = 5; id <= 9; ++id)
      Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (" + std::to_string(id) + ", 'F')");
  }
  void Share(const char* table, std::int32_t source, std::int32_t owner, int fromYear,
             int fromMonth, int toYear, int toMonth, bool percent, int numerator, int denominator) {
    const std::string column = std::string(table) == "WslXFrm" ? "FRM_ID" : "ZRD_ID";
    db->Execute("INSERT INTO " + std::string(table) + " (" + column +
                    ", WSL_ID, OD_ROK, OD_MSC, DO_ROK, DO_MSC, PROCENT, LICZNIK, MIANOWNIK) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                dao::dbFailOnError,
                {dao::Variant(source), dao::Variant(owner),
                 dao::Variant(static_cast<std::int16_t>(fromYear)),
                 dao::Variant(static_cast<std::uint8_t>(fromMonth)),
                 dao::Variant(static_cast<std::int16_t>(toYear)),
                 dao::Variant(static_cast<std::uint8_t>(toMonth)), dao::Variant(percent),
                 dao::Variant(static_cast<std::int16_t>(numerator)),
                 dao::Variant(static_cast<std::int16_t>(denominator))});
  }
};

TEST_F(SharesTest, SoleOwnerHoldsTheWholeFirmInEveryRow) {
  Share("WslXFrm", 5, 3, 1800, 1, 2019, 12, false, 1, 1);  // whole over two periods
  Share("WslXFrm", 5, 3, 2020, 1, 2050, 12, true, 100, 100);
  Share("WslXFrm", 6, 3, 1800, 1, 2050, 12, false, 1, 2);  // two owners
  Share("WslXFrm", 6, 4, 1800, 1, 2050, 12, false, 1, 2);
  Share("WslXFrm", 7, 4, 1800, 1, 2050, 12, true, 50, 100);  // half
  struct Case {
    std::int32_t firm;
    bool sole;
    std::int32_t owner;
  } cases[] = {{5, true, 3}, {6, false, 0}, {7, false, 0}, {8, false, 0}};
  for (const Case& c : cases) {
    OwnerRecord owner;
    owner.SetSurname("stale");
    std::int32_t ownerId = 0;
    EXPECT_EQ(GetSoleOwnerOfFirm(c.firm, &owner, &ownerId), c.sole) << c.firm;
    EXPECT_EQ(ownerId, c.owner) << c.firm;
    if (c.sole) {
      EXPECT_EQ(owner.Surname(), "Nowak");
    }
  }
  EXPECT_TRUE(GetOwnerShareInFirm(5, nullptr));

  std::int32_t ids[4] = {};
  std::string texts[4];
  ASSERT_EQ(LoadFirmOwnerShares(6, 2024, 5, 4, ids, texts), 2);
  EXPECT_EQ(ids[0] + ids[1], 7);
  EXPECT_EQ(texts[0], "1/2");
  EXPECT_EQ(LoadFirmOwnerShares(6, 2024, 5, 1, ids), 1);
  EXPECT_EQ(LoadFirmOwnerShares(5, 2019, 12, 4, ids), 1);
  EXPECT_EQ(LoadFirmOwnerShares(8, 2019, 12, 4, ids), 0);
}

TEST_F(SharesTest, OwnerSourceSharesFillTheMonthsTheirRangesCover) {
  Share("WslXZrd", 10, 3, 2023, 7, 2024, 3, true, 50, 100);
  Share("WslXZrd", 10, 3, 2024, 4, 2050, 12, true, 100, 100);
  Share("WslXZrd", 10, 4, 1800, 1, 2050, 12, false, 1, 3);
  dao::CdbRecordset rs = db->OpenRecordset("WslXZrd", dao::dbOpenTable);
  rs.SetIndex("Index1");
  ShareRatio shares[13];
  ReadOwnerSourceShares(rs, 10, 3, 2024, shares, false);
  for (int i = 0; i < 13; ++i)
    EXPECT_TRUE(shares[i].Equals(i < 3 ? ShareRatio{1, 50, 100} : ShareRatio::Whole())) << i;
  ReadOwnerSourceShares(rs, 10, 3, 2023, shares, false);
  for (int i = 0; i < 13; ++i)
    EXPECT_TRUE(shares[i].Equals(i < 6 ? ShareRatio::None() : ShareRatio{1, 50, 100})) << i;
}

// The shares of one partnership's owners add up to at most the whole in
// every month: the store refuses an owner's shares that would pass it,
// naming the partnership, the months and the sum, and keeps what was
// stored. Less than the whole stays allowed (a partner whose taxes are kept
// elsewhere).
TEST_F(SharesTest, APartnershipsSharesNeverAddUpToMoreThanTheWhole) {
  const ScopedDateFormat dates{ScopedDateFormat::Polish()};
  Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (12, 'Alfa s.c.')");
  OwnerRecord nowak, kowal;
  ASSERT_TRUE(nowak.Load(3));
  ASSERT_TRUE(kowal.Load(4));
  const auto row = [](int fromYear, int fromMonth, int toYear, int toMonth, int percent) {
    OwnerShareRow r;
    r.sourceId = 12;
    r.fromYear = fromYear;
    r.fromMonth = fromMonth;
    r.toYear = toYear;
    r.toMonth = toMonth;
    r.share = {1, percent, 100};
    return r;
  };
  const std::string end = ", a razem nie mogą przekroczyć całości.";
  struct Case {
    const char* what;
    std::vector<OwnerShareRow> nowak, kowal;  // Nowak's stored first, then Kowal's saved
    const char* told;                         // null: Kowal's stored
  } cases[] = {
      {"60 % and 50 %", {row(2024, 1, 2050, 12, 60)}, {row(2024, 1, 2050, 12, 50)},
       "Udziały właścicieli w firmie „Alfa s.c.” od miesiąca 01.2024 wynoszą razem 110%"},
      {"50 % beside a July rise to 70 %", {row(2024, 1, 2050, 12, 50)},
       {row(2024, 1, 2024, 6, 50), row(2024, 7, 2050, 12, 70)},
       "Udziały właścicieli w firmie „Alfa s.c.” od miesiąca 07.2024 wynoszą razem 120%"},
      {"70 % for the second half of 2024 only", {row(2024, 1, 2050, 12, 50)},
       {row(2024, 1, 2024, 6, 50), row(2024, 7, 2024, 12, 70), row(2025, 1, 2050, 12, 50)},
       "Udziały właścicieli w firmie „Alfa s.c.” w miesiącach od 07.2024 do 12.2024 wynoszą razem 120%"},
      {"one month too many", {row(1800, 1, 2024, 7, 50)}, {row(2024, 7, 2050, 12, 60)},
       "Udziały właścicieli w firmie „Alfa s.c.” w miesiącu 07.2024 wynoszą razem 110%"},
      {"a third beside 70 %", {row(2024, 1, 2050, 12, 70)},
       {[&] {
         OwnerShareRow r = row(1800, 1, 2050, 12, 0);
         r.share = {0, 1, 3};
         return r;
       }()},
       "Udziały właścicieli w firmie „Alfa s.c.” od miesiąca 01.2024 wynoszą razem 31/30"},
      {"50 % and 50 %", {row(2024, 1, 2050, 12, 50)}, {row(2024, 1, 2050, 12, 50)}, nullptr},
      {"40 % and 30 %", {row(2024, 1, 2050, 12, 40)}, {row(2024, 1, 2050, 12, 30)}, nullptr},
      {"the whole after 30 % ended", {row(2020, 1, 2024, 6, 30)}, {row(2024, 7, 2050, 12, 100)}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OwnerShareRow> none;
    ASSERT_TRUE(SaveOwnerWithShares(kowal, &none));
    ASSERT_TRUE(SaveOwnerWithShares(nowak, &c.nowak));
    const std::size_t before = answers.asked().size();
    EXPECT_EQ(SaveOwnerWithShares(kowal, &c.kowal), c.told == nullptr);
    std::vector<OwnerShareRow> stored;
    ASSERT_TRUE(LoadOwnerShares(4, stored));
    if (!c.told) {
      EXPECT_EQ(answers.asked().size(), before);
      EXPECT_EQ(stored.size(), c.kowal.size());
      continue;
    }
    ASSERT_EQ(answers.asked().size(), before + 1);
    EXPECT_EQ(answers.lastText(), std::string(c.told) + end);
    EXPECT_TRUE(stored.empty());
  }
  // A share below zero, or a fraction of no whole, would hide the sum
  // above the whole it makes with the others: each is refused, named.
  struct Odd {
    ShareRatio share;
    const char* told;
  } const odd[] = {{{1, -20, 100},
                    "Udział właściciela w firmie „Alfa s.c.” od miesiąca 01.2024 wynosi -20%, a udział nie może "
                    "być ujemny ani mieć mianownika mniejszego od jedności."},
                   {{0, 1, 0},
                    "Udział właściciela w firmie „Alfa s.c.” od miesiąca 01.2024 wynosi 1/0, a udział nie może "
                    "być ujemny ani mieć mianownika mniejszego od jedności."}};
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.told);
    const std::vector<OwnerShareRow> none;
    ASSERT_TRUE(SaveOwnerWithShares(kowal, &none));
    ASSERT_TRUE(SaveOwnerWithShares(nowak, &cases[0].nowak));  // 60 %
    std::vector<OwnerShareRow> rows = {row(2024, 1, 2050, 12, 60), row(2024, 1, 2050, 12, 0)};
    rows[1].share = o.share;
    EXPECT_FALSE(SaveOwnerWithShares(kowal, &rows));
    EXPECT_EQ(answers.lastText(), o.told);
    std::vector<OwnerShareRow> stored;
    ASSERT_TRUE(LoadOwnerShares(4, stored));
    EXPECT_TRUE(stored.empty());
  }
  // Checked whoever saves: Nowak's rise beside Kowal's half is refused too.
  const std::vector<OwnerShareRow> none;
  ASSERT_TRUE(SaveOwnerWithShares(kowal, &none));
  ASSERT_TRUE(SaveOwnerWithShares(nowak, &cases[0].kowal));
  ASSERT_TRUE(SaveOwnerWithShares(kowal, &cases[0].kowal));
  EXPECT_FALSE(SaveOwnerWithShares(nowak, &cases[1].kowal));
  EXPECT_EQ(answers.lastText(),
            "Udziały właścicieli w firmie „Alfa s.c.” od miesiąca 07.2024 wynoszą razem 120%" + end);
}

class FakeFirmFigures : public FirmFiguresSource {
 public:
  bool LumpSumIncome(std::int32_t, int, CAmount out[12][kLumpSumPositions]) override {
    out[0][0] = CAmount::FromParts(1, 0);
    return true;
  }
  bool RevenueCosts(std::int32_t, int, CAmount revenues[12], CAmount[12], bool) override {
    revenues[11] = CAmount::FromParts(2, 0);
    return true;
  }
  bool MonthFigures(std::int32_t, int, bool, CAmount[12], CAmount costs[12]) override {
    costs[5] = CAmount::FromParts(3, 0);
    return true;
  }
};

// A separate source's revenue at 2 % (the lump-sum act's art. 12 ust. 1,
// from 2016) is its column Income9_, rate position 9: stored by the sources'
// window and read back; the other columns keep their positions. The year's
// rates list it last, from 2016 only.
TEST_F(SharesTest, ASourcesTwoPercentRevenueIsItsIncome9Column) {
  ZrdStatYear figures;
  figures.values[kZrdIncome9][3] = CAmount::FromParts(50000, 0);
  figures.values[kZrdIncome3][3] = CAmount::FromParts(1000, 0);
  ASSERT_TRUE(SaveZrdStatSeries(10, 2025, figures, {kZrdIncome9, kZrdIncome3}));
  EXPECT_EQ(ZrdStatColumn(kZrdIncome9, 4), "Income9_4");
  CAmount lump[12][kLumpSumPositions];
  ASSERT_TRUE(LoadZrdStatIncome(10, 2025, lump, false));
  EXPECT_EQ(lump[3][kLumpSumPosition2], CAmount::FromParts(50000, 0));
  EXPECT_EQ(lump[3][4], CAmount::FromParts(1000, 0));
  ZrdStatYear back;
  ASSERT_TRUE(LoadZrdStatYear(10, 2025, back));
  EXPECT_EQ(back.values[kZrdIncome9][3], CAmount::FromParts(50000, 0));
  // A row the program wrote before (no Income9_ value) reads as it did.
  Run("INSERT INTO ZrdStat (year, Zrd_ID, Income20_1, Income8_12) VALUES (2024, 10, 1000000, 50000)");
  ASSERT_TRUE(LoadZrdStatIncome(10, 2024, lump, false));
  EXPECT_EQ(lump[0][0], CAmount::FromParts(100, 0));
  EXPECT_EQ(lump[11][8], CAmount::FromParts(5, 0));
  for (int m = 0; m < 12; ++m) EXPECT_EQ(lump[m][kLumpSumPosition2], CAmount()) << m;

  const struct {
    int year, count;
    std::string last;  // the label of the last rate
  } years[] = {{2015, 6, "10%"}, {2016, 7, "2%"}, {2021, 8, "2%"}, {2025, 10, "2%"}};
  for (const auto& y : years) {
    SCOPED_TRACE(y.year);
    EXPECT_EQ(LumpSumRateCount(y.year), y.count);
    EXPECT_EQ(LumpSumRateLabel(y.year, LumpSumRatePosition(y.year, y.count - 1)), y.last);
    EXPECT_EQ(LumpSumRateLabel(y.year, kLumpSumPosition2), y.year >= 2016 ? "2%" : "?!");
  }
}

TEST_F(SharesTest, SourceFiguresComeFromZrdStatAndAFirmsFromItsBooks) {
  Run("INSERT INTO ZrdStat (year, Zrd_ID, Income20_1, Income8_12, Przych_3, pnpz3, Koszty_3) "
      "VALUES (2024, 10, 1000000, 50000, 2000000, 500000, 300000)");
  CAmount lump[12][kLumpSumPositions];
  ASSERT_TRUE(LoadZrdStatIncome(10, 2024, lump, false));
  EXPECT_EQ(lump[0][0], CAmount::FromParts(100, 0));
  EXPECT_EQ(lump[11][8], CAmount::FromParts(5, 0));
  EXPECT_EQ(lump[5][3], CAmount());

  CAmount revenues[12], costs[12];
  ASSERT_TRUE(LoadZrdStatRevenueCosts(10, 2024, revenues, costs, false, false));
  EXPECT_EQ(revenues[2], CAmount::FromParts(200, 0));
  ASSERT_TRUE(GetSourceMonthFigures(false, false, 10, 2024, revenues, costs));
  EXPECT_EQ(revenues[2], CAmount::FromParts(150, 0));
  EXPECT_EQ(costs[2], CAmount::FromParts(30, 0));
  ASSERT_TRUE(LoadZrdStatIncome(11, 2024, lump, false));
  EXPECT_EQ(lump[0][0], CAmount());

  EXPECT_FALSE(LoadZrdStatIncome(5, 2024, lump, true));
  EXPECT_FALSE(GetSourceMonthFigures(true, false, 5, 2024, revenues, costs));
  FakeFirmFigures fake;
  SetFirmFiguresSource(&fake);
  EXPECT_TRUE(LoadZrdStatIncome(5, 2024, lump, true));
  EXPECT_EQ(lump[0][0], CAmount::FromParts(1, 0));
  EXPECT_TRUE(LoadZrdStatRevenueCosts(5, 2024, revenues, costs, true, true));
  EXPECT_EQ(revenues[11], CAmount::FromParts(2, 0));
  EXPECT_TRUE(GetSourceMonthFigures(true, true, 5, 2024, revenues, costs));
  EXPECT_EQ(costs[5], CAmount::FromParts(3, 0));
  SetFirmFiguresSource(nullptr);
}

}  // namespace
