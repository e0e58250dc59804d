#include "pit28/edition25/pit28return.h"

#include <cstdlib>

#include "base/msgbox/msgbox.h"
#include "ownertax/attachments/attachcore.h"
#include "pit28/edition25/variants.h"

namespace PIT28_25 {

namespace {
constexpr std::string_view kEtdPath = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

XmlSubject SubjectOf(const TaxpayerIdFields& p, bool nipOnly) {
  XmlSubject s;
  s.nip = p.nip;
  if (!nipOnly) s.pesel = p.pesel;
  s.firstName = p.firstName;
  s.surname = p.lastName;
  s.birth = p.birthDate;
  return s;
}
}  // namespace

std::string DeclarationNamespace(int variant, bool pit28s) {
  if (pit28s) return "";
  return std::string(attach::kNamespaceHost) + std::string(kVariants[variant].namespacePath);
}

PIT28Return::PIT28Return(std::int32_t ownerId, std::int16_t taxYear)
    : Owner(ownerId), Partnerships(ownerId, Persons) {
  Page.TaxYear = taxYear;
  Page.VariantIndex = static_cast<std::uint8_t>(VariantOfYear(taxYear));
  Page.Persons = Persons;
  Page.SetSpouseOut(&Persons[1]);
  Page.Rows = &Partnerships.rows;
  Partnerships.taxYear = static_cast<std::uint16_t>(taxYear);
  Partnerships.variantIndex = static_cast<std::uint8_t>(kPit28BVariant[Page.VariantIndex]);
}

std::string PIT28Return::FormName(int variant) const {
  return std::string(Page.IsPit28S ? kVariants[variant].formNameS : kVariants[variant].formName);
}

bool PIT28Return::WriteXml(XmlElemRef& declaration, std::string& formName, std::string& symbol, bool sending) {
  const int v = VariantOfYear(Page.TaxYear);
  if (Page.CheckRevenueSigns()) return false;
  if (FormName(v) != FormName(Variant())) {
    const std::string text = "Deklaracja zostanie " + std::string(sending ? "wysłana" : "zarejestrowana") +
                             " w postaci " + FormName(v);
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  if (Page.ValidateMainPage(v) != 0) return false;
  const bool hasRows = !Partnerships.rows.empty();
  if (hasRows) {
    Partnerships.variantIndex = static_cast<std::uint8_t>(kPit28BVariant[v]);
    if (Partnerships.Validate() != 0) return false;
  }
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
  flags.partnerships = hasRows;
  if (!Page.WritePositions(positions, v, flags)) return false;
  root.AppendChild(positions);
  if (hasRows) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    Partnerships.WriteXml(attachments);
    root.AppendChild(attachments);
  }
  root.AddChildText("Pouczenia", "1");
  declaration = root;
  return true;
}

bool PIT28Return::ReadXml(const XmlElemRef& root, bool fromRegister) {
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
      Partnerships.taxYear = static_cast<std::uint16_t>(Page.TaxYear);
      int split = 0;
      const bool exempt = CAmount() < Page.P(20) + Page.P(22) + Page.P(24);
      if (Partnerships.ReadXml(c, fromRegister, Page.TaxYear, &split, exempt) < 0) return false;
    }
  }
  if (Page.TaxYear == 0) {
    if (fromRegister) MsgBoxId(65371, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

}  // namespace PIT28_25
