#include "payroll/compute/grossnet.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "payroll/lists/entryedit.h"
#include "payroll/tests/payrolltest.h"

namespace {

// The published figures in force in a month.
ParmsRec ParmsOf(int year, int month) {
  const PublicParms* found = nullptr;
  for (const PublicParms& p : kPublicParms)
    if (p.year * 12 + p.month <= year * 12 + month) found = &p;
  return PublicParmsRec(*found);
}

// An employee of the defaults (FP and FGŚP, costs and one reducing amount),
// a list paid on the given day in the month of its list.
PayrollInputs Inputs(int year, int month, int payDay, PayrollSite site = PayrollSite::kBatch) {
  PayrollInputs in;
  in.site = site;
  const int m = year * 12 + month - 1;
  in.months = {m, m, m + 1, MakePackedDate(year, month, payDay)};
  in.parms = ParmsOf(year, month);
  in.ee.Clear();
  in.ee.SetFlag(eeflag::kN0pit, true);  // no youth relief unless a case asks
  in.birthDate = MakePackedDate(1980, 3, 1);
  in.male = true;
  return in;
}

PayrollEntry Compute(const PayrollInputs& in, const char* basic, PayrollEntry row = {}) {
  row.basic_salary = Amt(basic);
  PayrollChain chain(row, in);
  chain.ApplyRates();
  chain.RunAll();
  return row;
}

// Every amount of a row, for comparing whole rows.
std::vector<CAmount> Figures(const PayrollEntry& e) {
  std::vector<CAmount> v = {e.basic_salary, e.urlopowe, e.premia_brutto, e.poza_zus, e.dochod1, e.sick_pay,
                            e.zasilki_zus, e.gross, e.income, e.cost, e.tax_base, e.tax_due, e.zdrow_odl, e.zal,
                            e.zasil_rodzin, e.zasil_pieleg, e.zdrow_potrac, e.payment, e.podst_zus,
                            e.podst_emeryt, e.podst_zdrow, e.ee_emeryt, e.ee_rent, e.chorob, e.zdrow, e.er_emeryt,
                            e.er_rent, e.wypad, e.fp, e.fgsp, e.ee_ppk, e.er_ppk, e.dochod0, e.kl_sr, e.cut2022,
                            e.unions};
  for (const CAmount& b : e.bonus) v.push_back(b);
  v.push_back(CAmount::FromRaw(e.ulgi));
  return v;
}

}  // namespace

TEST(PayrollFormulas, MiddleClassReliefDeferralAndProration) {
  struct Case {
    const char* revenue;
    const char* relief;
  } reliefs[] = {
      {"5700,99", "0,00"},  {"5701,00", "1,92"},     {"8549,00", "1121,02"},
      {"8549,01", "1121,93"}, {"11141,00", "1,27"}, {"11141,01", "0,00"},
  };
  for (const Case& c : reliefs) EXPECT_EQ(ComputeMiddleClassRelief(Amt(c.revenue)), Amt(c.relief)) << c.revenue;

  struct Deferral {
    const char* d;
    const char* before;
    const char* revenue;
    const char* result;
  } deferrals[] = {
      {"-50,00", "30,00", "5000,00", "-30,00"}, {"-20,00", "30,00", "5000,00", "-20,00"},
      {"-50,00", "0,00", "5000,00", "0,00"},    {"421,00", "0,00", "12800,00", "421,00"},
      {"421,00", "0,00", "12800,01", "0,00"},
  };
  for (const Deferral& c : deferrals)
    EXPECT_EQ(ComputeAdvanceDeferral2022(Amt(c.d), Amt(c.before), Amt(c.revenue)), Amt(c.result)) << c.d;

  // Rule 2: by the day first, 5000.00 / 30 = 166.67.
  EXPECT_EQ(ProrateAmount(Amt("5000,00"), 15, 30), Amt("2500,05"));
  EXPECT_EQ(ProrateAmount(Amt("6000,00"), 15, 30), Amt("3000,00"));
  // The share of the cap's excess: exact, rounded once.
  EXPECT_EQ(MulDivRound2(Amt("3280,00"), Amt("6000,00"), Amt("8000,00")), Amt("2460,00"));
  EXPECT_EQ(MulDivRound2(Amt("1,00"), Amt("1,00"), Amt("3,00")), Amt("0,33"));
  EXPECT_EQ(MulDivRound2(Amt("1,00"), Amt("2,00"), Amt("3,00")), Amt("0,67"));
}

