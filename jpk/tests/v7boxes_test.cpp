#include <gtest/gtest.h>

#include "base/dates/month.h"
#include "base/msgbox/msgbox_answers.h"
#include "jpk/sheet/v7rules.h"
#include "jpk/tests/jpktest.h"
#include "jpk/v7/v7document.h"
#include "platform/dao/dao.h"
#include "vatdeclarations/vat7/vat7boxes.h"
#include "vatdeclarations/vat7/vat7form.h"
#include "vatdeclarations/vat7/vat7reading.h"

namespace {

class V7BoxesTest : public JpkTest {
 protected:
  static Doc Sale(const char* number, void (*shape)(DocRecord&)) {
    Doc d = SaleDoc(D(2024, 3, 5), number, 0, 0);
    shape(d.record);
    return d;
  }
  static Doc Purchase(const char* number, double net, double vat, int group, int relation,
                      PackedDate date = D(2024, 3, 8)) {
    Doc d = PurchaseDoc(date, number, net, vat, group);
    d.record.deductVat = 1;
    d.record.salesRelation = static_cast<std::uint8_t>(relation);
    return d;
  }
  // March 2024's VAT-7 of the last edition, to be computed.
  static Vat7Form MarchForm() {
    Vat7Form form;
    form.firmId = kFirm;
    form.year = 2024;
    form.firstMonth = form.lastMonth = 3;
    form.edition = kVat7LastEdition;
    return form;
  }
  // The same from the registers.
  static Vat7Form MarchVat7() {
    Vat7Form form = MarchForm();
    EXPECT_TRUE(ComputeVat7FromRegisters(form));
    return form;
  }
  // A purchase of November 2023 corrected in January and paid in March
  // (art. 89b ust. 4), saved.
  void SavePaidInMarch() {
    MonthIndex mi;
    Doc paidNow = Purchase("K/3", 500, 115, 2, 1, D(2023, 11, 5));
    paidNow.record.IVA = mi.Set(2024, 1);
    paidNow.record.hasPayments = 1;
    paidNow.payments = {PayOf(D(2024, 3, 12), 615)};
    SaveDocs({paidNow}, 11, 2023);
  }
  static Doc Due(const char* number, double net, double vat, std::uint8_t kind) {
    Doc d = Purchase(number, net, vat, 2, 1);
    d.record.vatDueKind = kind;
    return d;
  }
};

// One month of every kind of document, its figures worked by hand from the
// month sums' rules, gives the VAT-7 and the JPK_V7's declaration the same
// boxes: each box of both against the figure, the VAT-7's boxes the JPK_V7
// has no position for, and its art. 89a sums only the JPK_V7 declares.
TEST_F(V7BoxesTest, EveryBoxOfBothFromOneMonthOfEveryKind) {
  // The proportion of 2023, 85 %, on the tax of mixed purchases only.
  Sql("INSERT INTO WspOdl (year, ratio1, ratio2) VALUES (2023, 8500, 8500)");
  std::vector<Doc> march = {
      Sale("S/1", [](DocRecord& r) { r.netBasic = A(1000), r.vatBasic = A(230); }),
      Sale("S/2", [](DocRecord& r) {  // reduced and super-reduced rates
        r.netReduced = A(500), r.vatReduced = A(40);
        r.netSuperReduced = A(200), r.vatSuperReduced = A(10);
      }),
      Sale("S/3", [](DocRecord& r) { r.netExempt = A(300); }),
      Sale("S/4", [](DocRecord& r) { r.netZero = A(150), r.zeroRateArt129 = 1; }),
      Sale("S/5", [](DocRecord& r) { r.netZero = A(800), r.zeroRateKind = 2; }),
      Sale("S/6", [](DocRecord& r) { r.netZero = A(700), r.zeroRateKind = 1; }),
      Sale("S/7", [](DocRecord& r) { r.netNotSubject = A(400), r.vatFlags = vatflag::kArt100; }),
      // A margin sale whose basic-rate margin is negative: that net counts 0.
      Sale("S/8", [](DocRecord& r) {
        r.netBasic = A(-100), r.netExempt = A(500), r.proc = procmark::kMR_T;
      }),
      // An art. 89a correction of a sale of January.
      Sale("S/9", [](DocRecord& r) {
        r.netBasic = A(-200), r.vatBasic = A(-46), r.sprz_kor = D(2024, 1, 15);
      }),
      Purchase("Z/1", 2000, 460, 2, 1),
      Purchase("Z/2", 0, 0, 2, 3),
      Purchase("Z/3", 10000, 2300, 5, 1),  // a fixed asset
      Purchase("Z/4", 3000, 690, 5, 3),    // a fixed asset by the proportion
      Purchase("Z/5", 400, 92, 4, 1),      // a car's cost, VAT deducted by half
      Due("T/1", 1000, 230, 1),            // intra-Community acquisition
      Due("T/2", 300, 69, 2),              // import of services
      Due("T/3", 500, 115, 2),             // import of services under art. 28b
      Due("T/4", 400, 92, 3),              // the buyer liable, art. 17 ust. 1 pkt 5
      Due("T/5", 600, 138, 4),             // import of goods, art. 33a
      Due("T/6", 100, 23, 3),              // the buyer liable, art. 17 ust. 1 pkt 7 or 8
  };
  march[10].record.netReduced = A(1000), march[10].record.vatReduced = A(80);
  march[13].record.subKind = 1, march[13].record.vehicleMode = 2;
  march[15].record.netExempt = A(50);
  march[16].record.vatFlags = vatflag::kArt28b;
  march[19].record.docFlags = docflag::kArt17Point7or8;
  SaveDocs(march, 3, 2024);
  // Corrections under art. 89b: two purchases of February corrected in
  // March, one unpaid, one by the proportion half paid; one of November
  // corrected in January and paid in March.
  MonthIndex mi;
  Doc unpaid = Purchase("K/1", 1000, 230, 2, 1, D(2024, 2, 10));
  unpaid.record.IVA = mi.Set(2024, 3);
  Doc halfPaid = Purchase("K/2", 2000, 460, 2, 3, D(2024, 2, 12));
  halfPaid.record.IVA = mi.Set(2024, 3);
  halfPaid.record.hasPayments = 1;
  halfPaid.payments = {PayOf(D(2024, 2, 20), 1230)};
  SaveDocs({unpaid, halfPaid}, 2, 2024);
  SavePaidInMarch();

  const Vat7Form form = MarchVat7();
  V7Document jpk(kFirm, 2024, 3, false);
  ASSERT_TRUE(jpk.BuildFromBooks(false));

  struct Box {
    int slot;      // the VAT-7's register slot; -1 none
    int position;  // the JPK_V7's position; 0 none
    double expected;
  };
  const Box boxes[] = {
      {0, 10, 300 + 500},  // exempt, with the margin sale's exempt part
      {1, 11, 400},
      {2, 12, 400},
      {3, 13, 150},
      {4, 14, 150},
      {5, 15, 200},
      {6, 16, 10},
      {7, 17, 500},
      {8, 18, 40},
      {9, 19, 1000 + 0 - 200},  // the negative margin counts 0; the correction lowers
      {10, 20, 230 - 46},
      {11, 21, 800},
      {12, 22, 700},
      {13, 23, 1000},
      {14, 24, 230},
      {15, 25, 600},
      {16, 26, 138},
      {17, 27, (300 + 50 + 500) - 500},  // the exempt net of an import counts; 28b apart
      {18, 28, (69 + 115) - 115},
      {19, 29, 500},
      {20, 30, 115},
      {21, 0, 0},
      {22, 31, 400},
      {23, 32, 92},
      {24, 0, 100},
      {25, 0, 23},
      {26, 40, 10000 + 3000},        // the net of mixed purchases in full (no flag)
      {27, 41, 2300 + 586.50 + 0.5},  // 690 x 0.85 = 586.50; 2,886.50 rounds up
      // Z/1, Z/5 and the six tax-due purchases in full, Z/2 by the proportion.
      {28, 42, 2000 + 400 + 1000 + 300 + 500 + 400 + 600 + 100 + 1000},
      // 460 + 46 (half of 92) + 230 + 69 + 115 + 92 + 138 + 23, and 80 x 0.85 = 68.
      {29, 43, 460 + 46 + 230 + 69 + 115 + 92 + 138 + 23 + 68},
      // K/1's 230 in full; K/2's unpaid half, tax 230, by the proportion 195.50:
      // -425.50 rounds away from zero.
      {30, 46, -230 - 195.50 - 0.5},
      {31, 47, 115},
      {-1, 68, -200},
      {-1, 69, -46},
  };
  for (const Box& b : boxes) {
    if (b.slot >= 0) {
      EXPECT_EQ(form.r[static_cast<std::size_t>(b.slot)], A(b.expected)) << "R" << b.slot;
    }
    if (b.position > 0) {
      EXPECT_EQ(jpk.booksSums.P(b.position), A(b.expected)) << "P_" << b.position;
    }
  }
}

// The rows of the art. 89b corrections and the declaration's P_46 and P_47
// (and the VAT-7's R30 and R31) come from one computation: each document's
// tax in full for a purchase of taxed sales, by the proportion of 2023
// (73 %) for one of mixed sales, none for one of exempt sales alone (its
// VAT was never deducted); the rows declare each document's share and a
// row of its own what the total, shared once, differs by, so the rows add
// up to the declaration's figure.
TEST_F(V7BoxesTest, TheArt89bRowsAddUpToTheDeclarationsCorrections) {
  Sql("INSERT INTO WspOdl (year, ratio1, ratio2) VALUES (2023, 7300, 7300)");
  MonthIndex mi;
  auto corrected = [&](const char* number, double net, double vat, int relation, int month,
                       std::vector<DocPayment> payments) {
    Doc d = Purchase(number, net, vat, 2, relation, D(2024, 1, 10));
    d.record.IVA = mi.Set(2024, month);
    d.record.hasPayments = payments.empty() ? 0 : 1;
    d.payments = std::move(payments);
    return d;
  };
  // Unpaid at the end of March, corrected in March (ust. 1).
  Doc car = corrected("A/5", 400, 92, 1, 3, {});
  car.record.group = 4, car.record.subKind = 1, car.record.vehicleMode = 2;
  SaveDocs({corrected("A/1", 1000, 230, 1, 3, {}),
            corrected("A/2", 43.52, 10.01, 3, 3, {}),
            corrected("A/3", 43.52, 10.01, 3, 3, {}),
            corrected("A/4", 43.52, 10.01, 3, 3, {}),
            corrected("A/0", 500, 115, 2, 3, {}),  // exempt sales alone
            car,
            corrected("A/6", 1000, 230, 1, 3, {PayOf(D(2024, 2, 20), 615)}),
            // Corrected in January, paid in March (ust. 4).
            corrected("B/1", 1000, 230, 1, 1,
                      {PayOf(D(2024, 3, 15), 500), PayOf(D(2024, 3, 16), 500)}),
            corrected("B/2", 100, 23, 3, 1, {PayOf(D(2024, 3, 10), 123)}),
            corrected("B/3", 43.52, 10.01, 3, 1, {PayOf(D(2024, 3, 10), 53.53)}),
            corrected("B/4", 43.52, 10.01, 3, 1, {PayOf(D(2024, 3, 10), 53.53)}),
            corrected("B/0", 500, 115, 2, 1, {PayOf(D(2024, 3, 10), 615)})},
           1, 2024);

  const Vat7Form form = MarchVat7();
  V7Document jpk(kFirm, 2024, 3, false);
  ASSERT_TRUE(jpk.BuildFromBooks(false));
  std::vector<CAmount> k46, k47;
  jpk.rows().ForEachPurchases(V7RowStore::kBooksPurchases, [&](const ZakupRow& r) {
    if (!r.K(46).IsZero()) k46.push_back(r.K(46));
    if (!r.K(47).IsZero()) k47.push_back(r.K(47));
    return true;
  });
  // ust. 1: A/1 230 in full; A/2 to A/4 10,01 x 0,73 = 7,3073, 7,31 each,
  // while their 30,03 x 0,73 = 21,9219 is 21,92 (the row of 0,01 mends the
  // difference); the car's 92 halved, 46; A/6's unpaid half of 1230,00,
  // tax 115; A/0 none. 230 + 21,92 + 46 + 115 = 412,92, declared -413.
  EXPECT_EQ(k46, (std::vector<CAmount>{A(-230), A(-7.31), A(-7.31), A(-7.31), A(-46), A(-115),
                                       A(0.01)}));
  // ust. 4: B/1's 1000,00 paid of 1230,00, tax 230 x 1000 / 1230 = 186,99;
  // B/2 23 x 0,73 = 16,79, B/3 and B/4 7,31 each, while their 43,02 x 0,73
  // = 31,4046 is 31,40; B/0 none. 186,99 + 31,40 = 218,39, declared 218.
  EXPECT_EQ(k47, (std::vector<CAmount>{A(186.99), A(16.79), A(7.31), A(7.31), A(-0.01)}));
  EXPECT_EQ(jpk.booksSums.P(46), A(-413));
  EXPECT_EQ(form.r[30], A(-413));
  EXPECT_EQ(jpk.booksSums.P(47), A(218));
  EXPECT_EQ(form.r[31], A(218));
}

// The cash method (art. 21 ust. 1 of the VAT act): the tax arises with each
// payment "w tej części", so the parts of a paid invoice add up to it. A
// line brings the invoice's cumulative share up to and including it less
// what the earlier lines took:
// - FV/1, 100,00 + 23,00 paid as three 41,00 in January: through 41,00 net
//   100 x 41/123 = 33,33 and VAT 23 x 41/123 = 7,67; through 82,00 66,67 and
//   15,33; through 123,00 100,00 and 23,00. Parts 33,33/7,67, 33,34/7,66,
//   33,33/7,67 (each on its own: 99,99 and 23,01).
// - FV/2, 100,00 + 8,00 and 100,00 + 23,00 paid 1,00 + 1,00 + 229,00: through
//   1,00 0,43/0,03 and 0,43/0,10; through 2,00 0,87/0,07 and 0,87/0,20. The
//   229,00 brings 99,13/7,93 and 99,13/22,80 (each on its own: 99,99/7,99 and
//   99,99/23,00).
// - FV/3, 10,83 + 2,49, registered whole in March.
// The first quarter of 2025: the basic rate's VAT 23,00 + 23,00 + 2,49 =
// 48,49, P_20 48 (not 49 of 48,50); the reduced rate's 8,00, P_18 8; P_38 =
// 8 + 48 = 56 (not 57), and P_51 56 with nothing to deduct. The VAT-7 from the
// same registers gives the same boxes.
TEST_F(V7BoxesTest, TheCashMethodsPartsAddUpToTheirInvoices) {
  Doc paidThrice = SaleDoc(D(2025, 1, 10), "FV/1", 100, 23);
  paidThrice.record.DataVAT = 0;
  for (int day : {15, 20, 25})
    paidThrice.lines.push_back({D(2025, 1, day), A(41), RegisterLine::kFromPayment});
  SaveDocs({paidThrice}, 1, 2025);
  Doc twoRates = SaleDoc(D(2025, 2, 3), "FV/2", 100, 23);
  twoRates.record.netReduced = A(100);
  twoRates.record.vatReduced = A(8);
  twoRates.record.DataVAT = 0;
  twoRates.lines = {{D(2025, 2, 5), A(1), RegisterLine::kFromPayment},
                    {D(2025, 2, 10), A(1), RegisterLine::kFromPayment},
                    {D(2025, 3, 5), A(229), RegisterLine::kFromPayment}};
  SaveDocs({twoRates}, 2, 2025);
  SaveDocs({SaleDoc(D(2025, 3, 10), "FV/3", 10.83, 2.49)}, 3, 2025);

  struct Part {
    int month, row, k;
    double expected;
  };
  const Part parts[] = {
      {1, 0, 19, 33.33}, {1, 0, 20, 7.67},  {1, 1, 19, 33.34}, {1, 1, 20, 7.66},  {1, 2, 19, 33.33},
      {1, 2, 20, 7.67},  {2, 0, 17, 0.43},  {2, 0, 18, 0.03},  {2, 0, 20, 0.10},  {2, 1, 17, 0.44},
      {2, 1, 18, 0.04},  {2, 1, 19, 0.44},  {2, 1, 20, 0.10},  {3, 0, 17, 99.13}, {3, 0, 18, 7.93},
      {3, 0, 19, 99.13}, {3, 0, 20, 22.80},
  };
  for (int month = 1; month <= 3; ++month) {
    V7Document jpk(kFirm, 2025, month, true);
    ASSERT_TRUE(jpk.BuildFromBooks(false)) << month;
    for (const Part& p : parts) {
      if (p.month != month) continue;
      SprzedazRow r;
      ASSERT_TRUE(jpk.rows().Get(V7RowStore::kBooksSales, p.row, r));
      EXPECT_EQ(r.K(p.k), A(p.expected)) << month << " row " << p.row << " K_" << p.k;
    }
    if (month < 3) continue;
    V7Positions p{};
    for (int n = 10; n <= 47; ++n)
      if (V7RegSums::IndexOf(n) >= 0) p[static_cast<std::size_t>(n)] = jpk.booksSums.P(n);
    ComputeV7P37P38(p);
    ComputeV7P48(p);
    ComputeV7P51(p);
    for (const auto& [position, expected] :
         {std::pair{17, 100.0}, std::pair{18, 8.0}, std::pair{19, 211.0}, std::pair{20, 48.0},
          std::pair{38, 56.0}, std::pair{51, 56.0}})
      EXPECT_EQ(p[static_cast<std::size_t>(position)], A(expected)) << "P_" << position;
  }
  Vat7Form form;
  form.firmId = kFirm;
  form.year = 2025;
  form.firstMonth = 1;
  form.lastMonth = 3;
  form.edition = kVat7LastEdition;
  ASSERT_TRUE(ComputeVat7FromRegisters(form));
  EXPECT_EQ(form.r[7], A(100));  // the reduced rate's net
  EXPECT_EQ(form.r[8], A(8));
  EXPECT_EQ(form.r[9], A(211));
  EXPECT_EQ(form.r[10], A(48));
}

// A month-end's JPK_V7 takes what its VAT-7 read (month sums, settings,
// proportion, the art. 89b scan) while the firm's file is as the VAT-7 read
// it, and writes the file one built afresh writes; the month sums the VAT-7
// computed are stored with the file's next transaction. A document another
// workstation saves in between is counted; one it deletes leaves the
// VAT-7's sums, which count it, not stored.
TEST_F(V7BoxesTest, AMonthEndsJpkTakesTheVat7sReadingOnlyWhileTheFileIsAsItWasRead) {
  const std::int32_t sale =
      SaveDocs({SaleDoc(D(2024, 3, 5), "S/1", 1000, 230), Purchase("Z/1", 2000, 460, 2, 1)}, 3,
               2024)
          .front();
  // Corrected in March under art. 89b ust. 1, unpaid: its 230 in full.
  Doc unpaid = Purchase("K/1", 1000, 230, 2, 1, D(2024, 2, 10));
  MonthIndex mi;
  unpaid.record.IVA = mi.Set(2024, 3);
  SaveDocs({unpaid}, 2, 2024);
  V7Document afresh(kFirm, 2024, 3, false);
  const std::string fresh = NewV7File(afresh, false);
  EXPECT_EQ(afresh.booksSums.P(19), A(1000));
  EXPECT_EQ(afresh.booksSums.P(43), A(460));
  EXPECT_EQ(afresh.booksSums.P(46), A(-230));

  const auto vat7 = [&](Vat7Reading& reading, double sales = 1000, bool unstored = true) {
    if (unstored) Sql("DELETE FROM sums2");
    Vat7Form form = MarchForm();
    EXPECT_TRUE(ComputeVat7FromRegisters(form, &reading));
    EXPECT_EQ(form.r[9], A(sales));
    EXPECT_EQ(form.r[30], A(-230));
  };
  const auto jpkAfter = [&](const Vat7Reading& reading, V7Document& doc) {
    return NewV7File(doc, false, &reading);
  };
  const auto storedMonths = [&] { return Scalar("SELECT COUNT(*) FROM sums2 WHERE ver <> 0"); };
  // A write of this workstation that changes nothing the sums count.
  const auto nextTransaction = [&] { Sql("UPDATE pms SET pv2 = pv2 WHERE 0"); };

  {
    Vat7Reading reading;
    vat7(reading);
    EXPECT_EQ(storedMonths(), 0);
    V7Document jpk(kFirm, 2024, 3, false);
    EXPECT_EQ(jpkAfter(reading, jpk), fresh);
    // Neither stored nor read back the sums: the JPK_V7 took the VAT-7's.
    EXPECT_EQ(storedMonths(), 0);
    nextTransaction();
    EXPECT_EQ(storedMonths(), 1);
    ExpectSumsFresh(2024, 3, 3);
  }
  {
    // A month's row of an older version is written over, not added to.
    Sql("UPDATE sums2 SET ver = 20, pv3 = 1");
    Vat7Reading reading;
    vat7(reading, 1000, false);
    nextTransaction();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sums2"), 1);
    EXPECT_EQ(Scalar("SELECT ver FROM sums2"), 21);
    ExpectSumsFresh(2024, 3, 3);
  }

  // Another workstation's commit.
  const auto otherWorkstation = [&](const std::vector<std::string>& sqls) {
    platform::dao::CdbDBEngine engine;
    platform::dao::CdbDatabase other = engine.OpenDatabase(GetFirmDatabasePath(kFirm));
    engine.BeginTrans();
    for (const std::string& sql : sqls) other.Execute(sql, platform::dao::dbFailOnError);
    engine.CommitTrans();
    other.Close();
  };
  // It saves a second sale of 1000 + 230 (a copy of S/1) after the VAT-7
  // was computed.
  Vat7Reading reading;
  vat7(reading);
  const std::string id = std::to_string(sale);
  otherWorkstation({"CREATE TEMP TABLE d AS SELECT * FROM Ledger WHERE ID = " + id,
                    "UPDATE d SET ID = (SELECT MAX(ID) + 1 FROM Ledger)",
                    "CREATE TEMP TABLE r AS SELECT * FROM SR WHERE DocID = " + id,
                    "UPDATE r SET DocID = (SELECT ID FROM d)", "INSERT INTO Ledger SELECT * FROM d",
                    "INSERT INTO SR SELECT * FROM r"});
  V7Document jpk(kFirm, 2024, 3, false);
  EXPECT_NE(jpkAfter(reading, jpk), fresh);
  EXPECT_EQ(jpk.rows().Count(V7RowStore::kBooksSales), 2);
  EXPECT_EQ(jpk.booksSums.P(19), A(2000));
  EXPECT_EQ(jpk.booksSums.P(20), A(460));
  EXPECT_EQ(jpk.booksSums.P(46), A(-230));
  ExpectSumsFresh(2024, 3, 3);

  // The VAT-7 counts the copy; the other workstation then deletes it: the
  // VAT-7's sums are not stored with this one's next transaction.
  Vat7Reading second;
  vat7(second, 2000);
  otherWorkstation({"DELETE FROM SR WHERE DocID = (SELECT MAX(ID) FROM Ledger)",
                    "DELETE FROM Ledger WHERE ID = (SELECT MAX(ID) FROM Ledger)"});
  nextTransaction();
  EXPECT_EQ(storedMonths(), 0);
  ExpectSumsFresh(2024, 3, 3);
}

// A month-end's JPK_V7 makes its rows of what the VAT-7's month sums read
// (the registrations, the figures of the month's documents) and its art.
// 89b rows of the documents the VAT-7's scan visited, reading of the file
// only what those lack: its file is the one built afresh. A reading whose
// documents are not the month's is not taken.
TEST_F(V7BoxesTest, AMonthEndsJpkMakesItsRowsOfTheVat7sReadingAsOfTheFile) {
  MonthIndex mi;
  Doc twoDates = SaleDoc(D(2024, 3, 4), "S/1", 1000, 230);
  twoDates.record.ComputeTotals();
  twoDates.lines = {{D(2024, 3, 4), A(615), RegisterLine::kClosing},
                    {D(2024, 3, 20), A(615), RegisterLine::kClosing}};
  Doc sameDate = SaleDoc(D(2024, 3, 5), "S/2", 100, 23);
  sameDate.record.ComputeTotals();
  sameDate.lines = {{D(2024, 3, 5), A(61.5), RegisterLine::kClosing},
                    {D(2024, 3, 5), A(61.5), RegisterLine::kClosing}};
  Doc longName = SaleDoc(D(2024, 3, 6), "S/3", 300, 69, "7740001454",
                         "Przedsiębiorstwo Handlowo-Usługowe Nabywca Spółka Komandytowa");
  longName.record.GTU = 1 << 5;
  Doc euro = SaleDoc(D(2024, 3, 7), "S/4", 100, 23, "DE123456789");
  euro.record.cy_code = "EUR";
  euro.record.xrate = 432104;
  Doc nameless = SaleDoc(D(2024, 3, 8), "S/5", 50, 11.5, "", "");
  Doc margin = Purchase("M/1", 400, 0, 2, 1);
  margin.record.deductVat = 0;
  margin.record.proc = procmark::kMR_T;
  Doc split = Purchase("Z/1", 2000, 460, 2, 3);
  split.record.ComputeTotals();
  split.lines = {{D(2024, 3, 8), A(1000), RegisterLine::kClosing},
                 {D(2024, 3, 25), A(1460), RegisterLine::kClosing}};
  // March's own purchase, corrected in March under art. 89b ust. 1.
  Doc ownCorrected = Purchase("K/1", 1000, 230, 2, 1);
  ownCorrected.record.IVA = mi.Set(2024, 3);
  std::vector<Doc> march = {twoDates, sameDate, longName, euro,         nameless,
                            margin,   split,    Due("T/1", 300, 69, 2), ownCorrected};
  SaveDocs(march, 3, 2024);
  // February's: a sale registered in March, a purchase corrected in March.
  Doc late = SaleDoc(D(2024, 2, 20), "S/6", 200, 46);
  late.record.ComputeTotals();
  late.lines = {{D(2024, 3, 2), late.record.GrossTotal(), RegisterLine::kClosing}};
  Doc unpaid = Purchase("K/2", 500, 115, 2, 3, D(2024, 2, 10));
  unpaid.record.IVA = mi.Set(2024, 3);
  SaveDocs({late, unpaid}, 2, 2024);
  SavePaidInMarch();

  V7Document afresh(kFirm, 2024, 3, false);
  const std::string fresh = NewV7File(afresh, false);
  ASSERT_EQ(afresh.rows().Count(V7RowStore::kBooksSales), 8);
  const auto vat7 = [&](Vat7Reading& reading) {
    Sql("DELETE FROM sums2");
    Vat7Form form = MarchForm();
    ASSERT_TRUE(ComputeVat7FromRegisters(form, &reading));
    // What the JPK_V7 is to take was kept.
    ASSERT_TRUE(reading.rows.Of(2024, 3));
    ASSERT_TRUE(reading.correctionDocs.listed);
  };
  {
    Vat7Reading reading;
    vat7(reading);
    EXPECT_EQ(reading.rows.documents.size(), march.size());
    V7Document jpk(kFirm, 2024, 3, false);
    EXPECT_TRUE(NewV7File(jpk, false, &reading) == fresh);
  }
  {
    // The kept amounts are what the rows take: one halved shows.
    Vat7Reading reading;
    vat7(reading);
    reading.rows.sales[0].grosze /= 2;
    V7Document jpk(kFirm, 2024, 3, false);
    NewV7File(jpk, false, &reading);
    SprzedazRow first;
    ASSERT_TRUE(jpk.rows().Get(V7RowStore::kBooksSales, 0, first));
    EXPECT_EQ(first.K(19), A(100));
  }
  {
    // So are the documents the scan listed: one left out gives no row.
    Vat7Reading reading;
    vat7(reading);
    auto& due = reading.correctionDocs.due;
    ASSERT_EQ(due.size(), 2u);
    due.pop_back();
    V7Document jpk(kFirm, 2024, 3, false);
    NewV7File(jpk, false, &reading);
    EXPECT_EQ(jpk.rows().Count(V7RowStore::kBooksPurchases),
              afresh.rows().Count(V7RowStore::kBooksPurchases) - 1);
  }
  {
    // One listed that the file does not hold: the rows would not add up to
    // the declaration's figure, so nothing is built, the document named.
    Vat7Reading reading;
    vat7(reading);
    reading.correctionDocs.earlier.push_back(99999);
    V7Document jpk(kFirm, 2024, 3, false);
    jpk.isNew = jpk.rebuilt = true;
    EXPECT_FALSE(jpk.BuildFromBooks(false, &reading));
    EXPECT_EQ(answers.lastText(),
              "Dokument o identyfikatorze 99999 jest uszkodzony lub nie można go odczytać, więc "
              "nie może być ujęty w pliku JPK.");
  }
  {
    // A document the month's walk does not meet: the file is read instead.
    Vat7Reading reading;
    vat7(reading);
    reading.rows.documents.pop_back();
    V7Document jpk(kFirm, 2024, 3, false);
    EXPECT_TRUE(NewV7File(jpk, false, &reading) == fresh);
  }
}

// A month's sums another store waiting on the connection wrote first (a
// kept VAT-7 reading's, run when the next transaction begins) are written
// over, not refused: a reading of the month's own after the kept one, and
// two kept readings of one month.
TEST_F(V7BoxesTest, MonthSumsAWaitingStoreWroteFirstAreWrittenOver) {
  SaveDocs({SaleDoc(D(2024, 3, 5), "S/1", 1000, 230)}, 3, 2024);
  const auto keptVat7 = [&](Vat7Reading& reading, int first) {
    Vat7Form form;
    form.firmId = kFirm;
    form.year = 2024;
    form.firstMonth = first;
    form.lastMonth = 3;
    form.edition = kVat7LastEdition;
    EXPECT_TRUE(ComputeVat7FromRegisters(form, &reading));
  };
  const auto storedOnce = [&] {
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sums2 WHERE Month(dt) = 3"), 1);
    EXPECT_EQ(Scalar("SELECT ver FROM sums2 WHERE Month(dt) = 3"), 21);
    ExpectSumsFresh(2024, 3, 3);
  };
  ScopedMsgBoxAnswers answers;
  {
    SCOPED_TRACE("the month's own reading after a kept one");
    Sql("DELETE FROM sums2");
    Vat7Reading reading;
    keptVat7(reading, 3);
    MonthSumsArray sums(kFirm, 2024, 3, 3);
    EXPECT_TRUE(sums.Compute(false)) << answers.lastText();
    storedOnce();
  }
  {
    SCOPED_TRACE("a March JPK_V7 after a kept reading of the quarter");
    Sql("DELETE FROM sums2");
    Vat7Reading reading;
    keptVat7(reading, 1);
    V7Document jpk(kFirm, 2024, 3, false);
    jpk.isNew = jpk.rebuilt = true;
    EXPECT_TRUE(jpk.BuildFromBooks(false, &reading)) << answers.lastText();
    storedOnce();
  }
  {
    SCOPED_TRACE("two kept readings of the month");
    Sql("DELETE FROM sums2");
    Vat7Reading first, second;
    keptVat7(first, 3);
    keptVat7(second, 3);
    Sql("UPDATE pms SET pv2 = pv2 WHERE 0");
    storedOnce();
  }
  EXPECT_EQ(answers.lastText(), "");
}

}  // namespace
