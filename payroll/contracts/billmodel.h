#pragma once

#include <string>
#include <vector>

#include "payroll/contracts/contract.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/employment.h"
#include "payroll/records/parms.h"

// What the person's tax year held before this bill: the payroll lists paid
// in the year and his other bills of the year dated before it.
struct BillYearSums {
  CAmount exemptRevenue;  // revenue exempted by a relief (one yearly limit)
  CAmount authorCosts;    // the 50 % author's costs already counted
  // The person's social-insurance bases at the payer in the bill's year that
  // came before the bill (the yearly limit of the pension and disability
  // base takes them in the order of payment, PayrollMoment): the rows of the
  // lists of the year paid up to the bill's date with the bases at other
  // payers they state, and the pension bases of his bills dated before it.
  CAmount pensionBaseBefore;
  // What the person's rows paid and bills dated in the bill's month before it
  // took of the month's one reduction of the advance (monthreduction.h).
  CAmount reductionBefore;
  bool operator==(const BillYearSums&) const = default;
};

// The parameters of a bill's computation date.
struct BillParameters {
  ParmsRec parms;
  EeParmsRec ee;
  BillYearSums year;
  // The person's other Labour Fund bases of the bill's month
  // (BillLabourFundMonth::otherBase).
  CAmount fpOtherBase;
  // The person's other PPK pay of the bill's month (LoadBillLabourFundMonth):
  // with the bill's amount it decides whether his reduced PPK rate holds.
  CAmount ppkOtherPay;
};

// Where the model takes the parameters of a date from (the firm's database
// in the program, a table in tests). False: nothing usable (told already);
// the model keeps what it had.
class BillParameterSource {
 public:
  virtual ~BillParameterSource() = default;
  virtual bool Load(PackedDate date, BillParameters& out) = 0;
};

// What the model knows of the person and the firm.
struct BillPerson {
  PackedDate birthDate = 0;
  bool male = false;
  std::vector<EmploymentRec> employments;
  CRatio firmAccidentRate;
  PackedDate firmAccidentFrom = 0;  // 0: the firm has no rate of its own
  // The option of command 42364: the 2022 deferral only after 10 January.
  bool deferralAfter10January = false;
};

// Which of the bill's controls show.
struct BillVisibility {
  bool flatRate = true;            // "opodatkowana ryczałtem"
  bool flatRateEnabled = true;     // greyed for the payer's own employee
  bool costKind = true;            // 2358
  bool costRate = true;            // 2359
  bool cost = true;                // 2360
  bool higherRate = true;          // 2362 "wg wyższej stawki"
  bool deductedHealthRate = true;  // 2368
  bool sicknessRate = true;        // 2337 editable: not for the payer's own employee
  // 2314 "Wykonywana w zakładzie pracy": it decides the accident insurance of
  // an outsider's bills dated before 2010 only.
  bool atEstablishment = true;
  std::string reliefLabel;         // 2382, "(zerowy PIT dla młodych)" or empty
  // 2383 "certyfikat rezydencji" of a bill taxed under art. 29, and 2384 the
  // treaty's rate while it is checked.
  bool residenceCertificate = false;
  bool treatyRate = false;
};

// The rates a user may type.
enum class BillRate {
  kErPension, kEePension, kErDisability, kEeDisability, kSickness, kAccident, kLabourFund, kFgsp,
  kEePpk, kErPpk, kHealth, kHealthDeducted, kCost,
  kTreaty  // the double-taxation treaty's rate of a certificate of residence
};

// The title code a bill proposes when the person's parameters carry none:
// the payer's own employee in the period is insured as an employee (0110 0 0,
// social insurance act art. 8 ust. 2a), a mandate contractor as one
// (0411 0 0); specific work of anyone else is no insurance title.
std::string ProposedBillTitle(bool employed, bool specificWork);

