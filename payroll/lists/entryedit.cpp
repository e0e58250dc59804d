/*
 * Carries a value typed into a payroll row through the calculations that depend on it. The editor
 * holds its own copy of the row and the inputs, and one chain computes on that copy in place. The
 * caller first stores the typed value in Row(), then calls the matching handler, which picks the
 * first step after that value. RunFrom then runs the steps in their enum order down to the
 * payment, so what stands before the starting step is left alone. The remaining methods read the
 * current row to say which fields are open and which notices or labels apply.
 */
#include "payroll/lists/entryedit.h"
#include "payroll/compute/payrollyears.h"

namespace {

PayrollInputs AsDialog(PayrollInputs in) {
  in.site = PayrollSite::kDialog;
  return in;
}

// One contribution of the dialog's table: its rate and amount, whether the
// pension base (else the insurance base) carries it, and its side.
struct ContributionDef {
  CRatio PayrollEntry::* rate;
  CAmount PayrollEntry::* amount;
  bool onPensionBase;
  bool employee;
};

// Indexed by the numeric value of Contribution, so the lines must stay in the order of that enum:
// kEePension is 0 and takes the first line, kErPpk is 9 and takes the last.
constexpr ContributionDef kContributions[] = {
    {&PayrollEntry::rt_ee_emeryt, &PayrollEntry::ee_emeryt, true, true},
    {&PayrollEntry::rt_er_emeryt, &PayrollEntry::er_emeryt, true, false},
    {&PayrollEntry::rt_ee_rent, &PayrollEntry::ee_rent, true, true},
    {&PayrollEntry::rt_er_rent, &PayrollEntry::er_rent, true, false},
    {&PayrollEntry::rt_chorob, &PayrollEntry::chorob, false, true},
    {&PayrollEntry::rt_wypad, &PayrollEntry::wypad, false, false},
    {&PayrollEntry::rt_fp, &PayrollEntry::fp, false, false},
    {&PayrollEntry::rt_fgsp, &PayrollEntry::fgsp, false, false},
    {&PayrollEntry::rt_ee_ppk, &PayrollEntry::ee_ppk, false, true},
    {&PayrollEntry::rt_er_ppk, &PayrollEntry::er_ppk, false, false},
};

const ContributionDef& Def(PayrollEntryEdit::Contribution c) { return kContributions[static_cast<int>(c)]; }

// A month index is year * 12 + month - 1. March 2022 is 24266; 24266 % 12 is 2, plus 1 gives 3.
int ListMonthOfYear(const PayrollInputs& in) { return in.months.list % 12 + 1; }

}  // namespace

// chain_ is built from row_ and in_, so both must stay declared before it in the class. Benefits
// already in the row keep their field open even when the firm pays none, and that choice is fixed
// here for the life of the editor.
PayrollEntryEdit::PayrollEntryEdit(const PayrollEntry& row, const PayrollInputs& in, bool benefits, bool closed)
    : row_(row),
      in_(AsDialog(in)),
      chain_(row_, in_),
      closed_(closed),
      benefitsEditable_(benefits || !row.zasilki_zus.IsZero()) {
  // The health limit and the 2021 comparison of the stored row, without
  // touching what the row shows.
  PayrollEntry scratch = row_;
  PayrollChain seed(scratch, in_);
  seed.UpdateTaxDue();
  // An edit can start after the tax due step, as HealthBaseChanged does at the deferral. The chain
  // has these two figures from the stored row in that case too.
  chain_.SetLimits(seed.HealthLimit(), seed.Tax2021());
}

void PayrollEntryEdit::RunStep(Step s) {
  switch (s) {
    case Step::kZusBase: chain_.UpdateZusBase(); return;
    case Step::kOtherContributions: chain_.UpdateOtherContributions(); return;
    case Step::kPensionBase: chain_.UpdatePensionBase(); return;
    case Step::kPpk: chain_.UpdatePpk(); return;
    // A PPK month after the list month keeps the PPK revenue as it is.
    case Step::kPpkIncome:
      if (in_.months.ppk == in_.months.list) chain_.UpdatePpkIncome();
      return;
    case Step::kPensionContributions: chain_.UpdatePensionContributions(); return;
    case Step::kHealthBase: chain_.UpdateHealthBase(); return;
    case Step::kIncome: chain_.UpdateIncome(); return;
    case Step::kMiddleClass: chain_.UpdateMiddleClassRelief(); return;
    case Step::kTaxBase: chain_.UpdateTaxBase(); return;
    case Step::kTaxDue: chain_.UpdateTaxDue(); return;
    case Step::kDeferral: chain_.UpdateDeferral(); return;
    case Step::kHealthContribution: chain_.UpdateHealthContribution(); return;
    case Step::kHealthDeduction: chain_.UpdateHealthDeduction(); return;
    case Step::kAdvance: chain_.UpdateAdvance(); return;
    case Step::kPayment: chain_.UpdatePayment(); return;
  }
}

