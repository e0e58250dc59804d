#include "payroll/contracts/contractstore.h"

#include <gtest/gtest.h>

#include "payroll/contracts/contractlist.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"
#include "payroll/tests/payrolltest.h"

namespace dao = platform::dao;

namespace {

class ContractStoreTest : public PayrollDatabaseTest {
 protected:
  ContractStoreTest() {
    ann = AddEmployee("Nowak", "Anna");
    bob = AddEmployee("Kowalski", "Jan");
  }

  ContractRec Bill(int number, PackedDate date, const char* amount = "1000,00") {
    ContractRec r;
    r.doc_date = r.from_date = r.thru_date = r.bill_date = date;
    r.number = static_cast<std::int16_t>(number);
    r.bill_amt = Amt(amount);
    return r;
  }
  ContractSaveRequest Request(std::int32_t employee, const ContractRec* loaded = nullptr) {
    ContractSaveRequest q;
    q.firmId = kFirm;
    q.employeeId = employee;
    q.surname = employee == ann ? "Nowak" : "Kowalski";
    q.firstName = employee == ann ? "Anna" : "Jan";
    if (loaded != nullptr) {
      q.loadedMonth = loaded->DocMonth();
      q.loadedNumber = loaded->number;
    }
    return q;
  }
  // Saves as another workstation would, without any question.
  std::vector<std::uint8_t> Store(std::int32_t employee, ContractRec r) {
    ContractSaveRequest q = Request(employee, &r);
    std::vector<std::uint8_t> bookmark;
    EXPECT_EQ(SaveContract(q, r, &bookmark), ContractSaveResult::kSaved);
    return bookmark;
  }
  // "employee:number" of every row of the month, in key order.
  std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT ee_id, number, nazwisko FROM contract ORDER BY number, ee_id",
                                                  dao::dbOpenSnapshot);
    for (; !rs.GetEOF(); rs.MoveNext())
      out.push_back(std::to_string(LongFromVariant(rs.FieldValue("ee_id"))) + ":" +
                    std::to_string(LongFromVariant(rs.FieldValue("number"))));
    return out;
  }

  std::int32_t ann = 0, bob = 0;
};

const PackedDate kMarch15 = MakePackedDate(2023, 3, 15);

}  // namespace

TEST_F(ContractStoreTest, NumbersAreCheckedAndWrittenInOneLockedTransaction) {
  for (int n = 1; n <= 4; ++n) Store(bob, Bill(n, MakePackedDate(2023, 3, n)));
  Store(bob, Bill(9, MakePackedDate(2023, 4, 1)));
  const int march = 2023 * 12 + 2;
  EXPECT_EQ(NextContractNumber(kFirm, march), 5);
  EXPECT_EQ(NextContractNumber(kFirm, march - 1), 1);

  // Ann's new contract gets 5, but another workstation saves 5 first.
  ContractRec mine = Bill(NextContractNumber(kFirm, march), kMarch15);
  Store(bob, Bill(5, kMarch15));
  answers.Push(IDCANCEL);
  EXPECT_EQ(SaveContract(Request(ann), mine), ContractSaveResult::kRefused);
  EXPECT_EQ(answers.lastText(),
            "Jest już umowa o numerze 5 w MAR.2023 z innym pracownikiem.\n"
            "Bieżąca umowa zostanie zapisana z kolejnym wolnym numerem tj. 6");
  answers.Push(IDOK);
  std::vector<std::uint8_t> saved;
  EXPECT_EQ(SaveContract(Request(ann), mine, &saved), ContractSaveResult::kSaved);
  EXPECT_EQ(mine.number, 6);
  const std::string a = std::to_string(ann) + ":", b = std::to_string(bob) + ":";
  EXPECT_EQ(Numbers(), (std::vector<std::string>{b + "1", b + "2", b + "3", b + "4", b + "5", a + "6", b + "9"}));

  // A further bill of the same contract (a clone) keeps it without a question.
  const std::size_t asked = answers.asked().size();
  ContractRec clone = mine;
  clone.bill_date = MakePackedDate(2023, 4, 30);
  EXPECT_EQ(SaveContract(Request(ann, &mine), clone), ContractSaveResult::kSaved);
  EXPECT_EQ(answers.asked().size(), asked);

  // Changing the stored number to one of Bob's is refused; the row keeps 6.
  ContractRec changed = mine;
  changed.number = 2;
  ContractSaveRequest edit = Request(ann, &mine);
  edit.bookmark = saved;
  EXPECT_EQ(SaveContract(edit, changed), ContractSaveResult::kRefused);
  EXPECT_EQ(answers.lastText(),
            "Nie można zmienić numeru umowy na 2, bo w MAR.2023 jest już umowa o tym numerze z innym pracownikiem");
  changed.number = 7;
  EXPECT_EQ(SaveContract(edit, changed), ContractSaveResult::kSaved);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{b + "1", b + "2", b + "3", b + "4", b + "5", a + "6", a + "7",
                                                 b + "9"}));

  // A failing write leaves the table as it was and is told.
  Run("CREATE TRIGGER fault BEFORE INSERT ON contract BEGIN SELECT RAISE(ABORT, 'disk fault'); END");
  const std::vector<std::string> before = Numbers();
  ContractRec failing = Bill(0, kMarch15);
  EXPECT_EQ(SaveContract(Request(ann), failing), ContractSaveResult::kFailed);
  EXPECT_EQ(Numbers(), before);
  EXPECT_NE(answers.lastText().find("disk fault"), std::string::npos) << answers.lastText();
}

