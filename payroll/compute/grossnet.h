#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/amount/fraction.h"
#include "base/amount/ratio.h"
#include "base/dates/packeddate.h"
#include "payroll/compute/paidbreaks.h"
#include "payroll/records/eeparms.h"
#include "payroll/records/parms.h"
#include "payroll/records/payrollentry.h"
#include "payroll/records/priorsums.h"

// Where a row is computed: the sites differ in what they take afresh.
enum class PayrollSite { kBatch, kRecalculation, kDialog };

// The months of a list (MonthIndex values) and its payout date.
struct PayrollMonths {
  int list = 0;
  int zus = 0;
  int ppk = 0;
  PackedDate payoutDate = 0;
  int TaxYear() const { return PackedYear(payoutDate); }
  int TaxMonth() const { return PackedMonth(payoutDate); }
};

// Everything the computation of one row reads besides the row itself.
struct PayrollInputs {
  PayrollSite site = PayrollSite::kBatch;
  PayrollMonths months;
  ParmsRec parms;     // insurance by the ZUS month, taxes by the payout month
  EeParmsRec ee;      // LoadForPayroll
  PriorSums prior;    // the person's earlier lists
  // The working days of the list month (its calendar), to convert a part
  // month to a full one for the Labour Fund; 0: not known.
  int workdays = 0;
  // The Labour Fund base of the person's other rows of this list.
  CAmount listFpBase;
  // The PPK pay (social-insurance base) of the person's other rows of this
  // list, for the reduced employee rate's limit.
  CAmount listPpkPay;
  // The benefits the person's absences of the list month name (the entry
  // dialog proposes the kind of a benefit typed from them).
  MonthBenefits absences;
  PackedDate birthDate = 0;
  bool male = false;
  // The firm's accident rate and the first day it holds (0: none).
  CRatio firmAccidentRate;
  PackedDate firmAccidentFrom = 0;
  // The 2022 deferral only for payouts after 10 January 2022.
  bool deferralAfter10January = false;
};

// The employee's PPK rate: the basic rate he declared (ppk0_ee; 0 for the
// parameters' basic rate) with his additional one. A declared basic rate
// below the parameters' holds only in a month whose pay from every source
// the payer knows (monthPay: the PPK pay, i.e. the social-insurance base
// without its yearly limit, of his rows and bills of the month) is at most
// 1,2 times the month's minimum wage (PPK act art. 27 ust. 2); above it the
// parameters' basic rate. Null when the sum is past a rate's range.
CRatio PpkEmployeeRate(const ParmsRec& parms, const EeParmsRec& ee, CAmount monthPay);
// The employer's PPK rate: the basic with the additional one, null past the range.
CRatio PpkEmployerRate(const ParmsRec& parms, const EeParmsRec& ee);

// round2(amount / div) * n: a prorated pay, by the day first.
CAmount ProrateAmount(CAmount amount, int n, int div);
// The middle-class relief of a month's revenue (2022, January to June).
CAmount ComputeMiddleClassRelief(CAmount revenue);
// The advance deferred (positive) or collected (negative) in 2022.
CAmount ComputeAdvanceDeferral2022(CAmount difference, CAmount deferredBefore, CAmount revenue);
// a * n / d exactly, rounded once to two decimals half away from zero; zero
// for a zero d.
CAmount MulDivRound2(CAmount a, CAmount n, CAmount d);

