#include "pit28/returncore.h"

#include <cstdlib>
#include <cstring>

#include "annualreturn/commands.h"
#include "annualreturn/storedhead.h"
#include "edeclarations/xml/headxml.h"
#include "base/amount/amountrange.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/validators/bankaccount.h"
#include "base/xml/xmldom.h"
#include "docgen/forms/makesth.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "firms/firmservices.h"
#include "base/text/identifiers.h"
#include "firms/incomesources.h"
#include "firms/shares.h"
#include "firms/taxoffice.h"
#include "ownertax/attachments/attachcore.h"
#include "ownertax/sourcelists.h"
#include "platform/win/codepage.h"

namespace pit28 {

CAmount LumpSumInterest(const PITDPg& d) { return d.Get(d.splitMode == 2 ? 13 : 11); }
CAmount LumpSumHousing(const PITDPg& d) { return d.Get(d.splitMode == 2 ? 23 : 21); }
CAmount LumpSumHousingTax(const PITDPg& d) { return d.Get(d.splitMode == 2 ? 32 : 30); }

namespace {

constexpr int kOfficeButton = 4323;

bool Fails(Pit28Focus& focus, Pit28Page page, int control) {
  focus = {page, control};
  return false;
}

XmlSubject SubjectOf(const TaxpayerIdFields& p, bool nipOnly) {
  XmlSubject s;
  s.nip = p.nip;
  if (!nipOnly) s.pesel = p.pesel;
  s.firstName = p.firstName;
  s.surname = p.lastName;
  s.birth = p.birthDate;
  return s;
}

// The taxpayer's (person 0) or spouse's (1) row of PIT/D's lump-sum part:
// interest relief, housing deductions from revenue, reliefs from the tax.
void AddHousing(PITDPg& d, int person, const Pit28MonthData& m) {
  d.Set(13 + person, d.Get(13 + person) + m.GetAmount(kLoanInterest));
  d.Set(23 + person, d.Get(23 + person) + m.GetAmount(kHousingOld));
  d.Set(32 + person, d.Get(32 + person) + m.GetAmount(kHousingFund));
}

// The month's entries of PIT/O, in the page's order.
struct PitOInput {
  int offset;
  PITOPg::Item item;
};
constexpr PitOInput kPitOInputs[] = {
    {kDonations, PITOPg::PublicTask},   {kDonationsWorship, PITOPg::Religious},
    {kDonationsBlood, PITOPg::Blood},   {kDonationsOther, PITOPg::Vocational},
    {kRehabilitation, PITOPg::Rehab},   {kRefund, PITOPg::Refund},
    {kInternet, PITOPg::Internet},      {kIkze, PITOPg::Ikze},
    {kOtherReliefs1, PITOPg::OtherIncome}, {kApprentices, PITOPg::Apprentice},
    {kUnemployed, PITOPg::Activation},  {kArt27g, PITOPg::Abolition},
    {kOtherReliefs2, PITOPg::OtherTax},
};

// A zero-ended Windows-1250 text of the yearly block.
std::string YearText(const Pit28YearTotals& totals, int offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(totals.bytes.data() + offset);
  return platform::win::ToUtf8(std::string_view(p, strnlen(p, width - 1)), platform::win::CodePage::Windows1250);
}

bool InternetUsedIn(std::int32_t owner, int year) {
  Pit28Data data;
  if (!ReadPit28DataFile(owner, year, data)) return false;
  for (int m = 1; m <= 12; ++m)
    if (CAmount() < data.month(m).GetAmount(kInternet)) return true;
  return false;
}

// Shares of the months of one run, none elsewhere.
void RunShares(const IncomeSrcItem& item, int from, int to, ShareRatio out[12]) {
  for (int m = 0; m < 12; ++m)
    out[m] = m >= from && m < to ? item.shares[static_cast<std::size_t>(m)] : ShareRatio::None();
}

}  // namespace

ReturnCore::ReturnCore(std::int32_t ownerId, PageCommon& page)
    : Owner(ownerId),
      Partnerships(ownerId, Persons),
      PitO(ownerId, Persons),
      PitD(ownerId, Persons),
      Pit2K(ownerId, Persons),
      Wz(ownerId),
      common_(page) {}

void ReturnCore::Bind(std::int16_t taxYear) {
  PageCommon& page = common_;
  page.TaxYear = taxYear;
  page.Persons = Persons;
  page.SetSpouseOut(&Persons[1]);
  page.Rows = &Partnerships.rows;
  page.Neighbours = this;
  Partnerships.taxYear = static_cast<std::uint16_t>(taxYear);
  PitO.returnKind = 0;
  PitO.SetHost(this);
  PitD.SetHost(this);
  Wz.SetHost(this);
  Wz.SetPerson(&Persons[0]);
  Wz.variant = 0;
  Wz.schemaIndex = 1;
}

void ReturnCore::TakeOwner(const HubOwner& o) {
  Persons[0] = {DigitsOnly(o.nip), o.pesel, o.firstName, o.lastName, o.birthDate.ToPacked()};
  Address = {o.countryCode, o.voivodeship, o.county, o.commune, o.street, o.house, o.flat, o.town, o.postalCode, {}};
  CountryName = o.country;
  TaxAccount = o.bankAccount;
  TaxOfficeName = o.taxOffice;
  TaxOfficeRecord office;
  if (FindTaxOfficeByCode(office, o.taxOffice)) TaxOfficeCode = office.Code();
}

void ReturnCore::SetAttachmentEditions(const AttachEditions& e) {
  const std::uint16_t year = static_cast<std::uint16_t>(common_.TaxYear);
  Partnerships.variantIndex = static_cast<std::uint8_t>(e.pit28B);
  Partnerships.taxYear = year;
  PitO.edition = static_cast<std::uint8_t>(e.pitO);
  PitO.taxYear = common_.TaxYear;
  PitD.variantIndex = static_cast<std::uint8_t>(e.pitD);
  PitD.taxYear = year;
  Pit2K.variantIndex = static_cast<std::uint8_t>(e.pit2K);
  Pit2K.taxYear = year;
  Wz.taxYear = year;
}

CAmount ReturnCore::DeductionsFromIncome(CAmount incomeCap) {
  PitO.SetIncome(0, incomeCap, false);
  return PitO.IncomeTotalOf(0);
}

CAmount ReturnCore::DeductionsFromTax(CAmount taxCap) {
  PitO.SetTax(0, taxCap, false);
  return PitO.TaxTotalOf(0);
}

void ReturnCore::SetRevenueBase(CAmount revenue) { PitO.donationBaseIncome[0] = revenue; }
CAmount ReturnCore::InterestRelief() { return LumpSumInterest(PitD); }
CAmount ReturnCore::HousingFromRevenue() { return LumpSumHousing(PitD); }
CAmount ReturnCore::HousingFromTax() { return LumpSumHousingTax(PitD); }
bool ReturnCore::HasHousingAmounts() { return !LumpSumHousing(PitD).IsZero(); }
CAmount ReturnCore::WzListTotal(int list) { return Wz.sums[static_cast<std::size_t>(list - 1)]; }

void ReturnCore::Notify(AttachNote note, const void*, int) {
  switch (note) {
    case AttachNote::InterestChanged:
    case AttachNote::HousingChanged:
    case AttachNote::IncomeDeductionsChanged:
      RunStep(Step::Deductions);
      break;
    case AttachNote::TaxReliefChanged:
    case AttachNote::TaxDeductionsChanged:
      RunStep(Step::TaxDue);
      break;
    case AttachNote::WzPartB:
    case AttachNote::WzPartE:
      RunStep(Step::WzDecrease);
      break;
    case AttachNote::WzPartC:
    case AttachNote::WzPartD:
      RunStep(Step::WzIncrease);
      break;
    default:
      return;
  }
  Recalculated();
}

bool ReturnCore::TakeSpouse(const CIncomeSrcList0& sources) {
  IsNewlyFilled = true;
  if (sources.empty()) {
    MsgBox(FormatStringId(61250, {Persons[0].firstName, Persons[0].lastName}), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int year = common_.TaxYear;
  SpouseRecord spouse;
  if (!LoadSpouseRecord(spouse, Owner, year)) return false;
  if (!spouse.IsEmpty()) {
    Persons[1] = {spouse.nip, spouse.pesel, spouse.firstName, spouse.lastName, spouse.birthDate};
    common_.SpouseTaxOffice = spouse.taxOffice;
    if (const std::int32_t other = FindSpouseOwner(spouse)) {
      Pit28Data theirs;
      if (ReadPit28DataFile(other, year, theirs))
        for (const Pit28MonthData& m : theirs.months) AddHousing(PitD, 1, m);
    }
  }
  return true;
}

bool ReturnCore::TakeSources(const CIncomeSrcList0& sources, const SourceSink& sink) {
  const int year = common_.TaxYear;
  // Revenue at 2 % that the form has no place for, by source.
  CAmount left2;
  std::string leftNames;
  auto take2 = [&](const IncomeSrcItem& item, CAmount part) {
    if (part.IsZero()) return;
    if (sink.rate2) {
      *sink.rate2 += part;
      return;
    }
    left2 += part;
    leftNames += (leftNames.empty() ? "\"" : ", \"") + item.name + "\"";
  };
  // No sum of the year past the amount's range is filled in.
  AmountRangeCheck check;
  const auto whole = [&](const IncomeSrcItem& item, const PartnershipRow& r) {
    const auto name = [&] { return SourceSumName(item.name, false); };
    for (std::size_t s = 0; s < r.taxpayerRevenue.size(); ++s) {
      check.Whole(r.partnershipRevenue[s], name);
      check.Whole(r.taxpayerRevenue[s], name);
    }
    check.Whole(r.partnershipRevenueTotal, name);
    check.Whole(r.taxpayerRevenueTotal, name);
    check.Whole(r.taxpayerRevenue2, name);
    if (sink.rental) check.Whole(*sink.rental, "Suma przychodów źródeł");
    if (sink.own)
      for (const CAmount& a : *sink.own) check.Whole(a, "Suma przychodów źródeł");
    check.Whole(sink.rate2 ? *sink.rate2 : left2, "Suma przychodów źródeł");
    return !check.Tell(SumsPeriodText(year, 1, 12), "Zeznanie nie zostało wypełnione.");
  };
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const IncomeSrcItem& item = sources[i];
    CAmount revenue[12][kLumpSumPositions] = {};
    if (!LoadZrdStatIncome(item.id, year, revenue, item.isFirm != 0)) return false;
    PartnershipRow row;
    const ShareRatio* shares = item.shares.data();
    bool rowsWhole = true;
    auto addRow = [&](const ShareRatio* s) {
      row.BuildPartnershipRow(item.name, s, revenue, 0, item.kind, item.nip, item.regon, item.place);
      if (!rowsWhole) return;
      take2(item, row.taxpayerRevenue2);
      if (!(rowsWhole = whole(item, row))) return;
      Partnerships.rows.push_back(row);
      if (sink.onRow) sink.onRow(Partnerships.rows.back());
    };
    if (item.privateRental) {
      row.BuildPartnershipRow(item.name, shares, revenue, 1, item.kind, item.nip, item.regon, item.place);
      // 2 % is no rate of a rental, as the monthly computation asked.
      if (!row.taxpayerRevenue2.IsZero() &&
          MsgBox(FormatStringId(65224, {item.name}), MB_YESNO | MB_ICONERROR) != IDYES)
        return false;
      for (int s : sink.rentalSlots) *sink.rental += row.taxpayerRevenue[static_cast<std::size_t>(s)];
      if (!whole(item, row)) return false;
      if (sink.onSource) sink.onSource(item, true);
    } else if (item.HasPartialShare()) {
      if (SplitShareRows == 0) {
        const ShareRatio* first = nullptr;
        for (int m = 0; m < 12 && SplitShareRows == 0; ++m) {
          if (shares[m].numerator == 0) continue;
          if (!first) first = &shares[m];
          else if (!shares[m].Equals(*first))
            SplitShareRows = MsgBox("Czy różne udziały w spółce wykazać jako spółki o różnych udziałach?",
                                    MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : -1;
        }
      }
      if (SplitShareRows == 1) {
        for (int m = 0; m < 12;) {
          int end = m + 1;
          while (end < 12 && shares[end].SameValue(shares[m])) ++end;
          if (shares[m].numerator != 0) {
            ShareRatio run[12];
            RunShares(item, m, end, run);
            addRow(run);
          }
          m = end;
        }
      } else {
        addRow(shares);
      }
      if (!rowsWhole) return false;
    } else {
      row.BuildPartnershipRow(item.name, shares, revenue, 0, item.kind, item.nip, item.regon, item.place);
      take2(item, row.taxpayerRevenue2);
      for (std::size_t s = 0; s < 9; ++s) (*sink.own)[s] += row.taxpayerRevenue[s];
      if (!whole(item, row)) return false;
      if (sink.onSource) sink.onSource(item, false);
    }
  }
  if (left2.IsZero()) return true;
  // The 2 % of the lump-sum act's art. 12 ust. 1: never left out unsaid.
  const std::string text = "Zeznanie " + sink.formName +
                           " nie ma pozycji na przychody opodatkowane stawką 2% (źródła: " + leftNames +
                           ", razem " + left2.FormatEx(true, 2, true, false, true) +
                           " zł).\nTakie przychody zostaną pominięte w zeznaniu. Czy mimo to kontynuować?";
  return MsgBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void ReturnCore::TakeMonthAttachments(const Pit28Data& data, bool internetRelief) {
  PitD.splitMode = IsNipPeselEmpty(Persons[1]) ? 0 : 2;
  for (const Pit28MonthData& m : data.months) {
    AddHousing(PitD, 0, m);
    for (const PitOInput& in : kPitOInputs) PitO.At(in.item, 0) += m.GetAmount(in.offset);
    if (const std::string t = m.GetText(kText1); !t.empty()) PitO.otherIncomeText = t;
    if (const std::string t = m.GetText(kText2); !t.empty()) PitO.otherTaxText = t;
  }
  if (!internetRelief) return;
  const int year = common_.TaxYear;
  InternetUsedBefore[0] = InternetUsedIn(Owner, year - 1);
  InternetUsedBefore[1] = InternetUsedIn(Owner, year - 2);
  PitO.internetUsed[0][0] = InternetUsedBefore[0];
  PitO.internetUsed[0][1] = InternetUsedBefore[1];
  if (InternetUsedBefore[1]) PitO.At(PITOPg::Internet, 0) = CAmount();
}

XmlElemRef ReturnCore::LastYearReturn() const {
  const PackedDate lastDay = MakePackedDate(common_.TaxYear - 1, 12, 31);
  const std::string text = EdekRegKey(1, Owner, "").FindLatestFiled(Symbol(), lastDay, false, nullptr);
  const XmlElemRef root = text.empty() ? XmlElemRef() : ParseXml(text, "Deklaracja", false);
  return root && root.GetName() == "Deklaracja" ? root : XmlElemRef();
}

void ReturnCore::TakeChildren(const PITOPg& last) {
  for (const PitOChildRow& c : last.children) {
    if (PitO.children.size() >= PITOPg::kMaxRows || (c.pesel.empty() && c.surname.empty())) break;
    PitOChildRow child;
    child.pesel = c.pesel;
    child.firstName = c.firstName;
    child.surname = c.surname;
    child.birth = c.birth;
    PitO.children.push_back(child);
  }
}

void ReturnCore::TakeLastYearChildren() {
  const XmlElemRef root = LastYearReturn();
  const XmlElemRef attachments = root ? root.GetChild("Zalaczniki") : XmlElemRef();
  if (!attachments) return;
  TaxpayerIdFields persons[2];
  PITOPg last(Owner, persons);
  if (last.ReadXml(attachments, false) > 0) TakeChildren(last);
}

void ReturnCore::TakeYearTexts() {
  PageCommon& pg = common_;
  pg.KrsNumber = YearText(YearTotals, 28, 11);
  pg.OppInfo = YearText(YearTotals, 161, 71);
  pg.OppPurpose = YearText(YearTotals, 232, 61);
  pg.OppConsent = YearTotals.bytes[160] != 0;
  pg.Purpose = YearTotals.bytes[27] != 0 ? 1 : 0;
  pg.ExemptionYear = static_cast<std::int16_t>(YearTotals.bytes[16] | (YearTotals.bytes[17] << 8));
  pg.ExemptionKind = static_cast<std::uint8_t>((YearTotals.bytes[26] + 2) % 3);
}

void ReturnCore::TakeRefundAccount() {
  if (TaxAccount.empty()) return;
  std::string iban = TaxAccount;
  if (iban[0] >= '0' && iban[0] <= '9') iban = "PL" + iban;
  std::string plain;
  for (char c : iban)
    if (c != ' ') plain += c;
  if (IsValidIban(plain)) {
    common_.AccountHolder = Persons[0].firstName + " " + Persons[0].lastName;
    common_.AccountIban = plain;
  }
}

bool ReturnCore::ValidateAttachments(const AttachEditions& e, Pit28Focus& focus) {
  if (!Partnerships.rows.empty()) {
    Partnerships.variantIndex = static_cast<std::uint8_t>(e.pit28B);
    if (const int c = Partnerships.Validate()) return Fails(focus, Pit28Page::Partnerships, c);
  }
  if (HasPitO()) {
    PitO.edition = static_cast<std::uint8_t>(e.pitO);
    if (const int c = PitO.Validate()) return Fails(focus, Pit28Page::PitO, c);
  }
  if (HasPitD()) {
    // A PIT-28S never carries PIT/D: the return stops here rather than
    // going on to a document the office refuses.
    if (common_.IsPit28S) {
      MsgBox("W PIT-28S nie może być załącznika PIT/D", MB_OK | MB_ICONEXCLAMATION);
      return Fails(focus, Pit28Page::PitD, 0);
    }
    PitD.variantIndex = static_cast<std::uint8_t>(e.pitD);
    if (const int c = PitD.Validate()) return Fails(focus, Pit28Page::PitD, c);
    if (PitD.NeedsPit2K()) {
      Pit2K.variantIndex = static_cast<std::uint8_t>(e.pit2K);
      if (const int c = Pit2K.Validate()) return Fails(focus, Pit28Page::Pit2K, c);
    }
  }
  if (Wz.GetPageCount() > 0 && !Wz.Validate()) return Fails(focus, Pit28Page::Wz, 0);
  return true;
}

XmlElemRef ReturnCore::WriteHead(const Header& h, bool& ok) const {
  ok = false;
  const PageCommon& pg = common_;
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", h.nameSpace);
  root.SetAttribute("xmlns:etd", h.etdNamespace);
  root.AppendChild(YearHeadXml({Symbol(), "PPE", h.systemCode, h.schemaVersion, h.formVariant,
                                h.correction, "P_6", pg.TaxYear, TaxOfficeCode}));

  const TaxpayerIdFields& me = Persons[0];
  std::string error;
  const bool pit28s = Symbol() == "PIT-28S";
  if (h.etdPerson && !pit28s) {
    error = AppendPersonWithAddressXml(root, "Podmiot1", "Podatnik", h.position, SubjectOf(me, false),
                                       !me.nip.empty(), Address, h.prefix);
  } else {
    XmlElemRef subject = XmlElemRef::New("Podmiot1");
    subject.SetAttribute("rola", "Podatnik");
    error = AppendPersonIdXml(subject, "Podatnik", SubjectOf(me, pit28s), pit28s || !me.nip.empty(),
                              "OsobaFizyczna", h.prefix, false);
    if (error.empty() && h.birthPosition)
      subject.GetChild("OsobaFizyczna").GetChild("DataUrodzenia").SetAttribute("poz", h.birthPosition);
    if (error.empty() && !pit28s) error = AppendAddressXml(subject, "Podatnik", "AdresZamieszkania", Address, false);
    root.AppendChild(subject);
  }
  if (!error.empty()) {
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return {};
  }
  ok = true;
  return root;
}

AttachFlags ReturnCore::CurrentFlags() const {
  AttachFlags flags;
  flags.partnerships = !Partnerships.rows.empty();
  flags.pitO = HasPitO();
  flags.pitD = HasPitD();
  flags.pit2K = NeedsPit2K();
  flags.wz = Wz.GetPageCount() > 0;
  flags.partnershipForms = Partnerships.GetPageCount();
  return flags;
}

PrintCounts ReturnCore::CurrentCounts() const {
  PrintCounts counts;
  counts.partnershipPages = Partnerships.GetPageCount();
  if (HasPitO()) counts.pitOPages = PitO.GetPageCount();
  counts.pitD = HasPitD();
  counts.pit2K = PitD.NeedsPit2K();
  counts.wzPages = Wz.GetPageCount();
  return counts;
}

bool ReturnCore::WriteAttachments(XmlElemRef& root, const AttachFlags& flags, bool wzInside, int ordZuEdition,
                                  bool any, const AttachmentStep& beforePartnerships,
                                  const AttachmentStep& afterPartnerships) const {
  if (!any) return true;
  XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
  // Every writer that refuses stops the document: a return never goes out
  // without an attachment it announces, its justification included.
  if (flags.pitO && !PitO.WriteXml(attachments)) return false;
  if (flags.pitD && !PitD.WriteXml(attachments)) return false;
  if (flags.pit2K && !Pit2K.WriteXml(attachments)) return false;
  if (beforePartnerships && !beforePartnerships(attachments)) return false;
  if (flags.partnerships && !Partnerships.WriteXml(attachments)) return false;
  if (afterPartnerships && !afterPartnerships(attachments)) return false;
  if (wzInside && flags.wz && !Wz.WriteXml(attachments)) return false;
  if (common_.Purpose > 0 && !Justification.empty() && !WriteOrdZuXml(Justification, attachments, ordZuEdition))
    return false;
  root.AppendChild(attachments);
  return true;
}

bool ReturnCore::ReadHead(const XmlElemRef& head, bool fromRegister,
                          const std::function<int(const std::string&, const std::string&)>& findVariant) {
  PageCommon& pg = common_;
  pg.Stored = StoredValues(pg.IsPit28S ? "PIT-28S" : "PIT-28");
  const auto accept = [&](const std::string& variant, const std::string& schema) {
    const int v = findVariant(variant, schema);
    if (v < 0) return false;
    pg.VariantIndex = static_cast<std::uint8_t>(v);
    return true;
  };
  annual::StoredHead read;
  if (!annual::ReadStoredHead(head, "PIT-28", fromRegister, pg.Stored, accept, read)) return false;
  if (read.purpose) pg.Purpose = *read.purpose;
  if (read.taxYear) pg.TaxYear = *read.taxYear;
  if (read.officeCode) TaxOfficeCode = *read.officeCode;
  return true;
}

void ReturnCore::ReadSubject(const XmlElemRef& subject, bool personPrefix, bool addressPrefix, bool postOffice) {
  const bool pit28s = common_.IsPit28S;
  const XmlElemRef person = subject.FirstChild();
  XmlSubject s;
  ReadPersonIdXml(person, s, personPrefix);
  Persons[0].nip = s.nip;
  Persons[0].pesel = pit28s ? "" : s.pesel;
  Persons[0].firstName = s.firstName;
  Persons[0].lastName = s.surname;
  Persons[0].birthDate = s.birth;
  if (!pit28s && person && person.NextSibling()) {
    ParseAddressXml(person.NextSibling(), Address, addressPrefix);
    if (!postOffice) Address.postOffice.reset();  // the form has no post office
  }
}

bool ReturnCore::ReadAttachments(const XmlElemRef& c, bool fromRegister, bool exempt, bool wzInside,
                                 const ReadStep& beforePartnerships, const ReadStep& afterPartnerships) {
  PageCommon& pg = common_;
  const std::int16_t year = pg.TaxYear;
  Partnerships.taxYear = PitD.taxYear = Pit2K.taxYear = Wz.taxYear = static_cast<std::uint16_t>(year);
  PitO.taxYear = year;
  if (PitO.ReadXml(c, fromRegister) < 0) return false;
  const int d = PitD.ReadXml(c, fromRegister);
  if (d < 0) return false;
  if (d == 1) {
    pg.PitDFiler = 1;
    pg.PitDReturnKind = 0;
    const int k = Pit2K.ReadXml(c, fromRegister);
    if (k < 0) return false;
    if (k == 1) PitD.pit2kFlag = 1;
  }
  if (beforePartnerships && !beforePartnerships(c)) return false;
  if (Partnerships.ReadXml(c, fromRegister, year, &SplitShareRows, exempt) < 0) return false;
  if (afterPartnerships && !afterPartnerships(c)) return false;
  if (wzInside && Wz.ReadXml(c, fromRegister, year, 0) < 0) return false;
  ReadOrdZuXml(c, Justification);
  return true;
}

bool ReturnCore::FinishRead(const EdekFillerData& filler, bool fromRegister) {
  if (common_.TaxYear == 0 || !common_.Stored.AllRead()) {
    if (fromRegister) MsgBox(common_.Stored.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  PitD.splitMode = IsNipPeselEmpty(Persons[1]) ? 0 : 2;
  TaxOfficeName = filler.US;
  CountryName = filler.kraj1;
  return true;
}

void ReturnCore::PrintIdentity(CMakeSth& out, int mode, bool printDocNumber, bool kindNumbered) const {
  const PageCommon& pg = common_;
  attach::PrintPersonId(out, mode == 1, 1, Persons[0], "______", "__________________");
  if (printDocNumber && !StoredDeclRef.empty()) out.SetField("2", StoredDeclRef);
  out.SetField("4", std::to_string(pg.TaxYear));
  if (!TaxOfficeName.empty()) out.SetField("5", TaxOfficeName);
  out.SetCheckField("6", pg.Purpose == 0 ? "010" : "001");
  if (pg.Purpose != 0) out.SetCheckField(kindNumbered ? "7" : "P6A", pg.Purpose == 2 ? "001" : "010");
  const int names = kindNumbered ? 8 : 7;
  attach::PrintPersonNames(out, names, Persons[0]);
  const std::string address[] = {Address.country, Address.voivodeship, Address.county,
                                 Address.commune, Address.street,      Address.house,
                                 Address.flat,    Address.locality,    Address.postalCode};
  for (int i = 0; i < 9; ++i)
    if (!address[i].empty()) out.SetField(std::to_string(names + 3 + i), address[i]);
}

bool ReturnCore::PrintAttachments(int command, bool forms) {
  bool made = PrintActivities(command);
  if (Partnerships.GetPageCount() > 0) made = Partnerships.PrintByCommand(command) || made;
  if (HasPitO()) made = PitO.PrintByCommand(command) || made;
  if (HasPitD()) {
    made = PitD.PrintByCommand(command) || made;
    if (PitD.NeedsPit2K()) made = Pit2K.PrintByCommand(command) || made;
  }
  made = PrintWz(command) || made;
  if (forms && IsCorrection() && !Justification.empty()) {
    const OrdZuIdentity identity = annual::OrdZuIdentityOf(Persons[0]);
    made = !PrintOrdZu({true, Owner}, StoredDeclRef, identity, Justification).empty() || made;
  }
  return made;
}

EdekTarget ReturnCore::Target(const EdekFillerData& filler, bool correction) const {
  EdekTarget t;
  t.displayName = Persons[0].lastName + " " + Persons[0].firstName;
  t.owner = 1;
  t.id = Owner;
  t.firstDay = MakePackedDate(common_.TaxYear, 1, 1);
  t.lastDay = MakePackedDate(common_.TaxYear, 12, 31);
  t.korekta = correction ? 1 : 0;
  t.filler = filler;
  t.birthHint = Persons[0].birthDate;
  // Both passwords of the filled form: the owner's text while the program
  // protects PDFs with passwords, else none.
  t.pdfPassword = GetOwnerNameById(Owner);
  return t;
}

bool ReturnCore::RunCommand(int command, Pit28Focus& focus) {
  annual::ReturnCommand context;
  context.hasAttachments = HasAnyAttachments();
  context.nip = Persons[0].nip;
  context.pesel = Persons[0].pesel;
  context.year = common_.TaxYear;
  context.income = Income();
  context.showPouczenie = AsksStatement();
  std::string side, ref;
  const bool written = annual::RunReturnCommand(
      command, KitEdition(KitVariant()), KitTarget(),
      [&](bool sending) {
        XmlElemRef declaration;
        side.clear();
        if (!WriteDocument(declaration, side, sending, focus)) return XmlElemRef();
        return declaration;
      },
      &side, context, ref);
  if (written && !ref.empty()) StoredDeclRef = ref;
  return written;
}

bool ReturnCore::PrintRun(int command, bool printDocNumber, Pit28Focus& focus) {
  if (command != edekcmd::kPrintPositions && command != edekcmd::kPrintOnBlankForm &&
      command != edekcmd::kPrintFilledPdf && (command != edekcmd::kPrintFormsProgram || !HasFormsProgramCommand()))
    return false;
  const bool withAttachments = MsgBoxId(61216, MB_YESNO | MB_ICONQUESTION) == IDYES;
  const int v = Variant();
  if (!withAttachments) {
    if (const int c = ValidateMain(v)) {
      focus = {Pit28Page::Main, c};
      return false;
    }
  } else if (!ValidateReturn(v, focus)) {
    return false;
  }
  const int mode = command == edekcmd::kPrintPositions ? 1 : command == edekcmd::kPrintFormsProgram ? 2 : 0;
  const bool made = PrintEdekForm(command, KitEdition(v), KitTarget(), [&](CMakeSth& out) {
    PrintInto(out, mode, printDocNumber);
    return true;
  });
  if (!withAttachments) return made;
  return PrintAttachments(command, mode == 0) || made;
}

}  // namespace pit28