TEST_F(ContractStoreTest, TheYouthLimitAndTheAuthorCapCountTheWholeYear) {
  StorePublicParms();
  // Payroll lists of January and February 2024 (paid on their last days)
  // exempted 42,000.00 each; a list of the next year does not count.
  for (int m : {2024 * 12, 2024 * 12 + 1, 2025 * 12}) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    PayrollEntry row;
    row.InitNew();
    row.PESEL = NoPeselKey(ann);
    row.ee_id = ann;
    row.gross = Amt("42000,00");
    row.ulgi = 1;
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(m));
    row.Write(rs);
    rs.Update();
  }
  // Her bills: an exempt one and an author's one before, one after the date.
  ContractRec exempt = Bill(1, MakePackedDate(2024, 3, 1), "1000,00");
  exempt.ulgi = 1;
  Store(ann, exempt);
  ContractRec author = Bill(2, MakePackedDate(2024, 3, 2), "4000,00");
  author.SetCostKind(ContractCostKind::kAuthor);
  author.cost = Amt("2000,00");
  author.tax_due = Amt("240,00");
  Store(ann, author);
  Store(ann, Bill(3, MakePackedDate(2024, 5, 1), "9000,00"));

  BillYearSums sums;
  ASSERT_TRUE(LoadBillYearSums(kFirm, ann, MakePackedDate(2024, 4, 10), {}, sums));
  EXPECT_EQ(sums.exemptRevenue, Amt("85000,00"));
  EXPECT_EQ(sums.authorCosts, Amt("2000,00"));

  // A mandate's bill of 3,000.00 in April: 528.00 of it is still exempt; the
  // 2,472.00 above is taxed less its shares of the contributions (13.71 %:
  // 411.30 x 2,472 / 3,000 = 338.91) and of the costs (20 % of 2,588.70 =
  // 517.74; x 2,472 / 3,000 = 426.62): 1,706 at 12 % (PIT act art. 21 ust. 1
  // pkt 148, art. 22 ust. 9 pkt 4, art. 41 ust. 1).
  FirmBillParameters source(kFirm, ann);
  BillPerson person;
  person.birthDate = MakePackedDate(1999, 6, 1);
  BillModel model(person, source);
  ContractRec r;
  r.doc_date = r.from_date = MakePackedDate(2024, 4, 1);
  r.thru_date = r.bill_date = MakePackedDate(2024, 4, 10);
  model.StartNew(r);
  model.SetBillAmount(Amt("3000,00"));
  EXPECT_EQ(model.Rec().cost, Amt("517,74"));
  EXPECT_EQ(model.Rec().ulgi, 1);
  EXPECT_EQ(model.Rec().tax_due, Amt("204,72"));
}