TEST(PayrollChainTest, AWholeMonthOf2024FromGrossToNet) {
  const PayrollEntry e = Compute(Inputs(2024, 1, 31), "6000,00");
  struct Expect {
    const char* name;
    CAmount value;
    const char* amount;
  } expected[] = {
      {"podst_zus", e.podst_zus, "6000,00"}, {"ee_emeryt", e.ee_emeryt, "585,60"}, {"ee_rent", e.ee_rent, "90,00"},
      {"chorob", e.chorob, "147,00"},        {"er_emeryt", e.er_emeryt, "585,60"}, {"er_rent", e.er_rent, "390,00"},
      {"wypad", e.wypad, "100,20"},          {"fp", e.fp, "147,00"},               {"fgsp", e.fgsp, "6,00"},
      {"podst_zdrow", e.podst_zdrow, "5177,40"}, {"zdrow", e.zdrow, "465,97"},   {"income", e.income, "5177,40"},
      {"cost", e.cost, "250,00"},            {"tax_base", e.tax_base, "4927,40"},  {"tax_due", e.tax_due, "291,24"},
      {"zal", e.zal, "291,00"},              {"payment", e.payment, "4420,43"},
  };
  for (const Expect& x : expected) EXPECT_EQ(x.value, Amt(x.amount)) << x.name;
}

TEST(PayrollChainTest, YearlyCapOnThePensionBase) {
  struct Case {
    const char* before;
    const char* otherPayer;
    PayrollSite site;
    const char* pensionBase;
  } cases[] = {
      {"228720,00", "0,00", PayrollSite::kBatch, "6000,00"},      // reaches the cap exactly
      {"234000,00", "0,00", PayrollSite::kBatch, "720,00"},       // the excess off
      {"240000,00", "0,00", PayrollSite::kBatch, "0,00"},         // never below 0
      {"230000,00", "2000,00", PayrollSite::kRecalculation, "3540,00"},  // this payer's share of 3280
  };
  for (const Case& c : cases) {
    PayrollInputs in = Inputs(2024, 1, 31, c.site);
    in.prior.zus = Amt(c.before);
    PayrollEntry row;
    row.podst_zus_inna = Amt(c.otherPayer);
    const PayrollEntry e = Compute(in, "6000,00", row);
    EXPECT_EQ(e.podst_emeryt, Amt(c.pensionBase)) << c.before;
    EXPECT_EQ(e.chorob, Amt("147,00")) << "sickness keeps the whole base";
    EXPECT_EQ(e.wypad, Amt("100,20"));
  }
}

// The reliefs exempt revenue up to the yearly limit; in the month that
// crosses it the revenue above it is taxed with the full costs and its share
// of the contributions. 2024: 6000.00 gives contributions 822.60.
TEST(PayrollChainTest, ReliefForTheYoungExemptsRevenueUpToTheLimit) {
  struct Case {
    int year;
    const char* exemptBefore;
    const char* dochod0;
    const char* taxDue;
    const char* zal;
  } cases[] = {
      {2024, "0,00", "0,00", "0,00", "0,00"},
      {2024, "79528,00", "0,00", "0,00", "0,00"},  // 6000.00 left: still whole
      // 528.00 left: 5472.00 taxed, less 750.21 of the contributions and 250.00.
      {2024, "85000,00", "4471,79", "236,64", "237,00"},
      {2024, "85528,00", "4927,40", "291,24", "291,00"},
      // 2021: the crossing month is taxed too (17 %, 43.76; health 7.75 % off).
      {2021, "85000,00", "4471,79", "716,48", "315,00"},
  };
  for (const Case& c : cases) {
    PayrollInputs in = Inputs(c.year, 6, 30);
    in.ee.SetFlag(eeflag::kN0pit, false);
    in.birthDate = MakePackedDate(c.year - 20, 5, 1);
    in.prior.exempt = Amt(c.exemptBefore);
    const PayrollEntry e = Compute(in, "6000,00");
    EXPECT_EQ(e.ulgi, 1) << c.exemptBefore;
    EXPECT_EQ(e.dochod0, Amt(c.dochod0)) << c.year << " " << c.exemptBefore;
    EXPECT_EQ(e.tax_due, Amt(c.taxDue)) << c.year << " " << c.exemptBefore;
    EXPECT_EQ(e.zal, Amt(c.zal)) << c.year << " " << c.exemptBefore;
  }
}

