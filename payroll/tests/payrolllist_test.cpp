#include "payroll/lists/payrolllist.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/dates/calendar.h"
#include "documents/closing/monthclosing.h"
#include "firms/calendar.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/lists/entryedit.h"
#include "payroll/lists/payrefform.h"
#include "payroll/records/employment.h"
#include "payroll/records/payref.h"
#include "payroll/records/priorsums.h"
#include "payroll/tests/payrolltest.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/foreignwrite.h"

namespace dao = platform::dao;

namespace {

class PayrollListTest : public PayrollDatabaseTest {
 protected:
  PayrollListTest() { StorePublicParms(); }

  // A full-time employee of the whole year with the given pay.
  std::int32_t Hire(const std::string& surname, const std::string& pesel, const char* pay,
                    PackedDate thru = 0) {
    EeRec r;
    r.nazwisko = surname;
    r.imie1 = "Jan";
    r.PESEL = pesel;
    r.kod_kraju = "PL";
    r.male = 1;
    r.data_urodz = MakePackedDate(1980, 1, 1);
    const std::int32_t id = AddEmployee(r);
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(2023, 1, 1);
    e.thru_date = thru;
    e.fraction = CFraction(1, 1);
    e.wynagr = Amt(pay);
    EXPECT_TRUE(SaveEmployments(kFirm, id, {e}));
    return id;
  }

  PayrollListSetup Setup(int year, int month) {
    PayrollListSetup s;
    s.firmId = kFirm;
    const int m = M(year, month);
    s.months = {m, m, m + 1, LastDayOfMonthIndex(m)};
    return s;
  }

  struct Row {
    int mth;
    std::int32_t eeId;
    PayrollEntry e;
  };
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    dao::CdbRecordset rs =
        FirmDb().OpenRecordset("SELECT * FROM payroll ORDER BY mth, ee_id, basic", dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext()) {
      Row r;
      r.mth = ShortFromVariant(rs.FieldValue("mth"));
      r.e.Read(rs);
      r.eeId = r.e.ee_id;
      rows.push_back(r);
    }
    return rows;
  }
  // Nowak on 6 000,00 with the statement of the reducing amount at 1/12 of
  // 2024, given for his contracts (b17_75) when forContracts.
  std::int32_t NowakWithAStatement(bool forContracts) {
    const std::int32_t id = Hire("Nowak", "80010112345", "6000,00");
    EeParmsRec p;
    p.Clear();
    p.SetFlag(eeflag::kN0pit, true);
    p.b17_75 = forContracts ? 1 : 0;
    EXPECT_TRUE(p.SaveForMonth(kFirm, id, CMonth(2024, 1)));
    return id;
  }
  // A stored bill's advance and reduction, "advance/reduction".
  std::string BillNow(const std::vector<std::uint8_t>& stored) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.SetBookmark(stored);
    ContractRec r;
    r.Read(rs);
    ContractCalc c;
    c.Compute(r);
    return c.advance.FormatPlain(true, 2) + "/" + r.pomn_zal.FormatPlain(true, 2);
  }
  // Each row's list month, advance and reduction, "8: 291,00/300,00", by
  // list month, joined by "; ".
  std::string RowsNow() {
    std::string out;
    for (const Row& r : Rows())
      out += (out.empty() ? "" : "; ") + std::to_string(r.mth % 12 + 1) + ": " + r.e.zal.FormatPlain(true, 2) +
             "/" + r.e.pomn_zal.FormatPlain(true, 2);
    return out;
  }
  // The list of a month of 2024 paid on payout (the ZUS month the payout
  // month, the PPK month the one after), its reference stored: created as
  // the window creates it.
  void ListOf2024PaidOn(int month, PackedDate payout) {
    const int list = M(2024, month), paid = MonthOfPacked(payout);
    ASSERT_TRUE(StorePayrollRef(kFirm, list, payout, paid, paid + 1));
    PriorListSums sums(kFirm, list);
    PayRefTable refs(kFirm);
    ASSERT_TRUE(sums.Build(refs, payout, paid));
    PayrollListSetup s = Setup(2024, month);
    s.months = {list, paid, paid + 1, payout};
    s.prior = &sums;
    ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  }

  // The person's pension bases of 2026 up to lastMonth: 25 000,00 a month
  // January to October, 20 000,00 in November.
  void StoreBases2026(const std::string& key, std::int32_t id, int lastMonth) {
    for (int month = 1; month <= lastMonth; ++month)
      StoreEarlierRow(FirmDb(), M(2026, month), key, id, month == 11 ? "20000,00" : "25000,00");
  }
  // The window of the December 2026 list paid on 31 December opens: its
  // payout reference stored, its sums of earlier lists built into sums
  // (of that list).
  PayrollListSetup OpenDecember2026(PriorListSums& sums) {
    const int december = M(2026, 12);
    EXPECT_TRUE(StorePayrollRef(kFirm, december, D(2026, 12, 31), december, december + 1));
    PayRefTable refs(kFirm);
    EXPECT_TRUE(sums.Build(refs, D(2026, 12, 31), december));
    PayrollListSetup setup = Setup(2026, 12);
    setup.prior = &sums;
    return setup;
  }

  // The row of the month (the first one); a failure when there is none.
  PayrollEntry RowOf(int mth) {
    for (const Row& r : Rows())
      if (r.mth == mth) return r.e;
    ADD_FAILURE() << "no row of month " << mth;
    return PayrollEntry();
  }
  std::vector<std::int64_t> Payments() {
    std::vector<std::int64_t> v;
    for (const Row& r : Rows()) v.push_back(r.e.payment.GetRaw() * 1000 + r.mth);
    return v;
  }

  void Insert(int mth, const PayrollEntry& e) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(mth));
    e.Write(rs);
    rs.Update();
  }
};

}  // namespace