TEST_F(ContractStoreTest, TheListOfAMonthByNumberOrByName) {
  const std::int32_t adam = AddEmployee("nowak", "Adam");
  // Bob's 1, Ann's 2 with two bills, Adam Nowak's 3; a contract of April.
  Store(bob, Bill(1, kMarch15));
  Store(ann, Bill(2, kMarch15));
  ContractRec second = Bill(2, kMarch15);
  second.bill_date = MakePackedDate(2023, 3, 31);
  Store(ann, second);
  Store(adam, Bill(3, kMarch15));
  Run("UPDATE contract SET nazwisko = 'nowak', imie = 'Adam' WHERE ee_id = ?", {dao::Variant(adam)});
  Store(bob, Bill(1, MakePackedDate(2023, 4, 1)));
  std::vector<ContractListEntry> list;
  ASSERT_TRUE(LoadContractList(kFirm, 2023 * 12 + 2, list));
  auto order = [&] {
    std::string out;
    for (const ContractListEntry& e : list) out += e.surname + " " + e.firstName + " " + std::to_string(e.number) + ";";
    return out;
  };
  EXPECT_EQ(order(), "Kowalski Jan 1;Nowak Anna 2;Nowak Anna 2;nowak Adam 3;");
  SortContractList(list, true);
  EXPECT_EQ(order(), "Kowalski Jan 1;nowak Adam 3;Nowak Anna 2;Nowak Anna 2;");
  ASSERT_TRUE(LoadContractList(kFirm, 2023 * 12, list));
  EXPECT_TRUE(list.empty());
}

TEST_F(ContractStoreTest, TheListsCountTheRevenueTheBillsExempted) {
  ContractRec exempt = Bill(1, MakePackedDate(2024, 1, 10), "80000,00");
  exempt.ulgi = 1;
  Store(ann, exempt);
  ContractRec later = Bill(2, MakePackedDate(2024, 4, 10), "3000,00");
  later.ulgi = 1;
  Store(ann, later);
  ContractRec flat = Bill(3, MakePackedDate(2024, 2, 10), "150,00");
  flat.SetFlag(contractflag::kRyczalt, true);
  flat.ulgi = 1;
  Store(ann, flat);
  PayRefTable refs(kFirm);
  PriorListSums sums(kFirm, 2024 * 12 + 2);
  ASSERT_TRUE(sums.Build(refs, LastDayOfMonthIndex(2024 * 12 + 2), 2024 * 12 + 2));
  PriorSums s;
  sums.Lookup("", ann, s);
  EXPECT_EQ(s.exempt, Amt("80000,00"));
  sums.Lookup("", bob, s);
  EXPECT_EQ(s.exempt, CAmount());
}

// The month of a bill from the firm's database: the person's other bills of
// the month that bear the Labour Fund and his rows of that ZUS month's
// lists, a part month converted to a full one (2 000,00 for 10 of the 20
// working days of May 2024 counts as 4 000,00).
TEST_F(ContractStoreTest, ABillsLabourFundMonthTakesTheOtherBillsAndTheLists) {
  dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
  PayrollEntry row;
  row.InitNew();
  row.PESEL = NoPeselKey(ann);
  row.ee_id = ann;
  row.basic_salary = row.podst_zus = Amt("2000,00");
  row.job_days = 10;
  row.rt_fp = CRatio(245);
  rs.AddNew();
  SetFieldInt16(rs, "mth", static_cast<std::int16_t>(2024 * 12 + 4));
  row.Write(rs);
  rs.Update();
  ContractRec other = Bill(1, MakePackedDate(2024, 5, 2), "300,00");
  other.rt_fp = CRatio(245);
  other.rt_ee_emeryt = other.rt_er_emeryt = CRatio(976);
  Store(ann, other);
  Store(ann, Bill(2, MakePackedDate(2024, 5, 3), "900,00"));  // bears no fund, no pension insurance
  ContractRec edited = Bill(3, MakePackedDate(2024, 5, 20), "1000,00");
  edited.rt_fp = CRatio(245);
  edited.rt_ee_emeryt = edited.rt_er_emeryt = CRatio(976);
  const std::vector<std::uint8_t> self = Store(ann, edited);
  CAmount month, ppkPay;
  ASSERT_TRUE(
      LoadBillLabourFundMonth(kFirm, ann, MakePackedDate(2024, 5, 20), self, month, &ppkPay));
  EXPECT_EQ(month, Amt("4300,00"));
  // The PPK pay of the month (PPK act art. 27 ust. 2): the row's base as
  // paid, 2 000,00, and the other insured bill, 300,00.
  EXPECT_EQ(ppkPay, Amt("2300,00"));
  ASSERT_TRUE(LoadBillLabourFundMonth(kFirm, bob, MakePackedDate(2024, 5, 20), {}, month, &ppkPay));
  EXPECT_EQ(month, CAmount());
  EXPECT_EQ(ppkPay, CAmount());
}