// 2022: the comparison with 2021, the deferral and the middle-class relief.
TEST(PayrollChainTest, FirstHalfOf2022) {
  struct Case {
    int month;
    int payYear, payMonth, payDay;
    const char* basic;
    const char* deferredBefore;
    const char* klSr;
    const char* cut;
    const char* zal;
  } cases[] = {
      {2, 2022, 2, 28, "5000,00", "0,00", "0,00", "0,00", "266,00"},
      {2, 2022, 2, 28, "5000,00", "30,00", "0,00", "-30,00", "296,00"},
      {2, 2022, 2, 28, "12000,00", "0,00", "0,00", "421,00", "872,00"},
      {2, 2022, 2, 28, "8549,00", "0,00", "1121,02", "", ""},
      // June's list paid in July: neither relief nor deferral.
      {6, 2022, 7, 10, "8549,00", "30,00", "0,00", "0,00", ""},
  };
  for (const Case& c : cases) {
    PayrollInputs in = Inputs(2022, c.month, 28);
    in.months.payoutDate = MakePackedDate(c.payYear, c.payMonth, c.payDay);
    in.parms = ParmsOf(c.payYear, c.payMonth);
    in.prior.def = Amt(c.deferredBefore);
    const PayrollEntry e = Compute(in, c.basic);
    EXPECT_EQ(e.kl_sr, Amt(c.klSr)) << c.basic;
    if (*c.cut) {
      EXPECT_EQ(e.cut2022, Amt(c.cut)) << c.basic << " " << c.deferredBefore;
    }
    if (*c.zal) {
      EXPECT_EQ(e.zal, Amt(c.zal)) << c.basic << " " << c.deferredBefore;
    }
  }
}

TEST(PayrollChainTest, RoundingTaxFreeRowsAndTheLabourFundBelowTheMinimumWage) {
  PayrollInputs in = Inputs(2024, 1, 31);
  in.parms.zal_round = 2;
  EXPECT_EQ(Compute(in, "6000,00").zal, Amt("291,24"));

  // A row marked free of tax (recalculation honours it).
  in = Inputs(2024, 1, 31, PayrollSite::kRecalculation);
  PayrollEntry row;
  row.tax_free = true;
  row.ulgi = 8;
  const PayrollEntry free = Compute(in, "6000,00", row);
  EXPECT_EQ(free.tax_due, CAmount());
  EXPECT_EQ(free.zal, CAmount());
  EXPECT_EQ(free.ulgi, 0);
  EXPECT_EQ(free.dochod0, CAmount());
  EXPECT_EQ(free.payment, Amt("5177,40") - Amt("465,97"));

  // The Labour Fund only from the minimum wage (4242.00 in January 2024).
  in = Inputs(2024, 1, 31);
  EXPECT_EQ(Compute(in, "4241,99").fp, CAmount());
  EXPECT_EQ(Compute(in, "4241,99").fgsp, Amt("4,24"));
  EXPECT_EQ(Compute(in, "4242,00").fp, Amt("103,93"));
  // Past the age: neither.
  in.birthDate = MakePackedDate(1960, 1, 1);
  EXPECT_EQ(Compute(in, "6000,00").fp, CAmount());
  EXPECT_EQ(Compute(in, "6000,00").fgsp, CAmount());
}

TEST(PayrollChainTest, ABatchRowRecalculatedAndThroughTheDialogStaysTheSame) {
  PayrollInputs in = Inputs(2024, 3, 10);
  in.ee.ppk = 1;
  in.ee.dzieci1 = 1;
  in.ee.unions_rt = CRatio(100);
  in.prior.zus = Amt("230000,00");
  in.prior.taxed = Amt("118000,00");
  in.prior.ppk = Amt("12,00");
  PayrollEntry row;
  row.bonus[0] = Amt("321,09");
  const PayrollEntry batch = Compute(in, "7654,32", row);

  PayrollEntry again = batch;
  in.site = PayrollSite::kRecalculation;
  PayrollChain recalc(again, in);
  recalc.ApplyRates();
  recalc.RunAll();
  EXPECT_EQ(Figures(again), Figures(batch));

  in.site = PayrollSite::kDialog;
  PayrollChain dialog(again, in);
  dialog.RunAll();
  EXPECT_EQ(Figures(again), Figures(batch));
}

