/*
 * Compares a stored return with a second one filled from the owner's books, lists what differs,
 * and can copy the new values into the stored one. FillFresh carries the user's typed figures into
 * fresh_ and fills the rest, Incomparable stops a return whose joint filing no longer matches,
 * Compare lists the findings, and Update applies them. Compare leaves its verdicts in member flags
 * that Update reads, so the steps have to run in that order on one UpToDateCheck. CheckUpToDate
 * hands the object to uptodate::Run and turns the outcome into two booleans.
 */
#include "pit36/edition30/pit36uptodate.h"

#include "base/app/desktop.h"
#include "base/text/caseless.h"
#include "base/text/identifiers.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "ownertax/sourcelists.h"

namespace PIT36_30 {

namespace {

const char* Word(int person) { return person == 0 ? "podatnika" : "małżonka"; }

bool SameAddress(const XmlAddress& a, const XmlAddress& b) {
  return a.country == b.country && a.voivodeship == b.voivodeship && a.county == b.county &&
         a.commune == b.commune && a.street == b.street && a.house == b.house && a.flat == b.flat &&
         a.locality == b.locality && a.postalCode == b.postalCode;
}

// With SpouseAddressSame set, the taxpayer's address stands in for the spouse's. That is why
// CompareTaxpayer must refresh fresh_.Person[0].address before CompareSpouse calls this.
const XmlAddress& SpouseAddress(const Return& r) {
  return r.SpouseAddressSame ? r.Person[0].address : r.Person[1].address;
}

// Rows are matched by index, so the same partnerships in another order count as changed. Only the
// fresh NIP is reduced to digits; the stored one is expected to be digits already. Shares are
// equal when FormatPercent(6) prints them alike.
bool SameRows(const std::vector<PITB17_C_Row>& stored, const std::vector<PITB17_C_Row>& fresh) {
  if (stored.size() != fresh.size()) return false;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const PITB17_C_Row &s = stored[i], &f = fresh[i];
    if (s.name != f.name || s.nip != DigitsOnly(f.nip) ||
        s.share.FormatPercent(6) != f.share.FormatPercent(6) || s.revenue != f.revenue ||
        s.costs != f.costs)
      return false;
  }
  return true;
}

// The person's inputs typed on the page: the rows other than the business
// and rental ones (taxpayer's numbers), and the PIT/M figures.
constexpr int kTypedRows[][2] = {{89, 98}, {104, 116}, {121, 146}, {213, 216}};
// Advance cells lying inside the typed rows above. Position 103 is absent because Update takes it
// from the fresh return.
constexpr int kPayerAdvances[] = {93, 98, 109, 114, 125, 144, 215};
// PIT/D's parts "do odliczenia w PIT-36 lub w PIT-37" (interest, housing
// expenses, saving), whole and by person, as the filling sums them.
constexpr int kPitDParts[] = {12, 15, 16, 22, 25, 26, 31, 34, 35};

}  // namespace

bool FillFromBooksNow(Return& fresh, bool jointDefault) {
  std::uint8_t linear = 0, way = 0;
  if (!GetOwnerPitParams(fresh.Owner, fresh.TaxYear, &linear, &way)) return false;
  CIncomeSrcList0 notKept, business, other;
  if (!CollectIncomeSources(fresh.Owner, fresh.TaxYear, notKept, business, other, nullptr))
    return false;
  const CIncomeSrcList0 none;
  // With a nonzero linear parameter the business sources are replaced by an empty list; the other
  // sources still go in.
  return fresh.FillNew(linear ? none : business, other, false, jointDefault);
}

UpToDateCheck::UpToDateCheck(Return& stored, FreshFiller fill)
    : stored_(stored),
      fresh_(stored.Owner, stored.TaxYear, stored.RegisterRow),
      fill_(std::move(fill)) {}