TEST_F(PayrollListTest, PayoutReferencesDefaultsDerivationAndIteration) {
  PayRefTable t(kFirm);
  bool found = false;
  // Before January 2008: defaults, found.
  ASSERT_TRUE(t.PayoutDateOf(2007, 5, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(t.payoutDate, MakePackedDate(2007, 5, 31));
  EXPECT_EQ(t.zusMonth, M(2007, 5));
  EXPECT_EQ(t.ppkMonth, M(2007, 6));

  // January paid on 10 February: February's list is paid on 1 March.
  struct Case {
    int zus;
    int ppk;
    int expectZus;
    int expectPpk;
  } cases[] = {
      {M(2024, 2), M(2024, 3), M(2024, 3), M(2024, 4)},
      {M(2024, 1), M(2024, 2), M(2024, 2), M(2024, 3)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StorePayrollRef(kFirm, M(2024, 1), MakePackedDate(2024, 2, 10), c.zus, c.ppk));
    PayRefTable refs(kFirm);
    ASSERT_TRUE(refs.PayoutDateOf(2024, 2, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(refs.payoutDate, MakePackedDate(2024, 3, 1));
    EXPECT_EQ(refs.zusMonth, c.expectZus);
    EXPECT_EQ(refs.ppkMonth, c.expectPpk);
  }

  // Refused combinations leave the stored row.
  struct Bad {
    int list;
    PackedDate date;
    int zus, ppk;
  } bad[] = {
      {M(2024, 3), MakePackedDate(2024, 2, 28), M(2024, 2), M(2024, 3)},  // paid before its month
      {M(2024, 3), MakePackedDate(2025, 3, 1), M(2025, 2), M(2025, 3)},   // 12 months after
      {M(2024, 3), MakePackedDate(2024, 3, 10), M(2024, 2), M(2024, 4)},  // ZUS before the list
      {M(2024, 3), MakePackedDate(2024, 4, 10), M(2024, 4), M(2024, 6)},  // PPK two months on
  };
  for (const Bad& b : bad) EXPECT_FALSE(StorePayrollRef(kFirm, b.list, b.date, b.zus, b.ppk));

  // December 2023 paid in January: counted for January, January's own list
  // only when paid within January.
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2023, 12), MakePackedDate(2024, 1, 10), M(2024, 1), M(2024, 2)));
  PayRefTable it(kFirm);
  std::vector<int> months;
  for (bool more = it.Begin(M(2024, 1), M(2024, 1), PayRefTable::kByPayout, 0); more; more = it.Next())
    months.push_back(it.listMonth);
  EXPECT_EQ(months, std::vector<int>{M(2023, 12)});
  // By the payout month of March.
  months.clear();
  for (bool more = it.Begin(M(2024, 3), M(2024, 3), PayRefTable::kByPayout, 0); more; more = it.Next())
    months.push_back(it.listMonth);
  // (only PayoutDateOf derives a date from the month before; March's own
  // list is paid on its last day)
  EXPECT_EQ(months, std::vector<int>{M(2024, 3)});
}

TEST_F(PayrollListTest, SumsOfEarlierListsByTaxYearZusYearAndPpkMonth) {
  const std::int32_t id = AddEmployee("Kowalski", "Jan", "80010112345");
  auto row = [&](const char* key, const char* taxBase, const char* zus, bool taxFree = false) {
    PayrollEntry e;
    e.InitNew();
    e.PESEL = key;
    e.ee_id = id;
    e.tax_base = Amt(taxBase);
    e.podst_zus = Amt(zus);
    e.podst_zus_inna = Amt("10,00");
    e.er_ppk = Amt("1,50");
    e.cut2022 = Amt("7,00");
    e.tax_free = taxFree;
    return e;
  };
  // December 2023 paid in January 2024 (ZUS December), January and
  // February 2024, one row under the "*" key, one free of tax.
  ASSERT_TRUE(StorePayrollRef(kFirm, M(2023, 12), MakePackedDate(2024, 1, 10), M(2023, 12), M(2024, 1)));
  Insert(M(2023, 12), row("80010112345", "100,00", "1000,00"));
  Insert(M(2024, 1), row("80010112345", "200,00", "2000,00"));
  Insert(M(2024, 2), row(NoPeselKey(id).c_str(), "400,00", "4000,00"));
  Insert(M(2024, 2), row("80010112345", "800,00", "8000,00", true));
  // The list itself is never counted.
  Insert(M(2024, 3), row("80010112345", "1600,00", "16000,00"));

  PayRefTable refs(kFirm);
  PriorListSums sums(kFirm, M(2024, 3));
  ASSERT_TRUE(sums.Build(refs, LastDayOfMonthIndex(M(2024, 3)), M(2024, 3)));
  PriorSums s;
  sums.Lookup("80010112345", id, s);
  EXPECT_EQ(s.taxed, Amt("700,00"));            // 100 + 200 + 400, not the tax-free row
  EXPECT_EQ(s.zus, Amt("14000,00"));            // 2000 + 4000 + 8000, not December's
  EXPECT_EQ(s.inna, Amt("30,00"));
  EXPECT_EQ(s.ppk, Amt("3,00"));                // February's two rows, PPK month March
  EXPECT_EQ(s.def, CAmount());                  // only 2022
  sums.Lookup("80010112345", 0, s);
  EXPECT_EQ(s.taxed, Amt("300,00"));

  // A payout in January of the next year: the tax sums start again.
  PriorListSums january(kFirm, M(2023, 12));
  ASSERT_TRUE(january.Build(refs, LastDayOfMonthIndex(M(2024, 1)), M(2023, 12)));
  january.Lookup("80010112345", id, s);
  EXPECT_EQ(s.taxed, Amt("200,00"));
  EXPECT_EQ(s.zus, CAmount());
}

TEST_F(PayrollListTest, CreatingRecalculatingAndCopyingLists) {
  const std::int32_t a = Hire("Adamski", "80010112345", "6000,00");
  const std::int32_t b = Hire("Bielski", "", "4300,00");
  Hire("Celiński", "80010154321", "5000,00", MakePackedDate(2023, 12, 31));  // gone before 2024
  ASSERT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kDone);
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].eeId, a);
  EXPECT_EQ(rows[0].e.payment, Amt("4420,43"));
  // 22 working days; 6 January, a Saturday, lowers the norm to 21 (168 hours).
  EXPECT_EQ(rows[0].e.req_days, 21);
  EXPECT_EQ(rows[0].e.job_days, 21);
  EXPECT_EQ(rows[1].e.PESEL, NoPeselKey(b));
  EXPECT_FALSE(rows[1].e.additional);

  // Creating again replaces every row, the additional ones too.
  ASSERT_EQ(AddPayrollEmployeeRow(Setup(2024, 1), a), PayrollListResult::kDone);
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_TRUE(Rows()[1].e.additional);
  ASSERT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kDone);
  EXPECT_EQ(Rows().size(), 2u);

  // A copy keeps every amount; a recalculation with a changed payout (July
  // for a January list) takes the new month's rules.
  ASSERT_EQ(CopyPreviousPayrollList(Setup(2024, 2)), PayrollListResult::kDone);
  rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].mth, M(2024, 2));
  EXPECT_EQ(rows[2].e.payment, rows[0].e.payment);
  PayrollEntry edited = rows[2].e;
  Run("UPDATE payroll SET zal = 0, payment = 0 WHERE mth = ?", {dao::Variant(static_cast<std::int16_t>(M(2024, 2)))});
  ASSERT_EQ(RecalculatePayrollList(Setup(2024, 2), nullptr), PayrollListResult::kDone);
  EXPECT_EQ(answers.lastText(), "Lista płac została przeliczona");
  EXPECT_EQ(Rows()[2].e.payment, edited.payment);
  EXPECT_EQ(Rows()[2].e.zal, edited.zal);

  // Re-adding a person takes his additional row away.
  ASSERT_EQ(AddPayrollEmployeeRow(Setup(2024, 2), a), PayrollListResult::kDone);
  ASSERT_EQ(Rows().size(), 5u);
  ASSERT_EQ(ReAddPayrollEmployee(Setup(2024, 2), a), PayrollListResult::kDone);
  EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(PayrollListTest, AMonthWithoutParametersWritesNothing) {
  Hire("Adamski", "80010112345", "6000,00");
  ASSERT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kDone);
  const std::vector<std::int64_t> before = Payments();
  PayrollListSetup s = Setup(2024, 1);
  s.months.zus = M(2020, 12);
  EXPECT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kRefused);
  EXPECT_NE(answers.lastText().find("za miesiąc"), std::string::npos) << answers.lastText();
  EXPECT_NE(answers.lastText().find("2020"), std::string::npos) << answers.lastText();
  EXPECT_EQ(Payments(), before);
}

// A fault at the 300th of 500 rows of a creation, of a recalculation and in
// an addition leaves the table as it was and says nothing of success.
TEST_F(PayrollListTest, AFaultInsideACommandLeavesTheListAsItWas) {
  std::int32_t first = 0;
  for (int i = 0; i < 500; ++i) {
    std::string name = "P";
    name += std::to_string(1000 + i);
    const std::int32_t id = Hire(name, "", i % 2 ? "5000,00" : "7000,00");
    if (i == 0) first = id;
  }
  ASSERT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kDone);
  Run("UPDATE payroll SET payment = 1");
  const std::vector<std::int64_t> before = Payments();
  Run("CREATE TABLE fault_count (n INTEGER)");
  Run("INSERT INTO fault_count VALUES (0)");
  for (const char* event : {"INSERT", "UPDATE"})
    Run(std::string("CREATE TRIGGER fault_") + event + " BEFORE " + event +
        " ON payroll BEGIN UPDATE fault_count SET n = n + 1; "
        "SELECT RAISE(ABORT, 'disk fault') WHERE (SELECT n FROM fault_count) = 300; END");
  EXPECT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kFailed);
  EXPECT_EQ(Payments(), before);
  Run("UPDATE fault_count SET n = 0");
  EXPECT_EQ(RecalculatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kFailed);
  EXPECT_EQ(Payments(), before);
  for (const MsgBoxRequest& r : answers.asked()) EXPECT_NE(r.text, "Lista płac została przeliczona");
  Run("UPDATE fault_count SET n = 299");
  answers.Push(IDNO);  // no PESEL: keyed by the ID
  EXPECT_EQ(AddPayrollEmployeeRow(Setup(2024, 1), first), PayrollListResult::kFailed) << answers.lastText();
  EXPECT_EQ(Payments(), before);
}

// A window's payout reference not stored yet (derived from December's list,
// paid on 10 January) goes into the list's transaction: a list that fails
// or is refused leaves no reference, one made keeps it, and a reference the
// month got meanwhile is not overwritten.
TEST_F(PayrollListTest, APayoutReferenceNotStoredYetIsKeptOnlyWithItsList) {
  Hire("Adamski", "80010112345", "6000,00");
  ASSERT_TRUE(
      StorePayrollRef(kFirm, M(2023, 12), MakePackedDate(2024, 1, 10), M(2024, 1), M(2024, 2)));
  // January of a firm paying in the next month: paid on 1 February, ZUS and
  // PPK months as December's (the payout month, the month after it).
  PayrollListSetup s = Setup(2024, 1);
  s.months = {M(2024, 1), M(2024, 2), M(2024, 3), MakePackedDate(2024, 2, 1)};
  s.storeReference = true;
  const auto stored = [&](PackedDate& date, int& zus, int& ppk) {
    PayRefTable refs(kFirm);
    bool found = false;
    EXPECT_TRUE(refs.PayoutDateOf(2024, 1, &found));
    date = refs.payoutDate, zus = refs.zusMonth, ppk = refs.ppkMonth;
    return found;
  };
  PackedDate date = 0;
  int zus = 0, ppk = 0;

  Run("CREATE TRIGGER fault BEFORE INSERT ON payroll BEGIN SELECT RAISE(ABORT, 'disk fault'); END");
  EXPECT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kFailed);
  EXPECT_FALSE(stored(date, zus, ppk));
  Run("DROP TRIGGER fault");
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 1, true));
  EXPECT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kRefused);
  EXPECT_FALSE(stored(date, zus, ppk));
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2024, 1, false));
  EXPECT_TRUE(Rows().empty());

  ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  EXPECT_EQ(Rows().size(), 1u);
  ASSERT_TRUE(stored(date, zus, ppk));
  EXPECT_EQ(date, MakePackedDate(2024, 2, 1));
  EXPECT_EQ(zus, M(2024, 2));
  EXPECT_EQ(ppk, M(2024, 3));

  // Another window stored 20 January since: the next command keeps it.
  ASSERT_TRUE(
      StorePayrollRef(kFirm, M(2024, 1), MakePackedDate(2024, 1, 20), M(2024, 1), M(2024, 2)));
  ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  ASSERT_TRUE(stored(date, zus, ppk));
  EXPECT_EQ(date, MakePackedDate(2024, 1, 20));
  EXPECT_EQ(zus, M(2024, 1));
}