// What the person parameters' "Ubezpieczenie wypadkowe" of mandates means
// (the hint under it): nothing for the bills, whose accident insurance the
// act decides (BillModel::AccidentInsured).
inline constexpr const char* kBillAccidentHint =
    "Ubezpieczenie wypadkowe rachunku wynika z ustawy o systemie ubezpieczeń społecznych (art. 12): "
    "podlega mu każdy rachunek umowy zlecenia z ubezpieczeniem emerytalnym i rentowymi, obowiązkowym "
    "albo dobrowolnym, a rachunek własnego pracownika zawsze, także umowy o dzieło; przed 2010 r. "
    "zlecenie osoby spoza zakładu tylko przy pracy w zakładzie pracy. Pole \"Ubezpieczenie wypadkowe\" "
    "składek rachunku nie zmienia: zaznacza się je, gdy zlecenia osoby podlegają ubezpieczeniu "
    "emerytalnemu i rentowym (także dobrowolnie), a odznacza tylko wtedy, gdy im nie podlegają "
    "(np. uczeń lub student do 26 lat).";

// The contract dialog's bill without Qt: every input the user changes runs
// the steps that follow it, setting the stored inputs (rates, cost, tax due,
// withheld health, reliefs, deferral, PPK revenue). The amounts shown are
// always ContractCalc::Compute of the record, the one computation of a bill.
//
// The tax due of a bill by the scale is the advance at the scale's lowest
// rate (the higher one only at the contractor's request), however large the
// bill; the reliefs that exempt revenue count against their one yearly limit
// together with the payroll lists; the author's costs stop at their yearly
// cap; the pension and disability base stops at the yearly limit together
// with the person's payroll rows and other bills of the year at the payer.
// Accident insurance follows the social insurance act art. 12: every bill of
// the payer's own employee bears it (art. 8 ust. 2a, before 2010 too), and a
// mandate bearing pension and disability insurance, compulsory or voluntary;
// before 2010 an outsider's mandate only for work at the payer's
// establishment. The person's parameters decide nothing here.
class BillModel {
 public:
  BillModel(BillPerson person, BillParameterSource& source);

  // A new bill: the record as the dialog starts it, at the flat rate where
  // the law takes it (FlatRateAllowed; a non-resident not employed in the
  // period at his 20 %). A clone (a further bill of a stored contract) keeps
  // the flat rate of the bill cloned while it is allowed.
  void StartNew(const ContractRec& rec, bool clone = false);
  // A stored bill: recomputed from the parameters, then its stored cost, tax
  // due and withheld health are put back, so it shows what was saved. A
  // stored flat-rate bill of the payer's own employee is taxed by the scale
  // instead (StoredFlatRateRefused tells the dialog to say so).
  void StartExisting(const ContractRec& rec);
  bool StoredFlatRateRefused() const { return storedFlatRefused_; }

  const ContractRec& Rec() const { return rec_; }
  ContractCalc Calc() const;
  const BillVisibility& Visible() const { return visible_; }
  bool EmployedInPeriod() const { return employed_; }
  // The flat rate of small bills is not for the payer's own employee (PIT act
  // art. 30 ust. 1 pkt 5a): his bill takes the advance of art. 41. A
  // non-resident's 20 % of art. 29 has no such exception.
  bool FlatRateBarred() const { return employed_ && rec_.IsResident(); }
  // The 12 % flat rate of art. 30 ust. 1 pkt 5a: the contract's stated
  // amount (doc_amt, not the bill's) above zero and at most the threshold,
  // with someone who is not the payer's employee. Decided afresh whenever
  // the stated amount, the kind, the residence or the employment in the
  // period changes, in whatever order they are typed.
  bool FlatRateAllowed() const;
  // The stated amount alone allows it (the box shows; greyed for an employee).
  bool AmountAllowsFlatRate() const;
  bool PastFundAge() const { return pastAge_; }
  // The youth relief on a mandate (never on specific work).
  bool YouthReliefDue() const;
  bool HasParameters() const { return loadedFor_ != 0; }
  // The date the parameters and the year's sums were read for (0: none
  // yet), and the sums the bill was computed with.
  PackedDate ParametersDate() const { return loadedFor_; }
  const BillYearSums& YearSums() const { return p_.year; }
  // The year's sums read again for ParametersDate (SaveContract found them
  // changed): the pension base within the limit, when it follows it, the
  // costs and the tax computed afresh. False without parameters or when they
  // cannot be read (told).
  bool ReloadYearSums();
  // The pension and disability base the yearly limit leaves the bill: its
  // amount, at most what the person's earlier bases of the year at the payer
  // (BillYearSums::pensionBaseBefore) left of the limit of the parameters.
  CAmount LimitedPensionBase() const;
  // The employee's PPK rate the parameters give the bill: his reduced rate
  // only while the month's pay with the bill's amount allows it.
  CRatio DefaultEmployeePpkRate() const;
  // The bill's accident insurance by the law of its date (below).
  bool AccidentInsured() const;
  // The title code was proposed by the bill (the person's parameters have
  // none): the dialog shows it afresh while the user has not typed one.
  bool TitleProposed() const { return titleProposed_; }
  // A title typed or chosen in "Tytuł ub.".
  void SetTitle(const std::string& code);