bool UpToDateCheck::FillFresh() {
  WaitCursorScope wait;
  Return& f = fresh_;
  // Only a positive answer carries over, as 1; zero and negative values become -1, so the fresh
  // return does not start at 0.
  f.ShareAnswer = stored_.ShareAnswer > 0 ? 1 : -1;
  f.Persons[0] = stored_.Persons[0];
  f.Person[0].address = stored_.Person[0].address;
  f.Person[0].countryName = stored_.Person[0].countryName;
  f.TaxOfficeName = stored_.TaxOfficeName;
  f.TaxOfficeCode = stored_.TaxOfficeCode;
  const int persons = stored_.Joint ? 2 : 1;
  for (int p = 0; p < persons; ++p) {
    f.P(Of(p, 87)) = stored_.P(Of(p, 87));
    for (const auto& [from, to] : kTypedRows)
      for (int q = from; q <= to; ++q)
        if (q != 103) f.P(Of(p, q)) = stored_.P(Of(p, q));
    // The robotisation costs are not carried over.
    for (int q : {218, 220, 226, 228, 230, 232, 234}) f.Typed(Of(p, q)) = stored_.Typed(Of(p, q));
  }
  f.PitO.amounts = stored_.PitO.amounts;
  // The stored choice of joint filing is only the default handed to the filling; fresh_.Joint may
  // come back different, which Incomparable detects.
  filled_ = fill_(f, stored_.Joint);
  // The stored return is checked against what bars the joint return now.
  if (filled_) stored_.JointRefusal = f.JointRefusal;
  return filled_;
}

std::string UpToDateCheck::Incomparable() {
  // An empty string means the two can be compared. After this test stored_.Joint decides for both
  // returns how many persons are looked at.
  if (fresh_.Joint == stored_.Joint) return {};
  return "Zeznanie jest nieaktualne bo wspólne z małżonkiem, którego aktualnie podatnik nie ma.\n"
         "Trzeba (w oknie \"Podatek dochodowy\") ponownie przypisać małżonka lub utworzyć zeznanie "
         "na nowo, dla "
         "samego podatnika.";
}

void UpToDateCheck::CompareTaxpayer(uptodate::Findings& f) {
  OwnerRecord record;
  ownerLoaded_ = stored_.Owner != 0 && record.Load(stored_.Owner);
  // Without a loaded record taxpayer_ stays false, so Update keeps the stored identity, and fresh_
  // keeps the address FillFresh copied from the stored return.
  if (!ownerLoaded_) return;
  owner_ = HubOwner::FromRecord(record, stored_.TaxYear);
  TaxOfficeRecord office;
  if (!owner_.taxOffice.empty() && FindTaxOfficeByCode(office, owner_.taxOffice))
    officeCode_ = office.Code();
  const TaxpayerIdFields& me = stored_.Persons[0];
  const XmlAddress& a = stored_.Person[0].address;
  // The NIP identifies the person when there is one, otherwise the PESEL. A NIP newly entered in
  // the owner's record therefore shows up as a change in a return stored with the PESEL alone.
  const std::string storedId = me.nip.empty() ? me.pesel : me.nip;
  const std::string ownerId = owner_.nip.empty() ? owner_.pesel : DigitsOnly(owner_.nip);
  const XmlAddress ownerAddress{
      owner_.countryCode, owner_.voivodeship, owner_.county, owner_.commune,    owner_.street,
      owner_.house,       owner_.flat,        owner_.town,   owner_.postalCode, {}};
  // An empty tax office in the owner's record skips both office tests, and a code that was not
  // found skips only the code test, so missing data is not reported as a difference.
  taxpayer_ =
      storedId != ownerId || me.firstName != owner_.firstName || me.lastName != owner_.lastName ||
      me.birthDate != owner_.birthDate.ToPacked() || !SameAddress(a, ownerAddress) ||
      (!owner_.taxOffice.empty() && !SameIgnoringAsciiCase(stored_.TaxOfficeName, owner_.taxOffice)) ||
      (!officeCode_.empty() && stored_.TaxOfficeCode != officeCode_);
  if (taxpayer_) f.items.push_back({"dane podatnika", true, false});
  // The spouse's address is compared against the current taxpayer.
  fresh_.Persons[0].firstName = owner_.firstName;
  fresh_.Persons[0].lastName = owner_.lastName;
  fresh_.Persons[0].birthDate = owner_.birthDate.ToPacked();
  fresh_.Person[0].address = ownerAddress;
}

