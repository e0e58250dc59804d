/*
 * Fills a new return from the owner's data, month files and source books. FillNew settles the
 * spouse and joint filing, fills PIT/B and calls FillPerson, which brings one of three kinds of
 * month file to common MonthFigures and sums them into positions; FillSimplified supplies the
 * advances instead when the simplified way applies. TakePreviousReturn then adds rows from last
 * year's return before the recalculation. Many amounts are added to what is already there, so the
 * steps count on a fresh return, and a false result leaves it half filled.
 */
#include <string>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/bankaccount.h"
#include "base/xml/xmldom.h"
#include "firms/incomesources.h"
#include "firms/ownerparams.h"
#include "firms/ownerrecord.h"
#include "firms/shares.h"
#include "ledger/datafile/pit28file.h"
#include "ownertax/advances/pit5data.h"
#include "ownertax/advances/pit5ldata.h"
#include "ownertax/advances/spitdata.h"
#include "ownertax/sourcelists.h"
#include "pit36/common/jointbar.h"
#include "pit36/edition30/healthpaid.h"
#include "pit36/edition30/pit36return.h"
#include "pit36/edition30/variants.h"

// A new return from the owner's data and books, in the designed order.
namespace PIT36_30 {

namespace {

constexpr const char* kMonthNames[12] = {"STY.", "LUT.", "MAR.", "KWI.", "MAJ.", "CZE.",
                                         "LIP.", "SIE.", "WRZ.", "PAŹ.", "LIS.", "GRU."};

// What one month record gives the person, whatever its file.
struct MonthFigures {
  MonthAdvance advance;
  bool advanceCounts = true;  // a lump-sum month gives its advance from state 2 on
  CAmount businessLoss, rentalLoss, contributions, lostDeductions, interest, additionalReduction,
      zoneExempt, health;
  std::uint8_t reliefs = 0;
};

// The figures are copied even from a record that is not saved; FillPerson sees the cleared present
// value and drops that month.
MonthFigures FromPit5(const Pit5Data& r) {
  MonthFigures f;
  f.advance = {r.GetByte(pit5::kSaved) != 0, r.GetAmount(pit5::kAdvanceDue),
               r.GetAmount(pit5::kLimitationUsedNow),
               (r.GetByte(pit5::kFlags) & advanceflag::kPaidEntered) != 0,
               r.GetAmount(pit5::kAdvancePaid)};
  f.businessLoss = r.GetAmount(pit5::kBusinessLosses);
  f.rentalLoss = r.GetAmount(pit5::kRentalLosses);
  f.contributions = r.GetAmount(pit5::kSocialContrib);
  f.health = r.GetAmount(pit5::kHealthContribFromTax);
  f.lostDeductions = r.GetAmount(pit5::kBaseIncreases);
  f.interest = r.GetAmount(pit5::kInterest);
  f.additionalReduction = r.GetAmount(pit5::kAdditionalReduction);
  f.zoneExempt = r.GetAmount(pit5::kZoneExemptIncome);
  f.reliefs = r.GetByte(pit5::kReliefs2022);
  return f;
}

// Health contributions come in two parts here and are added together. Rental loss, additional
// reduction and zone-exempt income are not taken and stay zero.
MonthFigures FromPit5L(const Pit5LData& r) {
  MonthFigures f;
  f.advance = {r.GetByte(pit5l::kSaved) != 0, r.GetAmount(pit5l::kAdvanceDue),
               r.GetAmount(pit5l::kLimitationUsedNow), (r.GetByte(pit5l::kFlags) & 0x02) != 0,
               r.GetAmount(pit5l::kAdvancePaid)};
  f.businessLoss = r.GetAmount(pit5l::kBusinessLosses);
  f.contributions = r.GetAmount(pit5l::kSocialContrib);
  f.health =
      r.GetAmount(pit5l::kHealthContribFromIncome) + r.GetAmount(pit5l::kHealthContribFromTax);
  f.lostDeductions = r.GetAmount(pit5l::kBaseIncreases);
  f.interest = r.GetAmount(pit5l::kInterest);
  f.reliefs = r.GetByte(pit5l::kReliefs2022);
  return f;
}

// The PIT/D parts "do odliczenia w PIT-36 lub w PIT-37" of a person: the
// housing-loan interest, the housing expenses and the housing saving.
constexpr int kPitDInterest = 15, kPitDHousing = 25, kPitDSaving = 34;

void AddTo(PITDPg& d, int position, CAmount b) { d.Set(position, d.Get(position) + b); }
// An empty text changes nothing and a later one replaces an earlier one, so the last description
// given stands.
void TakeText(std::string& to, const std::string& text) {
  if (!text.empty()) to = text;
}

// What a PIT-5 month deducted in the advances, into PIT/O and PIT/D.
void TakeDeductions(const Pit5Data& r, int p, PITOPg& o, PITDPg& d, CAmount& investment) {
  // Amounts are added because the call repeats for each saved month. The investment relief is
  // gathered apart, as FillPerson enters it once with a default description.
  o.At(PITOPg::OtherIncome, p) += r.GetAmount(pit5::kArt26Deductions) + r.GetAmount(pit5::kOtherDeductions);
  TakeText(o.otherIncomeText, r.GetText(pit5::kOtherDeductionsDescription, pit5::kDescriptionSize));
  AddTo(d, kPitDHousing + p, r.GetAmount(pit5::kHousingExpenses));
  if (const std::string t = r.GetText(pit5::kHousingDescription, pit5::kDescriptionSize); !t.empty()) d.SetKind(t);
  o.At(PITOPg::Apprentice, p) += r.GetAmount(pit5::kTrainingRelief);
  o.At(PITOPg::OtherTax, p) += r.GetAmount(pit5::kOtherTaxDeductions);
  TakeText(o.otherTaxText, r.GetText(pit5::kOtherTaxDeductionsDescription, pit5::kDescriptionSize));
  investment += r.GetAmount(pit5::kInvestmentRelief);
}

// What a lump-sum month deducted, into PIT/O and PIT/D.
void TakeDeductions(const Pit28MonthData& r, int p, PITOPg& o, PITDPg& d) {
  const struct {
    PITOPg::Item item;
    int offset;
  } items[] = {{PITOPg::Internet, pit28::kInternet},        {PITOPg::Refund, pit28::kRefund},
               {PITOPg::Rehab, pit28::kRehabilitation},     {PITOPg::PublicTask, pit28::kDonations},
               {PITOPg::SeparateActs, pit28::kDonationsOther}, {PITOPg::Ikze, pit28::kIkze},
               {PITOPg::OtherIncome, pit28::kOtherReliefs1}, {PITOPg::Apprentice, pit28::kApprentices},
               {PITOPg::Abolition, pit28::kArt27g},         {PITOPg::Activation, pit28::kUnemployed},
               {PITOPg::OtherTax, pit28::kOtherReliefs2},   {PITOPg::Religious, pit28::kDonationsWorship},
               {PITOPg::Blood, pit28::kDonationsBlood}};
  for (const auto& i : items) o.At(i.item, p) += r.GetAmount(i.offset);
  TakeText(o.otherIncomeText, r.GetText(pit28::kText1));
  TakeText(o.otherTaxText, r.GetText(pit28::kText2));
  AddTo(d, kPitDInterest + p, r.GetAmount(pit28::kLoanInterest));
  AddTo(d, kPitDHousing + p, r.GetAmount(pit28::kHousingOld));
  AddTo(d, kPitDSaving + p, r.GetAmount(pit28::kHousingFund));
}

}  // namespace

// Takes the advances from one fixed monthly amount instead of the month records. It fails only
// when the owner's record does not load.
bool Return::FillSimplified(int person, std::int32_t owner, bool linear) {
  SimplifiedAdvanceData record;
  // A missing or damaged file leaves the advances empty.
  if (ReadSimplifiedAdvanceFile(record, owner, TaxYear) != 1) return true;
  OwnerRecord ownerRecord;
  if (!linear && !ownerRecord.Load(owner)) return false;
  const CAmount twelfth =
      SimplifiedTwelfth(TaxYear, record.ReturnIncome(), linear, !linear && ownerRecord.DeductsTaxFreeAmount());
  std::array<CAmount, 12> due{}, paid{};
  CAmount dueTotal, paidTotal;
  record.ComputeAdvances(TaxYear, twelfth, 12, dueTotal, paidTotal, due.data(), paid.data());
  // Part limits only the taxpayer's months, as in FillPerson. This has to come before the months
  // are copied into the positions.
  if (person == 0) KeepAdvanceMonths(Part, due.data(), paid.data(), dueTotal, paidTotal);
  for (int m = 0; m < 12; ++m) {
    P(Of(person, DueOf(m))) = due[static_cast<std::size_t>(m)];
    P(Of(person, PaidOf(m))) = paid[static_cast<std::size_t>(m)];
  }
  // Position 429 is common to both persons, so it is added to and not set.
  P(429) += paidTotal;
  return true;
}

// Value 1 in switches means that the books are linear, value 2 that they are lump sum, although
// this return is by the scale; if both are set, linear wins. With neither, the PIT-5 file is read.
// Without ask, missing months are accepted silently and the relief marks are not proposed.
bool Return::FillPerson(int person, const CIncomeSrcList0& other, std::int32_t owner, bool linear,
                        int advanceWay, bool ask, std::uint8_t switches) {
  const bool fromLinear = (switches & 1) != 0, fromLumpSum = (switches & 2) != 0;
  // A linear owner can be simplified here only with the first switch. Linear with advanceWay 1 and
  // switches 0 gives false, and the month records are used.
  const bool simplified = advanceWay == 1 && (!linear || fromLinear);
  if (!linear || switches) {
    SetMark(Of(person, 54), advanceWay == 2);
    SetMark(Of(person, 56), advanceWay == 1);
  }
  PersonData& d = Person[person];
  std::array<MonthFigures, 12> months{};
  bool lumpSum = false;
  // In the year of his death the taxpayer's months are those before it.
  const auto taken = [&](int m) { return person != 0 || Part.TakesAdvanceMonth(m + 1); };
  if (fromLinear) {
    Pit5LYear records{};
    if (!ReadPit5LFile(owner, TaxYear, records)) return false;
    for (int m = 0; m < 12; ++m)
      if (taken(m)) months[static_cast<std::size_t>(m)] = FromPit5L(records[static_cast<std::size_t>(m)]);
  } else if (fromLumpSum) {
    lumpSum = true;
    Pit28Data data;
    // For a spouse this is the file FillNew has already added to 14, 24 and 33 of PIT/D.
    // TakeDeductions adds the same amounts to 16, 26 and 35, so without the clearing below they
    // would stand there twice.
    if (!ReadPit28DataFile(owner, TaxYear, data)) return false;
    // The spouse's own lump-sum amounts give way to this page's.
    if (person == 1)
      for (int q : {14, 24, 33}) PitD.Set(q, CAmount());
    for (int m = 0; m < 12; ++m) {
      if (!taken(m)) continue;
      const Pit28MonthData& r = data.month(m + 1);
      MonthFigures& f = months[static_cast<std::size_t>(m)];
      // Every lump-sum month brings its losses, contributions and
      // deductions; only a month of state 2 and above its advance.
      const bool counts = r.GetByte(0) >= 2;
      // The first value marks the month as present, so a lump-sum year does not raise the question
      // about missing months.
      f.advance = {true, r.GetAmount(pit28::kDue), {}, true, r.GetAmount(pit28::kPaid)};
      f.advanceCounts = counts;
      f.businessLoss = r.GetAmount(1);
      f.contributions = r.GetAmount(17);
      f.health = r.GetAmount(pit28::kHealthRevenue);
      if (counts) f.reliefs = r.GetByte(pit28::kReliefs);
      TakeDeductions(r, person, PitO, PitD);
    }
  } else {
    Pit5Year records{};
    if (!ReadPit5File(owner, TaxYear, records)) return false;
    CAmount investment;
    for (int m = 0; m < 12; ++m) {
      if (!taken(m)) continue;
      const Pit5Data& r = records[static_cast<std::size_t>(m)];
      months[static_cast<std::size_t>(m)] = FromPit5(r);
      // The test is needed here because the later check for missing months comes too late to keep
      // amounts out of PIT/O and PIT/D.
      if (r.GetByte(pit5::kSaved)) TakeDeductions(r, person, PitO, PitD, investment);
    }
    if (CAmount() < investment) {
      PitO.At(PITOPg::OtherTax, person) += investment;
      // A description taken from the months is kept; the default serves only where there is none.
      if (PitO.otherTaxText.empty()) PitO.otherTaxText = "ulgi inwestycyjne sprzed 1992 roku";
    }
  }

  std::string missing;
  std::array<MonthAdvance, 12> advances{};
  CAmount businessAdvances;
  std::uint8_t reliefs = 0;
  for (int m = 0; m < 12; ++m) {
    if (!taken(m)) continue;
    const MonthFigures& f = months[static_cast<std::size_t>(m)];
    if (!f.advance.present) {
      missing += std::string(missing.empty() ? "" : ", ") + kMonthNames[m];
      continue;
    }
    d.businessLossPrior += f.businessLoss;
    d.rentalLossPrior += f.rentalLoss;
    d.contributionsPaid += f.contributions;
    d.healthPaid += f.health;
    d.additionalReduction += f.additionalReduction;
    d.zoneExemptIncome += f.zoneExempt;
    P(Of(person, 248)) += f.lostDeductions;
    // Each month has its own position, counted on from 471 for the taxpayer, in whole zlotys:
    // 12.70 becomes 13.
    P(Of(person, 471) + m) = f.interest.IsZero() ? CAmount() : CAmount(f.interest).Round(0);
    if (!f.advanceCounts) continue;
    // Overwritten month by month, so the last counting month decides, even with no marks.
    reliefs = f.reliefs;
    // In the simplified way the due amounts come from FillSimplified, so the monthly ones are not
    // entered.
    if (!simplified) {
      advances[static_cast<std::size_t>(m)] = f.advance;
      const CAmount due = CAmount(f.advance.due).Round(0);
      P(Of(person, DueOf(m))) = due;
      businessAdvances += due;
    }
  }
  if (d.healthPaid.IsZero() && !ReadScaleHealthPaid(owner, TaxYear, d.healthPaid)) return false;
  // The question comes after the months are summed, so a refusal leaves the positions partly
  // filled and the whole filling has to be abandoned.
  if (!missing.empty() && ask) {
    const std::string who =
        std::string(fromLinear ? "L " : " ") + (person == 0 ? "podatnika" : "małżonka");
    if (MsgBox(FormatStringId(65274, {who, missing}), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
  }
  if (!simplified) {
    // A lump-sum month brings its own payment. For the other files PaidAdvances works the payments
    // out from the twelve months together.
    const std::array<CAmount, 12> paid =
        lumpSum ? std::array<CAmount, 12>{} : PaidAdvances(advances);
    for (int m = 0; m < 12; ++m) {
      const CAmount payment =
          lumpSum ? advances[static_cast<std::size_t>(m)].paid : paid[static_cast<std::size_t>(m)];
      P(Of(person, PaidOf(m))) = payment;
      P(429) += payment;
    }
  } else if (!FillSimplified(person, owner, linear)) {
    return false;
  }
  // The spouse's call works on the total already begun by the taxpayer's: 100.60 becomes 100, then
  // 50.70 more makes 150.70, which ends as 150.
  P(429).Truncate(0);
  // Summed from the positions, so the monthly and the simplified way reach 350 and 371 by the same
  // path.
  CAmount due, paidTotal;
  for (int m = 0; m < 12; ++m) {
    due += P(Of(person, DueOf(m)));
    paidTotal += P(Of(person, PaidOf(m)));
  }
  P(Of(person, 350)) = due;
  P(Of(person, 371)) = paidTotal;
  if (simplified) businessAdvances = due;
  if (PitB[person].GetPageCount()) {
    P(Of(person, 103)) = businessAdvances;
  } else {
    // Without PIT/B pages there is no business to show advances for, so the months and both totals
    // are cleared again.
    for (int m = 0; m < 12; ++m) P(Of(person, DueOf(m))) = P(Of(person, PaidOf(m))) = CAmount();
    P(Of(person, 350)) = P(Of(person, 371)) = CAmount();
  }
  P(Of(person, 99)) = PitB[person].totalRevenue;
  P(Of(person, 100)) = PitB[person].totalCosts;
  P(Of(person, 101)) = PitB[person].d3Income;
  P(Of(person, 102)) = PitB[person].d3Loss;

  if (VariantIndex == 0) {
    CAmount revenue, costs;
    for (std::size_t i = 0; i < other.size(); ++i) {
      const IncomeSrcItem& item = other[i];
      CAmount revenues[12] = {}, monthCosts[12] = {};
      if (!LoadZrdStatRevenueCosts(item.id, TaxYear, revenues, monthCosts, item.isFirm != 0, false))
        return false;
      revenue += SumZrdStatIncome(revenues, item.shares.data(), 12);
      costs += SumZrdStatIncome(monthCosts, item.shares.data(), 12);
    }
    P(Of(person, 117)) = revenue;
    P(Of(person, 118)) = costs;
    // At least one of 119 and 120 is zero: revenue of 1000 with costs of 1200 gives income 0 and
    // loss 200.
    P(Of(person, 119)) = revenue < costs ? CAmount() : revenue - costs;
    P(Of(person, 120)) = revenue < costs ? costs - revenue : CAmount();
  }
  const bool business = !d.businessLossPrior.IsZero(), rental = !d.rentalLossPrior.IsZero();
  // The business text is used even when there are no losses. That does no harm, since
  // ValidatePerson looks at the text only when 218 is not zero.
  d.lossSources = !rental     ? "pozarolnicza działalność gospodarcza"
                  : !business ? "najem lub dzierżawa"
                              : "pozarolnicza działalność gospodarcza i najem lub dzierżawa";
  // Amount and marks are set together because ValidatePerson refuses marks without an exempt
  // amount. The income is taken up to the cap, which its message gives as 85528: 50000 is exempt
  // whole, and 100000 only to 85528.
  if (ask && reliefs && CAmount() < PitB[person].GetTotalIncome()) {
    const CAmount cap = CAmount::FromParts(kExemptCap, 0), income = PitB[person].GetTotalIncome();
    P(Of(person, 87)) = income < cap ? income : cap;
    SetMark(Of(person, 73), (reliefs & 2) != 0);
    SetMark(Of(person, 75), (reliefs & 4) != 0);
    SetMark(Of(person, 77), (reliefs & 8) != 0);
  }
  // Marks 60 and 64 need a business in PIT/B, while 66 depends on the other sources. They also
  // bring in ValidatePerson's question about forms already filed.
  if (TaxYear == 2022) {
    const bool hasBusiness = PitB[person].ownActivity || !PitB[person].rows.empty();
    SetMark(Of(person, 60), fromLinear && hasBusiness);
    SetMark(Of(person, 64), fromLumpSum && hasBusiness);
    SetMark(Of(person, 66), fromLumpSum && !other.empty());
  }
  return true;
}

bool Return::FillNew(const CIncomeSrcList0& business, const CIncomeSrcList0& other, bool ask,
                     bool jointDefault) {
  WaitCursorScope wait;
  IsNewlyFilled = true;
  VariantIndex = static_cast<std::uint8_t>(FormVariantByYear(TaxYear));
  // Part comes first because PIT/B receives it and FillPerson asks it which of the taxpayer's
  // months to take.
  if (!ReturnPartOfYear(Owner, TaxYear, false, ask, Part)) return false;
  SpouseRecord spouse;
  if (!LoadSpouseRecord(spouse, Owner, TaxYear)) return false;
  std::int32_t spouseOwner = 0;
  if (!spouse.IsEmpty()) {
    Persons[1] = {spouse.nip, spouse.pesel, spouse.firstName, spouse.lastName, spouse.birthDate};
    SpouseTaxOffice = spouse.taxOffice;
    spouseOwner = FindSpouseOwner(spouse);
    // The reason is kept in the return, because ValidateMain tests it again against the Joint
    // setting.
    if (!pit36::JointReturnRefusal(Owner, spouseOwner, TaxYear, JointRefusal)) return false;
    Joint = pit36::DecideJoint(JointRefusal, ask, jointDefault);
    if (Joint) {
      const XmlAddress& me = Person[0].address;
      // A spouse without an own address shares the taxpayer's. Otherwise nine parts must agree, so
      // a different flat alone makes the address separate.
      SpouseAddressSame =
          !spouse.HasOwnAddress() ||
          (spouse.countryCode == me.country && spouse.voivodeship == me.voivodeship &&
           spouse.county == me.county && spouse.commune == me.commune &&
           spouse.street == me.street && spouse.house == me.house && spouse.flat == me.flat &&
           spouse.town == me.locality && spouse.postalCode == me.postalCode);
      if (!SpouseAddressSame) {
        Person[1].address = {
            spouse.countryCode, spouse.voivodeship, spouse.county, spouse.commune,    spouse.street,
            spouse.house,       spouse.flat,        spouse.town,   spouse.postalCode, {}};
        Person[1].countryName = spouse.country;
      }
    }
    // This also runs for separate filing. Unlike in FillPerson, a file that cannot be read is
    // simply passed over.
    if (spouseOwner) {
      Pit28Data theirs;
      if (ReadPit28DataFile(spouseOwner, TaxYear, theirs))
        for (const Pit28MonthData& m : theirs.months) {
          PitD.Set(14, PitD.Get(14) + m.GetAmount(pit28::kLoanInterest));
          PitD.Set(24, PitD.Get(24) + m.GetAmount(pit28::kHousingOld));
          PitD.Set(33, PitD.Get(33) + m.GetAmount(pit28::kHousingFund));
        }
    }
  }
  SetAttachmentEditions(VariantIndex);
  PitO.returnKind = Joint ? 2 : 1;
  PitD.splitMode = spouse.IsEmpty() ? 0 : Joint ? 1 : 2;
  PitB[0].part = Part;
  if (!PitB[0].FillFromSources(business, ShareAnswer)) return false;

  std::uint8_t linear = 0, way = 0, switches = 0;
  if (!GetOwnerPitParams(Owner, TaxYear, &linear, &way)) return false;
  if (TaxYear == 2022) {
    OwnerRecord record;
    if (!record.Load(Owner)) return false;
    // Only the two bits known to FillPerson are kept. In other years switches stays 0.
    switches = record.Sw2022() & 3;
  }
  if (!FillPerson(0, other, Owner, linear != 0, way, ask, switches)) return false;
  {
    // The list takes ownership of its items, so copies go in and the caller's lists stay whole.
    // Business sources are left out for a linear owner without switches.
    CIncomeSrcList0 wzSources;
    for (std::size_t i = 0; i < other.size(); ++i)
      wzSources.Append(std::make_unique<IncomeSrcItem>(other[i]));
    if (!linear || switches)
      for (std::size_t i = 0; i < business.size(); ++i)
        wzSources.Append(std::make_unique<IncomeSrcItem>(business[i]));
    if (!Wz[0].FillFromBooks(wzSources)) return false;
  }
  if (Joint && spouseOwner) {
    std::uint8_t spouseLinear = 0, spouseWay = 0, spouseSwitches = 0;
    if (!GetOwnerPitParams(spouseOwner, TaxYear, &spouseLinear, &spouseWay)) return false;
    if (TaxYear == 2022) {
      OwnerRecord record;
      if (!record.Load(spouseOwner)) return false;
      spouseSwitches = record.Sw2022() & 3;
    }
    CIncomeSrcList0 notKept, theirBusiness, theirOther;
    if (!CollectIncomeSources(spouseOwner, TaxYear, notKept, theirBusiness, theirOther, nullptr))
      return false;
    PitB[1].SetOwner(spouseOwner, &Persons[1]);
    const CIncomeSrcList0 none;
    // A linear spouse without switches brings no business into this return, so PIT/B is filled
    // from an empty list, but FillPerson still takes the other sources.
    if (!PitB[1].FillFromSources(spouseLinear && !spouseSwitches ? none : theirBusiness,
                                 ShareAnswer))
      return false;
    if (!FillPerson(1, theirOther, spouseOwner, spouseLinear != 0, spouseWay, ask, spouseSwitches))
      return false;
    CIncomeSrcList0 wzSources;
    for (std::size_t i = 0; i < theirOther.size(); ++i)
      wzSources.Append(std::make_unique<IncomeSrcItem>(theirOther[i]));
    if (!spouseLinear || spouseSwitches)
      for (std::size_t i = 0; i < theirBusiness.size(); ++i)
        wzSources.Append(std::make_unique<IncomeSrcItem>(theirBusiness[i]));
    // The new page replaces the old one with its settings, so these follow it and precede the
    // filling.
    Wz[1] = WZ2_Pg(spouseOwner);
    Wz[1].SetPerson(&Persons[1]);
    Wz[1].variant = 2;
    Wz[1].schemaIndex = 1;
    Wz[1].SetHost(this);
    Wz[1].taxYear = static_cast<std::uint16_t>(TaxYear);
    if (!Wz[1].FillFromBooks(wzSources)) return false;
    PitM[1].SetPerson(spouseOwner, &Persons[1]);
    PitZG[1].SetPerson(spouseOwner, &Persons[1]);
  }
  // The carried gifts and children must be in PIT/O before it is recalculated.
  TakePreviousReturn();
  PitO.RecalcAll();
  PitD.Recalc();
  if (!RecalcAll("Zeznanie nie zostało wypełnione.")) return false;
  if (!OwnerAccount.empty()) {
    std::string iban;
    for (char c : OwnerAccount)
      if (c != ' ') iban += c;
    // A leading digit means that the country code is lacking: 12 34 56 becomes PL123456. An
    // account that fails the check is left out without a message.
    if (!iban.empty() && iban[0] >= '0' && iban[0] <= '9') iban = "PL" + iban;
    if (IsValidIban(iban)) {
      AccountHolder = Persons[0].firstName + " " + Persons[0].lastName;
      AccountIban = iban;
    }
  }
  return true;
}

// Carries gift recipients and children over from last year's filed return. If there is none, or it
// cannot be parsed or read, the new return simply goes without them.
void Return::TakePreviousReturn() {
  const std::string text =
      EdekRegKey(1, Owner, "")
          .FindLatestFiled("PIT-36", MakePackedDate(TaxYear - 1, 12, 31), false, nullptr);
  const XmlElemRef root = text.empty() ? XmlElemRef() : ParseXml(text, "Deklaracja", false);
  if (!root || root.GetName() != "Deklaracja") return;
  Return last(Owner, static_cast<std::int16_t>(TaxYear - 1));
  if (!last.ReadXml(root, EdekFillerData{}, false)) return;
  // The first unfilled row ends the copying, and so does a full table.
  for (const PitOGiftRow& g : last.PitO.gifts) {
    if (!g.IsFilled() || PitO.gifts.size() >= PITOPg::kMaxRows) break;
    PitOGiftRow gift = g;
    gift.amount[0] = gift.amount[1] = CAmount();
    PitO.gifts.push_back(gift);
  }
  PitO.childCount = last.PitO.childCount;
  PitO.childDisabled = last.PitO.childDisabled;
  for (const PitOChildRow& c : last.PitO.children) {
    // Only the identity is copied; months and relief are set anew below.
    PitOChildRow child;
    child.pesel = c.pesel;
    child.firstName = c.firstName;
    child.surname = c.surname;
    child.birth = c.birth;
    // The index is taken before the row is added, and ChildRelief uses it once the row is in
    // place.
    const int place = static_cast<int>(PitO.children.size());
    PitO.children.push_back(child);
    for (int p = 0; p < 2; ++p) {
      if (c.relief[p].IsZero()) continue;
      // A spouse's child of a joint return goes to the taxpayer now filing alone.
      const int to = !Joint && p == 1 ? 0 : p;
      // A taxpayer who had relief for the child has already received it in the first turn, and a
      // second time would double childReliefFull. Filing alone, last year's 0 and 500 move to
      // person 0, while 500 and 500 give the relief once.
      if (to != p && !c.relief[0].IsZero()) continue;
      PitOChildRow& row = PitO.children.back();
      // Twelve months are entered, whatever number last year's return had.
      row.monthCount[to] = 12;
      row.relief[to] = PitO.ChildRelief(place, 12);
      PitO.childReliefFull[to] += row.relief[to];
    }
    PitOChildRow& row = PitO.children.back();
    // Filing alone, the taxpayer takes the mark if either person had it, and the spouse's is
    // cleared.
    row.family[0] = c.family[0] || (!Joint && c.family[1]);
    row.family[1] = Joint ? c.family[1] : 0;
  }
}

}  // namespace PIT36_30
