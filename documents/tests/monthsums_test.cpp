#include "documents/sums/monthsums.h"

#include <gtest/gtest.h>

#include <tuple>

#include "documents/lumpsum/lumpsumrates.h"
#include "documents/record/docblock.h"
#include "documents/record/doccodes.h"
#include "documents/record/fieldread.h"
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

  // A stale row is computed again and stored valid.
  Sql("UPDATE sums2 SET ver = 20, pz2 = 1");
  EXPECT_EQ(Sums(2024, 3).pz2, A(430) + A(500));
  EXPECT_EQ(Scalar("SELECT ver FROM sums2 WHERE Month(dt) = 3"), 21);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sums2 WHERE Month(dt) = 3"), 1);
}

// A book row whose document has a posting no column takes (as no save writes
// one now) stops the sums naming the document, rather than leaving its
// amount out; a fixed asset's row as older saves wrote it counts nowhere (its
// costs are its write-offs), the rest of the month as ever.
TEST_F(MonthSumsTest, ABookRowNoColumnTakesStopsTheSums) {
  const struct {
    const char* what;
    int group, subKind;
    bool stops;
  } cases[] = {{"group 7", 7, 1, true},
               {"revenue of sub-kind 3", 1, 3, true},
               {"expenses of sub-kind 0", 4, 0, true},
               {"a fixed asset", 5, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sql("DELETE FROM pkpir");
    Sql("DELETE FROM InputVAT");
    Sql("DELETE FROM SR");
    Sql("DELETE FROM Ledger");
    Sql("DELETE FROM sums2");
    const auto ids = Save({Sale(3, 100, 1), Purchase(12, 555, 2)});
    // Posted elsewhere, past every writer's check.
    DocRecord r = Read(ids[1]);
    r.group = static_cast<std::uint8_t>(c.group);
    r.subKind = static_cast<std::uint8_t>(c.subKind);
    t.ledger.Edit();
    ASSERT_TRUE(r.WriteLedgerRow(t.ledger, {}, true));
    t.ledger.Update();
    ScopedMsgBoxAnswers answers;
    MonthSumsArray sums(kFirm, 2024, 3, 3);
    if (c.stops) {
      EXPECT_FALSE(sums.Compute(false));
      EXPECT_EQ(answers.lastText(),
                "Dokument o identyfikatorze " + std::to_string(ids[1]) +
                    " jest uszkodzony lub nie można go odczytać, więc nie może być ujęty w "
                    "sumach za MAR.2024.");
      continue;
    }
    ASSERT_TRUE(sums.Compute(false)) << answers.lastText();
    EXPECT_EQ(sums[3].pz2, A(100));
    EXPECT_EQ(sums[3].pz7 + sums[3].pz8 + sums[3].pz10 + sums[3].pz11, CAmount());
  }
}

// Revenue booked at 2 % (code 9, art. 12 ust. 1 of the lump-sum act from
// 2016) keeps its own position 9, stored in spare6 and read back from the
// stored row; the other codes keep theirs.
TEST_F(MonthSumsTest, TwoPercentRevenueHasItsOwnPositionStoredAndReadBack) {
  DocSeries series(t, regkind::kLumpSumVat, kFirm, 2025, 3, false);
  for (auto [day, net, code] : {std::tuple{3, 1000, 9}, {4, 500, 1}}) {
    Doc d = Sale(day, net, day, 3, 2025);
    d.record.lumpSumRate = static_cast<std::uint8_t>(code);
    series.Add(d.record, d.lines, d.payments);
  }
  ASSERT_TRUE(series.Save());

  const MonthSums march = Sums(2025, 3);
  EXPECT_EQ(march.IncomeAt(9), A(1000));
  EXPECT_EQ(march.income030, A(500));
  EXPECT_EQ(march.pz2, A(1500));
  EXPECT_EQ(Scalar("SELECT spare6 FROM sums2 WHERE Month(dt) = 3 AND Year(dt) = 2025"), 1000);
  // The stored row is what the next reading takes.
  Sql("UPDATE sums2 SET spare6 = 12340000 WHERE Month(dt) = 3 AND Year(dt) = 2025");
  EXPECT_EQ(Sums(2025, 3).IncomeAt(9), A(1234));
  CAmount income[kLumpSumPositions];
  MonthSumsArray a(kFirm, 2025, 3, 3);
  ASSERT_TRUE(a.Compute(false));
  a.GetLumpSumIncome(3, income, kLumpSumPositions);
  EXPECT_EQ(income[9], A(1234));
  EXPECT_EQ(income[4], A(500));
  // A row the program stored before (version 21, every column of its time
  // written, spare6 left at its default) is still current and reads as it
  // did: nothing at 2 %.
  Sql("INSERT INTO sums2 (dt, ver, income030) VALUES ('2025-05-01', 21, 7770000)");
  ZeroUnsetSums();
  ASSERT_EQ(Scalar("SELECT spare6 FROM sums2 WHERE dt = '2025-05-01'"), 0);
  const MonthSums may = Sums(2025, 5);
  EXPECT_EQ(may.income030, A(777));
  EXPECT_EQ(may.IncomeAt(9), CAmount());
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

// A document's lines of one day count as one part of it: three thirds of a
// gross scaled one by one would lose a grosz of net and gain one of VAT.
// The next document of the day and a line of the next month stand apart.
TEST_F(MonthSumsTest, TheLinesOfADocumentOfADayAreScaledTogether) {
  using L = RegisterLine;
  Doc thirds = Sale(10, 100, 1);
  thirds.lines = {{D(2024, 3, 10), A(41), L::kFromPayment},
                  {D(2024, 3, 10), A(41), L::kFromPayment},
                  {D(2024, 3, 10), A(41), L::kClosing}};
  Doc sameDay = Sale(10, 200, 2);
  Doc halves = Sale(20, 100, 3);
  halves.lines = {{D(2024, 3, 20), A(61.5), L::kFromPayment},
                  {D(2024, 4, 2), A(61.5), L::kClosing}};
  Save({thirds, sameDay, halves});

  const MonthSums march = Sums(2024, 3);
  EXPECT_EQ(march.net_podst, A(100) + A(200) + A(50));
  EXPECT_EQ(march.vat_podst, A(23) + A(46) + A(11.5));
  const MonthSums april = Sums(2024, 4);
  EXPECT_EQ(april.net_podst, A(50));
  EXPECT_EQ(april.vat_podst, A(11.5));
}

// Lines dated on other days of the month than their document, before and
// after it, count as fully as those of its own day.
TEST_F(MonthSumsTest, LinesOnOtherDaysThanTheirDocumentsCount) {
  using L = RegisterLine;
  Doc sale = Sale(15, 100, 1);
  sale.lines = {{D(2024, 3, 5), A(61.5), L::kFromPayment}, {D(2024, 3, 25), A(61.5), L::kClosing}};
  Doc purchase = Purchase(10, 200);
  purchase.lines = {{D(2024, 3, 28), A(246), L::kClosing}};
  Save({sale, purchase});

  const MonthSums march = Sums(2024, 3);
  EXPECT_EQ(march.net_podst, A(100));
  EXPECT_EQ(march.vat_podst, A(23));
  EXPECT_EQ(march.pv10_1, A(200));
  EXPECT_EQ(march.pv11_1, A(46));
}

// The documents of a month of every kind the sums tell apart, in the month
// of a case (a year with split payment marks, and one before 2013, whose
// purchases count by their VAT date).
class MonthSumsFixtureTest : public MonthSumsTest {
 protected:
  static void Relined(Doc& d) {
    d.lines = {{d.record.DataVAT, d.record.GrossTotal(), RegisterLine::kClosing}};
  }
  static void InEuro(DocRecord& r) {
    r.cy_code = "EUR";
    r.xrate = 43000 * 10 + 4;  // 4,3000
  }

  // Changes a stored document's packed block and columns as older versions
  // of the program left them.
  void MakeOlder(std::int32_t id, std::uint8_t docFlags, std::uint8_t vehicleMode, bool nullProc) {
    auto rs = db().OpenRecordset("Ledger", platform::dao::dbOpenTable);
    rs.SetIndex("ID");
    rs.Seek("=", {platform::dao::Variant::Long(id)});
    ASSERT_FALSE(rs.GetNoMatch());
    std::vector<std::uint8_t> bin2 = rs.FieldValue("bin2").bytes();
    bin2[docblock::kDocFlags - docblock::kBin1Size] = docFlags;
    bin2[docblock::kVehicleMode - docblock::kBin1Size] = vehicleMode;
    rs.Edit();
    platform::dao::Variant v;
    ASSERT_TRUE(MakeBinaryVariant(v, bin2.data(), static_cast<std::int32_t>(bin2.size())));
    rs.SetField("bin2", v);
    if (nullProc) rs.SetField("proc", platform::dao::Variant::Null());
    rs.Update();
  }

  void FillMonth(int year, int month) {
    std::vector<Doc> docs;
    auto sale = [&](int day, double net, auto change) {
      Doc d = Sale(day, net, static_cast<int>(docs.size()) + 1, month, year);
      change(d.record);
      Relined(d);
      docs.push_back(d);
      return docs.size() - 1;
    };
    auto purchase = [&](int day, double net, int group, auto change) {
      Doc d = Purchase(day, net, group, month, year);
      change(d.record);
      d.record.ComputeTotals();
      Relined(d);
      docs.push_back(d);
      return docs.size() - 1;
    };
    const auto none = [](DocRecord&) {};
    const PackedDate next = D(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 5);
    // Sales: in a currency; every rate and zero-rate kind; a correction of
    // an earlier sale; the margin procedure; output VAT on a sale; a receipt
    // invoice; one in the older form with split payment.
    sale(2, 1000, InEuro);
    sale(3, 500, [](DocRecord& r) {
      r.netZero = A(200);
      r.zeroRateArt129 = 1;
      r.netExempt = A(50);
      r.netNotSubject = A(70);
      r.vatFlags = vatflag::kArt100 | vatflag::kNotSubjectNoDeduction;
      r.netTaxi = A(100);
      r.vatTaxi = A(4);
      r.netSuperReduced = A(100);
      r.vatSuperReduced = A(5);
      r.netReduced = A(300);
      r.vatReduced = A(24);
    });
    sale(4, 800, [](DocRecord& r) {
      r.netZero = A(100);
      r.zeroRateKind = 1;
    });
    sale(5, 600, [](DocRecord& r) {
      r.netZero = A(400);
      r.zeroRateKind = 2;
      r.netNotSubject = A(30);
    });
    sale(6, -100, [&](DocRecord& r) { r.sprz_kor = D(year - 1, 11, 10); });
    sale(7, -50, [](DocRecord& r) {
      r.proc = procmark::kMR_T;
      r.netExempt = A(300);
    });
    sale(8, 300, [](DocRecord& r) { r.vatDueKind = 3; });
    sale(9, 200, [](DocRecord& r) { r.jpkDocType = kJpkFP; });
    const auto olderSale = sale(10, 400, [](DocRecord& r) {
      r.vatFlags = vatflag::kUsedGoodsMarginOld;
      r.netReduced = A(-30);
    });
    // Purchases: in a currency partly paid; paid in the month, after it;
    // a fixed asset; with and without a share in taxed sales; the vehicle
    // modes, one in its older form; every VAT due kind; a farmer's invoice;
    // the book columns of the other groups.
    const auto euro = purchase(2, 1000, 2, [](DocRecord& r) {
      InEuro(r);
      r.hasPayments = 1;
    });
    docs[euro].payments = {PayOf(D(year, month, 20), 400, "EUR", 43000 * 10 + 4)};
    const auto paid = purchase(3, 500, 2, [](DocRecord& r) { r.hasPayments = 1; });
    docs[paid].payments = {PayOf(D(year, month, 10), 300), PayOf(D(year, month, 25), 315)};
    const auto late = purchase(4, 200, 2, [](DocRecord& r) { r.hasPayments = 1; });
    docs[late].payments = {PayOf(next, 246)};
    purchase(5, 300, 5, none);
    purchase(6, 400, 2, [](DocRecord& r) { r.salesRelation = 3; });
    purchase(7, 100, 2, [](DocRecord& r) { r.salesRelation = 2; });
    for (std::uint8_t mode : {2, 3, 4})
      purchase(8, 1000, 4, [mode](DocRecord& r) {
        r.subKind = 1;
        r.vehicleMode = mode;
      });
    const auto olderVehicle = purchase(9, 600, 4, [](DocRecord& r) { r.subKind = 1; });
    for (std::uint8_t kind : {1, 2, 3, 4})
      purchase(10 + kind, 250, 2, [kind](DocRecord& r) {
        r.vatDueKind = kind;
        if (kind == 2) r.netExempt = A(30), r.vatFlags = vatflag::kArt28b;
      });
    purchase(15, 250, 2, [](DocRecord& r) {
      r.vatDueKind = 3;
      r.docFlags = docflag::kArt17Point7or8;
    });
    const auto olderImport = purchase(16, 90, 2, [](DocRecord& r) { r.vatDueKind = 4; });
    purchase(17, 100, 2, [](DocRecord& r) { r.specialForm = 1; });
    purchase(18, 0, 2, [](DocRecord& r) {
      r.netFarmer = A(100);
      r.vatFarmer = A(7);
    });
    purchase(19, 80, 3, none);
    purchase(20, 70, 4, [](DocRecord& r) { r.subKind = 2; });
    const auto gone = purchase(21, 60, 6, [](DocRecord& r) { r.np_zdrow = true; });
    for (std::uint8_t flag : {vatflag::kFuel, vatflag::kVehicles})
      purchase(22, 40, 2, [flag](DocRecord& r) {
        r.deductVat = 0;
        r.vatFlags = flag;
      });
    const auto ids = Save(docs, month, year);
    ASSERT_EQ(ids.size(), docs.size());
    MakeOlder(ids[olderSale], docflag::kSplitPaymentOld | docflag::kInvoiceToReceiptOld, 0, true);
    MakeOlder(ids[olderVehicle], 2 << 1, 0, false);
    MakeOlder(ids[olderImport], 0, 0, true);
    // A document whose book row was removed counts in its registers only.
    Sql("DELETE FROM pkpir WHERE doc_id = " + std::to_string(ids[gone]));

    // A cash-method sale of the month before, paid in this month: its book
    // row here belongs to a document of another month.
    const int before = month == 1 ? 12 : month - 1;
    Doc cash = Sale(27, 1000, 1, before, month == 1 ? year - 1 : year);
    InEuro(cash.record);
    cash.record.kaso_pit = true;
    cash.record.hasPayments = 1;
    cash.payments = {PayOf(D(year, month, 12), 2000, "EUR", 43000 * 10 + 4)};
    Save({cash}, before, month == 1 ? year - 1 : year);
  }

  // The stored row of a month's sums: its non-zero columns.
  std::string StoredSums(int year, int month) {
    auto rs = db().OpenRecordset("SELECT * FROM sums2 WHERE dt = ?", platform::dao::dbOpenSnapshot,
                                 0, {docfield::DateValue(D(year, month, 1))});
    std::string out;
    for (int i = 0; i < rs.Fields.GetCount(); ++i) {
      const std::string name = rs.Fields[i].GetName();
      const platform::dao::Variant& v = rs.FieldValue(i);
      std::string text;
      if (name == "dt" || name == "ver" || v.IsNull() || !v.ToText(text) || text == "0") continue;
      out += name + "=" + text + " ";
    }
    return out;
  }
};

TEST_F(MonthSumsFixtureTest, EveryKindOfDocumentInTheSums) {
  // Fuel and vehicles without deduction count until March 2014.
  const std::string head =
      "income030=11250 pz2=11250 pz7=7150 pz8=80 pz10=70 pz11=2550 "
      "dostawy_art17ust1pkt7lub8=300 nabycia_art17ust1pkt7lub8_net=250 "
      "nabycia_art17ust1pkt7lub8_vat=57.5 due_net_1=250 due_vat_1=57.5 due_net_2=280 "
      "due_vat_2=57.5 due_net_3=250 due_vat_3=57.5 due_net_4=340 due_vat_4=78.2 art28b_net=280 "
      "art28b_vat=57.5 ";
  const std::string tail =
      "brut_podst=8511.6 brut_rr=107 brut_zw=30 wdt=400 net0e=100 net0k=200 art129=200 "
      "np_nodl=70 np_odl=30 art100=70 net_zw=350 net_taxi=100 vat_taxi=4 net_super=100 "
      "vat_super=5 net_obniz=300 vat_obniz=24 net_podst=6400 vat_podst=1460.5 pv3=8050 "
      "pv4=1493.5 pv10_1=10350 pv10_2=300 pv10alt_1=8550 pv10alt_2=300 pv11_1=1950.5 pv11_2=69 "
      "pv12_1=400 pv12alt_1=400 pv13_1=92 vat_uregul_1=1007.5 vat_uregul_2=69 br=False "
      "split=True spare1=-100 spare2=-23 przych_z=11250 koszty_z=9850 ";
  const struct {
    int year, month;
    std::string stored;
  } cases[] = {
      {2021, 3, head + tail},
      {2012, 5, head + "paliwa=9.2 pojazdy=9.2 " + tail},
  };
  for (const auto& c : cases) {
    FillMonth(c.year, c.month);
    // Read from the register lines, then from the stored row.
    const MonthSums computed = Sums(c.year, c.month);
    EXPECT_EQ(StoredSums(c.year, c.month), c.stored) << c.year << "-" << c.month;
    EXPECT_TRUE(Sums(c.year, c.month) == computed);
  }
}

// Every document of the fixture has the same figures read alone as read
// whole: the packed block's codes and amounts, and the columns the sums
// take, older forms included.
TEST_F(MonthSumsFixtureTest, TheFiguresOfARowAreThoseOfTheWholeRecord) {
  FillMonth(2021, 3);
  Sql("UPDATE Ledger SET IVA = 24254, VATZD = 24255 WHERE ID IN (SELECT ID FROM Ledger LIMIT 2)");
  auto whole = db().OpenRecordset("Ledger", platform::dao::dbOpenTable);
  whole.SetIndex("ID");
  auto lean = db().OpenRecordset(
      std::string("SELECT ") + LedgerFigureColumns::kSelectList + " FROM Ledger ORDER BY ID",
      platform::dao::dbOpenForwardOnly, platform::dao::dbReadOnly, {});
  const LedgerFigureColumns columns(lean);
  whole.MoveFirst();
  ASSERT_FALSE(whole.GetEOF());
  for (; !whole.GetEOF(); whole.MoveNext(), lean.MoveNext()) {
    DocRecord expected, figures;
    ASSERT_TRUE(expected.ReadLedgerRow(whole, false));
    ASSERT_FALSE(lean.GetEOF());
    ASSERT_TRUE(figures.ReadLedgerFigures(lean, columns));
    // The texts are not figures.
    expected.number = expected.nip = expected.contractorName = expected.contractorAddress = "";
    expected.account = expected.description = expected.remarks = expected.vatPrefix = "";
    EXPECT_EQ(docblock::Encode(figures), docblock::Encode(expected)) << "document " << expected.ID;
    EXPECT_EQ(std::tie(figures.ID, figures.DocDate, figures.DataVAT, figures.IVA, figures.VATZD,
                       figures.proc, figures.sprz_kor, figures.cy_code, figures.xrate,
                       figures.np_zdrow),
              std::tie(expected.ID, expected.DocDate, expected.DataVAT, expected.IVA,
                       expected.VATZD, expected.proc, expected.sprz_kor, expected.cy_code,
                       expected.xrate, expected.np_zdrow));
  }
  EXPECT_TRUE(lean.GetEOF());
}

// Every document of the fixture, some with a long name, a tax number and a
// number's tail in their columns and GTU marks, gives a register file's row
// reading what the whole record has of it.
TEST_F(MonthSumsFixtureTest, TheRegisterRowOfADocumentIsThatOfTheWholeRecord) {
  FillMonth(2021, 3);
  Sql("UPDATE Ledger SET GTU = 6, NrCont = '/K', tin = 'DE123456789', name = 'Przedsiębiorstwo "
      "Handlowo-Usługowe Zażółć Gęślą Jaźń Spółka Jawna', InvDate = 0, AgeDate = DocDate + 14 "
      "WHERE ID IN (SELECT ID FROM Ledger LIMIT 3)");
  auto whole = db().OpenRecordset("Ledger", platform::dao::dbOpenTable);
  whole.SetIndex("ID");
  auto lean = db().OpenRecordset(
      "SELECT " + LedgerRegisterColumns::SelectList() + " FROM Ledger ORDER BY ID",
      platform::dao::dbOpenForwardOnly, platform::dao::dbReadOnly, {});
  const LedgerRegisterColumns columns(lean);
  whole.MoveFirst();
  ASSERT_FALSE(whole.GetEOF());
  for (; !whole.GetEOF(); whole.MoveNext(), lean.MoveNext()) {
    DocRecord expected, row;
    ASSERT_TRUE(expected.ReadLedgerRow(whole, false));
    ASSERT_FALSE(lean.GetEOF());
    ASSERT_TRUE(row.ReadLedgerRegisterRow(lean, columns, false));
    // The texts of the block that name nothing a register row shows.
    expected.contractorAddress = expected.account = expected.description = expected.remarks = "";
    EXPECT_EQ(docblock::Encode(row), docblock::Encode(expected)) << "document " << expected.ID;
    EXPECT_EQ(std::tie(row.ID, row.DocDate, row.DataVAT, row.InvDate, row.AgeDate, row.IVA,
                       row.VATZD, row.ord, row.proc, row.GTU, row.sprz_kor, row.cy_code, row.xrate),
              std::tie(expected.ID, expected.DocDate, expected.DataVAT, expected.InvDate,
                       expected.AgeDate, expected.IVA, expected.VATZD, expected.ord, expected.proc,
                       expected.GTU, expected.sprz_kor, expected.cy_code, expected.xrate))
        << "document " << expected.ID;
    EXPECT_EQ(std::tuple(row.GetNumber(), row.GetContractorName(), row.GetContractorVatId(),
                         row.GetTaxIdCountry()),
              std::tuple(expected.GetNumber(), expected.GetContractorName(),
                         expected.GetContractorVatId(), expected.GetTaxIdCountry()))
        << "document " << expected.ID;
  }
  EXPECT_TRUE(lean.GetEOF());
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
  EXPECT_EQ(GetLumpSumRate(2024, 10).GetValue(), 0);
  EXPECT_EQ(GetLumpSumRateText(2020, 4), "3,0%");
  EXPECT_EQ(GetLumpSumRateText(2021, 4), "3%");
  EXPECT_EQ(GetLumpSumRateText(2021, 10), "?!");
  EXPECT_EQ(GetRateCodeText(2021, 131), "8,5% / 12,5%");
  EXPECT_EQ(GetRateCodeText(2020, 131), "");
  EXPECT_EQ(GetRateCodeText(2021, 7), "");
  EXPECT_EQ(GetRateListCount(2022), 10);
  const RateEntry* list = GetRateList(2022);
  std::vector<int> codes;
  for (int i = 0; i < 10; ++i) codes.push_back(list[i].code);
  EXPECT_EQ(codes, std::vector<int>({9, 1, 2, 3, 131, 6, 8, 7, 4, 5}));
  EXPECT_EQ(RateColumnCount(2017), 7);
  EXPECT_EQ(RateColumnCount(2021), 8);
  std::vector<int> columns;
  for (int p = 0; p < 10; ++p) columns.push_back(RateColumnOfPosition(2022, p));
  EXPECT_EQ(columns, std::vector<int>({9, 8, 3, 2, 1, 4, 6, 7, 5, 0}));
  EXPECT_EQ(RateColumnOfPosition(2017, 6), 0);
  EXPECT_EQ(RatePositionOfColumn(2018, 5), 6);
  EXPECT_EQ(RatePositionOfCode(131), 6);
  EXPECT_EQ(RatePositionOfCode(10), -1);
}

// The lump-sum act's art. 12 ust. 1 taxes the revenue of its art. 6 ust. 1d
// (processed plant and animal products of one's own farm) at 2 % from 1
// January 2016 (the act of 9 April 2015, Dz. U. 2015 poz. 699): code 9,
// position 9, the first of the year's list and of its computation columns;
// before 2016 neither offered nor a column.
TEST(LumpSumRates, TheTwoPercentRateFrom2016) {
  struct Case {
    int year;
    bool offered;
    int listCount, columns;
    int firstCode;  // the list's first entry
  };
  const Case cases[] = {{2015, false, 6, 6, 1}, {2016, true, 7, 7, 9},  {2018, true, 7, 8, 9},
                        {2020, true, 7, 8, 9},  {2021, true, 8, 8, 9},  {2022, true, 10, 10, 9},
                        {2025, true, 10, 10, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(GetRateCodeText(c.year, 9), c.offered ? "2%" : "");
    EXPECT_EQ(GetRateListCount(c.year), c.listCount);
    EXPECT_EQ(GetRateList(c.year)[0].code, c.firstCode);
    EXPECT_EQ(RateColumnCount(c.year), c.columns);
    EXPECT_EQ(IsRatePositionOfYear(c.year, 9), c.offered);
    EXPECT_EQ(RatePositionOfColumn(c.year, 0), c.offered ? 9 : 4);
    EXPECT_EQ(GetLumpSumRate(c.year, 9).GetValue(), 200);
    EXPECT_EQ(GetLumpSumRateText(c.year, 9), "2%");
  }
  EXPECT_EQ(RatePositionOfCode(9), 9);
  // What every other code and position meant stays.
  const int positions[] = {-1, 4, 3, 2, 1, 0, 5, 7, 8};
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(RatePositionOfCode(static_cast<std::uint8_t>(code)), positions[code]);
}

}  // namespace
