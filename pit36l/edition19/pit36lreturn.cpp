#include "pit36l/edition19/pit36lreturn.h"

#include <cstdlib>

#include "base/msgbox/msgbox.h"
#include "edeclarations/attachments/attachments.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/xml/idblocks.h"
#include "ownertax/attachments/attachcore.h"
#include "pit36l/edition19/variants.h"

namespace PIT36L19 {

namespace {
constexpr const char* kNewerEdition =
    "Za dany okres wymagana jest nowsza wersja zeznania.\nAutomatyczne przekształcenie do tej nowej wersji nie "
    "jest możliwe.\nProszę utworzyć zeznanie od nowa.";

bool Fails(Pit36LFocus& focus, Pit36LPage page, int control) {
  focus = {page, control};
  return false;
}
}  // namespace

std::string DeclarationNamespace(int variant) {
  return std::string(attach::kNamespaceHost) + std::string(kVariants[variant].namespacePath);
}

PIT36LReturn::PIT36LReturn(std::int32_t ownerId, std::int16_t taxYear)
    : Owner(ownerId), PitB(ownerId, Persons), PitO(ownerId, Persons), Wz(ownerId) {
  Page.Owner = ownerId;
  Page.TaxYear = taxYear;
  Page.VariantIndex = FormVariantByYear(taxYear);
  Page.Person = &Persons[0];
  Page.pages = {&PitB, &PitZg, &PitO, &Wz};
  PitZg.SetPerson(ownerId, &Persons[0]);
  PitO.returnKind = 3;
  PitB.SetHost(this);
  PitZg.SetHost(this);
  PitO.SetHost(this);
  Wz.SetHost(this);
  Wz.SetPerson(&Persons[0]);
  Wz.variant = 1;
  SetAttachmentEditions(Page.VariantIndex);
}

void PIT36LReturn::SetAttachmentEditions(int variant) {
  const VariantRow& v = kVariants[variant];
  const std::uint16_t year = static_cast<std::uint16_t>(Page.TaxYear);
  PitB.variant = static_cast<std::uint8_t>(v.pitBVariant);
  PitB.taxYear = year;
  PitZg.variantIndex = static_cast<std::uint8_t>(v.pitZgVariant);
  PitZg.taxYear = year;
  PitO.edition = static_cast<std::uint8_t>(v.pitOEdition);
  PitO.taxYear = Page.TaxYear;
  Wz.schemaIndex = static_cast<std::uint8_t>(v.wzVariant);
  Wz.taxYear = year;
}

std::string PIT36LReturn::FormName(int variant) const { return std::string(kVariants[variant].formName); }

bool PIT36LReturn::HasAttachments(int variant) const {
  return PitB.HasData() || PitZg.CountCountries() > 0 || NeedsPitO() ||
         (variant == 0 && Wz.GetPageCount() > 0) || (Page.Purpose > 0 && !Justification.empty());
}

void PIT36LReturn::Notify(AttachNote note, const void*, int) {
  switch (note) {
    case AttachNote::EnteredAmountChanged:
      Page.RecalcIncome(true);
      break;
    case AttachNote::IncomeDeductionsChanged:
      Page.RecalcDeductions(true, 4);
      break;
    case AttachNote::TaxDeductionsChanged:
    case AttachNote::CreditChanged:
      Page.RecalcTaxDue(true);
      break;
    case AttachNote::WzPartB:
    case AttachNote::WzPartC:
    case AttachNote::WzPartD:
    case AttachNote::WzPartE:
      Page.RecalcBase(true);
      break;
    default:
      return;
  }
  if (recalcListener_) recalcListener_(recalcContext_);
}

bool PIT36LReturn::ValidateReturn(int variant, Pit36LFocus& focus) {
  if (!CheckTaxOfficeCode(TaxOfficeCode, true)) return Fails(focus, Pit36LPage::Main, ctl::kOffice);
  if (const int c = Page.Validate(variant)) return Fails(focus, Pit36LPage::Main, c);
  if (PitB.HasData()) {
    PitB.variant = static_cast<std::uint8_t>(kVariants[variant].pitBVariant);
    if (const int c = PitB.Validate()) return Fails(focus, Pit36LPage::PitB, c);
    if (Wz.GetPageCount() > 0 && !Wz.Validate()) return Fails(focus, Pit36LPage::Wz, 0);
  } else if (!Page.P(43).IsZero()) {
    MsgBox("Jeśli załącznik PIT/BR jest wypełniony (są koszty kwalifikowane), to musi też być wypełniony "
           "załącznik PIT/B",
           MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, Pit36LPage::PitB, 0);
  }
  if (PitZg.CountCountries() > 0) {
    PitZg.variantIndex = static_cast<std::uint8_t>(kVariants[variant].pitZgVariant);
    if (const int c = PitZg.Validate()) return Fails(focus, Pit36LPage::PitZg, c);
  }
  PitO.edition = static_cast<std::uint8_t>(kVariants[variant].pitOEdition);
  if (const int c = PitO.Validate()) return Fails(focus, Pit36LPage::PitO, c);
  return true;
}

EdekFillerData PIT36LReturn::FillerData() const {
  EdekFillerData filler;
  filler.US = TaxOfficeName;
  filler.first_name = Persons[0].firstName;
  filler.last_name = Persons[0].lastName;
  if (FormVariantByYear(Page.TaxYear) > 0) filler.kraj2 = FormatRefundAddition(Page.RefundAddition);
  return filler;
}

bool PIT36LReturn::WriteXml(XmlElemRef& declaration, XmlElemRef& wzAttachment, std::string& formName,
                            EdekFillerData& filler, std::string& symbol, bool sending, Pit36LFocus& focus) {
  const int v = FormVariantByYear(Page.TaxYear);
  if (v >= kVariantCount) {
    MsgBox(kNewerEdition, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  formName = FormName(v);
  if (Page.Purpose == 2 && Justification.empty()) {
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return Fails(focus, Pit36LPage::OrdZu, 0);
  }
  if (FormName(v) != FormName(Variant())) {
    const std::string text = "Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") +
                             " w postaci " + FormName(v);
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  if (!ValidateReturn(v, focus)) return false;
  SetAttachmentEditions(v);
  symbol = Symbol();
  declaration.Release();
  wzAttachment.Release();

  const VariantRow& var = kVariants[v];
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", DeclarationNamespace(v));
  root.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + std::string(kEtdPath));
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", Symbol());
  code.SetAttribute("kodPodatku", "PPL");
  code.SetAttribute("kodSystemowy", var.systemCode);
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
  XmlSubject s;
  s.nip = Persons[0].nip;
  s.firstName = Persons[0].firstName;
  s.surname = Persons[0].lastName;
  s.birth = Persons[0].birthDate;
  const std::string error = AppendPersonIdXml(subject, "Podatnik", s, true, "OsobaFizyczna", true, false);
  if (!error.empty()) {
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  root.AppendChild(subject);

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  PIT36LPg::AttachFlags flags;
  flags.pitB = PitB.HasData();
  flags.wz = Wz.GetPageCount() > 0;
  flags.zgCountries = PitZg.CountCountries();
  if (!Page.WritePositions(positions, v, flags)) return false;
  root.AppendChild(positions);
  if (HasAttachments(v)) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    if (flags.pitB && !PitB.WriteXml(attachments, true, false)) return false;
    if (flags.zgCountries > 0 && !PitZg.WriteXml(attachments, false)) return false;
    if (NeedsPitO() && !PitO.WriteXml(attachments)) return false;
    if (v == 0 && flags.wz && !Wz.WriteXml(attachments)) return false;
    // A justification the writer refuses stops the document too: a
    // correction never goes out without the reasons it announces.
    if (Page.Purpose > 0 && !Justification.empty() && !WriteOrdZuXml(Justification, attachments, kOrdZuEdition))
      return false;
    root.AppendChild(attachments);
  }
  root.AddChildText("Pouczenia", "1");
  // From 2023 PIT/WZ goes as a document of its own; one that cannot be
  // written stops the return (it would go out without the attachment).
  if (v > 0 && flags.wz) {
    XmlElemRef separate = XmlElemRef::New("Zalaczniki");
    if (!Wz.WriteXml(separate)) return false;
    wzAttachment = separate;
  }
  filler = FillerData();
  declaration = root;
  return true;
}

bool PIT36LReturn::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                           const XmlElemRef& wzAttachment) {
  Page.VariantIndex = 0;
  Page.TaxYear = 0;
  bool yearRead = false;
  std::string schema;
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      for (XmlElemRef h = c.FirstChild(); h; h = h.NextSibling()) {
        const std::string hn = h.GetName();
        if (hn == "KodFormularza") {
          schema = h.GetAttribute("wersjaSchemy");
        } else if (hn == "WariantFormularza") {
          const int v = schema.empty() ? -1 : FindVariant(h.GetText(), schema);
          if (v < 0) {
            if (interactive)
              MsgBox("Ta wersja programu nie obsługuje PIT-36L(" + h.GetText() + ")" +
                         (schema.empty() ? "" : " v" + schema),
                     MB_OK | MB_ICONEXCLAMATION);
            return false;
          }
          Page.VariantIndex = static_cast<std::uint8_t>(v);
          PitO.edition = static_cast<std::uint8_t>(kVariants[v].pitOEdition);
        } else if (hn == "CelZlozenia") {
          Page.Purpose = h.GetText() == "2" ? 1 : 0;
        } else if (hn == "Rok") {
          Page.TaxYear = static_cast<std::int16_t>(std::atoi(h.GetText().c_str()));
          yearRead = Page.TaxYear != 0;
        } else if (hn == "KodUrzedu") {
          TaxOfficeCode = h.GetText();
        }
      }
    } else if (name == "Podmiot1") {
      XmlSubject s;
      ReadPersonIdXml(c.FirstChild(), s, true);
      Persons[0].nip = s.nip;
      Persons[0].firstName = s.firstName;
      Persons[0].lastName = s.surname;
      Persons[0].birthDate = s.birth;
    } else if (name == "PozycjeSzczegolowe") {
      Page.ReadPositions(c, Page.VariantIndex);
      PitO.donationBaseIncome[0] = Page.P(30) + Page.P(35);
      PitO.incomeCap[0] = Page.P(30) + Page.P(35) - Page.P(39) - Page.P(40) - Page.P(41);
      PitO.taxCap[0] = Page.P(78);
    } else if (name == "Zalaczniki") {
      SetAttachmentEditions(Page.VariantIndex);
      const bool exempt = CAmount() < Page.P(23) + Page.P(25) + Page.P(27);
      if (PitB.ReadXml(c, interactive, Persons[0].nip, Page.TaxYear, ShareAnswer, exempt) < 0) return false;
      if (PitZg.ReadXml(c, interactive) < 0) return false;
      if (PitO.ReadXml(c, interactive) < 0) return false;
      if (Page.VariantIndex == 0 && Wz.ReadXml(c, interactive, Page.TaxYear, 1) < 0) return false;
      ReadOrdZuXml(c, Justification);
    }
  }
  if (!yearRead) {
    if (interactive) MsgBoxId(65371, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SetAttachmentEditions(Page.VariantIndex);
  if (Page.VariantIndex > 0 && wzAttachment && Wz.ReadXml(wzAttachment, interactive, Page.TaxYear, 1) < 0)
    return false;
  PitO.returnKind = 3;
  TaxOfficeName = filler.US;
  if (Page.VariantIndex > 0 && !filler.kraj2.empty()) Page.RefundAddition = attach::ParseAmount(filler.kraj2);
  return true;
}

}  // namespace PIT36L19
