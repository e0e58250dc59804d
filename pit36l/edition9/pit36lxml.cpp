/*
 * Writes the page's fields into the XML under the position numbers of a variant and reads them
 * back. Number maps a field to its position in variant h, and the reader takes 0 as a field the
 * variant lacks. Writing goes through Positions, which remembers a break in the rising order, and
 * ends by checking that and the variant's last number. Reading ends by rebuilding the typed values
 * and the incomes between the deductions.
 */
#include <string>

#include "base/msgbox/msgbox.h"
#include "ownertax/attachments/pitb.h"
#include "pit36l/edition9/pit36lpg.h"
#include "pit36l/edition9/variants.h"
#include "pit36l/flat/positions.h"

namespace PIT36L09 {

using flat::Max0;
using flat::PosName;

namespace {

// The number after the last attachment mark up to the last position.
constexpr int kUnusedAtEnd[] = {2, 2, 1, 2, 2, 3, 3};

// Writes the fields by their numbers in the variant, which must rise.
class Positions {
 public:
  Positions(XmlElemRef& into, int h) : into_(into), h_(h) {}
  // The lowest number still allowed. With next = 14, placing 13 clears ok, while 16 is accepted
  // and moves next to 17, so gaps are fine.
  int next = 1;
  bool ok = true;

  int At(int field) {
    const int n = Number(field, h_);
    Place(n);
    return n;
  }
  void Place(int n) {
    // A break is only remembered and later numbers do not set ok back, so one test at the end
    // covers all the placed positions.
    if (n < next) ok = false;
    next = n + 1;
  }
  void Amount(int field, CAmount a, int decimals = 2, bool always = false) {
    into_.AddChildAmount(PosName(At(field)), a, decimals, always);
  }
  void Text(int field, const std::string& text) { into_.AddChildText(PosName(At(field)), text); }
  void NumberedAmount(int n, CAmount a, int decimals, bool always) {
    Place(n);
    Free(n, a, decimals, always);
  }
  // Rows whose numbers do not rise (the month table of (15)).
  void Free(int n, CAmount a, int decimals, bool always) { into_.AddChildAmount(PosName(n), a, decimals, always); }
  // Of a pair the second under its own number when it is not zero, else
  // the first always.
  void OneOf(int first, CAmount a, int second, CAmount b) {
    // Both numbers are claimed whichever is written, so the second must be above the first. With a
    // = 0 and b = 120 only the second element is written; with both zero the first carries 0.
    const int n = At(first), m = Number(second, h_);
    Place(m);
    if (CAmount() < b) into_.AddChildAmount(PosName(m), b, 2, true);
    else into_.AddChildAmount(PosName(n), a, 2, true);
  }

