// The gross-to-net chain keeps these rules:
//  1. It computes one row from the row, PayrollInputs and the tables of
//     years alone, and writes only the row (and its health limit and 2021
//     comparison tax).
//  2. The steps run in one order: gross and union dues, the ZUS base;
//     sickness, accident, FP, FGŚP; the pension base; PPK and its income;
//     pension and disability; the health base; income; the middle-class
//     relief; costs; the tax base; the tax due; the deferral; health and its
//     deduction; the advance; allowances; the payment. A step reads only
//     what steps before it wrote, so the dialog reruns the steps after a
//     typed field and keeps it.
//  3. The ZUS rates come from the parameters of the ZUS month, the tax rules
//     from PayrollRulesOf the payout month, never from another year's.
//  4. A product at a rate is cut to ten-thousandths and rounded once to
//     grosze; a share (MulDivRound2) is rounded once.
//  5. The ZUS, pension and health bases, the income, the tax base and the
//     payment are never negative; the pension base stops at the year's cap
//     less the earlier lists' bases.
//  6. A tax-free row has no tax due, reliefs, exempt income or health limit.
//  7. The health deduction never exceeds the tax due; the advance is the tax
//     due less the deduction and the deferral, never negative, rounded as
//     the parameters say (at most to grosze).
//  8. A deferral is made only in a month whose rules have one, and takes
//     back at most what the earlier lists deferred.
//  9. The dialog keeps typed costs and allowances: it does not run those
//     steps.
#include "payroll/compute/grossnet.h"

#include <algorithm>

#include "ownertax/taxscale.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/compute/yearlimit.h"
#include "payroll/records/eerec.h"
#include "payroll/records/monthreduction.h"

namespace {

using Wide = __int128;

// Never below 0; a null (past the amount's range) stays null.
CAmount Max0(CAmount a) { return a.IsNegative() ? CAmount() : a; }

CAmount Round2(CAmount a) { return a.Round(2); }

// x × r: the product cut toward zero in ten-thousandths, then round2.
CAmount Times(CAmount x, CRatio r) { return Round2(MulAmountByRatio(x, r)); }

// q / d rounded half away from zero.
Wide DivRound(Wide q, Wide d) {
  if (d < 0) {
    q = -q;
    d = -d;
  }
  const Wide half = d / 2;
  return q >= 0 ? (q + half) / d : -((-q + half) / d);
}

// The 2021 monthly tax-reducing amount the 2022 comparison takes.
constexpr CAmount kReducing2021 = CAmount::FromParts(43, 7600);

constexpr int MonthIndexOf(int year, int month) { return year * 12 + month - 1; }

const PayrollYearRules& RulesOf(const PayrollMonths& months) {
  return PayrollRulesOf(months.TaxYear(), months.TaxMonth());
}

// Step 1: the components that bear contributions.
CAmount InsuredPay(const PayrollEntry& e) {
  CAmount s = e.basic_salary + e.urlopowe + e.premia_brutto;
  for (const CAmount& b : e.bonus) s += b;
  return s;
}

}  // namespace

CAmount MulDivRound2(CAmount a, CAmount n, CAmount d) {
  if (d.IsZero()) return CAmount();
  // raw(a) * raw(n) / raw(d) ten-thousandths, rounded to whole hundredths.
  const Wide q = static_cast<Wide>(a.GetRaw()) * n.GetRaw();
  return CAmount::FromRaw(static_cast<std::int64_t>(DivRound(q, static_cast<Wide>(d.GetRaw()) * 100) * 100));
}

CAmount ProrateAmount(CAmount amount, int n, int div) {
  if (div <= 0) return CAmount();
  CAmount perDay = amount;
  perDay.MulDiv(1, static_cast<std::uint16_t>(div)).Round(2);
  return perDay.MultiplyAmountInPlace(n);
}

