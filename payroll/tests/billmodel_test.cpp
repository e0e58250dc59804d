#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contractstore.h"

#include <gtest/gtest.h>

#include <optional>

#include "payroll/tests/payrolltest.h"

namespace {

// The published figures in force in a month; the 2021 ones stand in for the
// years before.
ParmsRec ParmsAt(int year, int month) {
  const PublicParms* found = &kPublicParms[0];
  for (const PublicParms& p : kPublicParms)
    if (p.year * 12 + p.month <= year * 12 + month) found = &p;
  for (const PublicParms& p : kPublicParms2025And2026)
    if (p.year * 12 + p.month <= year * 12 + month) found = &p;
  return PublicParmsRec(*found);
}

class TableSource : public BillParameterSource {
 public:
  bool Load(PackedDate date, BillParameters& out) override {
    out.parms = ParmsAt(PackedYear(date), PackedMonth(date));
    out.ee = ee;
    out.year = sums;
    out.fpOtherBase = fpOther;
    out.ppkOtherPay = ppkOther;
    return true;
  }
  EeParmsRec ee;
  BillYearSums sums;
  CAmount fpOther;
  CAmount ppkOther;
};

struct Bill {
  PackedDate date;  // the bill date; the period runs from the 1st of its month
  PackedDate birth = D(1980, 3, 1);
  bool male = true;
  bool specificWork = false;
  ContractCostKind cost = ContractCostKind::kStandard;
  bool resident = true;
  const char* amount = "0,00";
  // The contract's stated amount, typed first (the bill follows it); null:
  // the bill's amount.
  const char* contractAmount = nullptr;
  const char* exemptBefore = "0,00";
  const char* authorBefore = "0,00";
  bool employed = false;
  std::uint8_t odlKoszty = 1;
  bool flatAsked = false;
  bool higherRate = false;
  const char* fpOther = "0,00";  // the person's other Labour Fund bases of the month
  bool voluntarySickness = true;  // the person's parameters carry sickness insurance
  bool pensionInsured = true;     // the parameters carry pension and disability insurance
  bool accidentInsured = true;    // the parameters carry accident insurance
  bool atEstablishment = false;   // "Wykonywana w zakładzie pracy"
  const char* pensionBefore = "0,00";  // the person's earlier bases of the year at the payer
  const char* title = "";              // the title of the person's parameters
  std::int16_t ppkBasic = 0;           // the employee's declared PPK basic rate, 0: no PPK
  const char* ppkOther = "0,00";       // the person's other PPK pay of the month
};

// A bill typed as a user types it: dates, then the kind, the contract's
// amount and the bill's, the flat-rate box when it shows, the costs and the
// higher rate.
struct Entered {
  TableSource source;
  std::optional<BillModel> model;

  explicit Entered(const Bill& b) {
    BillPerson person;
    person.birthDate = b.birth;
    person.male = b.male;
    if (b.employed) {
      EmploymentRec e;
      e.SetDefaults();
      e.from_date = D(PackedYear(b.date) - 1, 1, 1);
      person.employments.push_back(e);
    }
    source.ee.Clear();
    source.ee.odl_koszty = b.odlKoszty;
    source.ee.SetFlag(eeflag::kUzChorob, b.voluntarySickness);
    source.ee.SetFlag(eeflag::kUzEmeryt | eeflag::kUzRent, b.pensionInsured);
    source.ee.SetFlag(eeflag::kUzWypad, b.accidentInsured);
    source.sums.pensionBaseBefore = Amt(b.pensionBefore);
    source.sums.exemptRevenue = Amt(b.exemptBefore);
    source.sums.authorCosts = Amt(b.authorBefore);
    source.fpOther = Amt(b.fpOther);
    if (b.ppkBasic) {
      source.ee.ppk = 1;
      source.ee.ppk0_ee = CRatio(b.ppkBasic);
    }
    source.ppkOther = Amt(b.ppkOther);
    model.emplace(person, source);
    ContractRec r;
    r.doc_date = r.from_date = D(PackedYear(b.date), PackedMonth(b.date), 1);
    r.thru_date = r.bill_date = b.date;
    r.SetFlag(contractflag::kNonResident, !b.resident);
    r.bonus1_descr = "dodatek 1";
    r.bonus2_descr = "dodatek 2";
    r.tytul_ub = b.title;
    model->StartNew(r);
    if (b.atEstablishment) model->SetAtEstablishment(true);
    if (b.specificWork) model->SetSpecificWork(true);
    model->SetDocAmount(Amt(b.contractAmount ? b.contractAmount : b.amount));
    model->SetBillAmount(Amt(b.amount));
    if (model->Visible().flatRate) model->SetFlatRate(b.flatAsked);
    if (b.cost != ContractCostKind::kStandard) model->SetCostKind(b.cost);
    if (b.higherRate) model->SetHigherRate(true);
  }
};

}  // namespace