// PPK act art. 27 ust. 2: the employee's basic contribution below 2 % (down
// to 0,5 %) only in a month whose pay from all sources is at most 1,2 times
// the minimum wage; in March 2026 1,2 × 4 806,00 = 5 767,20. The pay the
// payer knows: the row, his other rows of the list and of the other lists of
// the month, his insured bills of it. The employer's 1,5 % stays.
TEST(PayrollChainTest, TheReducedPpkRateOnlyUpToOnePointTwoMinimumWages) {
  struct Case {
    const char* name;
    const char* basic;
    const char* otherLists;  // prior.ppkPay
    const char* otherRows;   // listPpkPay
    std::int16_t additional;
    int rate;
    const char* ee;
    const char* er;
  };
  const Case cases[] = {
      // 6 000,00 × 2 % = 120,00 (not 0,5 %: 30,00).
      {"6 000,00", "6000,00", "0,00", "0,00", 0, 200, "120,00", "90,00"},
      // 5 767,20 × 0,5 % = 28,836: 28,84.
      {"at the limit", "5767,20", "0,00", "0,00", 0, 50, "28,84", "86,51"},
      // 5 767,21 × 2 % = 115,3442: 115,34.
      {"a grosz above", "5767,21", "0,00", "0,00", 0, 200, "115,34", "86,51"},
      // 5 000,00 with 800,00 of another list of the month: 5 800,00 in all.
      {"another list", "5000,00", "800,00", "0,00", 0, 200, "100,00", "75,00"},
      // 5 000,00 with 700,00 of another row of the list: 5 700,00, 25,00.
      {"another row", "5000,00", "0,00", "700,00", 0, 50, "25,00", "75,00"},
      // The additional 1 % stays: 3 % of 6 000,00 is 180,00; 1,5 % of 4 000,00 is 60,00.
      {"with the additional, above", "6000,00", "0,00", "0,00", 100, 300, "180,00", "90,00"},
      {"with the additional, below", "4000,00", "0,00", "0,00", 100, 150, "60,00", "60,00"},
  };
  for (const Case& c : cases) {
    PayrollInputs in = Inputs(2026, 3, 10);
    in.parms = PublicParmsRec(kPublicParms2025And2026[1]);
    in.ee.ppk = 1;
    in.ee.ppk0_ee = CRatio(50);
    in.ee.ppk1_ee = CRatio(c.additional);
    in.prior.ppkPay = Amt(c.otherLists);
    in.listPpkPay = Amt(c.otherRows);
    const PayrollEntry row = Compute(in, c.basic);
    EXPECT_EQ(row.rt_ee_ppk.GetValue(), c.rate) << c.name;
    EXPECT_EQ(row.ee_ppk, Amt(c.ee)) << c.name;
    EXPECT_EQ(row.er_ppk, Amt(c.er)) << c.name;
  }
}

// The entry dialog's edit.

TEST(PayrollEntryEditTest, EveryValueRetypedAsItWasChangesNothing) {
  PayrollInputs in = Inputs(2022, 3, 10);
  in.ee.ppk = 1;
  in.ee.dzieci1 = 2;
  in.ee.unions_rt = CRatio(100);
  in.prior.zus = Amt("12000,00");
  in.prior.taxed = Amt("18000,00");
  in.months.ppk = in.months.list;
  PayrollEntry row;
  row.bonus[1] = Amt("250,00");
  row.sick_pay = Amt("410,37");
  const PayrollEntry batch = Compute(in, "9123,45", row);

  using C = PayrollEntryEdit::Contribution;
  const std::vector<std::pair<const char*, std::function<void(PayrollEntryEdit&)>>> steps = {
      {"component", [](PayrollEntryEdit& e) { e.ComponentChanged(); }},
      {"outside", [](PayrollEntryEdit& e) { e.OutsideZusChanged(); }},
      {"sick pay", [](PayrollEntryEdit& e) { e.SickPayChanged(); }},
      {"zus base", [](PayrollEntryEdit& e) { e.ZusBaseChanged(); }},
      {"other payer", [](PayrollEntryEdit& e) { e.OtherPayerBaseChanged(); }},
      {"pension base", [](PayrollEntryEdit& e) { e.PensionBaseChanged(); }},
      {"rate ee pension", [](PayrollEntryEdit& e) { e.RateChanged(C::kEePension); }},
      {"rate sickness", [](PayrollEntryEdit& e) { e.RateChanged(C::kSickness); }},
      {"rate fp", [](PayrollEntryEdit& e) { e.RateChanged(C::kFp); }},
      {"rate er ppk", [](PayrollEntryEdit& e) { e.RateChanged(C::kErPpk); }},
      {"rate ee ppk", [](PayrollEntryEdit& e) { e.RateChanged(C::kEePpk); }},
      {"health base", [](PayrollEntryEdit& e) { e.HealthBaseChanged(); }},
      {"ppk income", [](PayrollEntryEdit& e) { e.PpkIncomeChanged(); }},
      {"cost", [](PayrollEntryEdit& e) { e.CostChanged(); }},
      {"tax free", [](PayrollEntryEdit& e) { e.TaxFreeChanged(); }},
      {"tax due", [](PayrollEntryEdit& e) { e.TaxDueChanged(); }},
      {"health rate", [](PayrollEntryEdit& e) { e.HealthRateChanged(); }},
      {"health deduction", [](PayrollEntryEdit& e) { e.HealthDeductionRateChanged(); }},
      {"union rate", [](PayrollEntryEdit& e) { e.UnionRateChanged(); }},
      {"payment", [](PayrollEntryEdit& e) { e.PaymentInputChanged(); }},
  };
  for (const auto& [name, step] : steps) {
    PayrollEntryEdit edit(batch, in, true, false);
    step(edit);
    EXPECT_EQ(Figures(edit.Row()), Figures(batch)) << name;
  }
}

