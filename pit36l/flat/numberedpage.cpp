/*
 * Computes, stores, prints and checks the main page of the editions from 2019, with PagePlaces
 * telling where each run of positions starts. Data enters from the advance months, PIT/B and the
 * user's edits, and flows down one chain: income, deductions, tax of the base, foreign credit,
 * PIT/O's deduction, amount to pay. The steps share the slots of P, so each must run after those
 * whose results it reads. Typed keeps what the user entered beside the amount the chain allowed.
 * InTurnPage adds the deductions in turn and rebuilds the incomes between them after reading.
 */
#include "pit36l/flat/numberedpage.h"

#include "annualreturn/frame.h"
#include "base/text/compose.h"
#include "docgen/forms/makesth.h"
#include "ownertax/attachments/pitb17.h"
#include "ownertax/attachments/pito.h"
#include "ownertax/attachments/pitzg.h"
#include "pit28/pagechecks.h"
#include "pit36l/flat/positions.h"

namespace flat {

// The places are kept by pointer and must outlive the page. Both vectors have one slot for each
// position, and at() throws for a number outside them.
NumberedPage::NumberedPage(const PagePlaces& places)
    : places_(&places),
      pos_(static_cast<std::size_t>(places.positions)),
      typed_(static_cast<std::size_t>(places.positions)) {}

int NumberedPage::NumberOf(int variant, int position) const {
  return places_->numberIn ? places_->numberIn(variant, position) : position;
}

// The half-years stand apart on the form, so row 7 (August) is r[1] + 1, and row 12, the total, is
// r[1] + 6, right after December.
int NumberedPage::DueAt(int row) const {
  const auto& r = places_->dueRows;
  return row < 6 ? r[0] + row : row < 12 ? r[1] + row - 6 : r[1] + 6;
}

int NumberedPage::PaidAt(int row) const {
  const auto& r = places_->paidRows;
  return row < 6 ? r[0] + row : row < 12 ? r[1] + row - 6 : r[1] + 6;
}

// Fills the page without recalculating it, so the chain has to be run afterwards. The three sums
// are kept as proposals for the deductions, not written to their positions.
void NumberedPage::TakeMonths(const AdvanceMonths& a) {
  const PagePlaces& q = *places_;
  Mark[static_cast<std::size_t>(q.quarterlyMark)] = a.advanceKind == 2;
  Mark[static_cast<std::size_t>(q.quarterlyMark + 1)] = a.advanceKind == 1;
  LossesFromBooks = a.losses;
  SocialFromBooks = a.social;
  HealthFromBooks = q.healthFromTax ? a.healthFromTax : a.health;
  P(q.lostDeductions) = a.lostDeductions;
  Interest = a.interest;
  Due = a.due;
  Paid = a.paid;
  P(q.incomeRows + 4) = a.dueTotal;
  // Part K takes the paid total cut to whole zlotys, while the table keeps the months as they
  // came.
  P(q.paid) = CAmount(a.paidTotal).Truncate(0);
  LossSources = "pozarolnicza działalność gospodarcza";
}

void NumberedPage::TakeRevenueFromPitB() {
  if (!pages.pitB) return;
  P(places_->incomeRows) = pages.pitB->totalRevenue;
  P(places_->incomeRows + 1) = pages.pitB->totalCosts;
}

void NumberedPage::TakeIncomeFromPitB() {
  if (!pages.pitB) return;
  P(places_->incomeRows + 2) = pages.pitB->d1Income;
  P(places_->incomeRows + 3) = pages.pitB->d1Loss;
}

// Needs the loss already taken from PIT/B. The business loss uses slots l + 2 and l + 4; l + 3 and
// l + 5 belong to the agricultural loss and are left alone.
void NumberedPage::TakeLostDeductions() {
  const int l = places_->lostDeductions;
  const LossReduction lost = ReduceLoss(P(places_->incomeRows + 3), P(l));
  P(l + 2) = lost.reduction;
  P(l + 4) = lost.lossAfter;
  P(l + 1) = lost.baseIncrease;
}

// The agricultural rows repeat the business's five, so its income stands five after the
// business's, at + 7.
CAmount NumberedPage::IncomeOfPartD() const { return P(places_->incomeRows + 2) + P(places_->incomeRows + 7); }

void NumberedPage::TaxTheBase() {
  const int t = places_->tax;
  // The rounded base is stored just before the tax and the tax is taken from it, so the two
  // printed figures agree.
  P(t - 1) = Rounded(P(places_->taxBase), 0);
  P(t) = FlatTax(P(t - 1));
}

// With a tax of 19000, additions of 100, a foreign tax of 5000 and a share of 3800, the credit is
// 3800 and the tax after it 15300. Without PIT/ZG both sums are zero.
void NumberedPage::CreditForeignTax() {
  const PagePlaces& q = *places_;
  const CAmount foreignIncome = pages.pitZg ? pages.pitZg->SumFirstAmount() : CAmount();
  const CAmount foreignTax = pages.pitZg ? pages.pitZg->SumSecondAmount() : CAmount();
  P(q.additions + 1) = Min(foreignTax, annual::ShareOf(P(q.tax), foreignIncome, P(q.taxBase)));
  P(q.additions + 2) = Max0(P(q.tax) + P(q.additions) - P(q.additions + 1));
}

// PIT/O gets the tax before its total is read. The deduction is held between zero and that tax, so
// the rest cannot fall below zero. For example, a tax of 1000.40 less 300 leaves 700.40, rounded
// to 700; against advances of 900 that is 200 overpaid.
void NumberedPage::SettleTax(CAmount tax, bool show) {
  const PagePlaces& q = *places_;
  const int s = q.settlement;
  if (pages.pitO) pages.pitO->SetTax(0, tax, false);
  P(s - 1) = Min(Max0(pages.pitO ? pages.pitO->TaxTotalOf(0) : CAmount()), tax);
  P(s) = tax - P(s - 1);
  P(s + 1) = Rounded(P(s), 0);
  // These are the advances due from both activities; part K compares with the advances actually
  // paid.
  P(s + 2) = P(q.incomeRows + 4) + P(q.incomeRows + 9);
  SplitDifference(P(s + 1), P(s + 2), P(s + 3), P(s + 4));
  RecalcR1R2(show);
  // Without a KRS number the organisation's amount is left as it stands.
  if (!KrsNumber.empty()) RecalcOpp(show);
}

// R1 is at k + 3 and R2 at k + 4. An R2 equal to or above R1 gives zero here, and CheckSettlement
// reports the one that is above.
void NumberedPage::RecalcR1R2(bool show) {
  const int k = places_->paid;
  P(k + 5) = P(k + 4) < P(k + 3) ? Rounded(P(k + 3) - P(k + 4), 0) : CAmount();
  RecalcToPay(show);
}

void NumberedPage::RecalcToPay(bool) {
  const int k = places_->paid;
  CAmount due = P(places_->settlement + 1) + P(k + 2) + P(k + 5) + P(k + 6);
  // Without art. 21's tax the slot k + 7 is the amount to pay itself, so adding it unconditionally
  // would feed the last result back into the sum.
  if (places_->art21) due += P(k + 7);
  SplitDifference(due, P(k), P(ToPayAt()), P(ToPayAt() + 1));
}

CAmount NumberedPage::OppLimit() const { return OppAmount(P(places_->settlement + 1), places_->oppShare); }

// Overwrites an amount typed by the user with the full limit, so a lower choice does not survive a
// recalculation made while a KRS number is given.
void NumberedPage::RecalcOpp(bool) { P(KrsAt() + 1) = OppLimit(); }

FlatPage::Settlement NumberedPage::SettlementOf(int variant) const {
  const int k = places_->paid;
  Settlement s{P(k),          P(k + 2),  P(k + 3), P(k + 4), P(k + 5), P(k + 6), P(ToPayAt()), P(ToPayAt() + 1),
               P(KrsAt() + 1), std::nullopt, false,    false};
  if (places_->art21) s.art21 = P(k + 7);
  s.research = !ResearchCosts().IsZero();
  // Bit number variant of the mask decides: a mask of 6 (binary 110) marks variants 1 and 2 but
  // not 0.
  s.wzMarkPlace = (places_->wzMarkVariants >> variant) & 1U;
  s.holder = places_->holderPrinted;
  return s;
}

// The writer's counter must stand at the number of position 11 on entry, as the marks are written
// in sequence from there. P_12A carries a letter and does not come from the counter.
void NumberedPage::WriteMarks(XmlElemRef& into, Numbered& w, int last) const {
  if (Purpose) into.AddChildText("P_7", Purpose == 2 ? "2" : "1");
  for (int p = 11; p <= last; ++p) {
    w.Mark(Mark[static_cast<std::size_t>(p)]);
    if (p == 12 && Mark[12] && ExemptionYear != 0) into.AddChildText("P_12A", std::to_string(ExemptionYear));
  }
}

void NumberedPage::ReadMarks(const PositionTexts& t, int variant, int last) {
  // Another text leaves the purpose as it was before the reading.
  if (t.Text(7) == "2") Purpose = 2;
  for (int p = 11; p <= last; ++p) {
    // A position the variant does not number gets a cleared mark, so nothing remains from an
    // earlier content of the page.
    const int n = NumberOf(variant, p);
    Mark[static_cast<std::size_t>(p)] = n && t.Mark(n);
  }
  ExemptionYear = static_cast<std::int16_t>(t.WholeLettered("12A", 0, 9999));
}

// Expects the counter at PIT/O's deduction. The month table takes its numbers from the two
// functions, not from the counter, which is therefore set to part K at the end for the caller to
// go on.
void NumberedPage::WriteTaxDueOn(XmlElemRef& into, Numbered& w, int variant) const {
  const int s = places_->settlement;
  w.Amount(P(s - 1));
  w.Amount(P(s), 2, true);
  w.Amount(P(s + 1), 0, true);
  w.Amount(P(s + 2), 0);
  w.OneOf(P(s + 3), P(s + 4), 0);
  WriteMonthTable(
      into, [&](int row) { return NumberOf(variant, DueAt(row)); },
      [&](int row) { return NumberOf(variant, PaidAt(row)); }, P(places_->incomeRows + 4), P(places_->paid));
  w.n = NumberOf(variant, places_->paid);
}

void NumberedPage::ReadSettlement(const PositionTexts& t, int variant, int lastPosition, bool currency) {
  const auto at = [&](int p) { return t.Amount(NumberOf(variant, p)); };
  ReadMonthTable(
      t, [&](int row) { return NumberOf(variant, DueAt(row)); },
      [&](int row) { return NumberOf(variant, PaidAt(row)); },
      [&](int month) { return NumberOf(variant, InterestAt(month)); });
  // Part D's advances give way to the table's total, the table's paid
  // total to part K's.
  P(places_->incomeRows + 4) = at(DueAt(12));
  P(places_->paid) = at(PaidAt(12));
  P(places_->paid) = at(places_->paid);
  // ToPayAt() moves with art. 21's tax, so the loop takes that position in where the form has it
  // and ends at the overpaid amount in both layouts.
  for (int p = places_->paid + 2; p <= ToPayAt() + 1; ++p) P(p) = at(p);
  P(KrsAt() + 1) = at(KrsAt() + 1);
  ReadSettlementTexts(t, NumberOf(variant, KrsAt()), lastPosition, currency);
}

// The deduction and the tax after it have two decimals, the rest whole zlotys. The last two
// positions, to pay and overpaid, are printed even when zero.
void NumberedPage::PrintTaxDue(CMakeSth& out) const {
  const int t = places_->settlement;
  for (int p = t - 1; p <= t + 4; ++p)
    out.SetField(std::to_string(NumberOf(VariantIndex, p)), FormatAmountVariant(P(p), 0, p <= t ? 2 : 0, t + 3 <= p));
}

void NumberedPage::PrintMonthsAndSettlement(CMakeSth& out, const PrintCounts& counts) const {
  const int v = VariantIndex;
  const auto num = [this, v](int p) { return std::to_string(NumberOf(v, p)); };
  PrintMonthTable(
      out, num, [this](int row) { return DueAt(row); }, [this](int row) { return PaidAt(row); },
      P(places_->incomeRows + 4), P(places_->paid));
  PrintSettlement(out, num, places_->paid, SettlementOf(v), counts);
}

void NumberedPage::PrintMark(CMakeSth& out, int position, bool on) const {
  // An unticked box is written as "00" rather than skipped, so the field does not keep a state it
  // had in the form.
  if (const int n = NumberOf(VariantIndex, position)) out.SetCheckField(std::to_string(n), on ? "01" : "00");
}

void NumberedPage::PrintAmount(CMakeSth& out, int position, int decimals, bool showZero) const {
  if (const int n = NumberOf(VariantIndex, position))
    out.SetField(std::to_string(n), FormatAmountVariant(P(position), 0, decimals, showZero));
}

void NumberedPage::PrintText(CMakeSth& out, int position, const std::string& text) const {
  if (const int n = NumberOf(VariantIndex, position)) out.SetField(std::to_string(n), text);
}

// The chain cuts a deduction to the income left, so an amount below the typed one means too much
// was typed: 5000 typed with 3000 left gives 3000 and fails.
int NumberedPage::CheckDeducted(int position, int control) const {
  return P(position) < Typed(position) ? FailAt("Suma odliczeń od dochodu nie może być większa niż dochód", control)
                                       : 0;
}

int NumberedPage::CheckLossSources() {
  // Trimmed in place first, so a text of blanks counts as missing and the stored text is the
  // trimmed one.
  LossSources = TrimBlanks(LossSources);
  if (!P(places_->losses).IsZero() && LossSources.empty())
    return FailAt("Trzeba podać źródła strat z lat ubiegłych", 6812);
  return 0;
}

int NumberedPage::CheckAdditionTitles() {
  AdditionTitles = NormalizeSpaces(AdditionTitles);
  if (!P(places_->additions).IsZero() && AdditionTitles.empty())
    return FailAt("Trzeba podać tytuły doliczeń do podatku", 6917);
  return 0;
}

// The first failure ends the checks. CheckOpp gets the amount by reference and may lower it, which
// also counts as a failure.
int NumberedPage::CheckSettlement(const std::string& oppQuestion) {
  const int k = places_->paid;
  if (P(k + 3) < P(k + 4))
    return FailAt("Podatek wg art.30a ust.9 nie może być większy niż wg art.30a ust.1", 6845);
  if (const int c = CheckOpp(P(KrsAt() + 1), OppLimit(), KrsNumber, oppQuestion)) return c;
  if (pages.pitZg && P(places_->incomeRows + 2) < pages.pitZg->SumFirstAmount())
    return FailAt(std::string("W części ") + places_->incomePart +
                      " PIT-36L należy wykazać dochody, o których mowa w art.30c ust.4 i 5 ustawy, wykazane w "
                      "załącznikach PIT/ZG",
                  6801);
  return pit28::CheckRefundAccount(P(ToPayAt() + 1), {AccountHolder, AccountIban, AccountSwift, AccountCurrency});
}

// The order matters: the lost deductions reduce the loss just taken from PIT/B. Step 0 then runs
// the deductions from the top.
void InTurnPage::RecalcIncome(bool show) {
  TakeIncomeFromPitB();
  TakeLostDeductions();
  RecalcDeductions(show, 0);
}

void InTurnPage::RecalcAllAndAccount() {
  TakeRevenueFromPitB();
  RecalcIncome(false);
  TakeOwnAccount(AccountHolder, AccountIban);
}

// Both the typed and the effective amount are set, and the chain may cut the latter. A position
// other than the exemption or the losses is handled as the social contributions, so just these
// three may be passed.
void InTurnPage::EnterInTurn(int position, CAmount a) {
  const PagePlaces& q = Places();
  Typed(position) = P(position) = a;
  RecalcDeductions(true, position == q.exemption ? 3 : position == q.losses ? 4 : 5);
}

bool InTurnPage::NeedsPitO() const {
  return !P(Places().pitOIncome).IsZero() || !P(Places().settlement - 1).IsZero();
}

void InTurnPage::DeductFromIncome(int changed) {
  const PagePlaces& q = Places();
  Income = IncomeOfPartD();
  // Donations are measured against the income before the deductions, so PIT/O gets it ahead of
  // them.
  if (pages.pitO) pages.pitO->donationBaseIncome[0] = Income;
  // A step before the changed one keeps its amount, the changed one takes
  // what was typed, a later one at least its proposal (the exemption's is
  // its own amount).
  const Deduction steps[] = {{3, &P(q.exemption), &Typed(q.exemption), P(q.exemption), &AfterExemption},
                             {4, &P(q.losses), &Typed(q.losses), LossesFromBooks, &AfterLosses},
                             {5, &P(q.social), &Typed(q.social), SocialFromBooks, &AfterSocial}};
  // Each step leaves its rest for the next: an income of 10000 with 2000, 3000 and 1000 deducted
  // leaves 8000, 5000 and 4000.
  DeductInTurn(Income, steps, changed);
}

// Runs after DeductFromIncome, whose AfterSocial is the cap: with 4000 left and 4500 in PIT/O,
// 4000 is deducted and zero remains.
void InTurnPage::DeductPitO() {
  const int p = Places().pitOIncome;
  P(p) = Min(Max0(pages.pitO ? pages.pitO->IncomeTotalOf(0) : CAmount()), AfterSocial);
  P(p + 1) = AfterSocial - P(p);
}

int InTurnPage::CheckBusinessNip() const {
  if (pages.pitB && pages.pitB->HasData() && Person && Person->nip.empty())
    return FailAt("Podatnik prowadzi działalność gospodarczą, więc jego identyfikatorem musi być NIP (którego brak)",
                  4322);
  return 0;
}

// Rebuilds the incomes by plain subtraction instead of running the chain, which could raise filed
// amounts to the proposals. Each rest is floored at zero before the next step, as a deduction may
// exceed what is left.
void InTurnPage::AfterReading() {
  const PagePlaces& q = Places();
  for (int p : {q.exemption, q.losses, q.social}) Typed(p) = P(p);
  HealthFromBooks = P(q.health);
  Income = IncomeOfPartD();
  AfterExemption = Max0(Income - P(q.exemption));
  AfterLosses = Max0(AfterExemption - P(q.losses));
  AfterSocial = Max0(AfterLosses - P(q.social));
  if (pages.pitO) {
    pages.pitO->donationBaseIncome[0] = Income;
    pages.pitO->incomeCap[0] = AfterSocial;
    // The tax PIT/O may reduce is the one before the health contributions, in the slot just ahead
    // of them, less those contributions.
    pages.pitO->taxCap[0] = P(q.health - 1) - P(q.health);
  }
}

}  // namespace flat