TEST(BillModelTest, TaxesAndRatesOfBillsAgainstHandComputations) {
  struct Case {
    const char* name;
    Bill bill;
    bool flatShown, flat, funds;
    const char* contributions;  // the employee's social contributions
    const char* cost;
    const char* taxDue;  // nullptr: not checked
    std::uint8_t ulgi;
    const char* cut2022;
    const char* label;
    bool higherShown;
  };
  using K = ContractCostKind;
  const Case cases[] = {
      {"resident's 250.00 over the 200.00 threshold",
       {.date = D(2024, 3, 15), .amount = "250,00", .flatAsked = true},
       false,
       false,
       true,
       "34,28",
       "43,14",
       "20,76",
       0,
       "0,00",
       "",
       true},
      {"non-resident's 250.00 at 20 %",
       {.date = D(2024, 3, 15), .resident = false, .amount = "250,00", .flatAsked = true},
       true,
       true,
       true,
       "34,28",
       "0,00",
       "50,00",
       0,
       "0,00",
       "",
       false},
      {"resident's 180.00 at the flat rate",
       {.date = D(2024, 3, 15), .amount = "180,00", .flatAsked = true},
       true,
       true,
       true,
       "24,68",
       "0,00",
       "21,60",
       0,
       "0,00",
       "",
       false},
      {"specific work without employment",
       {.date = D(2024, 3, 15), .specificWork = true, .amount = "1000,00"},
       false,
       false,
       false,
       "0,00",
       "200,00",
       "96,00",
       0,
       "0,00",
       "",
       true},
      {"specific work during an employment",
       {.date = D(2024, 3, 15), .specificWork = true, .amount = "1000,00", .employed = true},
       false,
       false,
       true,
       "137,10",
       "172,58",
       "82,80",
       0,
       "0,00",
       "",
       true},
      {"a man of 61",
       {.date = D(2024, 3, 15), .birth = D(1963, 1, 15), .amount = "1000,00"},
       false,
       false,
       false,
       "137,10",
       "172,58",
       "82,80",
       0,
       "0,00",
       "",
       true},
      {"a woman of 56",
       {.date = D(2024, 3, 15), .birth = D(1968, 1, 15), .male = false, .amount = "1000,00"},
       false,
       false,
       false,
       "137,10",
       "172,58",
       "82,80",
       0,
       "0,00",
       "",
       true},
      {"a man of 69 before July 2009",
       {.date = D(2009, 6, 15), .birth = D(1940, 1, 15), .amount = "1000,00"},
       false,
       false,
       true,
       "137,10",
       "172,58",
       nullptr,
       0,
       "0,00",
       "",
       true},
      {"costs as in employment, the raised ones",
       {.date = D(2024, 3, 15), .cost = K::kAsEmployment, .amount = "5000,00", .odlKoszty = 2},
       false,
       false,
       true,
       "685,50",
       "300,00",
       "481,80",
       0,
       "0,00",
       "",
       true},
      {"the 25-year-old",
       {.date = D(2024, 3, 15), .birth = D(1998, 6, 1), .amount = "3000,00"},
       false,
       false,
       true,
       "411,30",
       "517,74",
       "0,00",
       1,
       "0,00",
       "(zerowy PIT dla młodych)",
       false},
      // Art. 21 ust. 1 pkt 148 exempts pay and mandates only: a 25-year-old's
      // specific work is taxed, 20 % costs (art. 22 ust. 9 pkt 4), 800 at 12 %.
      {"the 25-year-old's specific work",
       {.date = D(2025, 5, 30), .birth = D(2000, 1, 15), .specificWork = true, .amount = "1000,00"},
       false,
       false,
       false,
       "0,00",
       "200,00",
       "96,00",
       0,
       "0,00",
       "",
       true},
      {"the young crossing the yearly limit with 15970.80 left",
       {.date = D(2024, 3, 15),
        .birth = D(1998, 6, 1),
        .amount = "20000,00",
        .exemptBefore = "69557,20"},
       false,
       false,
       true,
       "2742,00",
       "3451,60",
       "333,72",
       1,
       "0,00",
       "(zerowy PIT dla młodych)",
       false},
      {"the young whose limit the payroll used up",
       {.date = D(2024, 3, 15),
        .birth = D(1998, 6, 1),
        .amount = "3000,00",
        .exemptBefore = "85528,00"},
       false,
       false,
       true,
       "411,30",
       "517,74",
       "248,52",
       0,
       "0,00",
       "",
       true},
      {"a large bill at the lowest rate",
       {.date = D(2024, 3, 15), .amount = "200000,00"},
       false,
       false,
       true,
       "27420,00",
       "34516,00",
       "16567,68",
       0,
       "0,00",
       "",
       true},
      {"a large bill at the higher rate asked",
       {.date = D(2024, 3, 15), .amount = "200000,00", .higherRate = true},
       false,
       false,
       true,
       "27420,00",
       "34516,00",
       "44180,48",
       0,
       "0,00",
       "",
       true},
      {"a base of 90000 in November 2019 at 17 %",
       {.date = D(2019, 11, 15),
        .specificWork = true,
        .cost = K::kAsEmployment,
        .amount = "90000,00",
        .odlKoszty = 0},
       false,
       false,
       false,
       "0,00",
       "0,00",
       "15300,00",
       0,
       "0,00",
       "",
       true},
      {"author's costs stop at the 2024 cap",
       {.date = D(2024, 3, 15),
        .specificWork = true,
        .cost = K::kAuthor,
        .amount = "10000,00",
        .authorBefore = "119000,00"},
       false,
       false,
       false,
       "0,00",
       "1000,00",
       "1080,00",
       0,
       "0,00",
       "",
       true},
      {"author's costs stop at the 2021 cap",
       {.date = D(2021, 5, 10),
        .specificWork = true,
        .cost = K::kAuthor,
        .amount = "2000,00",
        .authorBefore = "85000,00"},
       false,
       false,
       false,
       "0,00",
       "528,00",
       "250,24",
       0,
       "0,00",
       "",
       true},
      {"the deferral of March 2022",
       {.date = D(2022, 3, 15), .amount = "3000,00"},
       false,
       false,
       true,
       "411,30",
       "517,74",
       "352,07",
       0,
       "201,00",
       "",
       true},
      {"no deferral in July 2022",
       {.date = D(2022, 7, 15), .amount = "3000,00"},
       false,
       false,
       true,
       "411,30",
       "517,74",
       "248,52",
       0,
       "0,00",
       "",
       true},
      {"no deferral above 12800.00",
       {.date = D(2022, 3, 15), .amount = "13000,00"},
       false,
       false,
       true,
       "1782,30",
       "2243,54",
       "1525,58",
       0,
       "0,00",
       "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entered e(c.bill);
    const BillModel& m = *e.model;
    const ContractRec& r = m.Rec();
    EXPECT_EQ(m.Visible().flatRate, c.flatShown);
    EXPECT_EQ(r.IsFlatRate(), c.flat);
    EXPECT_EQ(r.rt_fp.GetValue() != 0, c.funds);
    EXPECT_EQ(m.Calc().EmployeeTotal(), Amt(c.contributions));
    EXPECT_EQ(r.cost, Amt(c.cost));
    if (c.taxDue != nullptr) {
      EXPECT_EQ(r.tax_due, Amt(c.taxDue));
    }
    EXPECT_EQ(r.ulgi, c.ulgi);
    EXPECT_EQ(r.cut2022, Amt(c.cut2022));
    EXPECT_EQ(m.Visible().reliefLabel, c.label);
    EXPECT_EQ(m.Visible().higherRate, c.higherShown);
    // What the dialog shows is what every reader computes from the row.
    ContractCalc again;
    again.Compute(r);
    EXPECT_EQ(again.advance, m.Calc().advance);
  }
}

// Art. 30 ust. 1 pkt 5a: the 12 % flat rate takes revenue of a mandate whose
// amount stated in the contract is at most 200 zł, with someone who is not the
// payer's employee. The contract's amount decides, not the bill's, whichever of
// the two is typed first; a contract without a stated amount is never flat.
// An outsider without voluntary sickness insurance, 30.06.2025: by the scale a
// bill of 150,00 bears 16,89 of contributions (9,76 % + 1,5 %), costs 20 % of
// 133,11 = 26,62, a base of 106 and 12,72 of tax, an advance of 13 (art. 41
// ust. 1); flat, 200,00 x 12 % = 24,00 with no costs.
TEST(BillModelTest, TheFlatRateTakesTheContractsStatedAmountInEveryOrderOfTyping) {
  struct Step {
    enum { kContract, kBill, kSpecificWork } field;
    const char* amount;
  };
  struct Case {
    const char* name;
    std::vector<Step> typed;
    bool flat, shown;
    const char* cost;
    const char* taxDue;
    const char* advance;
  } const cases[] = {
      {"contract of 300,00 first, then the bill of 150,00",
       {{Step::kContract, "300,00"}, {Step::kBill, "150,00"}},
       false,
       false,
       "26,62",
       "12,72",
       "13,00"},
      {"the bill of 150,00 first, then the contract of 300,00",
       {{Step::kBill, "150,00"}, {Step::kContract, "300,00"}},
       false,
       false,
       "26,62",
       "12,72",
       "13,00"},
      {"a bill of 150,00 of a contract without a stated amount",
       {{Step::kBill, "150,00"}},
       false,
       false,
       "26,62",
       "12,72",
       "13,00"},
      {"a contract of 200,00, the bill following it",
       {{Step::kContract, "200,00"}},
       true,
       true,
       "0,00",
       "24,00",
       "24,00"},
      {"the bill of 200,00 first, then the contract of 200,00",
       {{Step::kBill, "200,00"}, {Step::kContract, "200,00"}},
       true,
       true,
       "0,00",
       "24,00",
       "24,00"},
      {"a contract of 150,00 retyped to 300,00",
       {{Step::kContract, "150,00"}, {Step::kContract, "300,00"}, {Step::kBill, "150,00"}},
       false,
       false,
       "26,62",
       "12,72",
       "13,00"},
      {"a contract of 300,00 retyped to 150,00",
       {{Step::kBill, "150,00"}, {Step::kContract, "300,00"}, {Step::kContract, "150,00"}},
       true,
       true,
       "0,00",
       "18,00",
       "18,00"},
      {"specific work of 150,00 is flat too (art. 13 pkt 8)",
       {{Step::kSpecificWork, nullptr}, {Step::kContract, "150,00"}},
       true,
       true,
       "0,00",
       "18,00",
       "18,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entered e({.date = D(2025, 6, 30), .voluntarySickness = false});
    BillModel& m = *e.model;
    ASSERT_FALSE(m.Rec().IsFlatRate());
    for (const Step& s : c.typed) {
      if (s.field == Step::kContract) m.SetDocAmount(Amt(s.amount));
      if (s.field == Step::kBill) m.SetBillAmount(Amt(s.amount));
      if (s.field == Step::kSpecificWork) m.SetSpecificWork(true);
    }
    EXPECT_EQ(m.Rec().IsFlatRate(), c.flat);
    EXPECT_EQ(m.Visible().flatRate, c.shown);
    EXPECT_EQ(m.Rec().cost, Amt(c.cost));
    EXPECT_EQ(m.Rec().tax_due, Amt(c.taxDue));
    EXPECT_EQ(m.Calc().advance, Amt(c.advance));
    // Not offered, the box cannot be ticked either.
    if (!c.shown) {
      m.SetFlatRate(true);
      EXPECT_FALSE(m.Rec().IsFlatRate());
    }
  }
}

TEST(BillModelTest, TypedValuesFollowTheDesignedChain) {
  // 2021: a deductible health of 15.00 against a tax due typed as 10.00.
  Entered e({.date = D(2021, 5, 10), .amount = "224,30"});
  BillModel& m = *e.model;
  EXPECT_EQ(m.Calc().health_base, Amt("193,55"));
  m.SetTaxDue(Amt("10,00"));
  EXPECT_EQ(m.Calc().health_deducted, Amt("10,00"));
  EXPECT_EQ(m.Calc().advance, CAmount());
  EXPECT_EQ(m.Rec().zdrow_potrac, Amt("7,42"));
  EXPECT_EQ(m.Calc().net_pay, Amt("176,13"));

  // The bases follow the bill while they equal it; a typed base stays.
  m.SetBillAmount(Amt("500,00"));
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("500,00"));
  m.SetPensionBase(Amt("400,00"));
  m.SetBillAmount(Amt("600,00"));
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("400,00"));
  EXPECT_EQ(m.Rec().podst_chorob, Amt("600,00"));

  // A further bill of the contract keeps its taxation by the scale (the flat
  // rate kept for a clone would tax 600.00 at the flat rate).
  ContractRec clone = m.Rec();
  clone.bill_date = D(2021, 6, 30);
  m.StartNew(clone, true);
  EXPECT_FALSE(m.Rec().IsFlatRate());
  EXPECT_FALSE(m.Visible().flatRate);

  // A stored bill shows its saved cost, tax and withheld health.
  ContractRec stored = m.Rec();
  stored.cost = Amt("1,00");
  stored.tax_due = Amt("2,00");
  stored.zdrow_potrac = Amt("3,00");
  m.StartExisting(stored);
  EXPECT_EQ(m.Rec().cost, Amt("1,00"));
  EXPECT_EQ(m.Rec().tax_due, Amt("2,00"));
  EXPECT_EQ(m.Rec().zdrow_potrac, Amt("3,00"));
}