// A value another program wrote that its field cannot hold stops the list's
// commands with the damaged-value message; the list stays as it was.
TEST_F(PayrollListTest, ADamagedValueStopsTheCommandAndLeavesTheList) {
  const std::int32_t a = Hire("Adamski", "80010112345", "6000,00");
  ASSERT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kDone);
  const std::vector<std::int64_t> before = Payments();
  const std::string id = std::to_string(a);
  struct Case {
    std::string damage, undo;
    bool recalculate;  // else created anew
    std::string told;
  } cases[] = {
      {"UPDATE employmt SET wynagr = '6000abc'", "UPDATE employmt SET wynagr = 60000000", false,
       "Uszkodzona wartość w tabeli employmt pole wynagr rekord ee_id=" + id +
           ", from_date=2023-01-01, annex=0: „6000abc”"},
      {"UPDATE ee SET data_urodz = 29221.5", "UPDATE ee SET data_urodz = '1980-01-01'", false,
       "Uszkodzona wartość w tabeli ee pole data_urodz rekord id=" + id + ": „29221.5”"},
      {"UPDATE payroll SET job_days = 300", "UPDATE payroll SET job_days = 22", true,
       "Uszkodzona wartość w tabeli payroll pole job_days rekord nr 1: „300”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(GetFirmDatabasePath(kFirm), c.damage), "");
    const std::size_t asked = answers.asked().size();
    const PayrollListResult result = c.recalculate
                                         ? RecalculatePayrollList(Setup(2024, 1), nullptr)
                                         : CreatePayrollList(Setup(2024, 1), nullptr);
    EXPECT_NE(result, PayrollListResult::kDone);
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), "Błąd 3049 związany z bazą danych:\n" + c.told);
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(GetFirmDatabasePath(kFirm), c.undo), "");
    EXPECT_EQ(Payments(), before);
  }
}

TEST_F(PayrollListTest, AMonthClosedByAnotherProcessRefusesTheNextWrite) {
  Hire("Adamski", "80010112345", "6000,00");
  ASSERT_EQ(CreatePayrollList(Setup(2024, 1), nullptr), PayrollListResult::kDone);
  const std::vector<std::int64_t> before = Payments();
  auto child = kalder::testing::ChildProcess::Start([&](int) {
    CloseDatabasePool();
    return SetMonthClosedForPayroll(kFirm, 2024, 1, true) ? 0 : 1;
  });
  ASSERT_EQ(child.Wait(), 0);
  for (auto command : {+[](const PayrollListSetup& s) { return CreatePayrollList(s, nullptr); },
                       +[](const PayrollListSetup& s) { return RecalculatePayrollList(s, nullptr); },
                       +[](const PayrollListSetup& s) { return CopyPreviousPayrollList(s); }}) {
    EXPECT_EQ(command(Setup(2024, 1)), PayrollListResult::kRefused);
    std::string closed = "Miesiąc ";
    closed += CMonth(2024, 1).Format(true);
    closed += " jest zamknięty.";
    EXPECT_EQ(answers.lastText(), closed);
  }
  EXPECT_EQ(Payments(), before);
}

TEST_F(PayrollListTest, PayoutReferenceFormChoicesFollowTheDateAndOkKeepsElevenMonths) {
  const int may = M(2024, 5);
  PayrollRefForm f{may, MakePackedDate(2024, 5, 31), may, may + 1};
  // Paid in the list month: the ZUS month is the list month, no choice.
  EXPECT_EQ(f.ZusChoices(), std::vector<int>({may}));
  EXPECT_FALSE(f.ZusChoosable());
  EXPECT_EQ(f.PpkChoices(), std::vector<int>({may, may + 1}));
  EXPECT_EQ(f.PpkChoice(), 1);
  // A date in June: ZUS June (May offered before it), PPK July.
  f.SetDate(MakePackedDate(2024, 6, 10));
  EXPECT_EQ(f.ZusChoices(), std::vector<int>({may, may + 1}));
  EXPECT_EQ(f.ZusChoice(), 1);
  EXPECT_EQ(f.ppkMonth, may + 2);
  f.SetDate(0);
  EXPECT_TRUE(f.ZusChoices().empty());
  EXPECT_TRUE(f.PpkChoices().empty());

  struct Case {
    PackedDate date;
    int zusChoice, ppkChoice;
    std::string message;
    int zus, ppk;
  } const cases[] = {
      {MakePackedDate(2024, 6, 10), 0, 0, "", may, may + 1},
      {MakePackedDate(2024, 6, 10), 1, 1, "", may + 1, may + 2},
      {MakePackedDate(2024, 5, 10), 0, 0, "", may, may},
      {MakePackedDate(2025, 4, 30), 1, 0, "", M(2025, 4), M(2025, 4)},
      {0, 0, 0, "Niepoprawna data", 0, 0},
      {MakePackedDate(2025, 5, 1), 0, 0,
       "Data wypłaty nie może być późniejsza niż " + FormatPackedDate(MakePackedDate(2025, 4, 30), true), 0, 0},
      {MakePackedDate(2024, 4, 30), 0, 0,
       "Data wypłaty nie może być wcześniejsza niż " + FormatPackedDate(MakePackedDate(2024, 5, 1), true), 0, 0},
  };
  for (const Case& c : cases) {
    PayrollRefForm form{may, MakePackedDate(2024, 5, 31), may, may + 1};
    EXPECT_EQ(form.Accept(c.date, c.zusChoice, c.ppkChoice), c.message) << c.date;
    if (!c.message.empty()) continue;
    EXPECT_EQ(form.zusMonth, c.zus) << c.date;
    EXPECT_EQ(form.ppkMonth, c.ppk) << c.date;
    // What the dialog accepts the table stores.
    EXPECT_TRUE(StorePayrollRef(kFirm, may, form.payoutDate, form.zusMonth, form.ppkMonth)) << c.date;
  }
}

// The Labour Fund is due where the person's whole month at the payer, every
// row of its lists converted to a full month, reaches the minimum wage
// (4 242,00 in 2024, 2 800,00 in 2021): a basic row with an additional one,
// both below it alone but not together, a part month from 15 February 2021
// (10 of 20 working days, basic 2 000,00), and a month below it.
TEST_F(PayrollListTest, TheLabourFundTakesThePersonsWholeMonthConvertedToAFullOne) {
  struct Case {
    const char* name;
    const char* pesel;
    const char* pay;
    PackedDate from;
    int year, month;
    const char* additional;  // typed in the entry dialog; null: none
    const char* fpBasic;
    const char* fpAdditional;
  } const cases[] = {
      {"beside an additional list", "80010112345", "6000,00", MakePackedDate(2023, 1, 1), 2024, 5, "1000,00",
       "147,00", "24,50"},
      {"together above the minimum", "80010154321", "3000,00", MakePackedDate(2023, 1, 1), 2024, 6, "1500,00",
       "73,50", "36,75"},
      {"a part month", "80010167890", "4000,00", MakePackedDate(2021, 2, 15), 2021, 2, nullptr, "49,00", ""},
      {"below the minimum", "80010198765", "4000,00", MakePackedDate(2023, 1, 1), 2024, 4, nullptr, "0,00", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run("DELETE FROM payroll");
    Run("DELETE FROM employmt");
    const std::int32_t id = Hire(c.name, c.pesel, c.pay);
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = c.from;
    e.fraction = CFraction(1, 1);
    e.wynagr = Amt(c.pay);
    ASSERT_TRUE(SaveEmployments(kFirm, id, {e}));
    const PayrollListSetup setup = Setup(c.year, c.month);
    ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
    if (c.additional) {
      ASSERT_EQ(AddPayrollEmployeeRow(setup, id), PayrollListResult::kDone);
      std::vector<Row> rows = Rows();
      ASSERT_EQ(rows.size(), 2u);
      const PayrollEntry& added = rows[0].e.additional ? rows[0].e : rows[1].e;
      PayrollInputs in;
      ASSERT_TRUE(LoadPayrollRowInputs(setup, added, in));
      PayrollEntryEdit edit(added, in, false, false);
      edit.Row().basic_salary = Amt(c.additional);
      edit.ComponentChanged();
      EXPECT_EQ(edit.Row().fp, Amt(c.fpAdditional)) << "the dialog";
      PriorSums prior = edit.Inputs().prior;
      ASSERT_EQ(SavePayrollRow(setup, edit.Row(), prior), PayrollListResult::kDone);
      ASSERT_EQ(RecalculatePayrollList(setup, nullptr), PayrollListResult::kDone);
    }
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), c.additional ? 2u : 1u);
    for (const Row& r : rows) EXPECT_EQ(r.e.fp, Amt(r.e.additional ? c.fpAdditional : c.fpBasic)) << r.e.additional;
  }
}