// An outside person's mandate bills at one payer stop at the yearly limit of
// the pension and disability base (social insurance act art. 19 ust. 1:
// 282 600,00 in 2026, 260 190,00 in 2025), each taking what the bills before
// it left. 2026: 150 000,00 on 10 June and 130 000,00 on 10 November bear it
// whole (280 000,00); 10 000,00 on 15 December bears 2 600,00 (pension
// 9,76 % = 253,76), a further 5 000,00 of the same day stored after it
// nothing. The 200 000,00 of December 2025 belongs to the year before.
// Recomputed later, each keeps its place: a bill counts the bills dated before
// it, of its own day those stored before it.
TEST_F(ContractStoreTest, AnOutsidersBillsStopAtTheYearlyPensionLimitInTheirOrder) {
  StorePublicParms(true);
  auto enter = [&](int number, PackedDate date, const char* amount) {
    ContractRec r = Bill(number, date, "0,00");
    r.doc_date = r.from_date = MakePackedDate(PackedYear(date), PackedMonth(date), 1);
    return EnterBill(kFirm, ann, BillPerson(), r, amount);
  };
  auto stored = [&](const std::vector<std::uint8_t>& bookmark) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.SetBookmark(bookmark);
    ContractRec r;
    r.Read(rs);
    return r;
  };
  const auto before = enter(1, MakePackedDate(2025, 12, 10), "200000,00");
  const auto june = enter(1, MakePackedDate(2026, 6, 10), "150000,00");
  const auto november = enter(1, MakePackedDate(2026, 11, 10), "130000,00");
  const auto december = enter(1, MakePackedDate(2026, 12, 15), "10000,00");
  const auto further = enter(2, MakePackedDate(2026, 12, 15), "5000,00");
  struct Expected {
    const char* name;
    const std::vector<std::uint8_t>& bill;
    const char* base;
    const char* pension;
  } const expected[] = {
      {"December 2025", before, "200000,00", "19520,00"}, {"June", june, "150000,00", "14640,00"},
      {"November", november, "130000,00", "12688,00"},    {"15 December", december, "2600,00", "253,76"},
      {"15 December, stored after", further, "0,00", "0,00"},
  };
  for (bool again : {false, true}) {
    for (const Expected& e : expected) {
      SCOPED_TRACE(std::string(e.name) + (again ? ", recomputed" : ""));
      if (again) EnterBill(kFirm, ann, BillPerson(), ContractRec(), nullptr, e.bill);
      const ContractRec r = stored(e.bill);
      ContractCalc c;
      c.Compute(r);
      EXPECT_EQ(r.podst_emeryt, Amt(e.base));
      EXPECT_EQ(c.ee_pension, Amt(e.pension));
      EXPECT_EQ(c.sickness, BillTimes(r.bill_amt, CRatio(245)));  // the limit is the pension's only
    }
  }
}