// A bill's Labour Fund: the person's rate, due only where his month at the
// payer (his other bills and his employment base of the month beside this
// bill) reaches the minimum wage: 3 490,00 in May 2023, 4 242,00 in 2024.
TEST(BillModelTest, TheLabourFundTakesThePersonsMonthAtThePayer) {
  struct Case {
    const char* name;
    Bill bill;
    const char* fp;
  } const cases[] = {
      {"a mandate below the minimum wage", {.date = D(2023, 5, 15), .amount = "3000,00"}, "0,00"},
      {"a mandate of the minimum wage", {.date = D(2023, 5, 15), .amount = "3490,00"}, "85,51"},
      {"beside an employment base of 2 121,00",
       {.date = D(2024, 3, 15), .amount = "1000,00", .employed = true, .fpOther = "2121,00"},
       "0,00"},
      {"beside an employment base of 6 000,00",
       {.date = D(2024, 3, 15), .amount = "1000,00", .employed = true, .fpOther = "6000,00"},
       "24,50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entered e(c.bill);
    const ContractCalc calc = e.model->Calc();
    EXPECT_EQ(e.model->Rec().rt_fp.GetValue(), 245);
    EXPECT_EQ(calc.labour_fund, Amt(c.fp));
    EXPECT_EQ(calc.EmployerTotal(), calc.er_pension + calc.er_disability + calc.accident + Amt(c.fp) + calc.fgsp);
  }
}

// A non-resident's flat-rate bill (PIT act art. 29 ust. 1 pkt 1): 20 %;
// with a certificate of residence the treaty's rate (art. 29 ust. 2), 10 %
// or 0 %. 250,00 at 20 % is 50,00, at 10 % 25,00, at 0 % nothing; the boxes
// show only for such a bill, the rate only with the certificate.
TEST(BillModelTest, ACertificateOfResidenceTakesTheTreatysRate) {
  Entered e({.date = D(2025, 3, 15), .resident = false, .amount = "250,00", .flatAsked = true});
  ASSERT_TRUE(e.model->Rec().IsArt29());
  EXPECT_TRUE(e.model->Visible().residenceCertificate);
  EXPECT_FALSE(e.model->Visible().treatyRate);
  EXPECT_EQ(e.model->Calc().advance, Amt("50,00"));
  e.model->SetResidenceCertificate(true);
  EXPECT_TRUE(e.model->Visible().treatyRate);
  EXPECT_EQ(e.model->Calc().advance, CAmount());  // the treaty's rate not yet typed: 0 %
  e.model->SetRate(BillRate::kTreaty, CRatio(1000));
  EXPECT_EQ(e.model->Rec().Art29Rate(), CRatio(1000));
  EXPECT_EQ(e.model->Calc().advance, Amt("25,00"));
  e.model->SetResidenceCertificate(false);
  EXPECT_EQ(e.model->Calc().advance, Amt("50,00"));

  Entered resident({.date = D(2025, 3, 15), .amount = "180,00", .flatAsked = true});
  EXPECT_FALSE(resident.model->Visible().residenceCertificate);
  // A treaty never raises the 20 %.
  ContractRec above = e.model->Rec();
  above.SetFlag(contractflag::kResidenceCertificate, true);
  above.rt_umowa = CRatio(2500);
  EXPECT_EQ(CheckBillForSaving(above).control, 2384);
}

// A bill of the payer's own employee: no flat 12 % (PIT act art. 30 ust. 1
// pkt 5a), the advance of art. 41; sickness insurance compulsory (social
// insurance act art. 8 ust. 2a, art. 11 ust. 1). Rates of 2025 (as the
// 2024 row): pension 9,76 %, disability 1,50 %, sickness 2,45 %, costs 20 %,
// scale 12 %, health 9 % with nothing deducted. 150,00 of an employee:
// contributions 14,64 + 2,25 + 3,68 = 20,57, health base 129,43, costs 25,89,
// base 103,54 -> 104, tax 12,48, advance 12, health 11,65, net
// 129,43 - 12 - 11,65 = 105,78. Of a stranger at the flat rate: tax 18,00 of
// 150, net 132,00.
TEST(BillModelTest, ThePayersOwnEmployeeHasNoFlatRateAndIsInsuredForSickness) {
  struct Case {
    const char* name;
    Bill bill;
    bool flatEnabled, flat, sicknessEditable;
    const char* contributions;
    const char* cost;
    const char* taxDue;
    const char* advance;
    const char* net;
  } const cases[] = {
      {"specific work of an employee, the flat rate asked",
       {.date = D(2025, 6, 30), .specificWork = true, .amount = "150,00", .employed = true, .flatAsked = true,
        .voluntarySickness = false},
       false, false, false, "20,57", "25,89", "12,48", "12,00", "105,78"},
      {"a mandate of an employee, the flat rate asked",
       {.date = D(2025, 6, 30), .amount = "150,00", .employed = true, .flatAsked = true, .voluntarySickness = false},
       false, false, false, "20,57", "25,89", "12,48", "12,00", "105,78"},
      {"specific work of a stranger at the flat rate",
       {.date = D(2025, 6, 30), .specificWork = true, .amount = "150,00", .flatAsked = true},
       true, true, true, "0,00", "0,00", "18,00", "18,00", "132,00"},
      {"a mandate of a stranger without voluntary sickness",
       {.date = D(2025, 6, 30), .amount = "150,00", .voluntarySickness = false},
       true, false, true, "16,89", "26,62", "12,72", "13,00", "108,13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entered e(c.bill);
    BillModel& m = *e.model;
    EXPECT_TRUE(m.Visible().flatRate);
    EXPECT_EQ(m.Visible().flatRateEnabled, c.flatEnabled);
    EXPECT_EQ(m.Rec().IsFlatRate(), c.flat);
    EXPECT_EQ(m.Visible().sicknessRate, c.sicknessEditable);
    const ContractCalc calc = m.Calc();
    EXPECT_EQ(calc.EmployeeTotal(), Amt(c.contributions));
    EXPECT_EQ(m.Rec().cost, Amt(c.cost));
    EXPECT_EQ(m.Rec().tax_due, Amt(c.taxDue));
    EXPECT_EQ(calc.advance, Amt(c.advance));
    EXPECT_EQ(calc.net_pay, Amt(c.net));
    // Typing a sickness rate of 0 leaves an employee insured.
    m.SetRate(BillRate::kSickness, CRatio());
    EXPECT_EQ(m.Rec().rt_chorob.GetValue() != 0, !c.sicknessEditable);
  }
}

// A flat-rate bill of an employee stored before is taxed by the scale when it
// is opened, and saying so is the dialog's; its row then computes as above.
TEST(BillModelTest, AStoredFlatRateBillOfAnEmployeeIsTaxedByTheScaleOnOpening) {
  Entered stranger({.date = D(2025, 6, 30), .specificWork = true, .amount = "150,00", .flatAsked = true});
  ContractRec stored = stranger.model->Rec();
  ASSERT_TRUE(stored.IsFlatRate());
  stored.rt_ee_emeryt = CRatio(976);
  stored.rt_ee_rent = CRatio(150);
  stored.rt_chorob = CRatio(245);
  stored.rt_zdrow = CRatio(900);
  Entered employee({.date = D(2025, 6, 30), .specificWork = true, .amount = "150,00", .employed = true});
  BillModel& m = *employee.model;
  m.StartExisting(stored);
  EXPECT_TRUE(m.StoredFlatRateRefused());
  EXPECT_FALSE(m.Rec().IsFlatRate());
  EXPECT_EQ(m.Rec().cost, Amt("25,89"));
  EXPECT_EQ(m.Rec().tax_due, Amt("12,48"));
  ContractCalc saved;
  saved.Compute(m.Rec());
  EXPECT_EQ(saved.advance, Amt("12,00"));
  EXPECT_EQ(saved.net_pay, Amt("105,78"));
  // A stored bill of the scale opens as it was saved.
  m.StartExisting(m.Rec());
  EXPECT_FALSE(m.StoredFlatRateRefused());
}

// Accident insurance by the social insurance act art. 12 (t.j. Dz.U. 2024
// poz. 497). Ust. 1: whoever is insured for pension and disability is insured
// against accidents; ust. 2 leaves out only the unemployed, members of the
// European Parliament and the persons of art. 6 ust. 1 pkt 2, 11, 19-22, art.
// 6a and art. 7, none of them a mandate's title. So from 1 January 2010 (the
// act of 24 April 2009 gave ust. 1 this wording) a mandate bearing pension and
// disability insurance bears it wherever the work is done, also when that
// insurance is voluntary (art. 9 ust. 2: employed elsewhere at the minimum
// wage), whatever the parameters' box says; before 2010 an outsider's mandate
// bore it only for work at the payer's establishment. The payer's own
// employee's mandate or specific work is his employment for insurance (art. 8
// ust. 2a), so it bears it always, before 2010 too. Specific work of anyone
// else and a student's mandate (art. 6 ust. 4: no pension insurance under 26)
// bear none. At 1,67 %: 2 000,00 x 1,67 % = 33,40; 150,00 x 1,67 % = 2,505,
// rounded half up to 2,51.
TEST(BillModelTest, AccidentInsuranceFollowsTheLawOfTheBillsDate) {
  struct Case {
    const char* name;
    Bill bill;
    const char* accident;
    bool boxEnabled;  // "Wykonywana w zakładzie pracy" still decides
  } const cases[] = {
      {"a mandate of December 2026 away from the establishment", {.date = D(2026, 12, 15), .amount = "2000,00"},
       "33,40", false},
      {"a mandate of the first working day of 2010", {.date = D(2010, 1, 4), .amount = "2000,00"}, "33,40", false},
      {"the own employee's mandate of 2026",
       {.date = D(2026, 12, 15), .amount = "150,00", .employed = true, .accidentInsured = false},
       "2,51", false},
      {"the own employee's specific work of 2026",
       {.date = D(2026, 12, 15), .specificWork = true, .amount = "150,00", .employed = true},
       "2,51", false},
      {"the own employee's mandate of 2009 away from the establishment",
       {.date = D(2009, 12, 15), .amount = "2000,00", .employed = true},
       "33,40", false},
      {"the own employee's specific work of 2009 away from the establishment",
       {.date = D(2009, 12, 15), .specificWork = true, .amount = "2000,00", .employed = true,
        .accidentInsured = false},
       "33,40", false},
      {"a stranger's specific work of 2026",
       {.date = D(2026, 12, 15), .specificWork = true, .amount = "2000,00", .flatAsked = false},
       "0,00", false},
      {"a student under 26 on a mandate of 2026",
       {.date = D(2026, 12, 15), .birth = D(2003, 5, 1), .amount = "2000,00", .pensionInsured = false,
        .accidentInsured = false},
       "0,00", false},
      {"a mandate of 2026 insured voluntarily, the parameters' box unticked",
       {.date = D(2026, 12, 15), .amount = "2000,00", .voluntarySickness = false, .accidentInsured = false},
       "33,40", false},
      {"an outsider's mandate of December 2009 away from the establishment",
       {.date = D(2009, 12, 15), .amount = "2000,00"}, "0,00", true},
      {"an outsider's mandate of December 2009 at the establishment",
       {.date = D(2009, 12, 15), .amount = "2000,00", .atEstablishment = true},
       "33,40", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entered e(c.bill);
    const ContractCalc calc = e.model->Calc();
    EXPECT_EQ(calc.accident, Amt(c.accident));
    EXPECT_EQ(e.model->Visible().atEstablishment, c.boxEnabled);
    EXPECT_EQ(calc.EmployerTotal(), calc.er_pension + calc.er_disability + Amt(c.accident) + calc.labour_fund +
                                        calc.fgsp);
    // Where the box no longer decides, ticking it changes nothing.
    e.model->SetAtEstablishment(!c.bill.atEstablishment);
    if (!c.boxEnabled) {
      EXPECT_EQ(e.model->Calc().accident, Amt(c.accident));
    }
    // "Rekalkuluj" takes the same rule again.
    e.model->SetAtEstablishment(c.bill.atEstablishment);
    e.model->Recalculate();
    EXPECT_EQ(e.model->Calc().accident, Amt(c.accident));
  }
}

// A new bill whose person's parameters carry no title proposes the one of its
// insurance: 0411 0 0 for a mandate, 0110 0 0 for the payer's own employee
// (as his employment does), none for a stranger's specific work; the
// parameters' title and a typed one stay.
TEST(BillModelTest, ANewBillProposesTheTitleOfItsInsurance) {
  Entered stranger({.date = D(2026, 12, 15), .amount = "2000,00"});
  EXPECT_EQ(stranger.model->Rec().tytul_ub, "041100");
  EXPECT_TRUE(stranger.model->TitleProposed());
  stranger.model->SetSpecificWork(true);
  EXPECT_EQ(stranger.model->Rec().tytul_ub, "");
  stranger.model->SetSpecificWork(false);
  EXPECT_EQ(stranger.model->Rec().tytul_ub, "041100");
  stranger.model->SetTitle("041110");
  stranger.model->SetSpecificWork(true);
  EXPECT_EQ(stranger.model->Rec().tytul_ub, "041110");
  EXPECT_FALSE(stranger.model->TitleProposed());

  Entered employee({.date = D(2026, 12, 15), .amount = "150,00", .employed = true});
  EXPECT_EQ(employee.model->Rec().tytul_ub, "011000");
  Entered parameters({.date = D(2026, 12, 15), .amount = "150,00", .title = "091000"});
  EXPECT_EQ(parameters.model->Rec().tytul_ub, "091000");
  EXPECT_FALSE(parameters.model->TitleProposed());
}

// The pension and disability base of a bill stops at the yearly limit (social
// insurance act art. 19 ust. 1: 282 600,00 in 2026, 260 190,00 in 2025) less
// the person's bases that came before it at the payer. 2026, 275 000,00
// before: 7 600,00 left of a 10 000,00 bill, pension 9,76 % = 741,76 each
// side, disability 1,50 % = 114,00 and 6,50 % = 494,00; sickness and accident
// on the whole 10 000,00 (245,00 and 167,00); health base 10 000,00 -
// 741,76 - 114,00 - 245,00 = 8 899,24. 2025, 255 000,00 before: 5 190,00 of
// 8 000,00, pension 506,54, disability 77,85.
TEST(BillModelTest, ThePensionBaseStopsAtTheYearlyLimit) {
  struct Case {
    const char* name;
    Bill bill;
    const char* base;
    const char* eePension;
    const char* eeDisability;
  } const cases[] = {
      {"12 600,00 left of 2026", {.date = D(2026, 12, 15), .amount = "10000,00", .pensionBefore = "270000,00"},
       "10000,00", "976,00", "150,00"},
      {"7 600,00 left of 2026", {.date = D(2026, 12, 15), .amount = "10000,00", .pensionBefore = "275000,00"},
       "7600,00", "741,76", "114,00"},
      {"the limit passed", {.date = D(2026, 12, 15), .amount = "10000,00", .pensionBefore = "290000,00"}, "0,00",
       "0,00", "0,00"},
      {"5 190,00 left of 2025", {.date = D(2025, 12, 15), .amount = "8000,00", .pensionBefore = "255000,00"},
       "5190,00", "506,54", "77,85"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entered e(c.bill);
    const ContractCalc calc = e.model->Calc();
    EXPECT_EQ(e.model->Rec().podst_emeryt, Amt(c.base));
    EXPECT_EQ(e.model->Rec().podst_chorob, Amt(c.bill.amount));
    EXPECT_EQ(calc.ee_pension, Amt(c.eePension));
    EXPECT_EQ(calc.er_pension, Amt(c.eePension));
    EXPECT_EQ(calc.ee_disability, Amt(c.eeDisability));
  }
  Entered e({.date = D(2026, 12, 15), .amount = "10000,00", .pensionBefore = "275000,00"});
  BillModel& m = *e.model;
  ContractCalc calc = m.Calc();
  EXPECT_EQ(calc.er_disability, Amt("494,00"));
  EXPECT_EQ(calc.sickness, Amt("245,00"));
  EXPECT_EQ(calc.accident, Amt("167,00"));
  EXPECT_EQ(calc.health_base, Amt("8899,24"));
  // A lower amount fits the limit whole; a higher one stops at it again.
  m.SetBillAmount(Amt("5000,00"));
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("5000,00"));
  m.SetBillAmount(Amt("9000,00"));
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("7600,00"));
  // A typed base stays with the amount; "Rekalkuluj" takes the limit again.
  m.SetPensionBase(Amt("3000,00"));
  m.SetBillAmount(Amt("9500,00"));
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("3000,00"));
  m.Recalculate();
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("7600,00"));
  // A stored bill opens with its saved base; a further bill of it takes its
  // own place in the year.
  ContractRec stored = m.Rec();
  stored.podst_emeryt = Amt("7000,00");
  m.StartExisting(stored);
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("7000,00"));
  m.StartNew(stored, true);
  EXPECT_EQ(m.Rec().podst_emeryt, Amt("7600,00"));
}