// The yearly limit of the pension and disability base, 282 600,00 in 2026
// (social insurance act art. 19 ust. 1), counts every title of the person at
// the payer: the payer's own employee's bills are revenue of his employment
// (art. 8 ust. 2a, art. 18 ust. 1a). The revenue takes the limit in the order
// it is paid: the pay on the list's payout date, a bill on its date, the pay
// first on the same day. An employee with 270 000,00 of base January to
// November, in December pay 20 000,00 and a mandate bill of 10 000,00:
// 12 600,00 is left. A bill of 15 December before the pay of 31 December
// bears it on its whole 10 000,00 and the pay on the remaining 2 600,00
// (pension 9,76 % = 253,76); the pay of 10 December first bears 12 600,00
// (1 229,76) and a later bill nothing; a bill of the payout day comes after
// the pay. Either way the month bears 12 600,00, and recalculating either one
// later gives the same.
TEST_F(PayrollListTest, TheYearlyPensionLimitTakesTheRowsAndBillsOfThePayerInTheOrderPaid) {
  StorePublicParms(true);
  struct Case {
    const char* name;
    PackedDate payout, bill;
    bool billFirst;
    const char* rowBase;
    const char* rowPension;
    const char* billBase;
    const char* billPension;
  } const cases[] = {
      {"a bill of 15 December before the pay of 31 December", D(2026, 12, 31), D(2026, 12, 15), true, "2600,00",
       "253,76", "10000,00", "976,00"},
      {"the pay of 10 December before a bill of 15 December", D(2026, 12, 10), D(2026, 12, 15), false, "12600,00",
       "1229,76", "0,00", "0,00"},
      {"a bill of the payout day after the pay", D(2026, 12, 31), D(2026, 12, 31), false, "12600,00", "1229,76",
       "0,00", "0,00"},
  };
  const int december = M(2026, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"payroll", "payref", "contract", "employmt", "ee"})
      Run(std::string("DELETE FROM ") + table);
    const std::int32_t id = Hire("Kowalski", "80010112345", "20000,00");
    for (int month = 1; month <= 11; ++month) {
      PayrollEntry e;
      e.InitNew();
      e.PESEL = "80010112345";
      e.ee_id = id;
      e.podst_zus = e.podst_emeryt = Amt(month == 11 ? "20000,00" : "25000,00");
      Insert(M(2026, month), e);
    }
    ASSERT_TRUE(StorePayrollRef(kFirm, december, c.payout, december, december + 1));
    BillPerson person;
    ASSERT_TRUE(EmploymentRec::LoadAll(kFirm, id, person.employments));
    ContractRec typed;
    typed.doc_date = typed.from_date = D(2026, 12, 1);
    typed.thru_date = typed.bill_date = c.bill;
    typed.number = 1;
    auto enterBill = [&](const std::vector<std::uint8_t>& bookmark) {
      return EnterBill(kFirm, id, person, typed, "10000,00", bookmark);
    };
    auto makeList = [&](bool recalculate) {
      PayRefTable refs(kFirm);
      PriorListSums sums(kFirm, december);
      ASSERT_TRUE(sums.Build(refs, c.payout, december));
      PayrollListSetup setup = Setup(2026, 12);
      setup.months.payoutDate = c.payout;
      setup.prior = &sums;
      ASSERT_EQ(recalculate ? RecalculatePayrollList(setup, nullptr) : CreatePayrollList(setup, nullptr),
                PayrollListResult::kDone)
          << answers.lastText();
    };
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      const PayrollEntry* row = nullptr;
      const std::vector<Row> rows = Rows();
      for (const Row& r : rows)
        if (r.mth == december) row = &r.e;
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->podst_zus, Amt("20000,00"));
      EXPECT_EQ(row->podst_emeryt, Amt(c.rowBase));
      EXPECT_EQ(row->ee_emeryt, Amt(c.rowPension));
      dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
      ContractRec bill;
      bill.Read(rs);
      ContractCalc calc;
      calc.Compute(bill);
      EXPECT_EQ(bill.podst_emeryt, Amt(c.billBase));
      EXPECT_EQ(calc.ee_pension, Amt(c.billPension));
      EXPECT_EQ(row->podst_emeryt + bill.podst_emeryt, Amt("12600,00"));
    };
    std::vector<std::uint8_t> bill;
    if (c.billFirst) {
      bill = enterBill({});
      makeList(false);
    } else {
      makeList(false);
      bill = enterBill({});
    }
    check("entered in the order paid");
    makeList(true);
    enterBill(bill);
    check("both computed again");
  }
}

// The rows of one list share the yearly limit of the pension and disability
// base too (social insurance act art. 19 ust. 1; 282 600,00 in 2026), a basic
// row before an additional one. 270 000,00 of base January to November:
// December's pay of 20 000,00 bears the 12 600,00 left (pension 9,76 % =
// 1 229,76), an additional row of 5 000,00 typed in the entry dialog nothing;
// recalculating the list keeps both.
TEST_F(PayrollListTest, AnAdditionalRowComesAfterTheBasicRowOfItsList) {
  StorePublicParms(true);
  const std::string pesel = "80010112345";
  const std::int32_t id = Hire("Kowalski", pesel, "20000,00");
  StoreBases2026(pesel, id, 11);
  PriorListSums sums(kFirm, M(2026, 12));
  const PayrollListSetup setup = OpenDecember2026(sums);
  ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
  ASSERT_EQ(AddPayrollEmployeeRow(setup, id), PayrollListResult::kDone) << answers.lastText();
  PayrollEntry added;
  for (const Row& r : Rows())
    if (r.mth == M(2026, 12) && r.e.additional) added = r.e;
  ASSERT_TRUE(added.additional);
  PayrollInputs in;
  ASSERT_TRUE(LoadPayrollRowInputs(setup, added, in));
  PayrollEntryEdit edit(added, in, false, false);
  edit.Row().basic_salary = Amt("5000,00");
  edit.ComponentChanged();
  EXPECT_EQ(edit.Row().podst_emeryt, CAmount()) << "the dialog";
  PriorSums prior = edit.Inputs().prior;
  ASSERT_EQ(SavePayrollRow(setup, edit.Row(), prior), PayrollListResult::kDone) << answers.lastText();
  for (bool recalculated : {false, true}) {
    SCOPED_TRACE(recalculated ? "recalculated" : "saved");
    if (recalculated) {
      ASSERT_EQ(RecalculatePayrollList(setup, nullptr), PayrollListResult::kDone);
    }
    for (const Row& r : Rows()) {
      if (r.mth != M(2026, 12)) continue;
      EXPECT_EQ(r.e.podst_zus, Amt(r.e.additional ? "5000,00" : "20000,00"));
      EXPECT_EQ(r.e.podst_emeryt, Amt(r.e.additional ? "0,00" : "12600,00"));
      EXPECT_EQ(r.e.ee_emeryt, Amt(r.e.additional ? "0,00" : "1229,76"));
    }
  }
}