TEST(PayrollEntryEditTest, TypedValuesCarryThroughWhatDependsOnThem) {
  const PayrollInputs in = Inputs(2024, 3, 10);
  // A new basic pay typed gives the batch's row of that pay.
  {
    PayrollEntryEdit edit(Compute(in, "6000,00"), in, true, false);
    edit.Row().basic_salary = Amt("8000,00");
    edit.ComponentChanged();
    EXPECT_EQ(Figures(edit.Row()), Figures(Compute(in, "8000,00")));
  }
  // Under the cap the employee's pension rate works on the pension base,
  // the sickness rate on the insurance base.
  {
    PayrollInputs capped = in;
    capped.prior.zus = capped.parms.max_podst_emeryt - Amt("1000,00");
    PayrollEntryEdit edit(Compute(capped, "6000,00"), capped, true, false);
    ASSERT_EQ(edit.Row().podst_emeryt, Amt("1000,00"));
    edit.Row().rt_ee_emeryt = CRatio(1000);
    edit.RateChanged(PayrollEntryEdit::Contribution::kEePension);
    EXPECT_EQ(edit.Row().ee_emeryt, Amt("100,00"));
    edit.Row().rt_chorob = CRatio(300);
    edit.RateChanged(PayrollEntryEdit::Contribution::kSickness);
    EXPECT_EQ(edit.Row().chorob, Amt("180,00"));
    EXPECT_EQ(edit.EmployeeContributions(), edit.Row().ee_emeryt + edit.Row().ee_rent + Amt("180,00"));
    EXPECT_EQ(edit.Row().podst_zdrow, Amt("6000,00") - edit.EmployeeContributions());
  }
  // Union dues typed as an amount: the rate goes to 0, the payment falls.
  {
    PayrollInputs unions = in;
    unions.ee.unions_rt = CRatio(100);
    PayrollEntryEdit edit(Compute(unions, "6000,00"), unions, true, false);
    const CAmount before = edit.Row().payment;
    edit.Row().unions = Amt("100,00");
    edit.UnionAmountChanged();
    EXPECT_EQ(edit.Row().unions_rt.GetValue(), 0);
    EXPECT_EQ(edit.Row().payment, before + Amt("60,00") - Amt("100,00"));
  }
  // Pay outside contributions keeps a typed insurance base.
  {
    PayrollEntryEdit edit(Compute(in, "6000,00"), in, true, false);
    edit.Row().podst_zus = Amt("5000,00");
    edit.ZusBaseChanged();
    edit.Row().poza_zus = Amt("300,00");
    edit.OutsideZusChanged();
    EXPECT_EQ(edit.Row().podst_zus, Amt("5000,00"));
    EXPECT_EQ(edit.Row().gross, Amt("6300,00"));
    EXPECT_EQ(edit.Row().chorob, Amt("122,50"));
  }
  // The employer's PPK counts as revenue only in a list of its PPK month.
  for (const bool sameMonth : {false, true}) {
    PayrollInputs ppk = in;
    ppk.ee.ppk = 1;
    if (sameMonth) ppk.months.ppk = ppk.months.list;
    PayrollEntryEdit edit(Compute(ppk, "6000,00"), ppk, true, false);
    const CAmount revenue = edit.Row().dochod1, income = edit.Row().income;
    edit.Row().er_ppk = Amt("200,00");
    edit.AmountChanged(PayrollEntryEdit::Contribution::kErPpk);
    EXPECT_EQ(edit.Row().dochod1, sameMonth ? Amt("200,00") : revenue) << sameMonth;
    EXPECT_EQ(edit.Row().income, sameMonth ? income - revenue + Amt("200,00") : income) << sameMonth;
  }
}

