/*
 * Turns the gathered records of a month into the finished settlement: Assemble takes over the
 * lists, sums the contributions, sorts the lines and derives the amounts to pay, while the free
 * functions supply sort orders, sums and page counts. Assemble adds to the object's totals instead
 * of setting them, so it must run once on a fresh object, after benefitsPaid, healthTotal, fpTotal
 * and fgspTotal have been filled.
 */
#include "zus/dra/zusdra.h"

#include <algorithm>
#include <set>

#include "platform/win/collate.h"

namespace pw = platform::win;

CAmount InsuredSocialTotal(const ZusInsuredRec& r) {
  const CAmount parts[] = {r.pensionInsured,    r.pensionPayer,    r.pensionBudget,    r.disabilityInsured,
                           r.disabilityPayer,   r.disabilityBudget, r.sicknessInsured, r.sicknessBudget,
                           r.accidentInsured,   r.accidentPayer,    r.accidentBudget};
  CAmount sum;
  for (const CAmount& a : parts) sum += a;
  return sum;
}

CAmount InsuredHealthBaseBeyondPit(const ZusInsuredRec& r) { return r.healthBase - r.pitHealthBase; }
CAmount InsuredHealthBeyondPit(const ZusInsuredRec& r) { return r.health - r.pitHealth; }

int ComparePersonRefs(const ZusPersonRef& a, const ZusPersonRef& b) {
  if (int c = pw::ComparePolish(a.surname, b.surname)) return c;
  if (int c = pw::ComparePolish(a.firstName, b.firstName)) return c;
  // The identifier separates people of the same name, so their lines keep a fixed order.
  return a.id.compare(b.id);
}

int CompareInsuredRecs(const ZusInsuredRec& a, const ZusInsuredRec& b) { return ComparePersonRefs(a, b); }

// Both records must have their person set, as it is dereferenced unchecked.
int CompareHealthOnlyRecs(const ZusHealthOnlyRec& a, const ZusHealthOnlyRec& b) {
  return ComparePersonRefs(*a.person, *b.person);
}

int CompareBreakRecs(const ZusBreakRec& a, const ZusBreakRec& b) {
  if (int c = ComparePersonRefs(*a.person, *b.person)) return c;
  if (int d = PackedDateDiffDays(a.from, b.from)) return d;
  return PackedDateDiffDays(a.to, b.to);
}

// Rounds up without adding rowsPerPage to rows, which could overflow: 20 rows at 10 a page give 19
// / 10 + 1 = 2, and 21 give 3.
int PageCount(int rows, int rowsPerPage) {
  if (rows <= 0 || rowsPerPage <= 0) return 0;
  return (rows - 1) / rowsPerPage + 1;
}

ZusDra::ZusDra(ForOwner, std::int32_t ownerId, int y, int m)
    : isFirm(false), payerId(ownerId), year(y), month(m) {}
ZusDra::ZusDra(ForFirm, std::int32_t firmId, int y, int m) : isFirm(true), payerId(firmId), year(y), month(m) {}
ZusDra::~ZusDra() = default;

namespace {

// A stable sort keeps the gathering order between equal keys, so a file made
// twice of the same data repeats byte for byte.
template <class T, class Cmp>
void SortRecords(std::vector<std::unique_ptr<T>>& v, Cmp cmp) {
  std::stable_sort(v.begin(), v.end(), [&](const auto& a, const auto& b) { return cmp(*a, *b) < 0; });
}

// Each amount is tested by itself, since in a sum amounts of opposite sign could cancel out to
// zero.
bool SixSocialZero(const ZusInsuredRec& r) {
  return r.pensionInsured.IsZero() && r.pensionPayer.IsZero() && r.pensionBudget.IsZero() &&
         r.disabilityInsured.IsZero() && r.disabilityPayer.IsZero() && r.disabilityBudget.IsZero();
}
bool FiveSicknessZero(const ZusInsuredRec& r) {
  return r.sicknessInsured.IsZero() && r.sicknessBudget.IsZero() && r.accidentInsured.IsZero() &&
         r.accidentPayer.IsZero() && r.accidentBudget.IsZero();
}

}  // namespace

void ZusDra::Assemble(Gathering& g) {
  // A set, because one person may have several lines under different titles, or appear in both
  // lists, and counts once in insuredPersons.
  std::set<std::string> ids;
  // Moving and later sorting the unique_ptrs leaves the records at their addresses, so raw person
  // pointers to them stay valid.
  insured = std::move(g.social);
  for (auto& r : insured) {
    ids.insert(r->id);
    pensionInsured += r->pensionInsured;
    pensionPayer += r->pensionPayer;
    pensionBudget += r->pensionBudget;
    disabilityInsured += r->disabilityInsured;
    disabilityPayer += r->disabilityPayer;
    disabilityBudget += r->disabilityBudget;
    sicknessInsured += r->sicknessInsured;
    sicknessBudget += r->sicknessBudget;
    accidentInsured += r->accidentInsured;
    accidentPayer += r->accidentPayer;
    accidentBudget += r->accidentBudget;
    if (SixSocialZero(*r)) r->pensionBase = CAmount();
    if (FiveSicknessZero(*r)) r->sicknessBase = CAmount();
  }
  healthOnly = std::move(g.healthOnly);
  for (auto& r : healthOnly) ids.insert(r->person->id);
  insuredPersons = static_cast<int>(ids.size());
  breaks = std::move(g.breaks);

  SortRecords(insured, CompareInsuredRecs);
  SortRecords(healthOnly, CompareHealthOnlyRecs);
  SortRecords(breaks, CompareBreakRecs);

  pensionTotal = pensionInsured + pensionPayer;
  // The order matters here and in the three groups below: socialDue takes the total before the
  // budget's share joins it. Insured 100, payer 100 and budget 30 add 200 to socialDue but leave
  // pensionTotal at 230.
  socialDue += pensionTotal;
  pensionTotal += pensionBudget;
  disabilityTotal = disabilityInsured + disabilityPayer;
  socialDue += disabilityTotal;
  disabilityTotal += disabilityBudget;
  sicknessTotal = sicknessInsured;
  socialDue += sicknessTotal;
  sicknessTotal += sicknessBudget;
  accidentTotal = accidentInsured + accidentPayer;
  socialDue += accidentTotal;
  accidentTotal += accidentBudget;

  // Benefits are set off against social contributions only: with 1000 due and 1200 paid,
  // benefitsExcess is 200 and the health and fund totals below stay payable in full.
  if (benefitsPaid < socialDue) {
    socialToPay = socialDue - benefitsPaid;
    totalToPay += socialToPay;
  } else {
    benefitsExcess = benefitsPaid - socialDue;
  }
  totalToPay += healthTotal;
  totalToPay += fpTotal;
  totalToPay += fgspTotal;

  selfOnly = g.payerAlone && insured.size() + healthOnly.size() == 1;
}