CAmount ComputeMiddleClassRelief(CAmount revenue) {
  const CAmount low = CAmount::FromParts(5701, 0);
  const CAmount mid = CAmount::FromParts(8549, 0);
  const CAmount high = CAmount::FromParts(11141, 0);
  if (revenue < low || revenue > high) return CAmount();
  const Wide a = revenue.GetRaw();
  const Wide numerator = revenue <= mid ? 668 * a - Wide{3805000} * CAmount::kScale
                                        : Wide{8190800} * CAmount::kScale - 735 * a;
  return Round2(CAmount::FromRaw(static_cast<std::int64_t>(numerator / 1700)));
}

CAmount ComputeAdvanceDeferral2022(CAmount difference, CAmount deferredBefore, CAmount revenue) {
  if (CAmount() < difference) return revenue <= Zloty(PayrollRulesOf(2022, 1).deferralLimit) ? difference : CAmount();
  return std::max(difference, -deferredBefore);
}

namespace {

CRatio RateOrNull(int rate) {
  return rate >= 0 && rate <= 32767 ? CRatio(static_cast<std::int16_t>(rate)) : CRatio::Null();
}

}  // namespace

CRatio PpkEmployeeRate(const ParmsRec& p, const EeParmsRec& ee, CAmount monthPay) {
  int basic = (ee.ppk0_ee.GetValue() != 0 ? ee.ppk0_ee : p.ppk0_ee).GetValue();
  if (basic < p.ppk0_ee.GetValue()) {
    // 1,2 times the minimum wage, exact to the grosz (4 806,00 gives 5 767,20).
    const CAmount limit = CAmount::FromRaw(p.placa_min.GetRaw() * 12 / 10);
    if (monthPay.IsNull() || limit < monthPay) basic = p.ppk0_ee.GetValue();
  }
  return RateOrNull(basic + ee.ppk1_ee.GetValue());
}

CRatio PpkEmployerRate(const ParmsRec& p, const EeParmsRec& ee) {
  return RateOrNull(p.ppk0_er.GetValue() + ee.ppk1_er.GetValue());
}

void PayrollChain::ApplyRates() {
  const ParmsRec& p = in_.parms;
  const EeParmsRec& ee = in_.ee;
  e_.rt_ee_emeryt = p.rt_ee_emeryt;
  e_.rt_er_emeryt = p.rt_er_emeryt;
  e_.rt_ee_rent = p.rt_ee_rent;
  e_.rt_er_rent = p.rt_er_rent;
  e_.rt_chorob = p.rt_chorob;
  e_.rt_wypad = p.rt_wypad;
  const int z = in_.months.zus;
  const PackedDate zusFirstDay = MakePackedDate(z / 12, z % 12 + 1, 1);
  if (in_.firmAccidentFrom != 0 && zusFirstDay >= in_.firmAccidentFrom) e_.rt_wypad = in_.firmAccidentRate;
  e_.rt_zdrow = p.rt_zdrow;
  e_.rt_zdrow_odl = RulesOf(in_.months).healthDeducted ? p.rt_zdrow_odl : CRatio();
  const bool pastAge = IsPastLabourFundAge(in_.male, in_.birthDate, z / 12, z % 12 + 1);
  e_.rt_fp = !pastAge && ee.HasFlag(eeflag::kFp) ? p.rt_fp : CRatio();
  e_.rt_fgsp = !pastAge && ee.HasFlag(eeflag::kFgsp) ? p.rt_fgsp : CRatio();
  e_.rt_ee_ppk = CRatio();
  e_.rt_er_ppk = CRatio();
  if (ee.ppk != 0) {
    // The month's pay: this row's base, the person's other rows of the list
    // and of the other lists of the ZUS month, and his insured bills of it.
    const CAmount monthPay = Max0(InsuredPay(e_)) + in_.listPpkPay + in_.prior.ppkPay;
    const CRatio eeRate = PpkEmployeeRate(p, ee, monthPay);
    const CRatio erRate = PpkEmployerRate(p, ee);
    if (!eeRate.IsNull() && !erRate.IsNull()) {
      e_.rt_ee_ppk = eeRate;
      e_.rt_er_ppk = erRate;
    }
  }
  e_.tytul_ub = ee.tytul_ub;
  if (in_.site == PayrollSite::kBatch) {
    e_.unions_rt = ee.unions_rt;
    if (ee.unions_rt.GetValue() == 0) e_.unions = ee.unions;
  }
}