void UpToDateCheck::CompareSpouse(uptodate::Findings& f) {
  const TaxpayerIdFields &s = stored_.Persons[1], &n = fresh_.Persons[1];
  if (stored_.Joint) {
    spouse_ = s.Differs(n, false) || !SameAddress(SpouseAddress(stored_), SpouseAddress(fresh_));
  } else if (!stored_.NeedsPitO() && !stored_.AttachesPitD() && stored_.PitDFiler != 2) {
    // None of the conditions above needs the spouse's data, so it is refreshed at once and nothing
    // is listed. Compare thus changes stored_ before Update runs.
    stored_.Persons[1] = n;
    stored_.SpouseTaxOffice = fresh_.SpouseTaxOffice;
  } else {
    // An identifier present on one side only counts as a change. The tax office counts only when
    // PitDFiler is 2; otherwise a new office is taken over below without a finding.
    spouse_ = IsNipPeselEmpty(s) != IsNipPeselEmpty(n) || s.Differs(n, false) ||
              (stored_.PitDFiler == 2 && stored_.SpouseTaxOffice != fresh_.SpouseTaxOffice);
    if (!spouse_) stored_.SpouseTaxOffice = fresh_.SpouseTaxOffice;
  }
  if (spouse_) f.items.push_back({"dane małżonka", true, false});
}

void UpToDateCheck::CompareBusiness(int p, uptodate::Findings& f) {
  PITB17Pg &s = stored_.PitB[p], &n = fresh_.PitB[p];
  // state_ is 1 when a positive position 87 keeps the own activity from being compared, 0 when it
  // matches and 2 when it differs. Update treats 1 like 2 and takes the books' values.
  if (CAmount() < stored_.P(Of(p, 87))) {
    state_[p] = 1;
  } else if (s.ownActivity == n.ownActivity && s.ownRevenue == n.ownRevenueFilled &&
             s.ownCosts == n.ownCosts) {
    state_[p] = 0;
    s.ownRevenueFilled = n.ownRevenueFilled;
  } else {
    state_[p] = 2;
    f.items.push_back(
        {std::string("dochody ") + Word(p) + " z działalności na własne nazwisko", true, false});
  }
  partnerships_[p] = !SameRows(s.rows, n.rows);
  if (partnerships_[p]) {
    f.items.push_back({std::string("dochody ") + Word(p) + " ze spółek", true, false});
  } else {
    // Rows that compare equal can still differ in the share's further digits, so the fresh ones
    // replace them. This empties the fresh list, so Compare is good for one run: a second would
    // find unequal sizes.
    s.rows = std::move(n.rows);
    n.rows.clear();
  }
  stored_.Person[p].exemptEditable = state_[p] == 0 && !partnerships_[p];
  if (state_[p] == 1) f.uncertain.push_back(Word(p));
  if (state_[p] != 0 || partnerships_[p]) f.incomeWarning = true;
}

void UpToDateCheck::ComparePerson(int p, uptodate::Findings& f) {
  const Return &s = stored_, &n = fresh_;
  const std::string word = Word(p);
  auto differs = [&](int q) { return s.P(Of(p, q)) != n.P(Of(p, q)); };
  // Takes a function that turns month 0 to 11 into the taxpayer's position, which differs then
  // shifts to person p. The interest function gives 471 to 482.
  auto months = [&](int (*of)(int)) {
    for (int m = 0; m < 12; ++m)
      if (differs(of(m))) return true;
    return false;
  };
  auto interest = [](int m) { return 471 + m; };
  if (differs(218)) f.items.push_back({"straty z lat ubiegłych " + word, true, false});
  if (differs(220)) f.items.push_back({"składki na ubezpieczenia społeczne " + word, true, false});
  if (differs(240)) f.items.push_back({"dodatkowa obniżka " + word, false, true});
  if (differs(246)) f.items.push_back({"dochód zwolniony SSE " + word, false, false});
  if (differs(248))
    f.items.push_back({std::string("kwoty odliczeń, do których utracił prawo ") +
                           (p == 0 ? "podatnik" : "małżonek"),
                       true, false});
  if (differs(103) || months(DueOf)) f.items.push_back({"zaliczki należne " + word, true, false});
  if (months(PaidOf)) f.items.push_back({"zaliczki zapłacone " + word, true, false});
  if (months(interest)) f.items.push_back({"odsetki wg art.22e " + word, true, false});
}