// What another workstation stores after the list window built its sums of
// earlier lists counts in the rows the window's commands store. The yearly
// limit of the pension and disability base is 282 600,00 in 2026 (30 x
// 9 420, the Minister of Family's announcement of the forecast average wage;
// social insurance act art. 19 ust. 1); the December pay is 20 000,00, paid
// on 31 December, pension 9,76 % of the base.
// - 250 000,00 of base January to October: the window saw 32 600,00 left;
//   November's list of 20 000,00 stored meanwhile leaves 12 600,00 (1 229,76).
// - 270 000,00 January to November: the window saw 12 600,00 left; a bill of
//   10 000,00 of 15 December bearing pension insurance, stored meanwhile,
//   comes before the pay and leaves 2 600,00 (253,76).
TEST_F(PayrollListTest, ACommandStoresRowsWithWhatAnotherProcessStoredAfterTheWindowsSums) {
  StorePublicParms(true);
  enum class Write { kNovemberList, kBill };
  enum class Command { kCreate, kRecalculate, kReAdd, kAdd };
  struct Case {
    const char* name;
    Write write;
    Command command;
    const char* base;
    const char* pension;
  } const cases[] = {
      {"November's list, the list created", Write::kNovemberList, Command::kCreate, "12600,00",
       "1229,76"},
      {"November's list, the list recalculated", Write::kNovemberList, Command::kRecalculate,
       "12600,00", "1229,76"},
      {"November's list, the person added anew", Write::kNovemberList, Command::kReAdd, "12600,00",
       "1229,76"},
      {"November's list, the person added", Write::kNovemberList, Command::kAdd, "12600,00",
       "1229,76"},
      {"a bill, the list created", Write::kBill, Command::kCreate, "2600,00", "253,76"},
      {"a bill, the list recalculated", Write::kBill, Command::kRecalculate, "2600,00", "253,76"},
      {"a bill, the person added anew", Write::kBill, Command::kReAdd, "2600,00", "253,76"},
      {"a bill, the person added", Write::kBill, Command::kAdd, "2600,00", "253,76"},
  };
  const int december = M(2026, 12);
  const std::string pesel = "80010112345";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"payroll", "payref", "contract", "employmt", "ee"})
      Run(std::string("DELETE FROM ") + table);
    const std::int32_t id = Hire("Kowalski", pesel, "20000,00");
    StoreBases2026(pesel, id, c.write == Write::kNovemberList ? 10 : 11);
    // The window opens: its sums, and the list as it stood.
    PriorListSums sums(kFirm, december);
    const PayrollListSetup setup = OpenDecember2026(sums);
    if (c.command == Command::kRecalculate || c.command == Command::kReAdd) {
      ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
    }

    StoreInAnotherProcess(kFirm, [&](dao::CdbDatabase& db) {
      if (c.write == Write::kNovemberList) {
        StoreEarlierRow(db, M(2026, 11), pesel, id, "20000,00");
        return;
      }
      ContractRec b;
      b.doc_date = b.from_date = b.thru_date = b.bill_date = D(2026, 12, 15);
      b.number = 1;
      b.bill_amt = b.podst_emeryt = b.podst_chorob = Amt("10000,00");
      b.rt_ee_emeryt = b.rt_er_emeryt = CRatio(976);
      dao::CdbRecordset rs = db.OpenRecordset("contract", dao::dbOpenTable);
      rs.AddNew();
      SetFieldLong(rs, "ee_id", id);
      b.Write(rs);
      rs.Update();
    });

    PayrollListResult result = PayrollListResult::kFailed;
    switch (c.command) {
      case Command::kCreate:
        result = CreatePayrollList(setup, nullptr);
        break;
      case Command::kRecalculate:
        result = RecalculatePayrollList(setup, nullptr);
        break;
      case Command::kReAdd:
        result = ReAddPayrollEmployee(setup, id);
        break;
      case Command::kAdd:
        result = AddPayrollEmployeeRow(setup, id);
        break;
    }
    ASSERT_EQ(result, PayrollListResult::kDone) << answers.lastText();
    const PayrollEntry row = RowOf(december);
    EXPECT_EQ(row.podst_zus, Amt("20000,00"));
    EXPECT_EQ(row.podst_emeryt, Amt(c.base));
    EXPECT_EQ(row.ee_emeryt, Amt(c.pension));
  }
}