void PayrollChain::RunAll() {
  UpdateGrossAndBases();
  UpdateOtherContributions();
  UpdatePensionBase();
  UpdatePpk();
  UpdatePpkIncome();
  UpdatePensionContributions();
  UpdateHealthBase();
  UpdateIncome();
  UpdateMiddleClassRelief();
  if (in_.site != PayrollSite::kDialog) UpdateCost();
  UpdateTaxBase();
  UpdateTaxDue();
  UpdateDeferral();
  UpdateHealth();
  UpdateAdvance();
  if (in_.site != PayrollSite::kDialog) UpdateAllowances();
  UpdatePayment();
}

void PayrollChain::UpdateGrossAndBases() {
  UpdateGross();
  UpdateZusBase();
}

void PayrollChain::UpdateGross() {
  e_.gross = InsuredPay(e_) + e_.poza_zus + e_.sick_pay + e_.zasilki_zus;
  if (e_.unions_rt.GetValue() != 0) e_.unions = Times(e_.gross, e_.unions_rt);
}

void PayrollChain::UpdateZusBase() { e_.podst_zus = Max0(InsuredPay(e_)); }

void PayrollChain::UpdateOtherContributions() {
  e_.chorob = Times(e_.podst_zus, e_.rt_chorob);
  e_.wypad = Times(e_.podst_zus, e_.rt_wypad);
  const CAmount month = e_.FullMonthBase(in_.workdays) + in_.listFpBase + in_.prior.fpBase;
  e_.fp = LabourFundDue(month, in_.parms.placa_min) ? e_.LabourFundAtRate() : CAmount();
  e_.fgsp = Times(e_.podst_zus, e_.rt_fgsp);
}

void PayrollChain::UpdatePensionBase() {
  e_.podst_emeryt = PensionBaseWithinLimit(in_.parms.max_podst_emeryt, in_.prior.zus + in_.prior.inna, e_.podst_zus,
                                           e_.podst_zus_inna);
}

void PayrollChain::UpdatePpk() {
  e_.ee_ppk = Times(e_.podst_zus, e_.rt_ee_ppk);
  e_.er_ppk = Times(e_.podst_zus, e_.rt_er_ppk);
}

void PayrollChain::UpdatePpkIncome() {
  e_.dochod1 = in_.prior.ppk;
  if (in_.months.ppk == in_.months.list) e_.dochod1 += e_.er_ppk;
}

void PayrollChain::UpdatePensionContributions() {
  e_.ee_emeryt = Times(e_.podst_emeryt, e_.rt_ee_emeryt);
  e_.er_emeryt = Times(e_.podst_emeryt, e_.rt_er_emeryt);
  e_.ee_rent = Times(e_.podst_emeryt, e_.rt_ee_rent);
  e_.er_rent = Times(e_.podst_emeryt, e_.rt_er_rent);
}

void PayrollChain::UpdateHealthBase() {
  e_.podst_zdrow = Max0(InsuredPay(e_) + e_.sick_pay - e_.ee_emeryt - e_.ee_rent - e_.chorob);
}

void PayrollChain::UpdateIncome() {
  e_.income = Max0(e_.gross - e_.ee_emeryt - e_.ee_rent - e_.chorob + e_.dochod1);
}

void PayrollChain::UpdateMiddleClassRelief() {
  const bool applies = RulesOf(in_.months).middleClassRelief && in_.ee.not_kl_sr == 0;
  e_.kl_sr = applies ? ComputeMiddleClassRelief(e_.EmploymentRevenue()) : CAmount();
}

void PayrollChain::UpdateCost() {
  if (in_.site == PayrollSite::kRecalculation && e_.additional) {
    e_.cost = CAmount();
    return;
  }
  const std::uint8_t k = in_.ee.odl_koszty;
  e_.cost = k == 0 ? CAmount() : k == 2 ? in_.parms.koszt_prac2 : in_.parms.koszt_prac;
  // The costs of art. 22 ust. 2 belong to a month's employment revenue.
  if (!(CAmount() < e_.EmploymentRevenue()) && CAmount() < e_.zasilki_zus) e_.cost = CAmount();
}