// Reads stored_ for both persons. Update copies nothing into these cells before it calls this, so
// Compare subtracts and Update adds the same sum.
CAmount UpToDateCheck::PayerAdvances() const {
  CAmount sum;
  for (int p = 0; p < 2; ++p)
    for (int q : kPayerAdvances) sum += stored_.P(Of(p, q));
  return sum;
}

uptodate::Findings UpToDateCheck::Compare() {
  uptodate::Findings f;
  const int persons = stored_.Joint ? 2 : 1;
  CompareTaxpayer(f);
  CompareSpouse(f);
  for (int p = 0; p < persons; ++p) {
    way_[p] = stored_.Mark(Of(p, 54)) != fresh_.Mark(Of(p, 54)) ||
              stored_.Mark(Of(p, 56)) != fresh_.Mark(Of(p, 56));
    if (way_[p])
      f.items.push_back({std::string("sposób wpłacania zaliczek ") + Word(p), false, false});
  }
  // For other years switches_ stays false, and Update leaves marks 60, 64 and 66 alone.
  if (stored_.TaxYear == 2022)
    for (int p = 0; p < persons; ++p) {
      for (int q : {60, 64, 66})
        switches_[p] = switches_[p] || stored_.Mark(Of(p, q)) != fresh_.Mark(Of(p, q));
      if (switches_[p])
        f.items.push_back({std::string("zmiana formy opodatkowania ") + Word(p), false, true});
    }
  for (int p = 0; p < persons; ++p) CompareBusiness(p, f);
  // Limited to variant 0, as WritePositions leaves out the row starting at 117 for the others.
  if (stored_.VariantIndex == 0)
    for (int p = 0; p < persons; ++p)
      if (stored_.P(Of(p, 117)) != fresh_.P(Of(p, 117)) ||
          stored_.P(Of(p, 118)) != fresh_.P(Of(p, 118)))
        f.items.push_back({std::string("dochód z najmu ") + Word(p), false, false});
  for (int q : kPitDParts) housing_ = housing_ || stored_.PitD.Get(q) != fresh_.PitD.Get(q);
  if (housing_) f.items.push_back({"wydatki mieszkaniowe", true, false});
  for (int p = 0; p < persons; ++p) ComparePerson(p, f);
  // The stored 429 includes the payers' advances, the fresh one does not. With 5000 stored and
  // 1200 of it from payers, 3800 is compared; if the fresh figure is 4000, Update stores 5200.
  if (stored_.P(429) - PayerAdvances() != fresh_.P(429))
    f.items.push_back({"zaliczki wpłacone", true, false});
  return f;
}

