/*
 * Fills a new return from the owner's records, the spouse's records and last year's filed return.
 * FillFromRecords settles the part of the year and the joint filing first, then fills PIT/B,
 * income with advances, and PIT/WZ for the owner and, in a joint return, for a spouse who is an
 * owner too. Most amounts are added to what the fields already hold, so the steps expect a fresh
 * return and must run once per person. Last year's gifts and children come in before the final
 * recalculations, which depend on them. A false result means the filling was abandoned, possibly
 * with fields already set.
 */
#include <memory>
#include <string>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/validators/bankaccount.h"
#include "base/xml/xmldom.h"
#include "edeclarations/register/edekregister.h"
#include "firms/incomesources.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "ownertax/taxscale.h"
#include "pit36/common/advances.h"
#include "pit36/common/jointbar.h"
#include "pit36/edition29/pit36return.h"

namespace PIT36_29 {

namespace {

// A list holding copies of the sources of the lists given, in order.
CIncomeSrcList0 Joined(const CIncomeSrcList0& first, const CIncomeSrcList0* second) {
  // The second list may be null, which is how a flat-rate owner's business sources are left out.
  CIncomeSrcList0 all;
  for (const CIncomeSrcList0* list : {&first, second})
    if (list)
      for (std::size_t i = 0; i < list->size(); ++i) all.Append(std::make_unique<IncomeSrcItem>((*list)[i]));
  return all;
}

bool SameAddress(const SpouseRecord& s, const PersonAddress& a) {
  return s.countryCode == a.countryCode && s.voivodeship == a.voivodeship && s.county == a.county &&
         s.commune == a.commune && s.street == a.street && s.house == a.house && s.flat == a.flat &&
         s.town == a.town && s.postalCode == a.postalCode;
}

// The owner's spouse as the return keeps it.
TaxpayerIdFields IdentityOf(const SpouseRecord& s) {
  return {s.nip, s.pesel, s.firstName, s.lastName, s.birthDate};
}

}  // namespace

// The part of the year must be known before PIT/B and the advances are filled, as both use it.
// Records that cannot be read, or a refusal by the user, end the filling with false.
bool Return::FillFromRecords(const CIncomeSrcList0& businessSources, const CIncomeSrcList0& rentalSources, bool ask,
                             bool jointDefault) {
  isNew = true;
  formVariant = VariantOfTaxYear();
  if (!ReturnPartOfYear(ownerId, taxYear, false, ask, part)) return false;
  SpouseRecord spouse;
  if (!LoadSpouseRecord(spouse, ownerId, taxYear)) return false;
  // Zero stands for a spouse with no owner record; the personal data are still taken, but there
  // are no books to read.
  spouseOwnerId = 0;
  if (!spouse.IsEmpty()) {
    persons[1] = IdentityOf(spouse);
    mainPage.spouseOffice = spouse.taxOffice;
    spouseOwnerId = FindSpouseOwner(spouse);
    // The refusal text is kept in the return, where ValidateMain uses it to reject a joint filing.
    if (!pit36::JointReturnRefusal(ownerId, spouseOwnerId, taxYear, jointRefusal)) return false;
    joint = pit36::DecideJoint(jointRefusal, ask, jointDefault);
    if (joint) {
      // A spouse without an address of their own shares the taxpayer's; a separate one is copied
      // only when some part differs.
      sameAddress = !spouse.HasOwnAddress() || SameAddress(spouse, S(0).address);
      if (!sameAddress)
        S(1).address = {spouse.countryCode, spouse.country, spouse.voivodeship, spouse.county, spouse.commune,
                        spouse.street,      spouse.house,   spouse.flat,        spouse.town,   spouse.postalCode};
    }
    // Does not depend on joint: the spouse's housing figures are read for separate filing too.
    ReadSpouseLumpSums();
  }
  SetAttachmentEditions();
  pitB[0].part = part;
  // Must precede FillIncomeAndAdvances, which copies the PIT/B totals and chooses a field by its
  // page count.
  if (!pitB[0].FillFromSources(businessSources, pitBMode)) return false;
  std::uint8_t flatRate = 0, advancesKind = 0;
  if (!GetOwnerPitParams(ownerId, taxYear, &flatRate, &advancesKind)) return false;
  if (!FillIncomeAndAdvances(0, rentalSources, flatRate != 0, advancesKind, ask)) return false;
  {
    // Under the flat rate only the rental books go to PIT/WZ.
    const CIncomeSrcList0 books = Joined(rentalSources, flatRate ? nullptr : &businessSources);
    if (!FillPitWz(0, books)) return false;
  }
  if (joint && spouseOwnerId) {
    std::uint8_t spouseFlat = 0, spouseKind = 0;
    GetOwnerPitParams(spouseOwnerId, taxYear, &spouseFlat, &spouseKind);
    CIncomeSrcList0 lumpSum, general, rental;
    if (!CollectIncomeSources(spouseOwnerId, taxYear, lumpSum, general, rental, nullptr)) return false;
    const CIncomeSrcList0 none;
    pitB[1].SetOwner(spouseOwnerId, &persons[1]);
    if (!pitB[1].FillFromSources(spouseFlat ? none : general, pitBMode)) return false;
    if (!FillIncomeAndAdvances(1, rental, spouseFlat != 0, spouseKind, ask)) return false;
    const CIncomeSrcList0 books = Joined(rental, spouseFlat ? nullptr : &general);
    if (!FillPitWz(1, books)) return false;
    pitM[1].SetPerson(spouseOwnerId, &persons[1]);
    pitZG[1].SetPerson(spouseOwnerId, &persons[1]);
  }
  // The order matters: the children taken over here set the full relief, PIT/O and PIT/D are then
  // recalculated, and only after that can the unused relief be worked out.
  TakePreviousReturn();
  pitO.RecalcAll();
  pitD.Recalc();
  FillChildReliefRefund();
  if (!RecalcAll("Zeznanie nie zostało wypełnione.")) return false;
  std::string account = mainPage.bankAccount;
  if (!account.empty()) {
    // An account starting with a digit is taken as Polish: "12 34" becomes "PL12 34" and then
    // "PL1234". The refund fields are filled only if the result is a valid IBAN.
    if (account[0] >= '0' && account[0] <= '9') account = "PL" + account;
    std::string plain;
    for (char c : account)
      if (c != ' ') plain += c;
    if (IsValidIban(plain)) {
      mainPage.holder = persons[0].firstName + " " + persons[0].lastName;
      mainPage.iban = plain;
    }
  }
  return true;
}

// Adds the spouse's monthly amounts to what PIT/D already holds, so a second call would count them
// twice. With no spouse owner or no readable file nothing changes.
void Return::ReadSpouseLumpSums() {
  Pit28Data theirs;
  if (spouseOwnerId && ReadPit28DataFile(spouseOwnerId, taxYear, theirs))
    for (const Pit28MonthData& m : theirs.months) {
      pitD.Set(14, pitD.Get(14) + m.GetAmount(pit28::kLoanInterest));
      pitD.Set(24, pitD.Get(24) + m.GetAmount(pit28::kHousingOld));
      pitD.Set(33, pitD.Get(33) + m.GetAmount(pit28::kHousingFund));
    }
}

void Return::FillChildReliefRefund() {
  for (int p = 0; p < 2; ++p) {
    // Full relief of 1000 with 600 applied leaves 400 unused. The contributions are filled in only
    // when something is left.
    M(7253 + p) = pit36::Max0(pitO.childReliefFull[p] - pitO.AppliedReliefOf(p));
    M(7251 + p) = M(7253 + p).IsZero() ? CAmount() : S(p).socialBasis + mainPage.healthBasis[p];
    mainPage.childReliefContribAuto[p] = true;
  }
  RecalcChildReliefRefund(false, false);
}

// Gathers one person's monthly advance data, then the yearly totals, PIT/B results and rental
// income. Person 0 reads the owner's files, person 1 the spouse's.
bool Return::FillIncomeAndAdvances(int p, const CIncomeSrcList0& rentalSources, bool flatRate, int advancesKind,
                                   bool ask) {
  SubjPg& s = S(p);
  const std::int32_t owner = p == 0 ? ownerId : spouseOwnerId;
  if (!flatRate) {
    s.marks[6909] = advancesKind == 2 ? 1 : 0;
    s.marks[6910] = advancesKind == 1 ? 1 : 0;
  }
  const bool simplified = !flatRate && advancesKind == 1;
  Pit5Year months{};
  if (!ReadPit5File(owner, taxYear, months)) return false;
  std::string missing;
  CAmount totalDue, investment;
  // Carries state from month to month, so the months must be taken in ascending order.
  pit36::PaidAdvanceCarry carry;
  // In the year of his death the taxpayer's months are those before it.
  const auto taken = [&](int m) { return p != 0 || part.TakesAdvanceMonth(m + 1); };
  for (int m = 0; m < 12; ++m) {
    if (!taken(m)) continue;
    const Pit5Data& d = months[static_cast<std::size_t>(m)];
    // An unsaved month is skipped and named in the question after the loop; without ask it is
    // passed over silently.
    if (d.GetByte(pit5::kSaved) == 0) {
      missing += (missing.empty() ? "" : ", ") + GetMonthAbbrev(m + 1);
      continue;
    }
    auto amount = [&](std::size_t offset) { return d.GetAmount(offset); };
    auto text = [&](std::size_t offset) { return d.GetText(offset, pit5::kDescriptionSize); };
    // For a deceased taxpayer the social and health contributions, housing expenses and rental
    // losses are left out.
    const bool personal = !Deceased();
    s.exemption63aBasis += amount(pit5::kExemptIncome);
    s.businessLossBasis += amount(pit5::kBusinessLosses);
    if (personal) s.socialBasis += amount(pit5::kSocialContrib);
    pitO.At(PITOPg::OtherIncome, p) += amount(pit5::kArt26Deductions) + amount(pit5::kOtherDeductions);
    if (personal) pitDHousingFromPit5[p] += amount(pit5::kHousingExpenses);
    s.additionalReductionBasis += amount(pit5::kAdditionalReduction);
    s.sseBasis += amount(pit5::kZoneExemptIncome);
    if (personal && !text(pit5::kHousingDescription).empty()) pitD.SetKind(text(pit5::kHousingDescription));
    if (!text(pit5::kOtherDeductionsDescription).empty())
      pitO.otherIncomeText = text(pit5::kOtherDeductionsDescription);
    M(7121 + p) += amount(pit5::kBaseIncreases);
    if (personal) mainPage.healthBasis[p] += amount(pit5::kHealthContribFromTax);
    investment += amount(pit5::kInvestmentRelief);
    pitO.At(PITOPg::Apprentice, p) += amount(pit5::kTrainingRelief);
    if (!text(pit5::kOtherTaxDeductionsDescription).empty())
      pitO.otherTaxText = text(pit5::kOtherTaxDeductionsDescription);
    pitO.At(PITOPg::OtherTax, p) += amount(pit5::kOtherTaxDeductions);
    s.v[6971 + m] = amount(pit5::kInterest);
    if (personal) s.rentalLossBasis += amount(pit5::kRentalLosses);
    if (!simplified) {
      CAmount due = amount(pit5::kAdvanceDue), reduction = amount(pit5::kLimitationUsedNow);
      if (DecemberRules()) {
        const bool taxInstead = (d.GetByte(pit5::kFlags) & advanceflag::kPaysTaxInstead) != 0;
        // Months count from 0: 8 is September, 10 November and 11 December.
        const bool paidWithNext = taxYear < 2012 && m == (advancesKind == 2 ? 8 : 10);
        if (m == 11 && taxInstead) due = reduction = CAmount();
        // Nothing to pay in December: before 2012 it was paid with November
        // (September quarterly), later the tax was paid instead.
        else if (m == 11 && taxYear < 2012) reduction = due;
        else if (paidWithNext) reduction -= due;
      }
      const pit36::MonthAdvance a = carry.Take(due, reduction,
                                               (d.GetByte(pit5::kFlags) & advanceflag::kPaidEntered) != 0,
                                               amount(pit5::kAdvancePaid));
      s.v[6991 + m] = a.due;
      totalDue += a.due;
      s.v[7004 + m] = a.paid;
      M(7181) += a.paid;
    }
  }
  pitD.Set(25 + p, pitD.Get(25 + p) + pitDHousingFromPit5[p]);
  if (ask && !missing.empty() &&
      MsgBox(FormatStringId(65274, {p == 0 ? " podatnika" : " małżonka", missing}), MB_YESNO | MB_ICONQUESTION) !=
          IDYES)
    return false;
  // Investment relief has no field of its own here; it joins the other tax deductions, and its
  // description is used only if none was given.
  if (CAmount() < investment) {
    pitO.At(PITOPg::OtherTax, p) += investment;
    if (pitO.otherTaxText.empty()) pitO.otherTaxText = "ulgi inwestycyjne sprzed 1992 roku";
  }
  if (simplified) {
    SimplifiedAdvanceData record;
    // Negative means failure and ends the filling; zero means no record, and the monthly advances
    // stay unfilled.
    const int read = ReadSimplifiedAdvanceFile(record, owner, taxYear);
    if (read < 0) return false;
    if (read > 0) {
      OwnerRecord o;
      if (!o.Load(owner)) return false;
      CAmount twelfth = TaxByScale(taxYear, 1, record.ReturnIncome(), (o.Flags() & ownerflag::kTaxFreeAmount) != 0,
                                   false);
      // Yearly tax of 6000 gives a monthly 500.
      twelfth.MulDiv(1, 12).Round(2);
      CAmount due[12], paid[12], paidTotal;
      record.ComputeAdvances(taxYear, twelfth, 12, totalDue, paidTotal, due, paid);
      if (p == 0) KeepAdvanceMonths(part, due, paid, totalDue, paidTotal);
      M(7181) += paidTotal;
      for (int m = 0; m < 12; ++m) {
        s.v[6991 + m] = due[m];
        s.v[7004 + m] = paid[m];
      }
    }
  }
  M(7181).Truncate(0);
  CAmount dueSum, paidSum;
  for (int m = 0; m < 12; ++m) {
    dueSum += s.v[6991 + m];
    paidSum += s.v[7004 + m];
  }
  s.v[7003] = dueSum;
  s.v[7016] = paidSum;
  // The advances due go beside the business figures if PIT/B has pages, otherwise beside the
  // rental ones.
  s.v[pitB[p].GetPageCount() > 0 ? 7045 : 7062] = totalDue;
  s.v[7040] = pitB[p].totalRevenue;
  s.v[7041] = pitB[p].totalCosts;
  s.v[7042] = pitB[p].d1Income;
  s.v[7044] = pitB[p].d1Loss;
  CAmount revenue, costs;
  for (std::size_t i = 0; i < rentalSources.size(); ++i) {
    const IncomeSrcItem& item = rentalSources[i];
    CAmount rev[12], cost[12];
    // Revenue and costs are read per source, then summed over the year by the person's shares in
    // it.
    if (!LoadZrdStatRevenueCosts(item.id, taxYear, rev, cost, item.isFirm != 0, false)) return false;
    revenue += SumZrdStatIncome(rev, item.shares.data(), 12);
    costs += SumZrdStatIncome(cost, item.shares.data(), 12);
  }
  s.v[7058] = revenue;
  s.v[7059] = costs;
  pit36::SplitIncome(revenue, costs, s.v[7060], s.v[7061]);
  // With no losses at all the business text is set; ValidateSubject needs a source only when 7102
  // is not zero.
  if (s.rentalLossBasis.IsZero()) s.lossSources = "pozarolnicza działalność gospodarcza";
  else if (s.businessLossBasis.IsZero()) s.lossSources = "najem lub dzierżawa";
  else s.lossSources = "pozarolnicza działalność gospodarcza i najem lub dzierżawa";
  return true;
}

bool Return::FillPitWz(int p, const CIncomeSrcList0& books) { return pitWZ[p].FillFromBooks(books); }

void Return::TakePreviousReturn() {
  EdekFillerData filler;
  const std::string text =
      EdekRegKey(1, ownerId, "").FindLatestFiled(Form().code, MakePackedDate(taxYear - 1, 12, 31), false, &filler);
  if (text.empty()) return;
  const XmlElemRef doc = ParseXml(text, "Deklaracja", false);
  if (!doc) return;
  // The old document is read into a separate return, so a refused one leaves this return
  // untouched.
  const std::unique_ptr<Return> read = Scratch(ownerId, 0);
  const Return& last = *read;
  // Another edition's document is refused, and nothing is carried over.
  if (!read->ReadXml(doc, filler, false)) return;
  pitO.gifts.clear();
  for (const PitOGiftRow& row : last.pitO.gifts) {
    // Copying ends at the first unfilled row, even if filled ones follow, or at the row limit.
    if (!row.IsFilled() || pitO.gifts.size() >= static_cast<std::size_t>(PITOPg::kMaxRows)) break;
    PitOGiftRow copy = row;
    // The recipient is carried over, but the amounts belong to last year.
    copy.amount[0] = copy.amount[1] = CAmount();
    pitO.gifts.push_back(copy);
  }
  // An estate has no child relief.
  if (pitO.estate) return;
  pitO.childCount = last.pitO.childCount;
  pitO.children.clear();
  for (const PitOChildRow& child : last.pitO.children) {
    PitOChildRow row;
    row.pesel = child.pesel;
    row.firstName = child.firstName;
    row.surname = child.surname;
    row.birth = child.birth;
    // The row must be in the list before ChildRelief is called, since that finds the child by
    // index.
    pitO.children.push_back(row);
    const int index = static_cast<int>(pitO.children.size()) - 1;
    for (int p = 0; p < 2; ++p) {
      pitO.children.back().family[p] = child.family[p];
      // A person who had no relief for this child last year gets none now; otherwise it is
      // computed anew for 12 months, not copied.
      if (child.relief[p].IsZero()) continue;
      pitO.children.back().monthCount[p] = 12;
      pitO.children.back().relief[p] = pitO.ChildRelief(index, 12);
      pitO.childReliefFull[p] += pitO.children.back().relief[p];
      // Up to PIT/O (22) the relief is marked by months: the whole year.
      if (pitO.edition < 23) pitO.children.back().wholeYear[p] = 1;
    }
  }
}

}  // namespace PIT36_29
