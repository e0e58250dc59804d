#include "payroll/contracts/billmodel.h"

#include <algorithm>

#include "ownertax/taxscale.h"
#include "payroll/compute/grossnet.h"
#include "payroll/compute/payrollyears.h"
#include "payroll/compute/yearlimit.h"
#include "payroll/records/eerec.h"
#include "payroll/records/monthreduction.h"

namespace {

const char* ReliefName(std::uint8_t bits) {
  if (bits & 1) return "zerowy PIT dla młodych";
  if (bits & 2) return "ulga na powrót";
  if (bits & 4) return "ulga dla rodziny";
  if (bits & 8) return "ulga dla emeryta";
  return nullptr;
}

bool IsSet(PackedDate d) { return d != 0 && PackedYear(d) > 1900; }

// From this day every person insured for pension and disability is insured
// against accidents, a mandate contractor wherever he works (social insurance
// act art. 12 ust. 1 as the act of 24 April 2009 amending it and the banking
// law gave it; t.j. Dz.U. 2024 poz. 497). Before it an outsider's mandate bore
// it only for work at the payer's establishment.
constexpr PackedDate kAccidentForEveryMandate = MakePackedDate(2010, 1, 1);

bool HasDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ProposedBillTitle(bool employed, bool specificWork) {
  if (employed) return std::string(kEmployeeTitleCode);
  if (!specificWork) return std::string(kMandateTitleCode);
  return {};
}

CAmount AuthorCostsCap(int year) { return Zloty(PayrollRulesOf(year, 12).authorCostsCap); }

CRatio LowestScaleRate(int year, int month, bool rate1775) {
  if (year == 2019 && month >= 10) return CRatio(rate1775 ? 1775 : 1700);
  return CRatio(static_cast<std::int16_t>(FindTaxScale(year, month).brackets[0].rate));
}

BillModel::BillModel(BillPerson person, BillParameterSource& source) : person_(std::move(person)), source_(source) {}

ContractCalc BillModel::Calc() const {
  ContractRec stored = rec_;
  if (stored.IsFlatRate() || stored.rt_zdrow.GetValue() == 0) stored.rt_zdrow_odl = CRatio();
  if (stored.IsFlatRate()) stored.rt_cost = CRatio();
  ContractCalc c;
  c.Compute(stored, {p_.fpOtherBase, p_.parms.placa_min});
  return c;
}

PackedDate BillModel::ComputationDate() const {
  if (IsSet(rec_.bill_date)) return rec_.bill_date;
  if (IsSet(rec_.from_date)) return rec_.from_date;
  return 0;
}

bool BillModel::YouthReliefDue() const {
  // The relief exempts pay and mandates (PIT act art. 21 ust. 1 pkt 148 with
  // art. 13 pkt 8 as far as it names the contract of mandate), never specific
  // work.
  if (rec_.HasFlag(contractflag::kDzielo)) return false;
  const PackedDate d = rec_.bill_date != 0 ? rec_.bill_date : rec_.from_date;
  if (d == 0 || !IsUpTo26thBirthday(person_.birthDate, d)) return false;
  return p_.ee.YouthReliefApplies(static_cast<std::uint16_t>(PackedYear(d) * 12 + PackedMonth(d) - 1));
}

void BillModel::UpdateOverlap() {
  const bool was = employed_;
  employed_ = rec_.from_date != 0 && rec_.thru_date != 0 &&
              EmploymentsOverlapPeriod(person_.employments, &rec_.from_date, &rec_.thru_date);
  UpdateProposedTitle();
  if (was != employed_) DecideFlatRate();
}

bool BillModel::AmountAllowsFlatRate() const {
  // A non-resident's 20 % (art. 29 ust. 1) takes any amount.
  if (!rec_.IsResident()) return true;
  // Art. 30 ust. 1 pkt 5a: the amount stated in the contract, at most the
  // year's threshold (the parameters' prog_ryczaltu); a contract without a
  // stated amount never.
  return CAmount() < rec_.doc_amt && !(p_.parms.prog_ryczaltu < rec_.doc_amt);
}

bool BillModel::FlatRateAllowed() const { return AmountAllowsFlatRate() && !FlatRateBarred(); }

void BillModel::DecideFlatRate() {
  const bool on = rec_.IsResident() ? FlatRateAllowed() : !employed_;
  flatRateHidden_ = !AmountAllowsFlatRate();
  if (on != rec_.IsFlatRate()) {
    rec_.SetFlag(contractflag::kRyczalt, on);
    // Before the parameters the start runs the tax mode itself.
    if (loadedFor_ != 0) {
      ApplyTaxMode(false);
      UpdateHealth();
      UpdateCost();
    }
  }
  UpdateVisibility();
}

CAmount BillModel::LimitedPensionBase() const {
  if (!HasParameters()) return rec_.bill_amt;
  return PensionBaseWithinLimit(p_.parms.max_podst_emeryt, p_.year.pensionBaseBefore, rec_.bill_amt);
}

void BillModel::UpdatePensionBase() {
  if (pensionFollows_) rec_.podst_emeryt = LimitedPensionBase();
}

bool BillModel::AccidentInsured() const {
  // The payer's own employee counts as his employee for the bill (art. 8
  // ust. 2a), so he is insured against accidents on it as on his employment
  // (art. 12 ust. 1), whatever its kind or date.
  if (employed_) return true;
  // Anyone else: a mandate bearing pension and disability insurance,
  // compulsory or voluntary (art. 9 ust. 2); art. 12 ust. 2 leaves out only
  // titles no bill carries (art. 7 and the others it names). Specific work is
  // no insurance title.
  if (rec_.HasFlag(contractflag::kDzielo) || !rec_.BearsPensionInsurance()) return false;
  const PackedDate d = ComputationDate();
  return d == 0 || kAccidentForEveryMandate <= d || rec_.HasFlag(contractflag::kWZakladzie);
}

void BillModel::UpdateProposedTitle() {
  if (titleProposed_) rec_.tytul_ub = ProposedBillTitle(employed_, rec_.HasFlag(contractflag::kDzielo));
}

void BillModel::SetTitle(const std::string& code) {
  rec_.tytul_ub = code;
  titleProposed_ = false;
}

void BillModel::StartNew(const ContractRec& rec, bool clone) {
  rec_ = rec;
  loadedFor_ = 0;
  storedFlatRefused_ = false;
  // A further bill takes its own place in the year: a base below the amount
  // (the limit of the bill cloned) is the amount within the limit again.
  pensionFollows_ = rec_.podst_emeryt <= rec_.bill_amt;
  titleProposed_ = !HasDigit(rec_.tytul_ub);
  if (rec_.bill_date != 0)
    pastAge_ = IsPastLabourFundAge(person_.male, person_.birthDate, PackedYear(rec_.bill_date),
                                   PackedMonth(rec_.bill_date));
  employed_ = false;
  UpdateOverlap();
  // A clone keeps the flat rate of the bill cloned while the law allows it.
  if (!clone) rec_.SetFlag(contractflag::kRyczalt, false);
  LoadParameters(true);
  if (!clone || !FlatRateAllowed()) DecideFlatRate();
  ApplyTaxMode(true);
  SetCostRate(false);
  SetDefaultRates(true);
  UpdateVisibility();
}

void BillModel::StartExisting(const ContractRec& rec) {
  rec_ = rec;
  loadedFor_ = 0;
  titleProposed_ = false;
  // The stored base is shown as saved; it follows the amount from here on
  // when it was the amount within the limit.
  pensionFollows_ = false;
  if (rec_.bill_date != 0)
    pastAge_ = IsPastLabourFundAge(person_.male, person_.birthDate, PackedYear(rec_.bill_date),
                                   PackedMonth(rec_.bill_date));
  // A stored bill keeps its choice; only the payer's own employee's flat rate
  // is refused (the dialog says so).
  employed_ = rec_.from_date != 0 && rec_.thru_date != 0 &&
              EmploymentsOverlapPeriod(person_.employments, &rec_.from_date, &rec_.thru_date);
  if (FlatRateBarred()) rec_.SetFlag(contractflag::kRyczalt, false);
  storedFlatRefused_ = rec.IsFlatRate() && !rec_.IsFlatRate();
  LoadParameters(true);
  ApplyTaxMode(false);
  UpdateCost();
  // A stored bill shows what was saved, whatever the parameters say now.
  const ContractRec& kept = rec;
  rec_.rt_fp = kept.rt_fp;
  rec_.rt_fgsp = kept.rt_fgsp;
  rec_.rt_cost = kept.rt_cost;
  rec_.cost = kept.cost;
  rec_.tax_due = kept.tax_due;
  rec_.zdrow_potrac = kept.zdrow_potrac;
  rec_.zal_round = kept.zal_round;
  rec_.ulgi = kept.ulgi;
  rec_.cut2022 = kept.cut2022;
  rec_.pomn_zal = kept.pomn_zal;
  rec_.er_ppk = kept.er_ppk;
  reliefApplied_ = rec_.ulgi != 0;
  if ((rec_.tax_due.IsZero() && YouthReliefDue()) || rec_.ulgi != 0) rec_.SetFlag(contractflag::kWyzszaStawka, false);
  if (storedFlatRefused_) {
    // What was saved under the flat rate is no tax of the scale: taxed afresh.
    ApplyTaxMode(true);
    UpdateCost();
  }
  pensionFollows_ = rec_.podst_emeryt == rec_.bill_amt || rec_.podst_emeryt == LimitedPensionBase();
  UpdateVisibility();
}

bool BillModel::LoadParameters(bool keep) {
  const PackedDate d = ComputationDate();
  if (d == 0 || d == loadedFor_) return false;
  BillParameters loaded;
  if (!source_.Load(d, loaded)) return false;
  const bool allowedBefore = loadedFor_ != 0 && FlatRateAllowed();
  const bool first = loadedFor_ == 0;
  p_ = loaded;
  loadedFor_ = d;
  rec_.zal_round = p_.parms.zal_round;
  if (person_.firmAccidentFrom != 0 && person_.firmAccidentFrom <= d) p_.parms.rt_wypad = person_.firmAccidentRate;
  UpdatePensionBase();
  UpdateFlatRateAvailability(keep);
  // Another year's threshold decides the stated amount afresh (the first
  // parameters are the start's).
  if (!first && !keep && allowedBefore != FlatRateAllowed()) DecideFlatRate();
  return true;
}

bool BillModel::ReloadYearSums() {
  // For the date the sums were read for: the save checks them for it.
  if (loadedFor_ == 0) return false;
  BillParameters loaded;
  if (!source_.Load(loadedFor_, loaded)) return false;
  p_.year = loaded.year;
  p_.fpOtherBase = loaded.fpOtherBase;
  p_.ppkOtherPay = loaded.ppkOtherPay;
  UpdatePensionBase();
  UpdateCost();
  UpdateVisibility();
  return true;
}

void BillModel::UpdateFlatRateAvailability(bool keep) {
  const bool flat = rec_.IsFlatRate();
  flatRateHidden_ = !AmountAllowsFlatRate() && !(keep && flat);
  if ((flatRateHidden_ || FlatRateBarred()) && flat) {
    rec_.SetFlag(contractflag::kRyczalt, false);
    ApplyTaxMode(false);
  }
}

void BillModel::SetDefaultRates(bool all) {
  const ParmsRec& p = p_.parms;
  const EeParmsRec& ee = p_.ee;
  const bool insured = !rec_.HasFlag(contractflag::kDzielo) || employed_;
  if (!all) {
    rec_.rt_wypad = AccidentInsured() ? p.rt_wypad : CRatio();
    return;
  }
  const CAmount erPpkBefore = Calc().er_ppk;
  for (CRatio* r : {&rec_.rt_ee_emeryt, &rec_.rt_er_emeryt, &rec_.rt_ee_rent, &rec_.rt_er_rent, &rec_.rt_chorob,
                    &rec_.rt_zdrow, &rec_.rt_zdrow_odl, &rec_.rt_ee_ppk, &rec_.rt_er_ppk})
    *r = CRatio();
  if (insured) {
    if (ee.HasFlag(eeflag::kUzEmeryt)) {
      rec_.rt_ee_emeryt = p.rt_ee_emeryt;
      rec_.rt_er_emeryt = p.rt_er_emeryt;
    }
    if (ee.HasFlag(eeflag::kUzRent)) {
      rec_.rt_ee_rent = p.rt_ee_rent;
      rec_.rt_er_rent = p.rt_er_rent;
    }
    // The payer's own employee is insured on the bill as an employee, sickness
    // included (social insurance act art. 8 ust. 2a, art. 11 ust. 1).
    if (ee.HasFlag(eeflag::kUzChorob) || employed_) rec_.rt_chorob = p.rt_chorob;
    if (ee.HasFlag(eeflag::kUzZdrow)) {
      rec_.rt_zdrow = p.rt_zdrow;
      rec_.rt_zdrow_odl = p.rt_zdrow_odl;
    }
  }
  // After the pension and disability rates, which it follows from 2010.
  rec_.rt_wypad = AccidentInsured() ? p.rt_wypad : CRatio();
  rec_.rt_fp = CRatio();
  rec_.rt_fgsp = CRatio();
  const bool insuredSocially = rec_.rt_ee_emeryt.GetValue() != 0 || rec_.rt_ee_rent.GetValue() != 0 ||
                               rec_.rt_chorob.GetValue() != 0;
  if (!pastAge_ && insuredSocially) {
    if (ee.HasFlag(eeflag::kFp)) rec_.rt_fp = p.rt_fp;
    if (ee.HasFlag(eeflag::kFgsp)) rec_.rt_fgsp = p.rt_fgsp;
  }
  if (ee.ppk != 0) {
    rec_.rt_ee_ppk = DefaultEmployeePpkRate();
    const CRatio er = PpkEmployerRate(p, ee);
    rec_.rt_er_ppk = er.IsNull() ? CRatio() : er;
  }
  if (rec_.er_ppk == erPpkBefore) rec_.er_ppk = Calc().er_ppk;
  UpdateCost();
}

void BillModel::SetCostRate(bool recalc) {
  if (!rec_.IsFlatRate()) {
    const ParmsRec& p = p_.parms;
    switch (rec_.CostKind()) {
      case ContractCostKind::kStandard: rec_.rt_cost = p.rt_koszt_umow; break;
      case ContractCostKind::kAuthor: rec_.rt_cost = p.rt_koszt_autor; break;
      case ContractCostKind::kAsEmployment:
        rec_.rt_cost = CRatio();
        rec_.cost = p_.ee.odl_koszty == 0 ? CAmount() : p_.ee.odl_koszty == 2 ? p.koszt_prac2 : p.koszt_prac;
        break;
    }
  }
  if (recalc) UpdateCost();
}

void BillModel::UpdateCost() {
  const ContractCostKind kind = rec_.CostKind();
  if (!rec_.IsFlatRate() && kind != ContractCostKind::kAsEmployment) {
    CAmount cost = BillTimes(Calc().revenue, rec_.rt_cost);
    if (kind == ContractCostKind::kAuthor) {
      const PackedDate d = ComputationDate();
      const int year = d != 0 ? PackedYear(d) : PackedYear(rec_.doc_date);
      cost = std::min(cost, BillMax0(AuthorCostsCap(year) - p_.year.authorCosts));
    }
    rec_.cost = cost;
  }
  UpdateTaxDue();
}

void BillModel::ApplyTaxMode(bool all) {
  const ParmsRec& p = p_.parms;
  if (rec_.IsFlatRate()) {
    rec_.SetCostKind(ContractCostKind::kStandard);
    rec_.rt_cost = p.rt_koszt_umow;
    rec_.SetFlag(contractflag::kWyzszaStawka, false);
    rec_.cost = CAmount();
  } else {
    rec_.rt_cost = rec_.CostKind() == ContractCostKind::kAuthor ? p.rt_koszt_autor : p.rt_koszt_umow;
    if (all) rec_.rt_zdrow_odl = p_.ee.HasFlag(eeflag::kUzZdrow) ? p.rt_zdrow_odl : CRatio();
  }
  UpdateVisibility();
}

CAmount BillModel::TaxByLowestRate(CAmount base, int year, int month) {
  const EeParmsRec& ee = p_.ee;
  CAmount tax;
  if (rec_.HasFlag(contractflag::kWyzszaStawka) && HasTaxScale(year, month))
    tax = BillTimes(base, GetScaleHigherRate(year, month));
  else
    tax = BillTimes(base, LowestScaleRate(year, month, ee.b17_75 != 0));
  if (!tax.IsNull() && PayrollRulesOf(year, month).reducingInContracts && ee.b17_75 != 0 &&
      ee.odl_wolna != 0) {
    // One reduction a month at the payer: the bill takes what the person's
    // rows and bills paid before it left of it.
    const CAmount reduction = MonthlyReduction(p_.parms.kwota_wolna, ee.odl_wolna, ee.dziel_wolna);
    const CAmount taken = std::min(BillMax0(reduction - p_.year.reductionBefore), tax);
    rec_.pomn_zal = taken;
    tax -= taken;
  }
  return tax;
}

void BillModel::UpdateTaxDue() {
  rec_.ulgi = 0;
  rec_.cut2022 = CAmount();
  rec_.pomn_zal = CAmount();
  reliefApplied_ = false;
  const ContractCalc c = Calc();
  const PackedDate d = ComputationDate();
  const int year = PackedYear(d);
  const int month = PackedMonth(d);
  const bool mandate = !rec_.HasFlag(contractflag::kDzielo);
  const bool authorCosts = rec_.CostKind() == ContractCostKind::kAuthor;
  if (rec_.IsFlatRate()) {
    rec_.tax_due = BillTimes(c.tax_base, rec_.IsResident() ? p_.parms.rt_ryczalt : rec_.Art29Rate());
  } else {
    const bool youth = YouthReliefDue();
    const bool other = mandate && !authorCosts && p_.ee.ulgi != 0;
    CAmount taxedBase = c.tax_base;
    if (youth || other) {
      // The reliefs exempt revenue up to one yearly limit, shared with the
      // payroll lists: a bill that crosses it is taxed on the part above.
      const CAmount revenue = rec_.bill_amt + rec_.er_ppk;
      const CAmount left = BillMax0(GetYouthReliefLimit(year) - p_.year.exemptRevenue);
      if (!left.IsZero()) {
        rec_.ulgi = static_cast<std::uint8_t>((other ? p_.ee.ulgi : 0) | (youth ? contractulga::kYouth : 0));
        reliefApplied_ = true;
        rec_.SetFlag(contractflag::kWyzszaStawka, false);
        if (revenue <= left) {
          taxedBase = CAmount();
        } else {
          const CAmount taxed = revenue - left;
          const CAmount contributions = c.EmployeeTotal();
          const CAmount cost = rec_.CostKind() == ContractCostKind::kAsEmployment
                                   ? rec_.cost
                                   : MulDivRound2(rec_.cost, taxed, revenue);
          taxedBase = std::min(BillMax0(taxed - MulDivRound2(contributions, taxed, revenue) - cost), c.tax_base);
          taxedBase.Round(0);
        }
      }
    }
    rec_.tax_due = taxedBase.IsZero() ? CAmount() : TaxByLowestRate(taxedBase, year, month);
    const std::int32_t deferralLimit = PayrollRulesOf(year, month).deferralLimit;
    const bool afterTenth = !person_.deferralAfter10January || MakePackedDate(2022, 1, 10) < d;
    if (deferralLimit != 0 && mandate && !authorCosts && rec_.ulgi == 0 && p_.ee.no_cut == 0 &&
        rec_.bill_amt + rec_.er_ppk <= Zloty(deferralLimit) && afterTenth) {
      const CAmount t = std::min(BillTimes(c.health_base, CRatio(775)), rec_.tax_due);
      CAmount whole = rec_.tax_due;
      CAmount rest = rec_.tax_due - t;
      rec_.cut2022 = whole.Round(p_.parms.zal_round) - rest.Round(p_.parms.zal_round);
    }
  }
  UpdateHealth();
  UpdateVisibility();
}

void BillModel::UpdateTaxDueAndHigherRate() {
  UpdateTaxDue();
  if ((rec_.tax_due.IsZero() && YouthReliefDue()) || rec_.ulgi != 0) rec_.SetFlag(contractflag::kWyzszaStawka, false);
  UpdateVisibility();
}

void BillModel::UpdateHealth() {
  const ContractCalc c = Calc();
  rec_.zdrow_potrac = BillMax0(c.health - c.health_deducted);
}

void BillModel::UpdatePpkRevenue(CAmount before) {
  if (rec_.er_ppk == before) rec_.er_ppk = Calc().er_ppk;
  UpdateCost();
}

void BillModel::UpdateVisibility() {
  const bool flat = rec_.IsFlatRate();
  const PackedDate d = ComputationDate();
  visible_.flatRate = !flatRateHidden_;
  visible_.flatRateEnabled = !FlatRateBarred();
  visible_.sicknessRate = !employed_;
  visible_.atEstablishment = d != 0 && d < kAccidentForEveryMandate && !employed_;
  visible_.costKind = !flat;
  visible_.cost = !flat;
  visible_.costRate = !flat && rec_.CostKind() != ContractCostKind::kAsEmployment;
  visible_.higherRate = !flat && !reliefApplied_ && !(rec_.tax_due.IsZero() && YouthReliefDue());
  const bool ruleV =
      !(d != 0 && !PayrollRulesOf(PackedYear(d), PackedMonth(d)).healthDeducted && rec_.rt_zdrow_odl.GetValue() == 0);
  visible_.deductedHealthRate = !flat && rec_.rt_zdrow.GetValue() != 0 && ruleV;
  const char* name = ReliefName(rec_.ulgi);
  visible_.reliefLabel = name != nullptr ? std::string("(") + name + ")" : std::string();
  visible_.residenceCertificate = rec_.IsArt29();
  visible_.treatyRate = rec_.IsArt29() && rec_.HasResidenceCertificate();
}

void BillModel::SetPeriodStart(PackedDate date) {
  rec_.from_date = date;
  UpdateOverlap();
  if (LoadParameters(false)) {
    SetCostRate(false);
    SetDefaultRates(true);
  } else if (rec_.from_date != 0 && rec_.thru_date != 0) {
    SetDefaultRates(true);
  }
  if (rec_.bill_date == 0) UpdateTaxDueAndHigherRate();
  UpdateVisibility();
}

void BillModel::SetPeriodEnd(PackedDate date) {
  rec_.thru_date = date;
  if (rec_.from_date != 0 && rec_.thru_date != 0) {
    UpdateOverlap();
    SetDefaultRates(true);
  }
  UpdateVisibility();
}

void BillModel::SetBillDate(PackedDate date) {
  rec_.bill_date = date;
  const bool ageBefore = pastAge_;
  if (date != 0) pastAge_ = IsPastLabourFundAge(person_.male, person_.birthDate, PackedYear(date), PackedMonth(date));
  if (LoadParameters(false)) {
    SetCostRate(false);
    SetDefaultRates(true);
  } else if (ageBefore != pastAge_) {
    SetDefaultRates(true);
  }
  UpdateTaxDueAndHigherRate();
}

void BillModel::SetAtEstablishment(bool on) {
  rec_.SetFlag(contractflag::kWZakladzie, on);
  SetDefaultRates(false);
}

void BillModel::SetSpecificWork(bool on) {
  rec_.SetFlag(contractflag::kDzielo, on);
  UpdateProposedTitle();
  if (rec_.IsResident()) DecideFlatRate();
  SetDefaultRates(true);
  UpdateVisibility();
}

void BillModel::SetCostKind(ContractCostKind kind) {
  rec_.SetCostKind(kind);
  SetCostRate(true);
  UpdateVisibility();
}

void BillModel::SetFlatRate(bool on) {
  if (on && !FlatRateAllowed()) return;
  rec_.SetFlag(contractflag::kRyczalt, on);
  ApplyTaxMode(false);
  UpdateHealth();
  UpdateCost();
}

void BillModel::SetHigherRate(bool on) {
  rec_.SetFlag(contractflag::kWyzszaStawka, on);
  UpdateTaxDue();
}

void BillModel::SetResident(bool on) {
  rec_.SetFlag(contractflag::kNonResident, !on);
  DecideFlatRate();
  UpdateTaxDue();
  UpdateVisibility();
}

void BillModel::SetResidenceCertificate(bool on) {
  rec_.SetFlag(contractflag::kResidenceCertificate, on);
  UpdateTaxDue();
  UpdateVisibility();
}

void BillModel::Recalculate() {
  // The pension base afresh too: the bill amount within what the year's
  // earlier bases leave of the limit.
  pensionFollows_ = true;
  UpdatePensionBase();
  SetCostRate(false);
  SetDefaultRates(true);
  UpdateVisibility();
}

void BillModel::SetDocAmount(CAmount amount) {
  const bool follow = rec_.doc_amt == rec_.bill_amt;
  rec_.doc_amt = amount;
  if (follow) SetBillAmount(amount);
  // The contract's stated amount decides the flat rate, whichever field was
  // typed first.
  if (rec_.IsResident()) DecideFlatRate();
}

CRatio BillModel::DefaultEmployeePpkRate() const {
  if (p_.ee.ppk == 0) return CRatio();
  const CRatio rate = PpkEmployeeRate(p_.parms, p_.ee, rec_.bill_amt + p_.ppkOtherPay);
  return rate.IsNull() ? CRatio() : rate;
}

void BillModel::SetBillAmount(CAmount amount) {
  const CAmount erPpkBefore = Calc().er_ppk;
  // The reduced PPK rate follows the month's pay while the rate is the one
  // the parameters gave; a typed rate stays.
  const bool ppkFollows = rec_.rt_ee_ppk == DefaultEmployeePpkRate();
  if (rec_.podst_chorob == rec_.bill_amt) rec_.podst_chorob = amount;
  rec_.bill_amt = amount;
  if (ppkFollows) rec_.rt_ee_ppk = DefaultEmployeePpkRate();
  UpdatePensionBase();
  if (rec_.er_ppk == erPpkBefore) rec_.er_ppk = Calc().er_ppk;
  UpdateFlatRateAvailability(false);
  UpdateCost();
}

void BillModel::SetPensionBase(CAmount amount) {
  rec_.podst_emeryt = amount;
  // A typed base stays; the one the limit gives follows the amount on.
  pensionFollows_ = amount == LimitedPensionBase();
  UpdateCost();
}

void BillModel::SetSicknessBase(CAmount amount) {
  rec_.podst_chorob = amount;
  UpdateCost();
}

void BillModel::SetRate(BillRate which, CRatio rate) {
  const CAmount erPpkBefore = Calc().er_ppk;
  switch (which) {
    case BillRate::kErPension: rec_.rt_er_emeryt = rate; return;
    case BillRate::kErDisability: rec_.rt_er_rent = rate; return;
    case BillRate::kAccident: rec_.rt_wypad = rate; return;
    case BillRate::kLabourFund: rec_.rt_fp = rate; return;
    case BillRate::kFgsp: rec_.rt_fgsp = rate; return;
    case BillRate::kEePpk: rec_.rt_ee_ppk = rate; return;
    case BillRate::kEePension: rec_.rt_ee_emeryt = rate; break;
    case BillRate::kEeDisability: rec_.rt_ee_rent = rate; break;
    case BillRate::kSickness:
      if (employed_) return;  // compulsory: the parameters' rate
      rec_.rt_chorob = rate;
      break;
    case BillRate::kErPpk:
      rec_.rt_er_ppk = rate;
      UpdatePpkRevenue(erPpkBefore);
      return;
    case BillRate::kHealth:
      rec_.rt_zdrow = rate;
      UpdateHealth();
      UpdateVisibility();
      return;
    case BillRate::kHealthDeducted:
      rec_.rt_zdrow_odl = rate;
      UpdateHealth();
      UpdateVisibility();
      return;
    case BillRate::kCost: rec_.rt_cost = rate; break;
    case BillRate::kTreaty:
      rec_.rt_umowa = rate;
      UpdateTaxDue();
      return;
  }
  UpdateCost();
}

void BillModel::SetPpkRevenue(CAmount amount) {
  rec_.er_ppk = amount;
  UpdateCost();
}

void BillModel::SetCost(CAmount amount) {
  rec_.cost = amount;
  UpdateTaxDue();
}

void BillModel::SetTaxDue(CAmount amount) {
  rec_.tax_due = amount;
  UpdateHealth();
  UpdateVisibility();
}

void BillModel::SetBonus1(CAmount amount) { rec_.bonus1 = amount; }
void BillModel::SetBonus2(CAmount amount) { rec_.bonus2 = amount; }
void BillModel::SetHealthWithheld(CAmount amount) { rec_.zdrow_potrac = amount; }
