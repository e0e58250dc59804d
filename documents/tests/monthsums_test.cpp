#include "documents/sums/monthsums.h"

#include <gtest/gtest.h>

#include "documents/lumpsum/lumpsumrates.h"
#include "documents/sums/dirtymonths.h"
#include "documents/tests/postingtest.h"

namespace {

class MonthSumsTest : public PostingTest {
 protected:
  MonthSums Sums(int year, int month) {
    MonthSumsArray a(kFirm, year, month, month);
    EXPECT_TRUE(a.Compute(false));
    return a[month];
  }
};

TEST_F(MonthSumsTest, BookColumnsByRowDateAndCurrency) {
  Doc eur = Sale(3, 100, 1);
  eur.record.cy_code = "EUR";
  eur.record.xrate = 43000 * 10 + 4;
  Doc cash = Sale(10, 1000, 2);
  cash.record.kaso_pit = true;
  cash.record.hasPayments = 1;
  cash.payments = {PayOf(D(2024, 3, 20), 615), PayOf(D(2024, 4, 5), 615)};
  Doc vehicle = Purchase(12, 1000, 4);
  vehicle.record.vatBasic = A(100);
  vehicle.record.vehicleMode = 2;
  vehicle.record.ComputeTotals();
  vehicle.lines = {{vehicle.record.DataVAT, vehicle.record.GrossTotal(), RegisterLine::kClosing}};
  Doc research = Purchase(14, 40, 4);
  research.record.group = 6;
  research.record.np_zdrow = true;
  const auto ids = Save({eur, cash, vehicle, research});

  MonthSums march = Sums(2024, 3);
  EXPECT_EQ(march.pz2, A(430) + A(500));  // 123 EUR gross, the net to the book at 4,3
  EXPECT_EQ(march.income030, march.pz2);  // a book keeps every sale at code 1
  EXPECT_EQ(march.pv11_1, A(50) + A(9.2));
  EXPECT_EQ(march.pv10_1, A(1000) + A(40));
  EXPECT_EQ(march.pv10alt_1, A(500) + A(40));
  EXPECT_EQ(march.vat_uregul_1, A(50) + A(9.2));
  EXPECT_EQ(march.koszty_br, A(40));
  EXPECT_TRUE(march.br);
  EXPECT_EQ(march.przych_z, march.pz2);
  EXPECT_EQ(march.koszty_z, A(1000));
  EXPECT_EQ(march.pv3, A(430) + A(1000));
  EXPECT_EQ(Sums(2024, 4).pz2, A(500));

  // A stale row is computed again and stored valid; a row of a document that
  // is gone counts nowhere.
  Sql("UPDATE sums2 SET ver = 20, pz2 = 1");
  Sql("UPDATE pkpir SET doc_id = 999999 WHERE doc_id = " + std::to_string(ids[0]));
  EXPECT_EQ(Sums(2024, 3).pz2, A(500));
  EXPECT_EQ(Scalar("SELECT ver FROM sums2 WHERE Month(dt) = 3"), 21);
}

TEST_F(MonthSumsTest, SalesRegisterAndOutputVatCases) {
  Doc fp = Sale(3, 100, 1);
  fp.record.jpkDocType = 1;
  fp.record.proc = procmark::kMPP;
  fp.record.DataVAT = fp.record.DocDate = D(2019, 12, 3);
  fp.lines[0].date = fp.record.DataVAT;
  Doc margin = Sale(4, 0, 2, 12, 2019);
  margin.record.proc = procmark::kMR_UZ;
  margin.record.netBasic = A(-50);
  margin.record.netExempt = A(300);
  margin.lines = {{margin.record.DataVAT, margin.record.GrossTotal(), RegisterLine::kClosing}};
  Doc fuel = Purchase(5, 100, 4, 3, 2014);
  fuel.record.deductVat = 0;
  fuel.record.vatFlags = vatflag::kFuel;
  Doc fuelLater = Purchase(5, 100, 4, 4, 2014);
  fuelLater.record.deductVat = 0;
  fuelLater.record.vatFlags = vatflag::kFuel;
  Save({fp, margin}, 12, 2019);
  Save({fuel}, 3, 2014);
  Save({fuelLater}, 4, 2014);

  const MonthSums december = Sums(2019, 12);
  EXPECT_TRUE(december.split);
  EXPECT_EQ(december.pv3, A(300));
  EXPECT_EQ(december.net_podst, CAmount());
  EXPECT_EQ(december.net_zw, A(300));
  EXPECT_EQ(Sums(2014, 3).paliwa, A(23));
  EXPECT_EQ(Sums(2014, 4).paliwa, CAmount());
}

TEST_F(MonthSumsTest, AnEarlyYearIsZeroWithoutReadingAnything) {
  Sql("ALTER TABLE sums2 RENAME TO sums_away");
  MonthSumsArray a(kFirm, 2002, 1, 12);
  a[3].pz2 = A(5);
  EXPECT_TRUE(a.Compute(true));
  EXPECT_EQ(a[3].pz2, CAmount());
}

TEST(MonthSumsSplit, PurchaseStructureSplitsTakings) {
  MonthSums s;
  s.brut_zw = A(100);
  s.brut_podst = A(123);
  s.brut_obniz = A(0);
  s.brut_np = A(27);
  VatTotalsBlock8 structure;
  s.GetPurchaseStructure(structure);
  EXPECT_EQ(structure.amounts[0], A(250));
  EXPECT_DOUBLE_EQ(structure.shares[0], 0.4);
  VatTotalsBlock9 out;
  SplitByPurchaseStructure(A(1000), structure, 2, out);
  EXPECT_EQ(out.amounts[0], A(400));
  EXPECT_EQ(out.amounts[6], A(400));  // 492,00 gross at 23 %
  EXPECT_EQ(out.amounts[7], A(92));
  EXPECT_EQ(out.amounts[8], A(108));
  CAmount net, vat;
  SplitGrossAtRate(A(108), 1.0, 1, 2, net, vat);
  EXPECT_EQ(net, A(100));
  EXPECT_EQ(vat, A(8));
  VatTotalsBlock8 empty;
  empty.shares[0] = 0.5;
  empty.Clear();
  EXPECT_DOUBLE_EQ(empty.shares[0], 0.5);
  SplitByPurchaseStructure(A(1000), empty, 2, out);
  EXPECT_EQ(out.amounts[0], CAmount());
  EXPECT_EQ(s.GetAmount(2, A(7)), A(7));
}

TEST(DirtyMonths, TextByYearWithRuns) {
  DirtyMonthSet set;
  for (int m : {5, 1, 2, 3, 7, 8, 12}) set.Add(static_cast<std::uint16_t>(2024 * 12 + m - 1));
  set.Add(0);
  set.Add(2025 * 12);
  set.Add(2024 * 12);
  EXPECT_EQ(set.months().size(), 8u);
  EXPECT_EQ(set.ToText(), "STY-MAR, MAJ, LIP, SIE, GRU 2024\nSTY 2025");
  EXPECT_EQ(DirtyMonthSet().ToText(), "");
}

TEST(LumpSumRates, RatesTextsListsAndColumns) {
  EXPECT_EQ(GetLumpSumRate(2020, 0).GetValue(), 2000);
  EXPECT_EQ(GetLumpSumRate(2021, 0).GetValue(), 1700);
  EXPECT_EQ(GetLumpSumRate(2019, 7).GetValue(), 1400);
  EXPECT_EQ(GetLumpSumRate(2024, 9).GetValue(), 0);
  EXPECT_EQ(GetLumpSumRateText(2020, 4), "3,0%");
  EXPECT_EQ(GetLumpSumRateText(2021, 4), "3%");
  EXPECT_EQ(GetLumpSumRateText(2021, 9), "?!");
  EXPECT_EQ(GetRateCodeText(2021, 131), "8,5% / 12,5%");
  EXPECT_EQ(GetRateCodeText(2020, 131), "");
  EXPECT_EQ(GetRateCodeText(2021, 7), "");
  EXPECT_EQ(GetRateListCount(2022), 9);
  const RateEntry* list = GetRateList(2022);
  std::vector<int> codes;
  for (int i = 0; i < 9; ++i) codes.push_back(list[i].code);
  EXPECT_EQ(codes, std::vector<int>({1, 2, 3, 131, 6, 8, 7, 4, 5}));
  EXPECT_EQ(RateColumnCount(2017), 6);
  EXPECT_EQ(RateColumnCount(2021), 7);
  std::vector<int> columns;
  for (int p = 0; p < 9; ++p) columns.push_back(RateColumnOfPosition(2022, p));
  EXPECT_EQ(columns, std::vector<int>({8, 7, 2, 1, 0, 3, 5, 6, 4}));
  EXPECT_EQ(RateColumnOfPosition(2017, 6), 0);
  EXPECT_EQ(RatePositionOfColumn(2018, 4), 6);
  EXPECT_EQ(RatePositionOfCode(131), 6);
  EXPECT_EQ(RatePositionOfCode(9), -1);
}

}  // namespace