 private:
  XmlElemRef& into_;
  int h_;
};

}  // namespace

bool PIT36LPg::WritePositions(XmlElemRef& into, int h, const flat::AttachFlags& flags) const {
  Positions w(into, h);
  const bool v15 = h == 6;
  if (Mark[10]) w.Text(10, "1");
  if (flags.pitB) {
    w.Amount(13, P(13), 2, true);
    w.Amount(14, P(14), 2, true);
    w.Amount(15, P(15), 2, true);
    w.Amount(16, P(16));
    w.Amount(17, P(17), 0, true);
  }
  // One non-zero amount among 18, 19 and 22 brings in the whole group; with all three zero, 20 and
  // 21 are left out too.
  if (!(P(18).IsZero() && P(19).IsZero() && P(22).IsZero())) {
    w.Amount(18, P(18), 2, true);
    w.Amount(19, P(19), 2, true);
    w.Amount(20, P(20), 2, true);
    w.Amount(21, P(21));
    w.Amount(22, P(22), 0, true);
  }
  if (v15) w.Amount(23, P(23));
  if (!P(25).IsZero()) {
    // Only (15) has a position of its own for the loss sources. Earlier variants add an A to the
    // number of 25, and the element bypasses Positions: placing that number here would make the
    // amount after it clear ok.
    if (v15) w.Text(24, LossSources);
    else into.AddChildText(PosName(Number(25, h), "A"), LossSources);
    w.Amount(25, P(25));
  }
  if (v15) w.Amount(26, P(26));
  for (int f : {27, 28, 29}) w.Amount(f, P(f));
  if (v15) w.Amount(30, P(30));
  w.Amount(31, P(31), 2, !v15);
  if (h >= 3)
    for (int f : {32, 33, 34}) w.Amount(f, P(f));
  for (int f = 35; f <= 40; ++f) w.Amount(f, P(f));
  w.Amount(41, P(41), 2, true);
  w.Amount(42, P(42), 0, true);
  w.Amount(43, P(43), 2, true);
  w.Amount(44, P(44));
  w.Amount(45, P(45));
  w.Amount(46, P(46), 2, true);
  for (int f : {47, 48, 49}) w.Amount(f, P(f));
  if (v15) w.Amount(50, P(50));
  w.Amount(51, P(51), 2, true);
  w.Amount(52, P(52), 0, true);
  w.Amount(53, P(53), v15 ? 0 : 2, !v15);
  w.OneOf(54, P(54), 55, P(55));
  if (v15) {
    for (int row = 0; row < 13; ++row) {
      const std::size_t i = static_cast<std::size_t>(row);
      // Row 12 is the table's total: P(17) for the due column and P(108) for the paid one.
      w.Free(DueNumber15(row), row < 12 ? Due[i] : P(17), 0, false);
      w.Free(PaidNumber15(row), row < 12 ? Paid[i] : P(108), 0, false);
    }
    // Free does not move next, so the number of the paid total is claimed by hand before the
    // ordered positions go on.
    w.Place(PaidNumber15(12));
  }
  w.Amount(108, P(108), 0, !v15);
  if (h == 0) w.Amount(kTax30e, P(kTax30e), 0);
  if (v15) w.Text(109, "0");
  for (int f : {110, 111, 112}) w.Amount(f, P(f));
  if (h <= 4) {
    w.Amount(kR3, P(kR3));
    w.OneOf(113, P(113), kRMinusR1, P(kRMinusR1));
  } else {
    w.Amount(113, P(113));
  }
  w.OneOf(114, P(114), 115, P(115));
  for (int m = 0; m < 12; ++m) w.Amount(128 + m, Interest[static_cast<std::size_t>(m)], 0);
  if (!v15)
    for (int m = 0; m < 12; ++m) w.NumberedAmount(MonthDueNumber(m, h), Due[static_cast<std::size_t>(m)], 0, false);
  // Without an amount the KRS number, the purpose and the consent are left out as well.
  if (!P(142).IsZero()) {
    w.Text(141, KrsNumber);
    w.Amount(142, P(142), 1, true);
    w.Text(143, OppPurpose);
    w.Text(144, OppConsent ? "1" : "");
  }
  w.Text(145, OppInfo);
  const int pitBPages = Business ? Business->GetPageCount() : 0;
  // In (15) a non-zero field 32 brings out the page count even when it is 0.
  if (pitBPages != 0 || (v15 && !P(32).IsZero())) w.Text(146, std::to_string(pitBPages));
  if (flags.zgCountries > 0) w.Text(148, std::to_string(flags.zgCountries));
  if (h >= 3 && !P(32).IsZero()) w.Text(149, "1");
  // Positions after the last mark are counted though not written: for (9) the mark's number plus 2
  // has to give 104, for (12) the mark's number plus 2 has to give 107.
  int last = Number(h >= 3 ? 149 : 148, h) + kUnusedAtEnd[h];
  if (v15) {
    // (15) goes on to the family card. The end of the unused run is placed first, so the card's
    // number must lie above it, and last becomes 153 whether or not the card is marked.
    w.Place(last);
    if (LargeFamilyCard) w.Text(153, "1");
    last = 153;
  }
  if (!w.ok || last != kVariants[static_cast<std::size_t>(h)].lastPosition) {
    // On false, into already holds the positions written so far.
    MsgBoxId(11105, MB_OK | MB_ICONSTOP);
    return false;
  }
  return true;
}

void PIT36LPg::ReadPositions(const XmlElemRef& from, int h) {
  const flat::PositionTexts t(from, 160, Stored);
  const bool v15 = h == 6;
  auto amount = [&](int field) { return Number(field, h) ? t.Amount(Number(field, h)) : CAmount(); };
  Mark[10] = t.Mark(10);
  for (int f = 13; f <= 23; ++f) P(f) = amount(f);
  LossSources = v15 ? t.Text(24) : t.Lettered(std::to_string(Number(25, h)) + "A");
  for (int f = 25; f <= 55; ++f) P(f) = amount(f);
  if (v15) {
    ReadMonthTable(t, &DueNumber15, &PaidNumber15, [](int m) { return 128 + m; });
    // The table's due total replaces the P(17) read in the loop above, matching row 12 of the
    // writer.
    P(17) = t.Amount(DueNumber15(12));
  } else {
    ReadMonthTable(
        t, [h](int m) { return MonthDueNumber(m, h); }, [](int) { return 0; },
        [h](int m) { return Number(128 + m, h); });
  }
  // (15) writes its paid total (107) as the advances paid (108).
  for (int f : {108, kTax30e, 110, 111, 112, kR3, kRMinusR1, 113, 114, 115}) P(f) = amount(f);
  KrsNumber = t.Text(Number(141, h));
  P(142) = amount(142);
  OppPurpose = t.Text(Number(143, h));
  OppConsent = t.Mark(Number(144, h));
  OppInfo = t.Text(Number(145, h));
  LargeFamilyCard = v15 && t.Mark(153);
  for (int f : {23, 25, 26, 27, 29, 30, 50}) Typed(f) = P(f);
  // The health contributions have no edit: the filed amount stands as
  // their floor, or the next recomputation would drop it.
  AdvanceHealth = P(47);
  // These incomes are not read but worked out again from the sum of 15 and 20, each step stopping
  // at zero. An income of 1000 with 300 of losses, 800 of social contributions and nothing else
  // gives 700 after the losses and 0 after the contributions.
  TotalIncome = P(15) + P(20);
  AfterExemption = Max0(TotalIncome - P(23));
  AfterLosses = Max0(AfterExemption - P(25));
  AfterDeceased = Max0(AfterLosses - P(26));
  AfterSocial = Max0(AfterDeceased - P(27));
  AfterIkze = Max0(AfterSocial - P(29));
}

}  // namespace PIT36L09