TEST(PayrollEntryEditTest, WhatTheDialogLetsChangeAndItsTexts) {
  struct Case {
    int month;
    bool benefits;
    const char* zasilki;
    bool cut, raise, benefitsEditable;
  } cases[] = {
      {2, true, "0,00", true, true, true},
      {4, false, "0,00", false, true, false},
      {5, false, "120,00", false, false, true},
  };
  for (const Case& c : cases) {
    const PayrollInputs in = Inputs(2024, c.month, 28);
    PayrollEntry row;
    row.zasilki_zus = Amt(c.zasilki);
    PayrollEntryEdit edit(row, in, c.benefits, false);
    EXPECT_EQ(edit.AdvanceCutEditable(), c.cut) << c.month;
    EXPECT_EQ(edit.AdvanceRaiseEditable(), c.raise) << c.month;
    EXPECT_EQ(edit.ZusBenefitsEditable(), c.benefitsEditable) << c.month;
  }
  struct Label {
    int n;
    const char* family;
    const char* care;
  } labels[] = {
      {0, "Zasiłek rodzinny", "Zasiłek pielęgnacyjny"},
      {1, "Zasiłek rodzinny na 1 dziecko", "Zasiłek pielęgnacyjny na 1 osobę"},
      {4, "Zasiłek rodzinny na 4 dzieci", "Zasiłek pielęgnacyjny na 4 osoby"},
      {5, "Zasiłek rodzinny na 5 dzieci", "Zasiłek pielęgnacyjny na 5 osób"},
  };
  for (const Label& l : labels) {
    PayrollEntry row;
    row.dzieci = row.pieleg = static_cast<std::uint8_t>(l.n);
    PayrollEntryEdit edit(row, Inputs(2024, 1, 10), true, false);
    EXPECT_EQ(edit.FamilyAllowanceLabel(), l.family);
    EXPECT_EQ(edit.CareAllowanceLabel(), l.care);
  }
  PayrollEntry intern;
  intern.staz = true;
  intern.cost = Amt("250,00");
  PayrollEntryEdit edit(intern, Inputs(2024, 1, 10), true, false);
  EXPECT_EQ(edit.RefusalOnOk(),
            "W przypadku praktyk absolwenckich lub staży uczniowskich koszty uzyskania muszą być zerowe");
  edit.Row().cost = CAmount();
  EXPECT_EQ(edit.RefusalOnOk(), "");
}

// The Labour Fund's month of one row: its base converted to a full month by
// the working days it was paid for, beside the person's other rows of the
// list and of the ZUS month and his bills of that month.
TEST(PayrollChainTest, TheLabourFundTakesTheWholeMonthAtThePayer) {
  struct Case {
    const char* name;
    int year, month;
    const char* basic;
    int jobDays, workdays;
    const char* listOthers;
    const char* earlierAndBills;
    const char* fp;
  } const cases[] = {
      // 4 000,00 a month from 15 February 2021: 10 of 20 working days.
      {"a part month", 2021, 2, "2000,00", 10, 20, "0,00", "0,00", "49,00"},
      // October 2021: 14 days of sick pay and 5 of benefit, 8 of 21 days paid.
      {"sick for most of the month", 2021, 10, "2000,00", 8, 21, "0,00", "0,00", "49,00"},
      {"the days not known", 2021, 10, "2000,00", 0, 21, "0,00", "0,00", "0,00"},
      {"a part-timer's whole month", 2024, 5, "2121,00", 20, 20, "0,00", "0,00", "0,00"},
      {"an additional list beside 6 000,00", 2024, 5, "1000,00", 0, 20, "6000,00", "0,00", "24,50"},
      {"a bill of the month beside it", 2024, 5, "3500,00", 20, 20, "0,00", "1000,00", "85,75"},
  };
  for (const Case& c : cases) {
    PayrollInputs in = Inputs(c.year, c.month, 28);
    in.workdays = c.workdays;
    in.listFpBase = Amt(c.listOthers);
    in.prior.fpBase = Amt(c.earlierAndBills);
    PayrollEntry row;
    row.job_days = static_cast<std::uint8_t>(c.jobDays);
    EXPECT_EQ(Compute(in, c.basic, row).fp, Amt(c.fp)) << c.name;
  }
}

