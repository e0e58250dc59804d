/*
 * Keeps one owner's year of simplified advances between the stored record and the dialog. The tax
 * choices and ownerSuspendedMask are set from outside first; LoadData then copies the record into
 * the working arrays, Open computes the twelfth and the months, and the setters recalculate from
 * the first month a change can reach. Suspended months are read from the record, not from
 * ownerSuspendedMask, until ApplySuspensionChange copies the mask over.
 */
#include "ownertax/advances/simplified.h"

#include "base/text/compose.h"
#include "firms/address.h"

SimplifiedAdvances::SimplifiedAdvances(std::int32_t ownerId_, int year_) : ownerId(ownerId_), year(year_) {
  paidFollowsDue.fill(true);
}

bool SimplifiedAdvances::LoadData() {
  const int read = ReadSimplifiedAdvanceFile(record, ownerId, year);
  if (read < 0) return false;
  // Taken before the early return: without a file the record still holds its constructor's
  // default, so the reduction starts switched on.
  dueReducedByHealth = record.DueReducedByHealth();
  if (read == 0) return true;
  returnIncome = record.ReturnIncome();
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    healthInMonth[i] = record.HealthContrib(m);
    // A set bit means a typed amount: mask 5 (binary 101) marks January and March. The other
    // months' stored amounts are not loaded, since Recalc fills them in.
    paidFollowsDue[i] = !((record.PaidEnteredMask() >> m) & 1);
    if (!paidFollowsDue[i]) paid[i] = record.Paid(m);
  }
  monthsChanged = record.SuspendedMonthsMask() != ownerSuspendedMask;
  return true;
}

void SimplifiedAdvances::Open() {
  SetIncome(returnIncome);
  // SetIncome has just set the flag although nothing was edited.
  modified = false;
}

void SimplifiedAdvances::SetIncome(CAmount income) {
  returnIncome = income.Round(0);
  twelfth = ComputeTwelfth(year, returnIncome, linearTax, applyReducingAmount);
  modified = true;
  Recalc(0);
}

void SimplifiedAdvances::Recalc(int k) {
  if (k < 0 || k > 11) return;
  // healthCarried[k] is what month k receives, not what it leaves, so changing month k's
  // contribution does not touch it. The running totals resume from k - 1, so the months before k
  // must already be computed.
  CAmount carry = k > 0 ? healthCarried[static_cast<std::size_t>(k)] : CAmount();
  CAmount dueCum = k > 0 ? dueCumulative[static_cast<std::size_t>(k - 1)] : CAmount();
  CAmount paidCum = k > 0 ? paidCumulative[static_cast<std::size_t>(k - 1)] : CAmount();
  for (int m = k; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    healthCarried[i] = carry;
    const SimplifiedMonth month =
        SimplifiedAdvanceMonth(year, twelfth, IsSuspended(m), carry, healthInMonth[i], dueReducedByHealth);
    due[i] = month.due;
    carry = month.carryOut;
    dueCum += due[i];
    dueCumulative[i] = dueCum;
    if (paidFollowsDue[i]) paid[i] = due[i];
    paidCum += paid[i];
    paidCumulative[i] = paidCum;
  }
}

void SimplifiedAdvances::SetHealth(int m, CAmount amount) {
  modified = true;
  currentMonth = m + 1;
  healthInMonth[static_cast<std::size_t>(m)] = amount;
  Recalc(m);
}

void SimplifiedAdvances::SetPaid(int m, CAmount amount) {
  modified = true;
  currentMonth = m + 1;
  // Recalc overwrites this with the advance due while paidFollowsDue[m] is set; a typed amount
  // lasts only after SetPaidFollowsDue(m, false).
  paid[static_cast<std::size_t>(m)] = amount;
  Recalc(m);
}

void SimplifiedAdvances::SetPaidFollowsDue(int m, bool follows) {
  modified = true;
  currentMonth = m + 1;
  paidFollowsDue[static_cast<std::size_t>(m)] = follows;
  Recalc(m);
}

void SimplifiedAdvances::SetDueReducedByHealth(bool reduced) {
  modified = true;
  dueReducedByHealth = reduced;
  Recalc(0);
}

void SimplifiedAdvances::ApplySuspensionChange() {
  record.SetSuspendedMonthsMask(ownerSuspendedMask);
  modified = true;
  Recalc(0);
}

bool SimplifiedAdvances::Save() {
  // The copy carries over the suspension mask and the bytes not set here. record and modified
  // change only after the write succeeds, so a failed save leaves the edits pending.
  SimplifiedAdvanceData out = record;
  out.SetDueReducedByHealth(dueReducedByHealth);
  out.SetReturnIncome(returnIncome);
  std::uint16_t entered = 0;
  for (int m = 0; m < 12; ++m) {
    const auto i = static_cast<std::size_t>(m);
    out.SetHealthContrib(m, healthInMonth[i]);
    out.SetPaid(m, paidFollowsDue[i] ? due[i] : paid[i]);
    if (!paidFollowsDue[i]) entered |= static_cast<std::uint16_t>(1u << m);
  }
  out.SetPaidEnteredMask(entered);
  if (!WriteSimplifiedAdvanceFile(out, ownerId, year)) return false;
  record = out;
  modified = false;
  return true;
}

std::string SimplifiedAdvances::Caption() const {
  return FormatLetteredItem(firstName, surname) + " - zaliczki " + std::to_string(year) +
         " w uproszczonej formie";
}

std::string SimplifiedAdvances::TwelfthText() const {
  return std::string("1/12 ") + (linearTax ? "z 19%" : "wg skali") + ": " + twelfth.FormatEx(true, 2, true, false, true);
}

AdvanceTransfer SimplifiedAdvances::TransferFor(int month, bool withDecember) const {
  AdvanceTransfer t;
  t.amount = due[static_cast<std::size_t>(month - 1)];
  if (year < 2012 && month == 11 && withDecember) t.amount += due[11];
  t.date = AdvanceDueDate(year, month);
  t.officeName = taxOffice;
  t.payerAccount = bankAccount;
  t.payerName = firstName + " " + surname;
  t.payerAddress = JoinCommaSeparated(town, FormatStreetLine(street, house, flat));
  t.nip = nip;
  t.pesel = pesel;
  t.period = MonthPeriodText(year, month);
  t.formSymbol = "PIT";
  t.text = "ZALICZKA 1/12";
  return t;
}