// The deductions of a month's pay (the negative free lines of a row) against
// what the Labour Code lets the payer take: at most half of the pay after the
// social contributions, the health contribution, the advance and the PPK
// contribution, and never into the free amount (art. 87 § 1 and § 3 pkt 2,
// art. 87¹ § 1 pkt 1). A deduction beyond it is not taken: the batch and the
// recalculation take what is allowed and tell the rest, the entry dialog
// tells it and keeps what was typed.
struct PayDeductions {
  CAmount asked;       // the deductions of the row, as a positive sum
  CAmount allowed;     // what may be taken of this pay
  CAmount freeAmount;  // the month's free amount (FreeAmountOfPay)
  CAmount NotTaken() const { return allowed < asked ? asked - allowed : CAmount(); }
};
// The free amount of a month: the minimum wage of its parameters (placa_min,
// from the regulation of the Council of Ministers on the minimum wage of each
// year) less the employee's social contributions at the parameters' rates,
// the health contribution, the advance (the person's costs and reducing
// amount, the tax month's rules) and his PPK rate, for full time; a part time
// takes its share (art. 87¹ § 2). 3 605,85 in 2026 for full time with PIT-2.
CAmount FreeAmountOfPay(const PayrollInputs& in, CRatio eePpkRate, CFraction time);
// The row's deductions weighed against the pay as it stands.
PayDeductions WeighDeductions(const PayrollEntry& e, const PayrollInputs& in);
// "9 185,42 zł z 10 000,00 zł (wolno 814,58 zł, kwota wolna 3 605,85 zł)".
std::string DeductionNotTakenText(const PayDeductions& d);
// The heading of the lists' message of deductions not taken (ours).
extern const char* const kDeductionsNotTakenHeading;

// The gross-to-net chain over one row. Each step reads the fields before it
// and writes its own, so the dialog keeps a typed value and runs only the
// steps after it; the batch and the recalculation run them all.
class PayrollChain {
 public:
  PayrollChain(PayrollEntry& row, const PayrollInputs& in) : e_(row), in_(in) {}

  // Batch and recalculation: the rates, the insurance title and (batch) the
  // allowances and union dues from the parameters.
  void ApplyRates();
  // Every common step in order.
  void RunAll();

  // Steps 1 to 4: gross, union dues, the social-insurance base; the health
  // base only when asked (the dialog keeps a typed one).
  void UpdateGrossAndBases();
  void UpdateGross();                // steps 1 to 3
  void UpdateZusBase();              // step 4
  // Step 6: sickness, accident, FGŚP, and FP where the person's month at
  // the payer reaches the minimum wage (LabourFundDue): this row and his
  // other rows of the ZUS month converted to a full month, and his bills
  // of the month that bear the fund.
  void UpdateOtherContributions();
  void UpdatePensionBase();          // step 5
  void UpdatePpk();                  // step 8
  void UpdatePpkIncome();            // step 9
  void UpdatePensionContributions(); // step 6: pension and disability
  void UpdateHealthBase();           // step 7
  void UpdateIncome();               // step 10
  // Step 11, on the employment revenue only (not the ZUS benefits).
  void UpdateMiddleClassRelief();
  // Step 12; a month of ZUS benefits alone bears no employment costs.
  void UpdateCost();
  // Step 13: the costs and the relief come off the employment's income; the
  // ZUS benefits, revenue from other sources, are taxed whole.
  void UpdateTaxBase();
  // Steps 14, 15: a relief exempts the employment revenue and from 2022 the
  // maternity benefit up to its yearly limit; the other benefits are taxed.
  void UpdateTaxDue();
  void UpdateDeferral();             // step 16
  void UpdateHealth();               // steps 17, 18
  void UpdateHealthContribution();   // step 17
  void UpdateHealthDeduction();      // step 18
  void UpdateAdvance();              // step 19
  void UpdateAllowances();           // step 20
  void UpdatePayment();              // step 21

  // A tax due typed in the dialog: kept, and the health limit with it.
  void SetTaxDue(CAmount tax);
  // The health limit and the 2021 comparison tax of a row computed earlier
  // (a dialog that has not run the tax step yet).
  void SetLimits(CAmount healthLimit, CAmount tax2021) {
    healthLimit_ = healthLimit;
    tax2021_ = tax2021;
  }
  CAmount HealthLimit() const { return healthLimit_; }
  CAmount Tax2021() const { return tax2021_; }
  // The deductions the last payment step weighed.
  const PayDeductions& Deductions() const { return deductions_; }

 private:
  CAmount RoundAdvance(CAmount a) const;
  // The tax base before the middle-class relief.
  CAmount BaseBeforeRelief() const;
  int ReducingCount() const;
  int ReducingDivisor() const;

  PayrollEntry& e_;
  const PayrollInputs& in_;
  CAmount healthLimit_;
  CAmount tax2021_;
  PayDeductions deductions_;
};