// The loop counts through the enum values, so a new step belongs at its place in the order of
// calculation, and kPayment has to remain the last one.
void PayrollEntryEdit::RunFrom(Step from) {
  for (int s = static_cast<int>(from); s <= static_cast<int>(Step::kPayment); ++s) RunStep(static_cast<Step>(s));
}

// healthBase matters only when bases is false, because a run from kZusBase passes kHealthBase
// anyway. Sick pay (false, true) thus leaves the contribution bases and contributions as they are
// and starts at the health base.
void PayrollEntryEdit::UpdateGrossAndBases(bool bases, bool healthBase) {
  chain_.UpdateGross();
  RunFrom(bases ? Step::kZusBase : healthBase ? Step::kHealthBase : Step::kIncome);
}

void PayrollEntryEdit::ComponentChanged() { UpdateGrossAndBases(true, true); }
void PayrollEntryEdit::OutsideZusChanged() { UpdateGrossAndBases(false, false); }
void PayrollEntryEdit::SickPayChanged() { UpdateGrossAndBases(false, true); }

// The order counts: the field first gets the figure of the absences, then the row is asked for its
// maternity benefit, and that answer is what stays.
void PayrollEntryEdit::BenefitsChanged() {
  row_.zasilki_macierz = in_.absences.maternity;
  row_.zasilki_macierz = row_.MaternityBenefit();
  OutsideZusChanged();
}

void PayrollEntryEdit::MaternityBenefitChanged() { RunFrom(Step::kTaxDue); }
// Starting at kZusBase would compute the base again and overwrite the typed one, so the run begins
// one step later. The other handlers for typed bases and amounts follow the same rule.
void PayrollEntryEdit::ZusBaseChanged() { RunFrom(Step::kOtherContributions); }
void PayrollEntryEdit::OtherPayerBaseChanged() { RunFrom(Step::kPensionBase); }
// Starts past the two PPK steps as well, so a typed pension base leaves the PPK amounts and the
// PPK revenue untouched.
void PayrollEntryEdit::PensionBaseChanged() { RunFrom(Step::kPensionContributions); }

CRatio& PayrollEntryEdit::RateOf(Contribution c) { return row_.*Def(c).rate; }
CAmount& PayrollEntryEdit::AmountOf(Contribution c) { return row_.*Def(c).amount; }

// The amount is the base times the rate, rounded to 2 places: 2% of a base of 1 234.56 is 24.6912,
// stored as 24.69. PPK is taken from podst_zus, like sickness and accident. The step that computes
// contributions is not run, as it would also replace the other contributions.
void PayrollEntryEdit::RateChanged(Contribution c) {
  const ContributionDef& d = Def(c);
  const CAmount base = d.onPensionBase ? row_.podst_emeryt : row_.podst_zus;
  row_.*d.amount = MulAmountByRatio(base, row_.*d.rate).Round(2);
  AmountChanged(c);
}

// What an amount reaches depends on who bears it. The employee's pension, disability and sickness
// contributions lower the health base, so everything from there on runs. The employer's PPK acts
// through the PPK revenue, and in a list whose PPK month differs it reaches nothing here. The
// employee's PPK changes just the payment.
void PayrollEntryEdit::AmountChanged(Contribution c) {
  switch (c) {
    case Contribution::kEePension:
    case Contribution::kEeDisability:
    case Contribution::kSickness:
      RunFrom(Step::kHealthBase);
      return;
    case Contribution::kErPpk:
      if (in_.months.ppk == in_.months.list) RunFrom(Step::kPpkIncome);
      return;
    case Contribution::kEePpk:
      RunFrom(Step::kPayment);
      return;
    default:
      return;  // the employer's side: only its total
  }
}

// Income and tax due come before the deferral in the step order and are kept when the health base
// is typed.
void PayrollEntryEdit::HealthBaseChanged() { RunFrom(Step::kDeferral); }
void PayrollEntryEdit::PpkIncomeChanged() { RunFrom(Step::kIncome); }
void PayrollEntryEdit::CostChanged() { RunFrom(Step::kTaxBase); }
void PayrollEntryEdit::TaxFreeChanged() { RunFrom(Step::kTaxDue); }

// The chain is told the typed tax directly, because running kTaxDue would replace it. With
// obniz_zdrow at 0 the health contribution is left as it stands. The deferral step is skipped in
// both cases.
void PayrollEntryEdit::TaxDueChanged() {
  chain_.SetTaxDue(row_.tax_due);
  if (in_.parms.obniz_zdrow != 0) RunStep(Step::kHealthContribution);
  RunFrom(Step::kHealthDeduction);
}

// Jumps over kHealthDeduction, so a new contribution rate leaves the deducted amount as it was.
void PayrollEntryEdit::HealthRateChanged() {
  RunStep(Step::kHealthContribution);
  RunFrom(Step::kAdvance);
}
void PayrollEntryEdit::HealthAmountChanged() { RunFrom(Step::kAdvance); }
void PayrollEntryEdit::HealthDeductionRateChanged() { RunFrom(Step::kHealthDeduction); }
void PayrollEntryEdit::HealthDeductionAmountChanged() { RunFrom(Step::kAdvance); }