// ZUS benefits are revenue from other sources: the relief for the young
// does not exempt a sickness benefit and from 2022 exempts a maternity
// benefit; a month of benefits alone bears no employment costs; the 2022
// middle-class relief counts the employment revenue only. Reducing amounts:
// 0 for a person who gave the payer no statement.
TEST(PayrollChainTest, ZusBenefitsAreNotPay) {
  struct Case {
    const char* name;
    int year, month;
    bool young;
    int reducing;
    const char* basic;
    const char* sickPay;
    const char* benefits;
    const char* maternity;
    const char* cost;
    const char* klSr;
    const char* taxedBase;  // dochod0 under a relief, else tax_base
    const char* taxDue;
    const char* zal;  // "": not compared (2021 takes the health off)
  } const cases[] = {
      {"a sickness benefit alone, young", 2024, 5, true, 0, "0,00", "0,00", "6000,00", "0,00", "0,00", "0,00",
       "6000,00", "720,00", "720,00"},
      {"pay and a sickness benefit, young", 2024, 5, true, 0, "4500,00", "0,00", "3000,00", "0,00", "250,00",
       "0,00", "3000,00", "360,00", "360,00"},
      {"pay and a maternity benefit, young", 2024, 5, true, 0, "4500,00", "0,00", "3000,00", "3000,00", "250,00",
       "0,00", "0,00", "0,00", "0,00"},
      // Before 2022 the relief exempted no maternity benefit: 17 % of 3 000.
      {"pay and a maternity benefit, young, 2021", 2021, 5, true, 0, "4500,00", "0,00", "3000,00", "3000,00",
       "250,00", "0,00", "3000,00", "510,00", ""},
      {"a benefit alone", 2024, 5, false, 0, "0,00", "0,00", "6000,00", "0,00", "0,00", "0,00", "6000,00",
       "720,00", "720,00"},
      // 4 500,00 of employment revenue is below the relief's 5 701,00: 17 %
      // of 5 339 less 425,00.
      {"the middle-class relief of April 2022", 2022, 4, false, 1, "3000,00", "1500,00", "1500,00", "0,00",
       "250,00", "0,00", "5338,70", "482,63", "483,00"},
  };
  for (const Case& c : cases) {
    PayrollInputs in = Inputs(c.year, c.month, 28);
    in.ee.odl_wolna = static_cast<std::uint8_t>(c.reducing);
    if (c.young) {
      in.ee.SetFlag(eeflag::kN0pit, false);
      in.birthDate = MakePackedDate(c.year - 20, 1, 1);
    }
    PayrollEntry row;
    row.sick_pay = Amt(c.sickPay);
    row.zasilki_zus = Amt(c.benefits);
    row.zasilki_macierz = Amt(c.maternity);
    const PayrollEntry e = Compute(in, c.basic, row);
    EXPECT_EQ(e.cost, Amt(c.cost)) << c.name;
    EXPECT_EQ(e.kl_sr, Amt(c.klSr)) << c.name;
    EXPECT_EQ(e.ulgi != 0 ? e.dochod0 : e.tax_base, Amt(c.taxedBase)) << c.name;
    EXPECT_EQ(e.tax_due, Amt(c.taxDue)) << c.name;
    if (*c.zal) {
      EXPECT_EQ(e.zal, Amt(c.zal)) << c.name;
    }
    EXPECT_EQ(e.ulgi, c.young ? 1 : 0) << c.name;
  }
  // The earlier lists count the revenue the relief may exempt, not the
  // sickness benefit beside it.
  PayrollInputs in = Inputs(2024, 5, 28);
  in.ee.SetFlag(eeflag::kN0pit, false);
  in.birthDate = MakePackedDate(2004, 1, 1);
  PayrollEntry row;
  row.zasilki_zus = Amt("3000,00");
  PriorSums sums;
  AddPayrollRowTaxSums(sums, Compute(in, "4500,00", row), M(2024, 5));
  EXPECT_EQ(sums.exempt, Amt("4500,00"));
  EXPECT_EQ(sums.taxed, Amt("3000,00"));
}

// A ZUS benefit typed in the dialog takes its maternity part from the
// absences of the month; a benefit no absence names is told, not guessed,
// and a maternity part typed stays. A young person from 2022: the maternity
// benefit exempt, the sickness benefit taxed.
TEST(PayrollEntryEditTest, ATypedBenefitTakesItsKindFromTheAbsences) {
  ScopedNumberFormat numbers{ScopedNumberFormat::Polish()};
  PayrollInputs in = Inputs(2024, 5, 28);
  in.ee.SetFlag(eeflag::kN0pit, false);
  in.ee.odl_wolna = 0;
  in.birthDate = MakePackedDate(2004, 1, 1);
  in.absences.maternity = Amt("2000,00");
  in.absences.named = Amt("2500,00");  // and 500,00 of a sickness benefit
  const struct {
    const char* typed;
    const char* maternity;
    const char* taxed;  // dochod0
    const char* notice;
  } cases[] = {
      {"2500,00", "2000,00", "500,00", ""},
      {"1500,00", "1500,00", "0,00", ""},
      {"3000,00", "2000,00", "1000,00",
       "Zasiłki ZUS: 500,00 zł bez nieobecności pracownika, która wskazuje ich rodzaj; zasiłek macierzyński z "
       "tej kwoty trzeba wpisać w polu „w tym macierzyński”."},
  };
  for (const auto& c : cases) {
    PayrollEntryEdit edit(Compute(in, "4000,00"), in, true, false);
    edit.Row().zasilki_zus = Amt(c.typed);
    edit.BenefitsChanged();
    EXPECT_EQ(edit.Row().zasilki_macierz, Amt(c.maternity)) << c.typed;
    EXPECT_EQ(edit.Row().dochod0, Amt(c.taxed)) << c.typed;
    EXPECT_EQ(edit.BenefitKindNotice(), c.notice) << c.typed;
  }
  PayrollEntryEdit edit(Compute(in, "4000,00"), in, true, false);
  edit.Row().zasilki_zus = Amt("3000,00");
  edit.BenefitsChanged();
  edit.Row().zasilki_macierz = Amt("3000,00");
  edit.MaternityBenefitChanged();
  EXPECT_EQ(edit.Row().dochod0, CAmount());
  EXPECT_EQ(edit.Row().zasilki_macierz, Amt("3000,00"));
}

