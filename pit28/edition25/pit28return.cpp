#include "pit28/edition25/pit28return.h"

#include <cstdlib>

#include "base/msgbox/msgbox.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition25/variants.h"

namespace PIT28_25 {

namespace {
constexpr std::string_view kEtdPath = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";
constexpr int kOrdZuEdition = 8;  // ORD-ZU (3) 10-0E
constexpr int kOfficeButton = 4323;

XmlSubject SubjectOf(const TaxpayerIdFields& p, bool nipOnly) {
  XmlSubject s;
  s.nip = p.nip;
  if (!nipOnly) s.pesel = p.pesel;
  s.firstName = p.firstName;
  s.surname = p.lastName;
  s.birth = p.birthDate;
  return s;
}

bool Fails(Pit28Focus& focus, Pit28Page page, int control) {
  focus = {page, control};
  return false;
}
}  // namespace

std::string DeclarationNamespace(int variant, bool pit28s) {
  if (pit28s) return "";
  return std::string(attach::kNamespaceHost) + std::string(kVariants[variant].namespacePath);
}

CAmount LumpSumInterest(const PITDPg& d) { return d.Get(d.splitMode == 2 ? 13 : 11); }
CAmount LumpSumHousing(const PITDPg& d) { return d.Get(d.splitMode == 2 ? 23 : 21); }
CAmount LumpSumHousingTax(const PITDPg& d) { return d.Get(d.splitMode == 2 ? 32 : 30); }

PIT28Return::PIT28Return(std::int32_t ownerId, std::int16_t taxYear)
    : Owner(ownerId),
      Partnerships(ownerId, Persons),
      PitO(ownerId, Persons),
      PitD(ownerId, Persons),
      Pit2K(ownerId, Persons),
      Wz(ownerId) {
  Page.TaxYear = taxYear;
  Page.VariantIndex = static_cast<std::uint8_t>(VariantOfYear(taxYear));
  Page.Persons = Persons;
  Page.SetSpouseOut(&Persons[1]);
  Page.Rows = &Partnerships.rows;
  Page.Neighbours = this;
  Partnerships.taxYear = static_cast<std::uint16_t>(taxYear);
  PitO.returnKind = 0;
  PitO.SetHost(this);
  PitD.SetHost(this);
  Wz.SetHost(this);
  Wz.SetPerson(&Persons[0]);
  Wz.variant = 0;
  Wz.schemaIndex = 1;
  SetAttachmentEditions(Page.VariantIndex);
}

void PIT28Return::SetAttachmentEditions(int variant) {
  const std::uint16_t year = static_cast<std::uint16_t>(Page.TaxYear);
  Partnerships.variantIndex = static_cast<std::uint8_t>(kPit28BVariant[variant]);
  Partnerships.taxYear = year;
  PitO.edition = static_cast<std::uint8_t>(kPitOEdition[variant]);
  PitO.taxYear = Page.TaxYear;
  PitD.variantIndex = static_cast<std::uint8_t>(kPitDEdition[variant]);
  PitD.taxYear = year;
  Pit2K.variantIndex = static_cast<std::uint8_t>(kPit2KEdition[variant]);
  Pit2K.taxYear = year;
  Wz.taxYear = year;
}

std::string PIT28Return::FormName(int variant) const {
  return std::string(Page.IsPit28S ? kVariants[variant].formNameS : kVariants[variant].formName);
}

bool PIT28Return::HasAttachments(bool withoutWz) const {
  return !Partnerships.rows.empty() || HasPitO() || HasPitD() || (!withoutWz && Wz.GetPageCount() > 0) ||
         (Page.Purpose > 0 && !Justification.empty());
}

CAmount PIT28Return::DeductionsFromIncome(CAmount incomeCap) {
  PitO.SetIncome(0, incomeCap, false);
  return PitO.IncomeTotalOf(0);
}

CAmount PIT28Return::DeductionsFromTax(CAmount taxCap) {
  PitO.SetTax(0, taxCap, false);
  return PitO.TaxTotalOf(0);
}

void PIT28Return::SetRevenueBase(CAmount revenue) { PitO.donationBaseIncome[0] = revenue; }
CAmount PIT28Return::InterestRelief() { return LumpSumInterest(PitD); }
CAmount PIT28Return::HousingFromRevenue() { return LumpSumHousing(PitD); }
CAmount PIT28Return::HousingFromTax() { return LumpSumHousingTax(PitD); }
bool PIT28Return::HasHousingAmounts() { return !LumpSumHousing(PitD).IsZero(); }
CAmount PIT28Return::WzListTotal(int list) { return Wz.sums[static_cast<std::size_t>(list - 1)]; }

void PIT28Return::Notify(AttachNote note, const void*, int) {
  switch (note) {
    case AttachNote::InterestChanged:
    case AttachNote::HousingChanged:
    case AttachNote::IncomeDeductionsChanged:
      Page.RecalcDeductions(true);
      break;
    case AttachNote::TaxReliefChanged:
    case AttachNote::TaxDeductionsChanged:
      Page.RecalcTaxDue(true);
      break;
    case AttachNote::WzPartB:
    case AttachNote::WzPartE:
      Page.RecalcWzDecrease(true);
      break;
    case AttachNote::WzPartC:
    case AttachNote::WzPartD:
      Page.RecalcWzIncrease(true, true);
      break;
    default:
      return;
  }
  Recalculated();
}

bool PIT28Return::ValidateReturn(int variant, Pit28Focus& focus) {
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return Fails(focus, Pit28Page::Main, kOfficeButton);
  if (const int c = Page.ValidateMainPage(variant)) return Fails(focus, Pit28Page::Main, c);
  if (!Partnerships.rows.empty()) {
    Partnerships.variantIndex = static_cast<std::uint8_t>(kPit28BVariant[variant]);
    if (const int c = Partnerships.Validate()) return Fails(focus, Pit28Page::Partnerships, c);
  }
  if (HasPitO()) {
    PitO.edition = static_cast<std::uint8_t>(kPitOEdition[variant]);
    if (const int c = PitO.Validate()) return Fails(focus, Pit28Page::PitO, c);
  }
  if (HasPitD()) {
    // A PIT-28S never carries PIT/D: the return stops here rather than
    // going on to a document the office refuses.
    if (Page.IsPit28S) {
      MsgBox("W PIT-28S nie może być załącznika PIT/D", MB_OK | MB_ICONEXCLAMATION);
      return Fails(focus, Pit28Page::PitD, 0);
    }
    PitD.variantIndex = static_cast<std::uint8_t>(kPitDEdition[variant]);
    if (const int c = PitD.Validate()) return Fails(focus, Pit28Page::PitD, c);
    if (PitD.NeedsPit2K()) {
      Pit2K.variantIndex = static_cast<std::uint8_t>(kPit2KEdition[variant]);
      if (const int c = Pit2K.Validate()) return Fails(focus, Pit28Page::Pit2K, c);
    }
  }
  if (Wz.GetPageCount() > 0 && !Wz.Validate()) return Fails(focus, Pit28Page::Wz, 0);
  return true;
}

bool PIT28Return::WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                           EdekFillerData& filler, std::string& symbol, bool sending, Pit28Focus& focus) {
  const int v = VariantOfYear(Page.TaxYear);
  if (Page.Purpose == 2 && Justification.empty()) {
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, Pit28Page::OrdZu, 0);
  }
  if (Page.CheckRevenueSigns()) return false;
  if (FormName(v) != FormName(Variant())) {
    const std::string text = "Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") +
                             " w postaci " + FormName(v);
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  if (!ValidateReturn(v, focus)) return false;
  SetAttachmentEditions(v);
  symbol = Symbol();
  formName = FormName(v);
  declaration.Release();

  const PIT28_25::Variant& var = kVariants[v];
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", DeclarationNamespace(v, Page.IsPit28S));
  root.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + std::string(kEtdPath));
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", Symbol());
  code.SetAttribute("kodPodatku", "PPE");
  code.SetAttribute("kodSystemowy", Page.IsPit28S ? var.systemCodeS : var.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  code.SetAttribute("wersjaSchemy", var.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", var.formVariant);
  XmlElemRef purpose = XmlElemRef::New("CelZlozenia", Page.Purpose == 0 ? "1" : "2");
  purpose.SetAttribute("poz", "P_6");
  head.AppendChild(purpose);
  head.AddChildText("Rok", std::to_string(Page.TaxYear));
  head.AddChildText("KodUrzedu", TaxOfficeCode);
  root.AppendChild(head);

  XmlElemRef subject = XmlElemRef::New("Podmiot1");
  subject.SetAttribute("rola", "Podatnik");
  const TaxpayerIdFields& me = Persons[0];
  std::string error = AppendPersonIdXml(subject, "Podatnik", SubjectOf(me, Page.IsPit28S),
                                        Page.IsPit28S || !me.nip.empty(), "OsobaFizyczna", true, false);
  if (error.empty() && !Page.IsPit28S)
    error = AppendAddressXml(subject, "Podatnik", "AdresZamieszkania", Address, false);
  if (!error.empty()) {
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  root.AppendChild(subject);

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  PIT28Pg::AttachFlags flags;
  flags.partnerships = !Partnerships.rows.empty();
  flags.pitO = HasPitO();
  flags.pitD = HasPitD();
  flags.pit2K = NeedsPit2K();
  flags.wz = Wz.GetPageCount() > 0;
  if (!Page.WritePositions(positions, v, flags)) return false;
  root.AppendChild(positions);
  if (HasAttachments(v != 0)) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    // Every writer that refuses stops the document: a return never goes
    // out without an attachment it announces, its justification included.
    if (flags.pitO && !PitO.WriteXml(attachments)) return false;
    if (flags.pitD && !PitD.WriteXml(attachments)) return false;
    if (flags.pit2K && !Pit2K.WriteXml(attachments)) return false;
    if (flags.partnerships && !Partnerships.WriteXml(attachments)) return false;
    if (v == 0 && flags.wz && !Wz.WriteXml(attachments)) return false;
    if (Page.Purpose > 0 && !Justification.empty() &&
        !WriteOrdZuXml(Justification, attachments, kOrdZuEdition))
      return false;
    root.AppendChild(attachments);
  }
  root.AddChildText("Pouczenia", "1");
  filler = FillerData();
  if (v != 0 && flags.wz) {
    XmlElemRef separate = XmlElemRef::New("Zalaczniki");
    if (!Wz.WriteXml(separate)) return false;
    wzAttachment = separate;
  }
  declaration = root;
  return true;
}

bool PIT28Return::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool fromRegister,
                          const XmlElemRef& wzAttachment) {
  Page.VariantIndex = 0;
  Page.TaxYear = 0;
  std::string schema;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      for (XmlElemRef h = c.FirstChild(); h; h = h.NextSibling()) {
        const std::string hn = h.GetName();
        if (hn == "KodFormularza") {
          schema = h.GetAttribute("wersjaSchemy");
        } else if (hn == "WariantFormularza") {
          const int v = FindVariant(h.GetText(), schema);
          if (v < 0) {
            if (fromRegister)
              MsgBox("Ta wersja programu nie obsługuje PIT-28(" + h.GetText() + ")" +
                         (schema.empty() ? "" : " v" + schema),
                     MB_OK | MB_ICONEXCLAMATION);
            return false;
          }
          Page.VariantIndex = static_cast<std::uint8_t>(v);
          PitO.edition = static_cast<std::uint8_t>(kPitOEdition[v]);
        } else if (hn == "CelZlozenia") {
          Page.Purpose = h.GetText() == "2" ? 1 : 0;
        } else if (hn == "Rok") {
          Page.TaxYear = static_cast<std::int16_t>(std::atoi(h.GetText().c_str()));
        } else if (hn == "KodUrzedu") {
          TaxOfficeCode = h.GetText();
        }
      }
    } else if (name == "Podmiot1") {
      const XmlElemRef person = c.FirstChild();
      XmlSubject s;
      ReadPersonIdXml(person, s, true);
      Persons[0].nip = s.nip;
      Persons[0].pesel = Page.IsPit28S ? "" : s.pesel;
      Persons[0].firstName = s.firstName;
      Persons[0].lastName = s.surname;
      Persons[0].birthDate = s.birth;
      if (!Page.IsPit28S && person && person.NextSibling()) {
        ParseAddressXml(person.NextSibling(), Address, false);
        Address.postOffice.reset();  // the form has no post office
      }
    } else if (name == "PozycjeSzczegolowe") {
      Page.ReadPositions(c, Page.VariantIndex);
    } else if (name == "Zalaczniki") {
      const std::int16_t year = Page.TaxYear;
      Partnerships.taxYear = PitD.taxYear = Pit2K.taxYear = Wz.taxYear = static_cast<std::uint16_t>(year);
      PitO.taxYear = year;
      if (PitO.ReadXml(c, fromRegister) < 0) return false;
      const int d = PitD.ReadXml(c, fromRegister);
      if (d < 0) return false;
      if (d == 1) {
        Page.PitDFiler = 1;
        Page.PitDReturnKind = 0;
        const int k = Pit2K.ReadXml(c, fromRegister);
        if (k < 0) return false;
        if (k == 1) PitD.pit2kFlag = 1;
      }
      const bool exempt = CAmount() < Page.P(20) + Page.P(22) + Page.P(24);
      if (Partnerships.ReadXml(c, fromRegister, year, &SplitShareRows, exempt) < 0) return false;
      if (Page.VariantIndex == 0 && Wz.ReadXml(c, fromRegister, year, 0) < 0) return false;
      ReadOrdZuXml(c, Justification);
    }
  }
  if (Page.TaxYear == 0) {
    if (fromRegister) MsgBoxId(65371, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (Page.VariantIndex != 0 && wzAttachment &&
      Wz.ReadXml(wzAttachment, fromRegister, Page.TaxYear, 0) < 0)
    return false;
  PitD.splitMode = IsNipPeselEmpty(Persons[1]) ? 0 : 2;
  // PIT/O's caps as the chain handed them when the return was written, so
  // its checks measure the read deductions against the read return.
  PitO.donationBaseIncome[0] = Page.P(62);
  PitO.incomeCap[0] = Page.P(62) - Page.P(96) - Page.P(97);
  PitO.taxCap[0] = Page.P(227);
  TaxOfficeName = filler.US;
  CountryName = filler.kraj1;
  if (!filler.kraj2.empty()) Page.ExemptAdditions = attach::ParseAmount(filler.kraj2);
  return true;
}

}  // namespace PIT28_25
