#pragma once

#include <string>

#include "payroll/compute/grossnet.h"

// One payroll row as the entry dialog edits it: the working copy, the inputs
// of its chain, and what each typed value carries through. The dialog puts a
// typed value into Row() and calls the matching ...Changed; the value stays
// as typed and only the steps after it run again.
class PayrollEntryEdit {
 public:
  // The contributions of the dialog's table, each a rate and an amount.
  enum class Contribution {
    kEePension,
    kErPension,
    kEeDisability,
    kErDisability,
    kSickness,
    kAccident,
    kFp,
    kFgsp,
    kEePpk,
    kErPpk,
  };

  // in.site is taken as the dialog's. benefits: the firm pays ZUS benefits
  // through the payroll; closed: the month is closed, the row only shown.
  PayrollEntryEdit(const PayrollEntry& row, const PayrollInputs& in, bool benefits, bool closed);
  PayrollEntryEdit(const PayrollEntryEdit&) = delete;
  PayrollEntryEdit& operator=(const PayrollEntryEdit&) = delete;

  PayrollEntry& Row() { return row_; }
  const PayrollEntry& Row() const { return row_; }
  const PayrollInputs& Inputs() const { return in_; }
  bool IsClosed() const { return closed_; }

  // A pay component that bears contributions (basic pay, holiday pay,
  // bonuses): gross, bases and everything after them.
  void ComponentChanged();
  // Pay outside contributions: gross and what follows it.
  void OutsideZusChanged();
  // ZUS benefits: their maternity part as the absences of the month name it,
  // then as pay outside contributions.
  void BenefitsChanged();
  // The maternity part typed: the tax (a relief exempts it from 2022).
  void MaternityBenefitChanged();
  // Sick pay: gross and the health base.
  void SickPayChanged();
  void ZusBaseChanged();
  void OtherPayerBaseChanged();
  void PensionBaseChanged();
  // A rate sets its amount from its base, then as the amount.
  void RateChanged(Contribution c);
  void AmountChanged(Contribution c);
  void HealthBaseChanged();
  void PpkIncomeChanged();
  void CostChanged();
  void TaxFreeChanged();
  void TaxDueChanged();
  void HealthRateChanged();
  void HealthAmountChanged();
  void HealthDeductionRateChanged();
  void HealthDeductionAmountChanged();
  void UnionRateChanged();
  void UnionAmountChanged();
  // The advance, its corrections, the allowances and the free lines.
  void PaymentInputChanged();
  // The person's sums of earlier lists read again (SavePayrollRow found
  // them changed): every step that counts them runs again, from the
  // contributions on; the pay components and the bases stay as typed.
  void PriorSumsChanged(const PriorSums& prior);

  CRatio& RateOf(Contribution c);
  CAmount& AmountOf(Contribution c);
  CAmount EmployeeContributions() const;
  CAmount EmployerContributions() const;

  // What the dialog lets the user change.
  bool ZusBenefitsEditable() const { return benefitsEditable_; }
  bool OtherPayerBaseEditable() const { return !row_.additional; }
  bool HealthBaseEditable() const;
  bool AdvanceCutEditable() const;     // January to March
  bool AdvanceRaiseEditable() const;   // January to April, the refund too
  bool HealthDeductionRateEditable() const;
  bool HealthDeductionAmountEditable() const;
  bool TaxDueEditable() const { return !row_.tax_free; }
  // The deferrals of earlier lists are shown for payouts of January to June
  // 2022 only.
  bool ShowsEarlierDeferrals() const;

  // Empty when the absences of the month name the kind of every benefit of
  // the row; otherwise what the dialog tells (the kind is not guessed).
  std::string BenefitKindNotice() const;
  // Empty while the deductions are within what the Labour Code lets the
  // payer take (PayDeductions); otherwise what the dialog tells. The typed
  // deduction stays.
  std::string DeductionNotice() const;

  std::string FamilyAllowanceLabel() const;
  std::string CareAllowanceLabel() const;
  std::string WorkingTimeText() const;
  std::string WorkedDaysText() const;

  // Empty when OK may close the dialog; otherwise the refusal to show (the
  // costs field then takes the focus).
  std::string RefusalOnOk() const;

 private:
  enum class Step {
    kZusBase,
    kOtherContributions,
    kPensionBase,
    kPpk,
    kPpkIncome,
    kPensionContributions,
    kHealthBase,
    kIncome,
    kMiddleClass,
    kTaxBase,
    kTaxDue,
    kDeferral,
    kHealthContribution,
    kHealthDeduction,
    kAdvance,
    kPayment,
  };
  // The steps from `from` on, in the dialog's order.
  void RunFrom(Step from);
  void RunStep(Step s);
  // The gross, then the bases when asked, else the health base when asked,
  // and the rest of the chain.
  void UpdateGrossAndBases(bool bases, bool healthBase);

  PayrollEntry row_;
  PayrollInputs in_;
  PayrollChain chain_;
  bool closed_;
  bool benefitsEditable_;
};
