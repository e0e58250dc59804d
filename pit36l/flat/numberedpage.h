#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "pit36l/flat/flatpage.h"

namespace flat {

// Where the main page of an edition from 2019 keeps what the shared steps
// read and write, under the page's own numbers. A run of the form stands
// from its first position:
// - incomeRows, part D: the business's revenue, costs, income, loss and
//   advances, then the same five of the special agricultural production;
// - lostDeductions: the lost deductions, the base's increase, the
//   reductions of the two losses, the two losses after them;
// - settlement: the tax after PIT/O's deduction (PIT/O's stands before
//   it), the tax due rounded, the advances, to pay, overpaid;
// - paid, part K: the advances paid, the art. 30g difference, the art. 29
//   to 30a tax, R1, R2, R1 - R2, PIT/IP's tax, art. 21 ust. 5c's tax where
//   the form has it, to pay, overpaid; the organisation's KRS number 34
//   after the advances (35 with art. 21's tax), its amount right after it.
struct PagePlaces {
  int positions;      // the page's slots
  int quarterlyMark;  // Mark[] of the quarterly advances; the simplified ones' follows
  int incomeRows;
  int lostDeductions;
  int losses;  // the past losses deducted
  int research;  // PIT/BR's (or the R&D) costs
  // Part G: the base, its tax (the rounded base before it), the additions
  // (the foreign tax credited and the tax after it follow).
  int taxBase, tax, additions;
  int settlement;
  int paid;
  bool art21;
  // The month table: the first rows of months 1-6 and 7-12 of the advances
  // due and paid (each total six after its second), January's interest.
  int dueRows[2], paidRows[2];
  int interest;
  std::int16_t oppShare;  // ten-thousandths of the tax due
  // The advances' health contributions come off the tax (up to 2021), not
  // off the income.
  bool healthFromTax;
  const char* incomePart;  // part D's name in the PIT/ZG check
  // A position's number in a variant (0 where it has none); none: the
  // page's own numbers.
  int (*numberIn)(int variant, int position) = nullptr;
  // The editions up to 2021: the exemption and the social contributions
  // deducted in turn with the losses, PIT/O's deduction from the income,
  // the health contributions off the tax (the tax before them just ahead).
  int exemption = 0, social = 0, pitOIncome = 0, health = 0;
  // The variants (a bit each) whose settlement marks PIT/WZ; where the
  // refund account's holder is printed on the forms without its currency
  // (0: the forms have the currency).
  unsigned wzMarkVariants = 0;
  int holderPrinted = 0;
};

// The main page of an edition from 2019 on its places: every amount under
// its number, what the edits of the deductions hold, the books' proposals,
// and the steps every such edition takes alike: the PIT-5L months, PIT/B's
// figures, the lost deductions against the loss, the tax of the base, the
// foreign credit, from PIT/O's deduction on to the amount to pay and the
// organisation's amount, the month table and part K both ways and printed,
// and the checks of the settlement. The edition's own steps sit between
// them.
class NumberedPage : public FlatPage {
 public:
  explicit NumberedPage(const PagePlaces& places);

  // The sums deducted in the monthly advances, the books' proposals: the
  // losses, the social and the health contributions.
  CAmount LossesFromBooks, SocialFromBooks, HealthFromBooks;

  CAmount& P(int n) { return pos_.at(static_cast<std::size_t>(n)); }
  CAmount P(int n) const { return pos_.at(static_cast<std::size_t>(n)); }
  // What an edit of a deduction holds: the typed amount, which the chain
  // writes back unless it is the one being typed.
  CAmount& Typed(int n) { return typed_.at(static_cast<std::size_t>(n)); }
  CAmount Typed(int n) const { return typed_.at(static_cast<std::size_t>(n)); }

  const PagePlaces& Places() const { return *places_; }
  // A position's number in a variant, 0 where the variant has none.
  int NumberOf(int variant, int position) const;
  // The month table under the page's numbers: rows 0-11 the months, 12
  // the totals.
  int DueAt(int row) const;
  int PaidAt(int row) const;
  int InterestAt(int month) const { return places_->interest + month; }
  // The amount to pay of part K (overpaid follows), the KRS number (the
  // organisation's amount follows).
  int ToPayAt() const { return places_->paid + (places_->art21 ? 8 : 7); }
  int KrsAt() const { return places_->paid + (places_->art21 ? 35 : 34); }

  // The chain from PIT/B's income on.
  virtual void RecalcIncome(bool show) = 0;
  // R1 - R2, then the amount to pay or overpaid.
  void RecalcR1R2(bool show);
  void RecalcToPay(bool show);
  // The organisation's share of the tax due.
  CAmount OppLimit() const;
  void RecalcOpp(bool show);