// A person without PESEL keeps his rows under "*" and his ID: the list
// commands take his earlier lists once, as the dialog does. 2026, limit
// 282 600,00: 270 000,00 of base January to November leave 12 600,00 of the
// December pay of 20 000,00 (pension 9,76 %: 1 229,76); counted twice they
// left nothing.
TEST_F(PayrollListTest, APersonWithoutPeselHasHisEarlierListsCountedOnce) {
  StorePublicParms(true);
  const int december = M(2026, 12);
  const std::int32_t id = Hire("Bezpeselowy", "", "20000,00");
  StoreBases2026(NoPeselKey(id), id, 11);
  PriorListSums sums(kFirm, december);
  const PayrollListSetup setup = OpenDecember2026(sums);
  struct Case {
    const char* name;
    PayrollListResult (*run)(const PayrollListSetup&);
  } const cases[] = {
      {"created", [](const PayrollListSetup& s) { return CreatePayrollList(s, nullptr); }},
      {"recalculated",
       [](const PayrollListSetup& s) { return RecalculatePayrollList(s, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.run(setup), PayrollListResult::kDone) << answers.lastText();
    const PayrollEntry row = RowOf(december);
    EXPECT_EQ(row.PESEL, NoPeselKey(id));
    EXPECT_EQ(row.podst_emeryt, Amt("12600,00"));
    EXPECT_EQ(row.ee_emeryt, Amt("1229,76"));
    PayrollInputs in;
    ASSERT_TRUE(LoadPayrollRowInputs(setup, row, in));
    EXPECT_EQ(in.prior.zus, Amt("270000,00"));
  }
}

// The entry dialog reads the person's sums when it opens; its OK stores the
// row only while they still stand under the write lock. November's list of
// 20 000,00 stored by another process while the dialog is open: the save is
// refused with nothing written, the sums read under the lock come back, and
// the row computed again from them stores 12 600,00 of the 21 000,00 typed as
// the pension base (282 600,00 less 270 000,00; pension 9,76 %: 1 229,76).
TEST_F(PayrollListTest, TheEntryDialogsRowIsStoredOnlyWithTheSumsStandingUnderTheLock) {
  StorePublicParms(true);
  const int december = M(2026, 12);
  const std::string pesel = "80010112345";
  const std::int32_t id = Hire("Kowalski", pesel, "20000,00");
  StoreBases2026(pesel, id, 10);
  PriorListSums sums(kFirm, december);
  const PayrollListSetup setup = OpenDecember2026(sums);
  ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
  const PayrollEntry opened = RowOf(december);
  PayrollInputs in;
  ASSERT_TRUE(LoadPayrollRowInputs(setup, opened, in));
  EXPECT_EQ(in.prior.zus, Amt("250000,00"));
  PayrollEntryEdit edit(opened, in, false, false);
  edit.Row().basic_salary = Amt("21000,00");
  edit.ComponentChanged();
  EXPECT_EQ(edit.Row().podst_emeryt, Amt("21000,00"));

  StoreInAnotherProcess(kFirm, [&](dao::CdbDatabase& db) {
    StoreEarlierRow(db, M(2026, 11), pesel, id, "20000,00");
  });
  PriorSums prior = edit.Inputs().prior;
  EXPECT_EQ(SavePayrollRow(setup, edit.Row(), prior), PayrollListResult::kSumsChanged);
  EXPECT_EQ(prior.zus, Amt("270000,00"));
  EXPECT_EQ(RowOf(december).basic_salary, Amt("20000,00"));  // nothing written

  edit.PriorSumsChanged(prior);
  EXPECT_EQ(edit.Row().podst_emeryt, Amt("12600,00"));
  ASSERT_EQ(SavePayrollRow(setup, edit.Row(), prior), PayrollListResult::kDone);
  const PayrollEntry saved = RowOf(december);
  EXPECT_EQ(saved.basic_salary, Amt("21000,00"));
  EXPECT_EQ(saved.podst_zus, Amt("21000,00"));
  EXPECT_EQ(saved.podst_emeryt, Amt("12600,00"));
  EXPECT_EQ(saved.ee_emeryt, Amt("1229,76"));
}

namespace {

// The pay components' input of a month of the calendar: its working days,
// Saturday holidays and days.
PayComponentInput CalendarMonthInput(const Calendar& cal, int month) {
  PayComponentInput in;
  in.workdayMask = cal.WorkdayMask(month);
  in.saturdayHolidays = cal.SaturdayHolidayMask(month);
  in.daysInMonth = DaysInMonth(cal.year, month);
  return in;
}

}  // namespace

// December 2026 on the default calendar: 21 working days, 26 December a
// Saturday holiday, so a norm of 20 days (160 hours). A full-time pay of
// 6 000,00: 300,00 a day of the norm, 200,00 a calendar day of sickness.
TEST(PayComponents, December2026TakesTheNormAndTheBreakCodes) {
  const Calendar cal = DefaultCalendar(2026);
  PayComponentInput in = CalendarMonthInput(cal, 12);
  in.benefits = true;
  struct Case {
    const char* name;
    PackedDate from, thru;  // the employment
    std::vector<BreakPeriod> breaks;
    const char* basic;
    const char* sickPay;
    const char* benefits;
    int reqDays, jobDays;
  };
  const std::vector<BreakPeriod> none;
  const Case cases[] = {
      {"the whole month", D(2026, 1, 1), 0, none, "6000,00", "0,00", "0,00", 20, 20},
      // 1 to 11 December: 9 working days off the norm of 20.
      {"hired on 14 December", D(2026, 12, 14), 0, none, "3300,00", "0,00", "0,00", 11, 11},
      // 12 working days after the 11th, the Saturday holiday among them: 11 off.
      {"left on 11 December", D(2026, 1, 1), D(2026, 12, 11), none, "2700,00", "0,00", "0,00", 9, 9},
      // Sick pay: 10 calendar days of 200,00 off; 12 days worked of the norm.
      {"sick pay 331 for 1 to 10 December", D(2026, 1, 1), 0, {{D(2026, 12, 1), D(2026, 12, 10), "331", Amt("1380,60")}},
       "4000,00", "1380,60", "0,00", 20, 12},
      {"sickness benefit 313", D(2026, 1, 1), 0, {{D(2026, 12, 1), D(2026, 12, 10), "313", Amt("1500,00")}}, "4000,00",
       "0,00", "1500,00", 20, 12},
      // Unpaid leave: 8 working days of 300,00 off, no sick pay.
      {"unpaid leave 111", D(2026, 1, 1), 0, {{D(2026, 12, 1), D(2026, 12, 10), "111", CAmount()}}, "3600,00", "0,00",
       "0,00", 20, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmploymentPeriod e;
    e.from = c.from;
    e.thru = c.thru;
    e.pay = Amt("6000,00");
    PayrollEntry row;
    row.InitNew();
    ASSERT_TRUE(BuildPayComponents(row, M(2026, 12), in, {e}, c.breaks));
    EXPECT_EQ(row.basic_salary, Amt(c.basic));
    EXPECT_EQ(row.sick_pay, Amt(c.sickPay));
    EXPECT_EQ(row.zasilki_zus, Amt(c.benefits));
    EXPECT_EQ(row.req_days, c.reqDays);
    EXPECT_EQ(row.job_days, c.jobDays);
  }
}

// Every benefit a payer of more than 20 insured pays (sickness benefits act
// art. 61) reaches the row, the maternity ones also as its maternity part.
// May 2026, 6 000,00 a month, the basis 5 177,40 (less 13,71 %), 172,58 a
// day: the maternity benefit of the whole month at 100 % is 31 x 172,58 =
// 5 349,98; the parental at 70 % 31 x 120,81 = 3 745,11; the care benefit
// of 11 to 15 May at 80 % 5 x 138,06 = 690,30, its days off the pay at 1/30
// (5 x 200,00). A firm that does not pay benefits puts none in the row.
TEST(PayComponents, MaternityParentalAndCareBenefitsReachTheRow) {
  const Calendar cal = DefaultCalendar(2026);
  struct Case {
    const char* name;
    BreakPeriod absence;
    bool paysBenefits;
    const char* basic;
    const char* benefits;
    const char* maternity;
  } const cases[] = {
      {"maternity 311", {D(2026, 5, 1), D(2026, 5, 31), "311", Amt("5349,98")}, true, "0,00", "5349,98", "5349,98"},
      {"parental 319", {D(2026, 5, 1), D(2026, 5, 31), "319", Amt("3745,11")}, true, "0,00", "3745,11", "3745,11"},
      {"its correction 320", {D(2026, 5, 1), D(2026, 5, 31), "320", Amt("120,81")}, true, "0,00", "120,81",
       "120,81"},
      {"care 312", {D(2026, 5, 11), D(2026, 5, 15), "312", Amt("690,30")}, true, "5000,00", "690,30", "0,00"},
      {"maternity where ZUS pays", {D(2026, 5, 1), D(2026, 5, 31), "311", Amt("5349,98")}, false, "0,00", "0,00",
       "0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PayComponentInput in = CalendarMonthInput(cal, 5);
    in.benefits = c.paysBenefits;
    EmploymentPeriod e;
    e.from = D(2026, 1, 1);
    e.pay = Amt("6000,00");
    PayrollEntry row;
    row.InitNew();
    ASSERT_TRUE(BuildPayComponents(row, M(2026, 5), in, {e}, {c.absence}));
    EXPECT_EQ(row.basic_salary, Amt(c.basic));
    EXPECT_EQ(row.sick_pay, CAmount());
    EXPECT_EQ(row.zasilki_zus, Amt(c.benefits));
    EXPECT_EQ(row.zasilki_macierz, Amt(c.maternity));
    EXPECT_EQ(row.dni_zwolnien, 0);
  }
}

// An absence is paid only for the days of the employment: sick pay is pay of
// the employment (Labour Code art. 92), a benefit for the days after it is
// paid by ZUS (the sickness benefits act art. 61 ust. 1 pkt 2 lit. d), each
// by its days within the employment over the days of its period. May 2026 on
// 6 000,00 (basis 5 177,40, 172,58 a day, 80 % 138,06):
// - employment to 17 May, sickness benefit 11 to 24 May, 14 x 138,06 =
//   1 932,84: 7 of its 14 days, 966,42;
// - employment to 17 May, sick pay 14 to 20 May, 7 x 138,06 = 966,42: 4 of
//   7 days, 552,24;
// - employment to 20 May, maternity benefit 11 to 31 May, 21 x 172,58 =
//   3 624,18: 10 of 21 days, 1 725,80;
// - employment to 10 May, sickness benefit 20 April to 15 May, 26 x 138,06 =
//   3 589,56: April 11 days, 1 518,66; May 10 days, 21 x 138,06 less
//   April's, 1 380,60; the 5 days after the employment take none.
TEST(PayComponents, AnAbsenceIsPaidOnlyForTheDaysOfTheEmployment) {
  struct Case {
    const char* name;
    PackedDate employedTo;
    int month;
    BreakPeriod absence;
    const char* sickPay;
    const char* benefits;
    const char* maternity;
    int sickDays, sickPaidDays;
  } const cases[] = {
      {"sickness benefit", D(2026, 5, 17), 5, {D(2026, 5, 11), D(2026, 5, 24), "313", Amt("1932,84")}, "0,00",
       "966,42", "0,00", 7, 0},
      {"sick pay", D(2026, 5, 17), 5, {D(2026, 5, 14), D(2026, 5, 20), "331", Amt("966,42")}, "552,24", "0,00",
       "0,00", 4, 4},
      {"maternity benefit", D(2026, 5, 20), 5, {D(2026, 5, 11), D(2026, 5, 31), "311", Amt("3624,18")}, "0,00",
       "1725,80", "1725,80", 0, 0},
      {"over two months, April", D(2026, 5, 10), 4, {D(2026, 4, 20), D(2026, 5, 15), "313", Amt("3589,56")},
       "0,00", "1518,66", "0,00", 11, 0},
      {"over two months, May", D(2026, 5, 10), 5, {D(2026, 4, 20), D(2026, 5, 15), "313", Amt("3589,56")},
       "0,00", "1380,60", "0,00", 10, 0},
  };
  const Calendar cal = DefaultCalendar(2026);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PayComponentInput in = CalendarMonthInput(cal, c.month);
    in.benefits = true;
    EmploymentPeriod e;
    e.from = D(2026, 1, 1);
    e.thru = c.employedTo;
    e.pay = Amt("6000,00");
    PayrollEntry row;
    row.InitNew();
    ASSERT_TRUE(BuildPayComponents(row, M(2026, c.month), in, {e}, {c.absence}));
    EXPECT_EQ(row.sick_pay, Amt(c.sickPay));
    EXPECT_EQ(row.zasilki_zus, Amt(c.benefits));
    EXPECT_EQ(row.zasilki_macierz, Amt(c.maternity));
    EXPECT_EQ(row.dni_zwolnien, c.sickDays);
    EXPECT_EQ(row.dni_rozliczone, c.sickPaidDays);
  }
}

// A month's parts add up to its pay, and a break's amount over two months to
// the amount. July 2025 on the default calendar, 4 000,00 of salary and a
// fixed bonus of 500,00, leave 8 to 10 July: the pay of the 28 days not on
// leave is 4 000,00 x 28/31 = 3 612,90 and 500,00 x 28/31 = 451,61, the
// holiday pay the rest, 435,49 (each rounded apart gave 4 500,00 x 3/31 =
// 435,48, a grosz short). 900,00 of holiday pay typed for 26 June to 4 July
// 2025 is the hour's rate times the hours of leave (the holiday pay
// regulation of 8 January 1997, § 8-9): three working days in June (26, 27,
// 30), four in July (1 to 4), 900,00 x 3/7 = 385,71 and the rest 514,29 (by
// calendar days 500,00 and 400,00).
TEST(PayComponents, AMonthsPartsAddUpAndHolidayPayIsSharedByTheHoursOfLeave) {
  const Calendar cal = DefaultCalendar(2025);
  struct Case {
    const char* name;
    int month;
    const char* bonus;
    BreakPeriod leave;
    const char* basic;
    const char* premia;
    const char* holiday;
    const char* fixedHoliday;
  } const cases[] = {
      {"leave paid from the fixed pay", 7, "500,00", {D(2025, 7, 8), D(2025, 7, 10), "AA5", CAmount()}, "3612,90",
       "451,61", "435,49", "435,49"},
      {"typed holiday pay, June", 6, "0,00", {D(2025, 6, 26), D(2025, 7, 4), "AA5", Amt("900,00")}, "4000,00",
       "0,00", "385,71", "0,00"},
      {"typed holiday pay, July", 7, "0,00", {D(2025, 6, 26), D(2025, 7, 4), "AA5", Amt("900,00")}, "4000,00",
       "0,00", "514,29", "0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PayComponentInput in = CalendarMonthInput(cal, c.month);
    EmploymentPeriod e;
    e.from = D(2025, 1, 1);
    e.pay = Amt("4000,00");
    e.bonus = Amt(c.bonus);
    PayrollEntry row;
    row.InitNew();
    ASSERT_TRUE(BuildPayComponents(row, M(2025, c.month), in, {e}, {c.leave}));
    EXPECT_EQ(row.basic_salary, Amt(c.basic));
    EXPECT_EQ(row.premia_brutto, Amt(c.premia));
    EXPECT_EQ(row.urlopowe, Amt(c.holiday));
    EXPECT_EQ(row.urlop_stale, Amt(c.fixedHoliday));
    // The contract's pay for the whole month, for the sickness-benefit basis.
    EXPECT_EQ(row.umowa_pm, Amt("4000,00") + Amt(c.bonus));
  }
  EXPECT_EQ(Amt("3612,90") + Amt("451,61") + Amt("435,49"), Amt("4500,00"));
}

// One reduction of the advance a month at the payer (PIT act art. 31b ust. 1,
// art. 32, art. 41 ust. 1 from 2023). The statement given for the contracts
// (b17_75) gives it to the bills: the rows take none. Nowak, 6 000,00 paid
// on 30 April 2024: contributions 585,60 + 90,00 + 147,00 = 822,60, health
// 9 % of 5 177,40 = 465,97, costs 250,00, a base of 4 927 at 12 % = 591,24:
// advance 591, paid 6 000,00 - 822,60 - 465,97 - 591 = 4 120,43 (with the
// reduction taken it would be 291 and 4 420,43). His bill of 1 000,00 of 15
// April (137,10 of contributions, costs 20 % of 862,90 = 172,58, a base of
// 690 at 12 % = 82,80) takes 82,80 of the reduction; the row, recalculated,
// still takes none, and the bill deleted changes nothing in it.
TEST_F(PayrollListTest, AStatementForTheContractsGivesTheReductionToTheBillsAndNoneToTheRows) {
  const std::int32_t id = NowakWithAStatement(true);
  ListOf2024PaidOn(4, MakePackedDate(2024, 4, 30));
  EXPECT_EQ(RowsNow(), "4: 591,00/0,00");
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].e.tax_due, Amt("591,24"));
  EXPECT_EQ(Rows()[0].e.payment, Amt("4120,43"));

  BillPerson person;
  ASSERT_TRUE(EmploymentRec::LoadAll(kFirm, id, person.employments));
  ContractRec bill;
  bill.doc_date = bill.from_date = MakePackedDate(2024, 4, 1);
  bill.thru_date = bill.bill_date = MakePackedDate(2024, 4, 15);
  bill.number = 1;
  const std::vector<std::uint8_t> stored = EnterBill(kFirm, id, person, bill, "1000,00");
  EXPECT_EQ(BillNow(stored), "0,00/82,80");
  PriorListSums sums(kFirm, M(2024, 4));
  PayrollListSetup s = Setup(2024, 4);
  s.prior = &sums;
  ASSERT_EQ(RecalculatePayrollList(s, nullptr), PayrollListResult::kDone);
  EXPECT_EQ(RowsNow(), "4: 591,00/0,00");
  ASSERT_TRUE(DeleteContract(kFirm, id, stored, false));
  EXPECT_EQ(RowsNow(), "4: 591,00/0,00");
}

// Two lists paid in September 2024 share its one reduction in the order
// paid: the August list paid on 10 September takes the 300,00 (591,24 less
// 300,00: 291), the September list paid on 30 September none (591), also
// when it is recalculated.
TEST_F(PayrollListTest, TwoListsPaidInOneMonthShareItsReduction) {
  NowakWithAStatement(false);
  ListOf2024PaidOn(8, MakePackedDate(2024, 9, 10));
  ListOf2024PaidOn(9, MakePackedDate(2024, 9, 30));
  EXPECT_EQ(RowsNow(), "8: 291,00/300,00; 9: 591,00/0,00");
  PriorListSums sums(kFirm, M(2024, 9));
  PayrollListSetup s = Setup(2024, 9);
  s.months.payoutDate = MakePackedDate(2024, 9, 30);
  s.months.zus = M(2024, 9);
  s.prior = &sums;
  ASSERT_EQ(RecalculatePayrollList(s, nullptr), PayrollListResult::kDone);
  EXPECT_EQ(RowsNow(), "8: 291,00/300,00; 9: 591,00/0,00");
}

// The same two the other way round: the September list stored first takes
// the reduction alone (291); the August list paid on 10 September comes
// before it and takes it, and its command recomputes the September row,
// which keeps none (591), told.
TEST_F(PayrollListTest, AListPaidBeforeAnotherOfItsMonthTakesTheReductionFromIt) {
  NowakWithAStatement(false);
  ListOf2024PaidOn(9, MakePackedDate(2024, 9, 30));
  EXPECT_EQ(RowsNow(), "9: 291,00/300,00");
  ListOf2024PaidOn(8, MakePackedDate(2024, 9, 10));
  EXPECT_EQ(RowsNow(), "8: 291,00/300,00; 9: 591,00/0,00");
  EXPECT_NE(answers.lastText().find("Nowak Jan, lista płac za 09/2024: pomniejszenie 300,00 zł → 0,00 zł, "
                                    "zaliczka 591,00 zł"),
            std::string::npos)
      << answers.lastText();
}

// A list's payout date moved settles both tax months in its transaction.
// The August list paid on 10 September took September's reduction (291),
// the September list of 30 September none (591), the October list of 5
// October October's (291). The August list moved to 10 October leaves
// September's reduction to the September list (300,00: 291) and comes after
// the October list, which took October's: it keeps none (591). Both are
// told; the October list stays as it was.
TEST_F(PayrollListTest, AMovedPayoutDateSettlesTheMonthItLeavesAndTheOneItComesTo) {
  NowakWithAStatement(false);
  ListOf2024PaidOn(8, MakePackedDate(2024, 9, 10));
  ListOf2024PaidOn(9, MakePackedDate(2024, 9, 30));
  ListOf2024PaidOn(10, MakePackedDate(2024, 10, 5));
  EXPECT_EQ(RowsNow(), "8: 291,00/300,00; 9: 591,00/0,00; 10: 291,00/300,00");
  const PayrollMonths august{M(2024, 8), M(2024, 9), M(2024, 10), MakePackedDate(2024, 9, 10)};
  ASSERT_TRUE(StoreChangedPayrollRef(kFirm, august, MakePackedDate(2024, 10, 10), M(2024, 9), M(2024, 10), false));
  EXPECT_EQ(RowsNow(), "8: 591,00/0,00; 9: 291,00/300,00; 10: 291,00/300,00");
  PayRefTable refs(kFirm);
  bool found = false;
  ASSERT_TRUE(refs.PayoutDateOf(2024, 8, &found));
  EXPECT_EQ(refs.payoutDate, MakePackedDate(2024, 10, 10));
  const std::string told = answers.lastText();
  for (const char* line : {"Nowak Jan, lista płac za 09/2024: pomniejszenie 0,00 zł → 300,00 zł, zaliczka 291,00 zł",
                           "Nowak Jan, lista płac za 08/2024: pomniejszenie 300,00 zł → 0,00 zł, zaliczka 591,00 zł"})
    EXPECT_NE(told.find(line), std::string::npos) << told;
  EXPECT_EQ(told.find("10/2024"), std::string::npos) << told;
}

// A deduction from the employee's parameters beyond what the Labour Code lets
// the payer take (art. 87 § 1 and § 3 pkt 2, art. 87¹ § 1 pkt 1): the list of
// March 2026 takes 814,58 of the 10 000,00 (4 420,43 net of 6 000,00, the
// free amount 3 605,85 from the minimum wage 4 806,00; PayrollChainTest
// works the figures) and tells the 9 185,42 not taken after its commit.
TEST_F(PayrollListTest, ADeductionBeyondTheLabourCodesLimitIsTakenInPartAndTheRestTold) {
  StorePublicParms(true);
  const std::int32_t id = Hire("Nowak", "80010112345", "6000,00");
  EeParmsRec p;
  p.Clear();
  p.SetFlag(eeflag::kN0pit, true);
  p.addend1 = Amt("-10000,00");
  p.addend1_descr = "komornik";
  ASSERT_TRUE(p.SaveForMonth(kFirm, id, CMonth(2026, 1)));
  ASSERT_TRUE(
      StorePayrollRef(kFirm, M(2026, 3), MakePackedDate(2026, 3, 31), M(2026, 3), M(2026, 4)));
  PriorListSums sums(kFirm, M(2026, 3));
  PayrollListSetup s = Setup(2026, 3);
  s.months.payoutDate = MakePackedDate(2026, 3, 31);
  s.prior = &sums;
  ASSERT_EQ(CreatePayrollList(s, nullptr), PayrollListResult::kDone);
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].e.dodatek1, Amt("-814,58"));
  EXPECT_EQ(rows[0].e.payment, Amt("3605,85"));
  EXPECT_EQ(answers.lastText(),
            std::string(kDeductionsNotTakenHeading) +
                "\n- Nowak Jan: 9\u00a0185,42 zł z 10\u00a0000,00 zł (wolno 814,58 zł, kwota wolna "
                "3\u00a0605,85 zł)");
}

