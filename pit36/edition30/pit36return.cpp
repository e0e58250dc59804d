/*
 * Sets up a Return with its attachment pages, decides which attachments it needs, and feeds
 * changes on those pages back into the recomputation. The constructor gives the pages the persons'
 * data and the host pointer; through that pointer they call Notify, which updates the affected
 * positions and enters the chain at the matching step. The predicates read current positions, so
 * their answers hold only after recomputation. PaidAdvances stands apart and works on the months
 * passed to it.
 */
#include "pit36/edition30/pit36return.h"

#include "annualreturn/ikzelimit.h"
#include "base/msgbox/msgbox.h"
#include "pit36/common/jointbar.h"
#include "pit36/edition30/variants.h"

namespace PIT36_30 {

// Example with no limitation: 100 due and 130 entered leaves a carry of -30, so a next month of
// 100 due is computed as 70 and the carry returns to 0. Entering 60 instead leaves 40, and the
// next month becomes 140.
std::array<CAmount, 12> PaidAdvances(const std::array<MonthAdvance, 12>& months) {
  std::array<CAmount, 12> paid{};
  CAmount carry;
  for (std::size_t m = 0; m < 12; ++m) {
    const MonthAdvance& a = months[m];
    // A missing month stays 0 and passes the carry on unchanged.
    if (!a.present) continue;
    const CAmount t = a.due - a.limitation;
    CAmount payment;
    if (!a.paidEntered) {
      payment = t + carry;
      // A computed payment settles a positive carry in full; a negative result stays as credit for
      // later months. With 20 due and a carry of -30, this month pays 0 and -10 goes on.
      carry = CAmount() < payment ? CAmount() : payment;
    } else {
      payment = a.paid;
      carry = carry + t - payment;
    }
    // Cut to zero only after the carry is set, otherwise the credit would be lost.
    paid[m] = payment.IsNegative() ? CAmount() : payment;
  }
  return paid;
}

std::string DeclarationNamespace(int variant) {
  return std::string(attach::kNamespaceHost) + std::string(kVariants[variant].namespacePath);
}

// The pages receive addresses of Persons and of this object, which is why a Return must not be
// copied. Persons is declared before the pages and so exists when their constructors run. For
// years before 2017 the share question starts as answered no, later as not asked.
Return::Return(std::int32_t ownerId, std::int16_t taxYear, std::int32_t registerRow)
    : Owner(ownerId),
      RegisterRow(registerRow),
      TaxYear(taxYear),
      VariantIndex(static_cast<std::uint8_t>(FormVariantByYear(taxYear))),
      ShareAnswer(taxYear < 2017 ? -1 : 0),
      PitO(ownerId, Persons),
      PitD(ownerId, Persons),
      Pit2K(ownerId, Persons) {
  for (int p = 0; p < 2; ++p) {
    PitB[p].SetOwner(ownerId, &Persons[p]);
    PitM[p].SetPerson(ownerId, &Persons[p]);
    PitZG[p].SetPerson(ownerId, &Persons[p]);
    // The assignment replaces the whole page, so it has to come before the person, variant and
    // host are set.
    Wz[p] = WZ2_Pg(ownerId);
    Wz[p].SetPerson(&Persons[p]);
    Wz[p].variant = 2;  // the PIT/WZ of PIT-36, with the person's identity
    Wz[p].schemaIndex = 1;
    PitB[p].SetHost(this);
    PitM[p].SetHost(this);
    PitZG[p].SetHost(this);
    Wz[p].SetHost(this);
  }
  PitO.returnKind = 1;
  PitO.SetHost(this);
  PitD.SetHost(this);
  SetAttachmentEditions(VariantIndex);
}

// Leaves VariantIndex alone. PIT/O's returnKind follows Joint as it is at the time of the call, so
// a later change of Joint needs another call.
void Return::SetAttachmentEditions(int v) {
  const auto year = static_cast<std::uint16_t>(TaxYear);
  for (int p = 0; p < 2; ++p) {
    PitB[p].variant = static_cast<std::uint8_t>(kPitBEdition[v]);
    PitB[p].taxYear = year;
    PitM[p].variantIndex = static_cast<std::uint8_t>(kPitMEdition[v]);
    PitM[p].taxYear = year;
    PitZG[p].variantIndex = static_cast<std::uint8_t>(kPitZGEdition[v]);
    PitZG[p].taxYear = year;
    Wz[p].taxYear = year;
  }
  PitO.edition = static_cast<std::uint8_t>(kPitOEdition[v]);
  PitO.taxYear = TaxYear;
  PitO.returnKind = Joint ? 2 : 1;
  PitD.variantIndex = static_cast<std::uint8_t>(kPitDEdition[v]);
  PitD.taxYear = year;
  Pit2K.variantIndex = static_cast<std::uint8_t>(kPit2KEdition[v]);
  Pit2K.taxYear = year;
}

int Return::Number(int p30) const { return NumberIn(VariantIndex, p30); }

std::string Return::FormName(int variant) const { return std::string(kVariants[variant].formName); }

// PIT/D goes with this return when it is filed under PIT-36 by the taxpayer, or by the spouse on a
// joint return.
bool Return::AttachesPitD() const {
  return PitDReturn == 1 && (PitDFiler == 1 || (PitDFiler == 2 && Joint));
}

// The remaining cases with a filer: a spouse's PIT/D under PIT-36 belongs elsewhere while the
// return is not joint. With filer 0 both predicates are false.
bool Return::PitDElsewhere() const {
  if (AttachesPitD()) return false;
  return (PitDFiler == 1 && PitDReturn != 1) || (PitDFiler == 2 && (PitDReturn != 1 || !Joint));
}

bool Return::NeedsPitO() const {
  for (int p = 0; p < 2; ++p)
    if (!P(224 + p).IsZero() || !P(312 + p).IsZero() || Mark(Of(p, 75))) return true;
  return PitO.TaxReliefsExceedTax();
}

// Tests the PIT/D amount before its cap, so the relief counts even when the tax was too low to use
// it.
bool Return::HasHousingRelief() const {
  return !P(244).IsZero() || !P(245).IsZero() || !HousingTaxFromPitD.IsZero();
}

bool Return::HasAttachments(int variant) const {
  for (int p = 0; p < 2; ++p)
    if (PitB[p].GetPageCount() || !PitM[p].IsEmpty() || PitZG[p].CountCountries()) return true;
  if (NeedsPitO() || AttachesPitD()) return true;
  // A justified correction counts as having an attachment, the ORD-ZU.
  if (Purpose > 0 && !Justification.empty()) return true;
  // PIT/WZ counts for variant 0 alone.
  return variant == 0 && (Wz[0].GetPageCount() || Wz[1].GetPageCount());
}

void Return::Notify(AttachNote note, const void* page, int person) {
  // The person is recognised by the address of the page; pages shared by both, such as PIT/O, give
  // 0. The person parameter matters only for IncomeDeductionsChanged, where a negative value means
  // the taxpayer.
  const int who =
      page == &PitB[1] || page == &PitM[1] || page == &PitZG[1] || page == &Wz[1] ? 1 : 0;
  switch (note) {
    case AttachNote::InterestChanged:
    case AttachNote::HousingChanged:
      // Both persons' reliefs are redone before the base, which builds on them.
      RecalcReliefs(0, true, 0);
      RecalcReliefs(1, true, 0);
      RecalcBase(true);
      break;
    case AttachNote::TaxReliefChanged:
      RecalcTaxDeductions(true);
      break;
    case AttachNote::ChildReliefChanged:
      RecalcChildRefund(true);
      break;
    case AttachNote::IncomeDeductionsChanged:
      RecalcReliefs(person < 0 ? 0 : person, true, 0);
      RecalcBase(true);
      break;
    case AttachNote::TaxDeductionsChanged:
      RecalcTaxDeductions(true);
      RecalcBase(true);
      break;
    case AttachNote::SummaryIncomeChanged:
      P(Of(who, 213)) = PitM[who].summaryIncome;
      SumIncome(who, true);
      break;
    case AttachNote::SummaryAdvancesChanged:
      // The total in 429 moves by the difference, so the old share must be subtracted before the
      // next line overwrites it: 500 with a share going from 100 to 150 becomes 550.
      P(429) = P(429) - P(Of(who, 215)) + PitM[who].summaryAdvances;
      P(Of(who, 215)) = PitM[who].summaryAdvances;
      ShowPaidAdvances(true);
      RecalcSettlement(true);
      break;
    case AttachNote::ExemptIncomeChanged:
      P(303 + who) = PitZG[who].SumColumn(0);
      RecalcTax(true);
      break;
    case AttachNote::CreditChanged:
      RecalcTaxAfterForeign(true);
      break;
    case AttachNote::WzPartB:
    case AttachNote::WzPartC:
    case AttachNote::WzPartD:
    case AttachNote::WzPartE:
      RecalcBase(true);
      break;
    case AttachNote::EnteredAmountChanged:
      ApplyExemptRevenueLimit(who, true);
      break;
    default:
      // An unhandled note changes nothing, so the listener is not called.
      return;
  }
  Recalculated();
}

IkzeLimitAnswer Return::IkzeLimitOf(int person) {
  const bool business = PitB[person].GetPageCount() > 0 || !P(Of(person, 99)).IsZero() ||
                        !P(Of(person, 100)).IsZero();
  // The return stores just the taxpayer's owner number; the spouse's is looked up from the
  // identity data.
  const std::int32_t owner = person == 0 ? Owner : pit36::SpouseOwnerOf(Persons[1]);
  return annual::PersonIkzeLimit(TaxYear, business, owner);
}

ChildReliefAnswer Return::CheckOneChildRelief() {
  ChildReliefAnswer a;
  const CAmount limit112 = CAmount::FromParts(112000, 0), limit56 = CAmount::FromParts(56000, 0);
  // The comparison is strict, so exactly 112000 passes. The sum of 222 and 223 is tested whatever
  // the Way.
  if (limit112 < P(222) + P(223)) {
    a.allowed = false;
    a.text = std::string("Ulga na jedno dziecko nie przysługuje gdy ") +
             (Way == 1 || Way == 2 ? "suma dochodów podatnika i małżonka" : "dochód") +
             " przekracza 112000 zł";
    a.boxType = MB_OK | MB_ICONEXCLAMATION;
    if (TaxYear >= 2023) {
      a.text += ", chyba że to dziecko ma orzeczoną niepełnosprawność.\n";
      // For 2023 the user can confirm the exception in the box; for later years the message points
      // to PIT/O instead. Earlier years get a plain refusal.
      if (TaxYear == 2023) {
        a.text += "Czy to takie dziecko?";
        a.boxType = MB_YESNO | MB_ICONQUESTION;
      } else {
        a.text += "W takim przypadku zaznacz to w PIT/O.";
      }
    }
  } else if (Way == 0 && limit56 < P(222)) {
    a.allowed = false;
    a.boxType = MB_YESNO | MB_ICONQUESTION;
    a.text =
        "Ulga na jedno dziecko nie przysługuje, z pewnymi wyjątkami, gdy dochód przekracza 56000 "
        "zł.\n";
    a.text += TaxYear <= 2023
                  ? "Czy to taki wyjątek?"
                  : "Jeśli to dziecko ma orzeczoną niepełnosprawność, to zaznacz to w PIT/O.\n"
                    "Czy chcesz skorzystać z tej ulgi bez zaznaczania niepełnosprawności?";
  }
  return a;
}

}  // namespace PIT36_30