// Identity, marks, business and housing data are copied only where Compare raised a flag. The
// monthly advances, interest and prior losses are copied in any case.
bool UpToDateCheck::Update() {
  Return &s = stored_, &n = fresh_;
  if (taxpayer_) {
    TaxpayerIdFields& me = s.Persons[0];
    me = {DigitsOnly(owner_.nip), owner_.pesel, owner_.firstName, owner_.lastName,
          owner_.birthDate.ToPacked()};
    s.Person[0].address = n.Person[0].address;
    s.TaxOfficeName = owner_.taxOffice;
    if (!officeCode_.empty()) s.TaxOfficeCode = officeCode_;
  }
  if (spouse_) {
    s.Persons[1].Assign(n.Persons[1]);
    s.SpouseTaxOffice = n.SpouseTaxOffice;
    if (s.Joint) s.Person[1].address = n.Person[1].address;
  }
  const int persons = s.Joint ? 2 : 1;
  for (int p = 0; p < persons; ++p) {
    if (way_[p])
      for (int q : {54, 56}) s.SetMark(Of(p, q), n.Mark(Of(p, q)));
    if (switches_[p])
      for (int q : {60, 64, 66}) s.SetMark(Of(p, q), n.Mark(Of(p, q)));
    PITB17Pg &b = s.PitB[p], &nb = n.PitB[p];
    if (state_[p] != 0) {
      b.ownActivity = nb.ownActivity;
      b.ownRevenueFilled = nb.ownRevenueFilled;
      b.ownRevenue = nb.ownRevenue;
      b.ownCosts = nb.ownCosts;
    }
    if (partnerships_[p]) {
      b.rows = std::move(nb.rows);
      nb.rows.clear();
    }
    // The totals cover the own activity and the partnerships together, so a change in either
    // brings them over before Recalc runs.
    if (state_[p] != 0 || partnerships_[p]) {
      b.totalRevenue = nb.totalRevenue;
      b.totalCosts = nb.totalCosts;
      b.d1Income = nb.d1Income;
      b.d1Loss = nb.d1Loss;
      b.Recalc();
    }
    s.Person[p].exemptEditable = true;
    s.P(Of(p, 248)) = n.P(Of(p, 248));
    // A description already present is kept. The fresh one fills only an empty text, and only
    // where 218 holds an amount.
    if (!s.P(Of(p, 218)).IsZero() && s.Person[p].lossSources.empty())
      s.Person[p].lossSources = n.Person[p].lossSources;
    for (int q : {99, 100, 101, 102, 103}) s.P(Of(p, q)) = n.P(Of(p, q));
    if (s.VariantIndex == 0)
      for (int q = 117; q <= 120; ++q) s.P(Of(p, q)) = n.P(Of(p, q));
    for (int m = 0; m < 12; ++m) {
      s.P(Of(p, 471 + m)) = n.P(Of(p, 471 + m));
      s.P(Of(p, DueOf(m))) = n.P(Of(p, DueOf(m)));
      s.P(Of(p, PaidOf(m))) = n.P(Of(p, PaidOf(m)));
    }
    for (int q : {350, 371}) s.P(Of(p, q)) = n.P(Of(p, q));
    // The books' figures the recomputation starts from.
    s.Person[p].businessLossPrior = n.Person[p].businessLossPrior;
    s.Person[p].rentalLossPrior = n.Person[p].rentalLossPrior;
    s.Person[p].contributionsPaid = n.Person[p].contributionsPaid;
    s.Person[p].healthPaid = n.Person[p].healthPaid;
    s.Person[p].additionalReduction = n.Person[p].additionalReduction;
    s.Person[p].zoneExemptIncome = n.Person[p].zoneExemptIncome;
  }
  if (housing_) {
    PITDPg& d = s.PitD;
    for (int q : kPitDParts) d.Set(q, n.PitD.Get(q));
    // The groups' totals follow their parts; the typed "w roku" amounts
    // (18, 28) stay.
    d.Set(10, d.Get(11) + d.Get(12));
    // Position 20 must be set before 19, and 29 before 27, because each difference reads the new
    // total. With 21 at 3000, 22 refreshed to 2000 and 18 at 4000, 20 becomes 5000 and 19 becomes
    // 1000.
    d.Set(20, d.Get(21) + d.Get(22));
    d.Set(19, d.Get(20) - d.Get(18));
    d.Set(29, d.Get(30) + d.Get(31));
    d.Set(27, d.Get(29) - d.Get(28));
  }
  s.P(429) = n.P(429) + PayerAdvances();
  // Comes last because it recomputes from the figures copied above; its result is the result of
  // the whole update.
  return s.RecalcAll("Zeznanie nie zostało zaktualizowane.");
}

bool CheckUpToDate(Return& stored, bool& updated, const FreshFiller& fill) {
  UpToDateCheck check(stored, fill);
  const uptodate::Outcome outcome = uptodate::Run(check, uptodate::Pit36Wording());
  updated = outcome == uptodate::Outcome::Updated;
  // True also when nothing was changed: only Refused gives false, and updated is set for Updated
  // alone.
  return outcome != uptodate::Outcome::Refused;
}

}  // namespace PIT36_30