// A month's absences counted once, on the default calendars of 2026.
// February (28 days, 20 working days) wholly of sick pay leaves no day
// present: no salary for its days (Labour Code art. 80; the pay regulation of
// 29 May 1996 § 11 ust. 1), where the 1/30 cut left 2/30 (440,00 of 6 600,00).
// March (22 working days, 176 hours): two days of unpaid leave are 16 hours at
// 6 000,00 / 176 h, multiplied before rounding (§ 12 ust. 1): 545,45 off,
// 5 454,55; the day's rate rounded first gave 545,46. Sickness and unpaid
// leave typed over the same five days of March (2 to 6 March) are five days
// of sickness: 6 600,00 less 5 x 220,00 (1/30, § 12 ust. 2) = 5 500,00, not
// 4 000,00 with the unpaid days cut again.
TEST(PayComponents, AMonthsAbsencesAreCountedOnceAndTheHoursMultipliedFirst) {
  struct Case {
    const char* name;
    int month;
    const char* pay;
    std::vector<BreakPeriod> breaks;
    const char* basic;
    int jobDays;
  };
  const Case cases[] = {
      {"a February of sick pay",
       2,
       "6600,00",
       {{D(2026, 2, 1), D(2026, 2, 28), "331", Amt("4000,00")}},
       "0,00",
       0},
      {"two days of unpaid leave by the hours",
       3,
       "6000,00",
       {{D(2026, 3, 9), D(2026, 3, 10), "111", CAmount()}},
       "5454,55",
       20},
      {"sickness and unpaid leave over the same days",
       3,
       "6600,00",
       {{D(2026, 3, 2), D(2026, 3, 6), "331", Amt("700,00")},
        {D(2026, 3, 2), D(2026, 3, 6), "111", CAmount()}},
       "5500,00",
       17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Calendar cal = DefaultCalendar(2026);
    PayComponentInput in = CalendarMonthInput(cal, c.month);
    EmploymentPeriod e;
    e.from = D(2025, 1, 1);
    e.pay = Amt(c.pay);
    PayrollEntry row;
    row.InitNew();
    ASSERT_TRUE(BuildPayComponents(row, M(2026, c.month), in, {e}, c.breaks));
    EXPECT_EQ(row.basic_salary, Amt(c.basic));
    EXPECT_EQ(row.job_days, c.jobDays);
  }
}

namespace {

// One employee of 2024 (tax-deductible costs 250,00, one reducing amount of
// 300,00; yearly cap of the pension base 234 720,00), his lists of January
// to May computed one after another.
struct YearRangeCase {
  const char* what;
  const char* pay;
  // April, worked by hand: the cap used up in January, so no pension or
  // disability base; sickness 2,45 % of the pay; the tax base over the
  // first threshold since January, so 32 % of (pay - sickness - 250,00)
  // less 300,00, in whole zloty.
  const char* aprilAdvance;
  // May's sums of January to April past the amount's range.
  bool mayRefused;
};

std::ostream& operator<<(std::ostream& os, const YearRangeCase& c) { return os << c.what; }

class PayrollYearRangeTest : public PayrollListTest, public ::testing::WithParamInterface<YearRangeCase> {
 protected:
  // The list of the month paid on its last day, computed from the sums as
  // the window builds them; whether the sums were whole.
  bool Compute(int month) {
    const int m = M(2024, month);
    EXPECT_TRUE(StorePayrollRef(kFirm, m, LastDayOfMonthIndex(m), m, m + 1));
    PriorListSums sums(kFirm, m);
    PayRefTable refs(kFirm);
    const bool whole = sums.Build(refs, LastDayOfMonthIndex(m), m);
    PayrollListSetup setup = Setup(2024, month);
    setup.prior = &sums;
    const PayrollListResult result = CreatePayrollList(setup, nullptr);
    EXPECT_EQ(result == PayrollListResult::kDone, whole) << answers.lastText();
    return whole;
  }
};

// A total past the amount's range decides nothing: the year's income is
// held against the tax threshold and the bases against the yearly cap
// without adding up what does not fit, and the sums of earlier lists past
// the range stop the list, named, nothing written.
TEST_P(PayrollYearRangeTest, TheAdvancesAndTheCapOfAYearNearTheRange) {
  const YearRangeCase& c = GetParam();
  Hire("Kowalski", "80010112345", c.pay);
  for (int month = 1; month <= 4; ++month) ASSERT_TRUE(Compute(month)) << month;
  const PayrollEntry april = RowOf(M(2024, 4));
  EXPECT_EQ(april.podst_emeryt, CAmount());
  EXPECT_EQ(april.ee_emeryt, CAmount());
  EXPECT_EQ(april.zal, Amt(c.aprilAdvance));
  const std::size_t asked = answers.asked().size();
  EXPECT_EQ(Compute(5), !c.mayRefused);
  if (!c.mayRefused) return;
  ASSERT_GT(answers.asked().size(), asked);
  EXPECT_EQ(answers.asked()[asked].text,
            "Suma dochodów wcześniejszych list płac za STY.2024 - MAJ.2024 przekracza zakres kwoty.\n"
            "Lista płac nie została policzona.");
  for (const Row& r : Rows()) EXPECT_NE(r.mth, M(2024, 5)) << "May's list written";
}

const YearRangeCase kYearRangeCases[] = {
    // 70 000 000 000 000,00 - 1 715 000 000 000,00 - 250,00 = 68 284 999 999 750,00;
    // 32 % is 21 851 199 999 920,00, less 300,00.
    {"70 000 000 000 000,00 a month", "70000000000000,00", "21851199999620,00", false},
    // 300 000 000 000 000,00 - 7 350 000 000 000,00 - 250,00 = 292 649 999 999 750,00;
    // 32 % is 93 647 999 999 920,00, less 300,00. January to April give May
    // 292 649 999 973 320,53 + 3 x 292 649 999 999 750,00 =
    // 1 170 599 999 972 570,53 of income: past the range.
    {"300 000 000 000 000,00 a month", "300000000000000,00", "93647999999620,00", true},
};

INSTANTIATE_TEST_SUITE_P(Pay, PayrollYearRangeTest, ::testing::ValuesIn(kYearRangeCases));

}  // namespace

namespace {

// A row whose pay components are each within the amount's range
// (922 337 203 685 477,58) but whose gross is not is never stored: the
// entry dialog's save and the list's recalculation refuse it by the figure,
// the person and the month, and the stored row stays as it was (before, its
// null figures were stored as NULL and read back as 0,00). The control: a
// basic pay and a bonus of 400 000 000 000 000,00 each make a gross of
// 800 000 000 000 000,00.
TEST_F(PayrollListTest, ARowHoldingAFigurePastTheRangeIsNeverStored) {
  const char* told =
      "„Razem składniki wynagrodzenia” pracownika Kowalski Jan za STY.2024 przekracza zakres "
      "kwoty.\nLista płac nie została zapisana.";
  Hire("Kowalski", "80010112345", "1000,00");
  const PayrollListSetup setup = Setup(2024, 1);
  ASSERT_EQ(CreatePayrollList(setup, nullptr), PayrollListResult::kDone) << answers.lastText();
  for (const std::int64_t each : {400000000000000, 600000000000000}) {
    SCOPED_TRACE(each);
    const bool whole = each == 400000000000000;
    const PayrollEntry stored = RowOf(M(2024, 1));
    PayrollInputs in;
    ASSERT_TRUE(LoadPayrollRowInputs(setup, stored, in));
    PayrollEntryEdit edit(stored, in, false, false);
    edit.Row().basic_salary = Zloty(each);
    edit.Row().premia_brutto = Zloty(each);
    edit.ComponentChanged();
    PriorSums prior = edit.Inputs().prior;
    const std::size_t asked = answers.asked().size();
    EXPECT_EQ(SavePayrollRow(setup, edit.Row(), prior),
              whole ? PayrollListResult::kDone : PayrollListResult::kRefused);
    if (whole) {
      EXPECT_EQ(RowOf(M(2024, 1)).gross, Zloty(800000000000000));
      continue;
    }
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(answers.lastText(), told);
    EXPECT_EQ(RowOf(M(2024, 1)).gross, Zloty(800000000000000));  // the control's row stays
  }
  // The same components stored as another program would: the recalculation
  // refuses the list and keeps the row.
  Run("UPDATE payroll SET basic_salary = ?, premia_brutto = ?",
      {dao::Variant::Currency(Zloty(600000000000000).GetRaw()),
       dao::Variant::Currency(Zloty(600000000000000).GetRaw())});
  const std::size_t asked = answers.asked().size();
  EXPECT_EQ(RecalculatePayrollList(setup, nullptr), PayrollListResult::kRefused);
  ASSERT_EQ(answers.asked().size(), asked + 1);
  EXPECT_EQ(answers.lastText(), told);
  EXPECT_EQ(RowOf(M(2024, 1)).gross, Zloty(800000000000000));
}

}  // namespace