// PPK act art. 27 ust. 2 on a mandate bill: the declared 0,5 % only while the
// month's pay (the bill and the person's other pay of the month at the payer)
// is at most 1,2 × 4 806,00 = 5 767,20 in March 2026; above it 2 %. The rate
// follows the amount while it is the one the parameters gave; a typed one
// stays.
TEST(BillModelTest, TheReducedPpkRateOnlyUpToOnePointTwoMinimumWages) {
  struct Case {
    const char* name;
    const char* amount;
    const char* otherPay;
    int rate;
    const char* ee;
  };
  const Case cases[] = {
      {"6 000,00 alone: 2 % is 120,00", "6000,00", "0,00", 200, "120,00"},
      {"5 000,00 alone: 0,5 % is 25,00", "5000,00", "0,00", 50, "25,00"},
      {"5 000,00 with 800,00 of a list of the month", "5000,00", "800,00", 200, "100,00"},
  };
  for (const Case& c : cases) {
    Entered e({.date = D(2026, 3, 20), .amount = c.amount, .ppkBasic = 50, .ppkOther = c.otherPay});
    EXPECT_EQ(e.model->Rec().rt_ee_ppk.GetValue(), c.rate) << c.name;
    EXPECT_EQ(e.model->Calc().ee_ppk, Amt(c.ee)) << c.name;
  }
  Entered e({.date = D(2026, 3, 20), .amount = "5000,00", .ppkBasic = 50});
  EXPECT_EQ(e.model->Rec().rt_ee_ppk.GetValue(), 50);
  e.model->SetBillAmount(Amt("6000,00"));
  EXPECT_EQ(e.model->Rec().rt_ee_ppk.GetValue(), 200);
  e.model->SetRate(BillRate::kEePpk, CRatio(100));
  e.model->SetBillAmount(Amt("7000,00"));
  EXPECT_EQ(e.model->Rec().rt_ee_ppk.GetValue(), 100);
}
