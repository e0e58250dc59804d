/*
 * Builds a new estate return from the deceased's stored records. FillNewReturn sets the order: the
 * part of the year, PIT/B, last year's gifts, the monthly advance files, simplified advances where
 * the owner uses them, PIT/WZ, and finally the recalculation chain. The steps share the control
 * values, the month arrays and the PIT/O page and mostly add to what is there, so they expect a
 * return not filled before. A false result can leave the return partly filled.
 */
#include <string>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/xml/xmldom.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxscale.h"
#include "pit36l/estate/estatereturn.h"

namespace estate {
namespace {

using namespace ctl;

// Where a month's record keeps what the return reads (PIT-5 / PIT-5L).
struct MonthOffsets {
  std::size_t exempt63a, losses, lost, due, reducing, flags, paid, interest;
};
constexpr MonthOffsets kPit5{pit5::kExemptIncome, pit5::kBusinessLosses, pit5::kBaseIncreases, pit5::kAdvanceDue,
                             pit5::kLimitationUsedNow, pit5::kFlags, pit5::kAdvancePaid, pit5::kInterest};
// The 0 is only a filler: exempt63a is read for the non-flat kind alone, which uses the other
// table.
constexpr MonthOffsets kPit5L{0, pit5l::kBusinessLosses, pit5l::kBaseIncreases, pit5l::kAdvanceDue,
                              pit5l::kLimitationUsedNow, pit5l::kFlags, pit5l::kAdvancePaid, pit5l::kInterest};

}  // namespace

void EstateReturn::ReadPreviousReturn() {
  const PackedDate lastDay = MakePackedDate(TaxYear - 1, 12, 31);
  const std::string text = EdekRegKey(1, Owner, "").FindLatestFiled(Symbol(), lastDay, false, nullptr);
  const XmlElemRef root = text.empty() ? XmlElemRef() : ParseXml(text, "Deklaracja", false);
  if (!root || root.GetName() != "Deklaracja") return;
  // Last year's form decides the family: filling 2022 reads the 2021 return as Y2021, while
  // filling 2021 reads the 2020 return as Y2019.
  const Family lastFamily = TaxYear - 1 >= 2021 ? Family::Y2021 : Family::Y2019;
  EstateReturn last(lastFamily, kind, Owner, TaxYear - 1);
  if (!last.ReadXml(root, EdekFillerData{}, false)) return;
  for (const PitOGiftRow& g : last.PitO.gifts) {
    if (PitO.gifts.size() >= PITOPg::kMaxRows || !g.IsFilled()) break;
    PitO.gifts.push_back(g);
  }
}

void EstateReturn::ReadAdvanceFiles(bool simplified, std::string& missing, bool& ok) {
  const MonthOffsets& at = IsFlat() ? kPit5L : kPit5;
  Pit5Year pit5;
  Pit5LYear pit5l;
  ok = IsFlat() ? ReadPit5LFile(Owner, TaxYear, pit5l) : ReadPit5File(Owner, TaxYear, pit5);
  if (!ok) return;
  CAmount carry, investment;
  CAmount& advance = V(kAdvance);
  CAmount& paidTotal = V(kAdvancesPaid);
  for (int m = 0; m < 12; ++m) {
    // In the year of death the months before the month of death are the
    // deceased's.
    if (!Part.TakesAdvanceMonth(m + 1)) continue;
    const auto i = static_cast<std::size_t>(m);
    auto amount = [&](std::size_t offset) {
      return IsFlat() ? pit5l[i].GetAmount(offset) : pit5[i].GetAmount(offset);
    };
    const bool saved = IsFlat() ? pit5l[i].IsSaved() : pit5[i].IsSaved();
    // An unsaved month is listed for the question in FillNewReturn, as in "3, 7", but it still
    // goes through the advance calculation below.
    if (!saved) {
      if (!missing.empty()) missing += ", ";
      missing += std::to_string(m + 1);
    } else {
      if (!IsFlat()) Proposal63a += amount(at.exempt63a);
      ProposalLosses += amount(at.losses);
      V(kLostDeductions) += amount(at.lost);
      Interest[i] = amount(at.interest);
      if (!IsFlat()) {
        const Pit5Data& r = pit5[i];
        PitO.At(PITOPg::OtherIncome, 0) += r.GetAmount(pit5::kArt26Deductions) + r.GetAmount(pit5::kOtherDeductions);
        // The months' amounts add up, but there is only one text, so the last description that is
        // not empty wins.
        if (const std::string t = r.GetText(pit5::kOtherDeductionsDescription, pit5::kDescriptionSize); !t.empty())
          PitO.otherIncomeText = t;
        PitO.At(PITOPg::Apprentice, 0) += r.GetAmount(pit5::kTrainingRelief);
        PitO.At(PITOPg::OtherTax, 0) += r.GetAmount(pit5::kOtherTaxDeductions);
        if (const std::string t = r.GetText(pit5::kOtherTaxDeductionsDescription, pit5::kDescriptionSize);
            !t.empty())
          PitO.otherTaxText = t;
        investment += r.GetAmount(pit5::kInvestmentRelief);
      }
    }
    // Simplified advances are not taken from the monthly records; FillNewReturn computes them
    // afterwards.
    if (simplified) continue;
    const CAmount due = amount(at.due);
    // Rounds a copy, because the payment below is worked out from the unrounded due.
    MonthDue[i] = CAmount(due).Round(0);
    advance += MonthDue[i];
    const CAmount t = due - amount(at.reducing);
    const std::uint8_t flags = IsFlat() ? pit5l[i].GetByte(at.flags) : pit5[i].GetByte(at.flags);
    CAmount payment;
    // carry holds what is still owed from earlier months, negative after a surplus. Without an
    // entered payment the month counts as paid in full: -100 gives no payment and a carry of -100,
    // so 250 in the next month gives 150. With an entered one, 300 to pay and 200 paid carry 100
    // forward.
    if (!(flags & advanceflag::kPaidEntered)) {
      payment = carry + t;
      carry = CAmount() < payment ? CAmount() : payment;
    } else {
      payment = amount(at.paid);
      carry = carry + t - payment;
    }
    // Cut to zero only after carry took the negative value, or the surplus would be lost to later
    // months.
    if (payment.IsNegative()) payment = CAmount();
    MonthPaid[i] = payment;
    paidTotal += payment;
  }
  if (CAmount() < investment) {
    PitO.At(PITOPg::OtherTax, 0) += investment;
    if (PitO.otherTaxText.empty()) PitO.otherTaxText = "ulgi inwestycyjne sprzed 1992 roku";
  }
}

bool EstateReturn::FillNewReturn(const CIncomeSrcList0& sources, bool ask) {
  IsNewlyFilled = true;
  WaitCursorScope wait;
  variant = static_cast<std::uint8_t>(std::min(FormVariantByYear(family, TaxYear), VariantCount(family) - 1));
  SetAttachmentVariants(variant);
  if (!ReturnPartOfYear(Owner, TaxYear, true, ask, Part)) return false;
  PitB.part = Part;
  if (!PitB.FillFromSources(sources, ShareAnswer)) return false;
  ReadPreviousReturn();

  std::uint8_t flatRate = 0, advanceKind = 0;
  if (!GetOwnerPitParams(Owner, TaxYear, &flatRate, &advanceKind)) return false;
  Marks[kQuarterly] = advanceKind == 2;
  const bool simplified = advanceKind == 1;

  std::string missing;
  bool ok = true;
  ReadAdvanceFiles(simplified, missing, ok);
  if (!ok) return false;
  if (ask && !missing.empty() &&
      MsgBox(FormatStringId(65274, {IsFlat() ? "L" : " podatnika", missing}), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  PitO.RecalcAll();

  SimplifiedAdvanceData record;
  if (simplified && ReadSimplifiedAdvanceFile(record, Owner, TaxYear) == 1) {
    OwnerRecord owner;
    if (!IsFlat() && !owner.Load(Owner)) return false;
    const CAmount monthly =
        SimplifiedTwelfth(TaxYear, record.ReturnIncome(), IsFlat(), !IsFlat() && owner.DeductsTaxFreeAmount());
    V(kAdvance) = CAmount();
    V(kAdvancesPaid) = CAmount();
    record.ComputeAdvances(TaxYear, monthly, 12, V(kAdvance), V(kAdvancesPaid), MonthDue.data(), MonthPaid.data());
    // The twelve months above were computed without regard to Part, which is applied only here.
    KeepAdvanceMonths(Part, MonthDue.data(), MonthPaid.data(), V(kAdvance), V(kAdvancesPaid));
  }

  if (family == Family::Y2021) {
    if (!Wz2.FillFromBooks(sources)) return false;
  } else if (variant == 1) {
    if (!Wz1.FillFromBooks(sources)) return false;
  }
  // Drops the grosze of the total, so 1234.80 becomes 1234. This has to come before the chain,
  // which the next call starts.
  V(kAdvancesPaid).Truncate(0);
  TakePitBTotals();
  return true;
}

}  // namespace estate