namespace {

// The ZUS benefits within a row's income (never more than it).
CAmount BenefitsInIncome(const PayrollEntry& e) { return std::clamp(e.zasilki_zus, CAmount(), e.income); }

}  // namespace

CAmount PayrollChain::BaseBeforeRelief() const {
  const CAmount benefits = BenefitsInIncome(e_);
  return Max0(e_.income - benefits - e_.cost) + benefits;
}

void PayrollChain::UpdateTaxBase() {
  const CAmount benefits = BenefitsInIncome(e_);
  e_.tax_base = Max0(e_.income - benefits - e_.kl_sr - e_.cost) + benefits;
}

int PayrollChain::ReducingCount() const { return in_.ee.odl_wolna; }

int PayrollChain::ReducingDivisor() const { return in_.ee.dziel_wolna; }

void PayrollChain::UpdateTaxDue() {
  tax2021_ = CAmount();
  e_.pomn_zal = CAmount();
  if (e_.tax_free) {
    e_.tax_due = CAmount();
    e_.ulgi = 0;
    e_.dochod0 = CAmount();
    healthLimit_ = CAmount();
    return;
  }
  const int year = in_.months.TaxYear();
  const int month = in_.months.TaxMonth();
  const EeParmsRec& ee = in_.ee;
  const bool additionalRow = in_.site != PayrollSite::kBatch && e_.additional;
  std::uint8_t reliefs = ee.ulgi;
  if (IsUpTo26thBirthday(in_.birthDate, in_.months.payoutDate) &&
      ee.YouthReliefApplies(static_cast<std::uint16_t>(MonthIndexOf(year, month))))
    reliefs |= 1;
  e_.ulgi = reliefs;
  e_.dochod0 = CAmount();
  if (reliefs != 0) {
    // The reliefs exempt revenue up to the yearly limit: in the month that
    // crosses it only the revenue above it is taxed, with the costs and the
    // share of the contributions that falls on it. The benefits no relief
    // exempts are taxed whole (they bear neither costs nor contributions).
    const CAmount left = Max0(GetYouthReliefLimit(year) - in_.prior.exempt);
    const CAmount revenue = e_.ReliefRevenue(year);
    CAmount taxed = std::clamp(e_.TaxedBenefits(year), CAmount(), e_.tax_base);
    if (left < revenue) {
      const CAmount taxedRevenue = revenue - left;
      const CAmount contributions = e_.ee_emeryt + e_.ee_rent + e_.chorob;
      const CAmount share = MulDivRound2(contributions, taxedRevenue, revenue);
      taxed += Max0(taxedRevenue - share - e_.kl_sr - e_.cost);
    }
    e_.dochod0 = std::min(taxed, e_.tax_base);
  }
  const CAmount base = reliefs != 0 ? e_.dochod0 : e_.tax_base;
  const CAmount& kwota = in_.parms.kwota_wolna;
  if (RulesOf(in_.months).healthDeducted) {
    const CAmount t = ComputeMonthlyTaxAdvance(year, month, in_.prior.taxed, e_.tax_base, ee.prog, additionalRow,
                                               ee.odl_wolna, 0, false, ee.b17_75 != 0, kwota);
    e_.tax_due = reliefs != 0 ? ComputeMonthlyTaxAdvance(year, month, in_.prior.taxed, base, ee.prog,
                                                         additionalRow, ee.odl_wolna, 0, false, ee.b17_75 != 0,
                                                         kwota)
                              : t;
    healthLimit_ = t;
    return;
  }
  tax2021_ = ComputeMonthlyTaxAdvance(2021, 12, in_.prior.taxed, BaseBeforeRelief(), ee.prog,
                                      additionalRow, ee.odl_wolna, 0, false, false, kReducing2021);
  healthLimit_ = tax2021_;
  if (!RulesOf(in_.months).reducingInContracts) {
    e_.tax_due =
        ComputeMonthlyTaxAdvance(year, month, in_.prior.taxed, base, ee.prog, additionalRow,
                                 ReducingCount(), ReducingDivisor(), ee.nie_zal != 0, false, kwota);
    return;
  }
  // From 2023 one reduction a month at the payer: the row takes what the
  // person's rows and bills paid before it left of it (monthreduction.h), an
  // additional list's row too. A statement given for the contracts (b17_75)
  // gives the month's one reduction to his bills: the rows take none.
  const CAmount without = ComputeMonthlyTaxAdvance(year, month, in_.prior.taxed, base, ee.prog,
                                                   false, 0, 0, ee.nie_zal != 0, false, kwota);
  const CAmount reduction = ee.nie_zal != 0 || ee.b17_75 != 0
                                ? CAmount()
                                : MonthlyReduction(kwota, ReducingCount(), ReducingDivisor());
  e_.pomn_zal =
      without.IsNull() ? CAmount() : std::min(Max0(reduction - in_.prior.reduction), without);
  e_.tax_due = without - e_.pomn_zal;
}