// The bill dialog reads the year's sums when its date is set; its save stores
// the bill only while they still stand under the write lock. 2026, limit
// 282 600,00 (30 x 9 420): 267 600,00 of list bases January to October leave
// 15 000,00, so a bill of 10 000,00 of 15 December bears it whole; November's
// list of 10 000,00 stored meanwhile by another process leaves 5 000,00
// (pension 9,76 %: 488,00).
TEST_F(ContractStoreTest, ABillIsStoredOnlyWithTheYearSumsStandingUnderTheLock) {
  StorePublicParms(true);
  for (int month = 1; month <= 10; ++month)
    StoreEarlierRow(FirmDb(), M(2026, month), NoPeselKey(ann), ann, "26760,00");
  FirmBillParameters source(kFirm, ann);
  BillModel model(BillPerson(), source);
  ContractRec start = Bill(1, D(2026, 12, 15), "0,00");
  start.doc_date = start.from_date = D(2026, 12, 1);
  model.StartNew(start);
  model.SetBillAmount(Amt("10000,00"));
  EXPECT_EQ(model.Rec().podst_emeryt, Amt("10000,00"));

  StoreInAnotherProcess(kFirm, [&](dao::CdbDatabase& db) {
    StoreEarlierRow(db, M(2026, 11), NoPeselKey(ann), ann, "10000,00");
  });
  ContractRec typed = model.Rec();
  ContractSaveRequest q = Request(ann, &typed);
  q.yearSumsDate = model.ParametersDate();
  q.yearSums = model.YearSums();
  EXPECT_EQ(SaveContract(q, typed), ContractSaveResult::kSumsChanged);
  EXPECT_EQ(Numbers(), std::vector<std::string>{});  // nothing written

  ASSERT_TRUE(model.ReloadYearSums());
  EXPECT_EQ(model.Rec().podst_emeryt, Amt("5000,00"));
  typed = model.Rec();
  q.yearSums = model.YearSums();
  std::vector<std::uint8_t> bookmark;
  ASSERT_EQ(SaveContract(q, typed, &bookmark), ContractSaveResult::kSaved);
  dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
  rs.SetBookmark(bookmark);
  ContractRec stored;
  stored.Read(rs);
  ContractCalc c;
  c.Compute(stored);
  EXPECT_EQ(stored.podst_emeryt, Amt("5000,00"));
  EXPECT_EQ(c.ee_pension, Amt("488,00"));
}

// One reduction of the advance a month at the payer (PIT act art. 31b ust. 1,
// art. 41 ust. 1 from 2023): an outsider with PIT-2 at 1/12 for his
// contracts, no sickness insurance, two bills of 5 000,00 in September 2024.
// Each bears 11,26 % = 563,00 of contributions and costs of 20 % of 4 437,00 =
// 887,40: a base of 3 550 at 12 % = 426,00. The first paid takes the 300,00:
// 126; the second takes what is left, nothing: 426. Entered in the other
// order, the earlier bill stored later takes the reduction and the later one
// is recomputed in the same save and told; deleting the earlier one gives it
// back.
TEST_F(ContractStoreTest, OneReductionAMonthIsSharedByTheBillsInTheOrderPaid) {
  StorePublicParms();
  EeParmsRec p;
  p.Clear();
  p.SetFlag(eeflag::kUzChorob, false);
  p.b17_75 = 1;  // "w umowach"
  ASSERT_TRUE(p.SaveForMonth(kFirm, ann, CMonth(2024, 1)));
  auto enter = [&](int number, int day) {
    ContractRec r = Bill(number, MakePackedDate(2024, 9, day), "0,00");
    r.doc_date = r.from_date = MakePackedDate(2024, 9, 1);
    return EnterBill(kFirm, ann, BillPerson(), r, "5000,00");
  };
  auto advance = [&](const std::vector<std::uint8_t>& bookmark) {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("contract", dao::dbOpenTable);
    rs.SetBookmark(bookmark);
    ContractRec r;
    r.Read(rs);
    ContractCalc c;
    c.Compute(r);
    return c.advance.FormatPlain(true, 2) + "/" + r.pomn_zal.FormatPlain(true, 2);
  };
  const auto later = enter(2, 20);
  EXPECT_EQ(advance(later), "126,00/300,00");
  const std::size_t asked = answers.asked().size();
  const auto earlier = enter(1, 10);
  EXPECT_EQ(advance(earlier), "126,00/300,00");
  EXPECT_EQ(advance(later), "426,00/0,00");
  ASSERT_EQ(answers.asked().size(), asked + 1);
  EXPECT_EQ(answers.lastText(),
            "Zapisana zmiana zmieniła to, co z miesięcznego pomniejszenia zaliczki o kwotę "
            "zmniejszającą podatek "
            "(art. 31b ustawy o podatku dochodowym od osób fizycznych: jedno w miesiącu u "
            "płatnika) zostaje "
            "późniejszym wypłatom tych osób w miesiącu.\nPrzeliczono pomniejszenie i zaliczkę:\n- "
            "Nowak Anna, "
            "rachunek z 20.09.2024 (umowa nr 2/09/24): pomniejszenie 300,00 zł → 0,00 zł, zaliczka "
            "426,00 zł");
  ASSERT_TRUE(DeleteContract(kFirm, ann, earlier, false));
  EXPECT_EQ(advance(later), "126,00/300,00");
}