  void TakeMonths(const AdvanceMonths& months) override;
  void OnPitBChanged() override { RecalcIncome(true); }
  CAmount ResearchCosts() const override { return P(places_->research); }
  CAmount PitIpTax() const override { return P(places_->paid + 6); }
  CAmount BusinessRevenue() const override { return P(places_->incomeRows); }
  CAmount ToPay() const override { return P(ToPayAt()); }

 protected:
  // PIT/B's revenue and costs; its income and loss.
  void TakeRevenueFromPitB();
  void TakeIncomeFromPitB();
  // The lost deductions set against the business loss.
  void TakeLostDeductions();
  // The income of part D: the business's and the agricultural production's.
  CAmount IncomeOfPartD() const;
  // The base rounded and its tax.
  void TaxTheBase();
  // The foreign tax credited (at most the tax's share of the foreign
  // income), then the tax with the additions less it.
  void CreditForeignTax();
  // From the tax left after the deductions: PIT/O's deduction, the tax
  // due against the advances, R1 - R2 and the amount to pay, the
  // organisation's amount while a KRS number is given.
  void SettleTax(CAmount tax, bool show);

  // The settlement of a variant as the writer and the printout take it.
  Settlement SettlementOf(int variant) const;
  // Up to 2021: a correction's purpose and part C's marks from 11 to last
  // with the year of the art. 44 ust. 7a exemption lettered while the 12th
  // is ticked; read back as the variant numbers them.
  void WriteMarks(XmlElemRef& into, Numbered& w, int last) const;
  void ReadMarks(const PositionTexts& t, int variant, int last);
  // From PIT/O's deduction from the tax to the amount to pay or overpaid,
  // the month table, and the counter on the advances paid.
  void WriteTaxDueOn(XmlElemRef& into, Numbered& w, int variant) const;
  // From the month table on: the months, part K, the organisation and the
  // refund account of a variant's document.
  void ReadSettlement(const PositionTexts& t, int variant, int lastPosition, bool currency);
  // Printed as the page's variant numbers them: from PIT/O's deduction from
  // the tax to the amount to pay or overpaid; the month table and part K on.
  void PrintTaxDue(CMakeSth& out) const;
  void PrintMonthsAndSettlement(CMakeSth& out, const PrintCounts& counts) const;
  // A field of the printout under the page's variant's number; a position
  // the variant does not number is left out.
  void PrintMark(CMakeSth& out, int position, bool on) const;
  void PrintAmount(CMakeSth& out, int position, int decimals = 2, bool showZero = false) const;
  void PrintText(CMakeSth& out, int position, const std::string& text) const;

  // The checks each edition takes in its order: a deduction above what its
  // edit holds, the past losses' sources, the additions' titles; then R2
  // above R1, the organisation's amount, PIT/ZG's income and the refund
  // account.
  int CheckDeducted(int position, int control) const;
  int CheckLossSources();
  int CheckAdditionTitles();
  int CheckSettlement(const std::string& oppQuestion);

 private:
  const PagePlaces* places_;
  std::vector<CAmount> pos_, typed_;
};

// The editions 2019 to 2021: the exemption, the losses and the social
// contributions deducted in turn from part D's income, each floored by its
// proposal, then PIT/O's deduction; the health contributions come off the
// tax.
class InTurnPage : public NumberedPage {
 public:
  using NumberedPage::NumberedPage;

  // The incomes between the deductions: before them, after the exemption,
  // after the losses, after the social contributions.
  CAmount Income, AfterExemption, AfterLosses, AfterSocial;

  // changed: 3, 4, 5 for the exemption's, the losses' and the
  // contributions' edits, 6 for PIT/O, 0 from above.
  virtual void RecalcDeductions(bool show, int changed = 0) = 0;
  void RecalcIncome(bool show) override;
  void RecalcAllAndAccount() override;
  // An edit of the exemption, the losses or the social contributions: what
  // it holds, and the chain from its step.
  void EnterInTurn(int position, CAmount a);
  void OnPitOIncomeChanged() override { RecalcDeductions(true, 6); }
  bool NeedsPitO() const override;

 protected:
  // The three deductions in turn; PIT/O's deduction from what they leave.
  void DeductFromIncome(int changed);
  void DeductPitO();
  // A business needs the taxpayer's NIP.
  int CheckBusinessNip() const;
  // After reading: the edits show their amounts, the filed health
  // contributions stand as the advances' sum (no edit holds them), the
  // incomes between the deductions and PIT/O's caps as written.
  void AfterReading();
};

}  // namespace flat