void PayrollChain::SetTaxDue(CAmount tax) {
  e_.tax_due = tax;
  healthLimit_ = tax;
}

CAmount PayrollChain::RoundAdvance(CAmount a) const {
  return a.Round(std::min<int>(in_.parms.zal_round, 2));
}

void PayrollChain::UpdateDeferral() {
  e_.cut2022 = CAmount();
  const PackedDate payout = in_.months.payoutDate;
  const bool inPeriod = RulesOf(in_.months).deferralLimit != 0;
  if (e_.tax_free || !inPeriod || in_.ee.no_cut != 0) return;
  if (e_.ulgi != 0 && e_.dochod0 < e_.tax_base) return;
  if (in_.deferralAfter10January && payout <= MakePackedDate(2022, 1, 10)) return;
  const CAmount h = std::min(Times(e_.podst_zdrow, CRatio(775)), tax2021_);
  const CAmount d = RoundAdvance(e_.tax_due) - RoundAdvance(tax2021_ - h);
  e_.cut2022 = ComputeAdvanceDeferral2022(d, in_.prior.def, e_.gross + e_.dochod1);
}

void PayrollChain::UpdateHealth() {
  UpdateHealthContribution();
  UpdateHealthDeduction();
}

void PayrollChain::UpdateHealthContribution() {
  e_.zdrow = Times(e_.podst_zdrow, e_.rt_zdrow);
  if (!e_.tax_free && in_.parms.obniz_zdrow != 0) e_.zdrow = std::min(e_.zdrow, healthLimit_);
}

void PayrollChain::UpdateHealthDeduction() {
  e_.zdrow_odl = std::min(Times(e_.podst_zdrow, e_.rt_zdrow_odl), e_.tax_due);
}

void PayrollChain::UpdateAdvance() {
  e_.zal = RoundAdvance(Max0(e_.tax_due - e_.zdrow_odl - e_.cut2022));
  e_.zdrow_potrac = Max0(e_.zdrow - e_.zdrow_odl);
}

void PayrollChain::UpdateAllowances() {
  const EeParmsRec& ee = in_.ee;
  const ParmsRec& p = in_.parms;
  e_.dzieci = static_cast<std::uint8_t>(ee.dzieci1 + ee.dzieci2 + ee.dzieci3);
  e_.zasil_rodzin = MultiplyAmountByInt(p.zasil_rodzin1, ee.dzieci1) + MultiplyAmountByInt(p.zasil_rodzin2, ee.dzieci2) +
                    MultiplyAmountByInt(p.zasil_rodzin3, ee.dzieci3);
  e_.pieleg = ee.pieleg;
  e_.zasil_pieleg = MultiplyAmountByInt(p.zasil_pieleg, ee.pieleg);
}