void PayrollEntryEdit::UnionRateChanged() {
  row_.unions = MulAmountByRatio(row_.gross, row_.unions_rt).Round(2);
  RunFrom(Step::kPayment);
}

// A typed amount resets the rate, so the row does not keep a rate that its amount no longer comes
// from.
void PayrollEntryEdit::UnionAmountChanged() {
  row_.unions_rt = CRatio();
  RunFrom(Step::kPayment);
}

void PayrollEntryEdit::PaymentInputChanged() { RunFrom(Step::kPayment); }

void PayrollEntryEdit::PriorSumsChanged(const PriorSums& prior) {
  in_.prior = prior;
  // The Labour Fund's month is the first step that counts them.
  RunFrom(Step::kOtherContributions);
}

// Neither this total nor the employer's includes PPK, although both PPK amounts stand in the
// contribution table.
CAmount PayrollEntryEdit::EmployeeContributions() const { return row_.ee_emeryt + row_.ee_rent + row_.chorob; }
CAmount PayrollEntryEdit::EmployerContributions() const {
  return row_.er_emeryt + row_.er_rent + row_.wypad + row_.fp + row_.fgsp;
}

namespace {

// The rules are picked by the tax month, whereas the two advance correction checks below go by the
// month of the list.
const PayrollYearRules& TaxRules(const PayrollInputs& in) {
  return PayrollRulesOf(in.months.TaxYear(), in.months.TaxMonth());
}

}  // namespace

bool PayrollEntryEdit::HealthBaseEditable() const { return in_.ee.HasFlag(eeflag::kAssoc); }
bool PayrollEntryEdit::AdvanceCutEditable() const { return ListMonthOfYear(in_) <= 3; }
bool PayrollEntryEdit::AdvanceRaiseEditable() const { return ListMonthOfYear(in_) <= 4; }
// A rate already in the row stays reachable even where the rules deduct nothing, so it can be
// cleared. The test reads the current row: once the rate is 0 under such rules, the field closes.
// The amount below works alike.
bool PayrollEntryEdit::HealthDeductionRateEditable() const {
  return TaxRules(in_).healthDeducted || row_.rt_zdrow_odl.GetValue() != 0;
}
bool PayrollEntryEdit::HealthDeductionAmountEditable() const {
  return TaxRules(in_).healthDeducted || !row_.zdrow_odl.IsZero();
}
bool PayrollEntryEdit::ShowsEarlierDeferrals() const {
  return TaxRules(in_).deferralLimit != 0;
}

// Benefits of 1 000 with 600 named by the absences leave 400 to report. When the named sum equals
// or exceeds the row's benefits, there is no notice.
std::string PayrollEntryEdit::BenefitKindNotice() const {
  const CAmount unnamed = row_.zasilki_zus - in_.absences.named;
  if (!(CAmount() < unnamed)) return {};
  return "Zasiłki ZUS: " + unnamed.FormatEx(true, 2, true, false, true) +
         " zł bez nieobecności pracownika, która wskazuje ich rodzaj; zasiłek macierzyński z tej kwoty trzeba "
         "wpisać w polu „w tym macierzyński”.";
}

std::string PayrollEntryEdit::DeductionNotice() const {
  const PayDeductions d = WeighDeductions(row_, in_);
  if (d.NotTaken().IsZero()) return {};
  return "Potrącenia przekraczają to, co wolno potrącić z tej wypłaty (Kodeks pracy art. 87 § 1 i "
         "§ 3, art. 87¹ "
         "§ 1): ponad dozwolone " +
         DeductionNotTakenText(d) +
         ". Potrącenie alimentów albo za pisemną zgodą pracownika (art. 91) ma własne granice; "
         "pozostałą część "
         "potrąca się z następnych wypłat.";
}

std::string PayrollEntryEdit::FamilyAllowanceLabel() const {
  std::string label = "Zasiłek rodzinny";
  if (row_.dzieci != 0) label += " na " + std::to_string(row_.dzieci) + (row_.dzieci == 1 ? " dziecko" : " dzieci");
  return label;
}

std::string PayrollEntryEdit::CareAllowanceLabel() const {
  std::string label = "Zasiłek pielęgnacyjny";
  const int n = row_.pieleg;
  // Polish changes the noun with the number: 1 gives „osobę”, 3 gives „osoby” and 5 gives „osób”.
  // A count of 0 leaves the bare label.
  if (n != 0) label += " na " + std::to_string(n) + (n == 1 ? " osobę" : n <= 4 ? " osoby" : " osób");
  return label;
}

std::string PayrollEntryEdit::WorkingTimeText() const {
  return std::to_string(row_.time.numerator) + "/" + std::to_string(row_.time.denominator);
}

std::string PayrollEntryEdit::WorkedDaysText() const {
  return std::to_string(row_.job_days) + " z " + std::to_string(row_.req_days);
}

std::string PayrollEntryEdit::RefusalOnOk() const {
  if (row_.staz && !row_.cost.IsZero())
    return "W przypadku praktyk absolwenckich lub staży uczniowskich koszty uzyskania muszą być zerowe";
  return {};
}