// Labour Code art. 87 § 1 and § 3 pkt 2, art. 87¹ § 1 pkt 1: a deduction
// takes at most half of the pay after contributions, health, the advance and
// PPK, and never the free amount. 2026, full time, PIT-2: the minimum wage
// 4 806,00 less 658,91 of social contributions, 373,24 of health (9 % of
// 4 147,09) and 168 of advance (3 897 x 12 % - 300) leaves 3 605,85 free. A
// pay of 6 000,00 nets 4 420,43 (822,60; 465,97; 291): 814,58 may be taken,
// so a deduction of 10 000,00 pays 3 605,85 and 9 185,42 is not taken (told);
// the dialog keeps what was typed and tells it. Half time keeps 1 802,93
// free, so the half of the pay binds: 2 210,22 taken. A deduction of 500,00
// within the limit is taken whole.
TEST(PayrollChainTest, ADeductionTakesWhatTheLabourCodeLetsAndTellsTheRest) {
  struct Case {
    const char* name;
    PayrollSite site;
    const char* deduction;
    CFraction time;
    const char* payment;
    const char* kept;  // the deduction's line as stored
    const char* notTaken;
    const char* free;
  } const cases[] = {
      {"10 000,00 in the batch",
       PayrollSite::kBatch,
       "-10000,00",
       {1, 1},
       "3605,85",
       "-814,58",
       "9185,42",
       "3605,85"},
      {"10 000,00 recalculated",
       PayrollSite::kRecalculation,
       "-10000,00",
       {1, 1},
       "3605,85",
       "-814,58",
       "9185,42",
       "3605,85"},
      {"10 000,00 typed in the dialog",
       PayrollSite::kDialog,
       "-10000,00",
       {1, 1},
       "0,00",
       "-10000,00",
       "9185,42",
       "3605,85"},
      {"500,00 within the limit",
       PayrollSite::kBatch,
       "-500,00",
       {1, 1},
       "3920,43",
       "-500,00",
       "0,00",
       "3605,85"},
      {"half time: half the free amount, half the pay",
       PayrollSite::kBatch,
       "-10000,00",
       {1, 2},
       "2210,21",
       "-2210,22",
       "7789,78",
       "1802,93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PayrollInputs in;
    in.site = c.site;
    const int m = M(2026, 3);
    in.months = {m, m, m + 1, MakePackedDate(2026, 3, 31)};
    in.parms = PublicParmsRec(kPublicParms2025And2026[1]);
    in.ee.Clear();
    in.ee.SetFlag(eeflag::kN0pit, true);
    in.ee.SetFlag(eeflag::kFp | eeflag::kFgsp, false);
    in.birthDate = MakePackedDate(1980, 3, 1);
    in.male = true;
    PayrollEntry row;
    row.basic_salary = Amt("6000,00");
    row.dodatek1 = Amt(c.deduction);
    row.time = c.time;
    row.cost = Amt("250,00");  // the dialog keeps the row's costs
    PayrollChain chain(row, in);
    chain.ApplyRates();
    chain.RunAll();
    EXPECT_EQ(row.zal, Amt("291,00"));
    EXPECT_EQ(row.payment, Amt(c.payment));
    EXPECT_EQ(row.dodatek1, Amt(c.kept));
    EXPECT_EQ(chain.Deductions().NotTaken(), Amt(c.notTaken));
    EXPECT_EQ(chain.Deductions().freeAmount, Amt(c.free));
  }
}