  // The handlers of the dialog's controls.
  void SetContractDate(PackedDate date) { rec_.doc_date = date; }
  void SetPeriodStart(PackedDate date);
  void SetPeriodEnd(PackedDate date);
  void SetBillDate(PackedDate date);
  void SetAtEstablishment(bool on);
  void SetSpecificWork(bool on);
  void SetCostKind(ContractCostKind kind);
  void SetFlatRate(bool on);
  void SetHigherRate(bool on);
  void SetResident(bool on);
  // A certificate of residence of a non-resident's flat-rate bill (PIT act
  // art. 29 ust. 2): the treaty's rate (BillRate::kTreaty) replaces the 20 %.
  void SetResidenceCertificate(bool on);
  void Recalculate();  // "Rekalkuluj"
  // The tax due afresh from the costs as they stand (the month's reduction
  // left to the bill changed).
  void RecomputeTax() { UpdateTaxDue(); }
  void SetDocAmount(CAmount amount);
  void SetBillAmount(CAmount amount);
  void SetPensionBase(CAmount amount);
  void SetSicknessBase(CAmount amount);
  void SetRate(BillRate which, CRatio rate);
  void SetPpkRevenue(CAmount amount);
  void SetCost(CAmount amount);
  void SetTaxDue(CAmount amount);
  void SetBonus1(CAmount amount);
  void SetBonus2(CAmount amount);
  void SetHealthWithheld(CAmount amount);
  // Texts and codes that run no step.
  ContractRec& Texts() { return rec_; }

 private:
  PackedDate ComputationDate() const;
  bool LoadParameters(bool keep);     // P
  void UpdateFlatRateAvailability(bool keep);  // F
  void SetDefaultRates(bool all);     // R
  void SetCostRate(bool recalc);      // K
  void UpdateCost();                  // K2, then X
  void ApplyTaxMode(bool all);        // M
  void UpdateTaxDue();                // X and D, then H3
  void UpdateTaxDueAndHigherRate();   // D2
  void UpdateHealth();                // H3
  void UpdatePpkRevenue(CAmount before);  // C6's PPK revenue
  void UpdateOverlap();
  void UpdatePensionBase();
  void UpdateProposedTitle();
  void DecideFlatRate();
  void UpdateVisibility();
  // Sets the reduction of the advance the bill takes (pomn_zal).
  CAmount TaxByLowestRate(CAmount base, int year, int month);

  BillPerson person_;
  BillParameterSource& source_;
  BillParameters p_;
  PackedDate loadedFor_ = 0;
  ContractRec rec_;
  BillVisibility visible_;
  bool employed_ = false;
  bool pastAge_ = false;
  bool reliefApplied_ = false;
  bool flatRateHidden_ = false;
  bool storedFlatRefused_ = false;
  // The pension base is the bill amount within the yearly limit (not typed).
  bool pensionFollows_ = true;
  bool titleProposed_ = false;
};

// The yearly cap of the author's 50 % costs at one payer.
CAmount AuthorCostsCap(int year);
// The scale's lowest rate in the month (17.75 % in October to December 2019
// for one who chose it).
CRatio LowestScaleRate(int year, int month, bool rate1775);