// The store checks what it accepts as the dialog does: a bill dated 1.03.2024
// under a contract performed from 1.04.2024 would land in March's PIT-4 and
// PIT-4R, and a bill of -100,00 would bear negative contributions; both are
// refused naming the bill, and nothing is written. A bill of 1.04 is stored.
TEST_F(ContractStoreTest, TheStoreRefusesABillBeforeItsPeriodAndANegativeAmount) {
  struct Case {
    const char* name;
    PackedDate bill;
    const char* amount;
    const char* told;  // nullptr: stored
  } const cases[] = {
      {"a bill before the period", MakePackedDate(2024, 3, 1), "1000,00",
       "Rachunek z 01.03.2024 do umowy nr 1/04/24 pracownika Nowak Anna: Data rachunku nie może "
       "być "
       "wcześniejsza niż data początkowa okresu wykonywania\nRachunek nie został zapisany."},
      {"a negative bill", MakePackedDate(2024, 4, 30), "-100,00",
       "Rachunek z 30.04.2024 do umowy nr 1/04/24 pracownika Nowak Anna: Kwota brutto rachunku nie "
       "może być "
       "ujemna. Rachunek poprawia się, zmieniając go, albo wystawia się osobny rachunek.\nRachunek "
       "nie został "
       "zapisany."},
      {"the bill of the period's first day", MakePackedDate(2024, 4, 1), "1000,00", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContractRec r = Bill(1, c.bill, c.amount);
    r.doc_date = r.from_date = MakePackedDate(2024, 4, 1);
    r.thru_date = MakePackedDate(2024, 4, 30);
    r.doc_amt = Amt("1000,00");
    r.podst_emeryt = r.podst_chorob = r.bill_amt;
    const std::size_t asked = answers.asked().size();
    const ContractSaveResult result = SaveContract(Request(ann, &r), r);
    if (c.told == nullptr) {
      EXPECT_EQ(result, ContractSaveResult::kSaved);
      EXPECT_EQ(answers.asked().size(), asked);
      EXPECT_EQ(Numbers().size(), 1u);
      continue;
    }
    EXPECT_EQ(result, ContractSaveResult::kRefused);
    EXPECT_EQ(answers.lastText(), c.told);
    EXPECT_EQ(Numbers(), std::vector<std::string>{});
  }
}

namespace {

// A bill whose amounts are each within the amount's range
// (922 337 203 685 477,58) but whose revenue is not holds null costs and tax;
// it is never stored (before, the null was stored as NULL and read back as
// 0,00): told by the figure, the bill and the person, nothing written. The
// control: a contract of specific work of 400 000 000 000 000,00 with as
// much PPK revenue is stored.
TEST_F(ContractStoreTest, ABillHoldingAFigurePastTheRangeIsNeverStored) {
  FirmBillParameters source(kFirm, ann);
  for (const std::int64_t each : {400000000000000, 600000000000000}) {
    SCOPED_TRACE(each);
    BillModel model(BillPerson(), source);
    ContractRec start = Bill(1, MakePackedDate(2024, 4, 10), "0,00");
    start.doc_date = start.from_date = MakePackedDate(2024, 4, 1);
    start.SetFlag(contractflag::kDzielo, true);
    model.StartNew(start);
    model.SetBillAmount(Zloty(each));
    model.SetPpkRevenue(Zloty(each));
    ContractRec typed = model.Rec();
    const std::size_t asked = answers.asked().size();
    const ContractSaveResult result = SaveContract(Request(ann, &typed), typed);
    if (each == 400000000000000) {
      EXPECT_EQ(result, ContractSaveResult::kSaved) << answers.lastText();
      Run("DELETE FROM contract");
      continue;
    }
    EXPECT_EQ(result, ContractSaveResult::kRefused);
    EXPECT_EQ(Numbers(), std::vector<std::string>{});
    ASSERT_EQ(answers.asked().size(), asked + 1);
    EXPECT_EQ(
        answers.lastText(),
        "„Koszty uzyskania” rachunku nr 1 pracownika Nowak Anna za KWI.2024 przekracza zakres "
        "kwoty.\nRachunek nie został zapisany.");
  }
}

}  // namespace