CAmount FreeAmountOfPay(const PayrollInputs& in, CRatio eePpkRate, CFraction time) {
  const ParmsRec& p = in.parms;
  const EeParmsRec& ee = in.ee;
  const int year = in.months.TaxYear(), month = in.months.TaxMonth();
  const CAmount wage = p.placa_min;
  const CAmount social =
      Times(wage, p.rt_ee_emeryt) + Times(wage, p.rt_ee_rent) + Times(wage, p.rt_chorob);
  const CAmount healthBase = Max0(wage - social);
  const CAmount health = Times(healthBase, p.rt_zdrow);
  const CAmount cost = ee.odl_koszty == 0   ? CAmount()
                       : ee.odl_koszty == 2 ? p.koszt_prac2
                                            : p.koszt_prac;
  CAmount tax = ComputeMonthlyTaxAdvance(year, month, CAmount(), Max0(healthBase - cost), 0, false,
                                         ee.odl_wolna, ee.dziel_wolna, false, false, p.kwota_wolna);
  if (PayrollRulesOf(year, month).healthDeducted)
    tax = Max0(tax - std::min(Times(healthBase, p.rt_zdrow_odl), tax));
  tax.Round(std::min<int>(p.zal_round, 2));
  CAmount free = wage - social - health - tax - Times(wage, eePpkRate);
  if (time.denominator != 0 && time.numerator > 0 && time.numerator < time.denominator)
    free = MulDivRound2(free, CAmount::FromParts(time.numerator, 0),
                        CAmount::FromParts(time.denominator, 0));
  return Max0(free);
}

namespace {

std::string Zl(CAmount a) { return a.FormatEx(true, 2, true, false, true) + " zł"; }

}  // namespace

std::string DeductionNotTakenText(const PayDeductions& d) {
  return Zl(d.NotTaken()) + " z " + Zl(d.asked) + " (wolno " + Zl(d.allowed) + ", kwota wolna " +
         Zl(d.freeAmount) + ")";
}

const char* const kDeductionsNotTakenHeading =
    "Nie wszystkie potrącenia z wypłat pobrano: wolno potrącić najwyżej połowę wynagrodzenia po "
    "składkach, zaliczce "
    "na podatek i wpłacie na PPK, a kwota wolna od potrąceń zostaje pracownikowi (Kodeks pracy "
    "art. 87 § 1 i § 3, "
    "art. 87¹ § 1). Nie potrącono:";

PayDeductions WeighDeductions(const PayrollEntry& e, const PayrollInputs& in) {
  PayDeductions d;
  const CAmount d1 = std::min(e.dodatek1, CAmount()), d2 = std::min(e.dodatek2, CAmount());
  d.asked = -(d1 + d2);
  if (!(CAmount() < d.asked)) return d;
  // The pay after the contributions, the advance and PPK, before the
  // deductions (the negative free lines), the union dues and the allowances.
  const CAmount net = e.income - e.dochod1 - e.zdrow_odl - e.zal + e.obniz_zal - e.podwyz_zal +
                      e.zwrot + (e.dodatek1 - d1) + (e.dodatek2 - d2) - e.zdrow_potrac - e.ee_ppk;
  d.freeAmount = FreeAmountOfPay(in, e.rt_ee_ppk, e.time);
  CAmount half = net;
  half.MulDiv(1, 2).Round(2);
  d.allowed = Max0(std::min(half, net - d.freeAmount));
  return d;
}

void PayrollChain::UpdatePayment() {
  deductions_ = WeighDeductions(e_, in_);
  if (in_.site != PayrollSite::kDialog && deductions_.allowed < deductions_.asked) {
    // What may be taken, from the first line on; the rest is told.
    const CAmount d1 = std::min(e_.dodatek1, CAmount()), d2 = std::min(e_.dodatek2, CAmount());
    const CAmount first = std::min(-d1, deductions_.allowed);
    if (d1.IsNegative()) e_.dodatek1 = -first;
    if (d2.IsNegative()) e_.dodatek2 = -std::min(-d2, deductions_.allowed - first);
  }
  e_.payment = Max0(e_.income - e_.dochod1 - e_.zdrow_odl - e_.zal + e_.obniz_zal - e_.podwyz_zal + e_.zwrot +
                    e_.dodatek1 + e_.dodatek2 - e_.unions + e_.zasil_rodzin + e_.zasil_pieleg - e_.zdrow_potrac -
                    e_.ee_ppk);
}
