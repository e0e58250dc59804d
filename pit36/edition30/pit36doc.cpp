/*
 * Turns a return into its XML declaration and reads a stored one back. WriteXml validates, builds
 * the tree element by element and hands it out only when complete; PIT/WZ goes among the
 * attachments in variant 0 and into a separate document in the others. ReadXml takes the elements
 * in document order, which matters: the header sets the variant and the year, the second person
 * sets Joint, and the positions and attachments are read by these. The office and country names
 * travel in the filler beside the XML.
 */
#include <cstdlib>

#include "annualreturn/storedhead.h"
#include "edeclarations/xml/headxml.h"
#include "base/msgbox/msgbox.h"
#include "edeclarations/attachments/attachments.h"
#include "pit36/edition30/pit36return.h"
#include "pit36/edition30/variants.h"

// The declaration as a whole: header, persons, positions, attachments, and
// from 2023 the separate PIT/WZ document; and its reading back.
namespace PIT36_30 {

namespace {

constexpr std::string_view kEtdPath = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

// Podmiot<k>: the person and, unless left out, the address; false after the
// kit's message.
bool AppendSubject(XmlElemRef& root, const char* element, const char* role,
                   const TaxpayerIdFields& person, const XmlAddress* address) {
  XmlElemRef subject = XmlElemRef::New(element);
  subject.SetAttribute("rola", role);
  // The address is tried only after the person succeeded, so the first error is the one reported.
  std::string error = AppendPersonIdXml(subject, role, attach::SubjectOf(person), !person.nip.empty(),
                                        "OsobaFizyczna", true, false);
  if (error.empty() && address)
    error = AppendAddressXml(subject, role, "AdresZamieszkania", *address, false);
  if (!error.empty()) {
    // An error text of "C" ends the call without a message; other texts are shown.
    if (error != "C") MsgBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  root.AppendChild(subject);
  return true;
}

}  // namespace

// A false result means a failure or a cancelled question. Focus is set for a missing justification
// or a failed validation, while a refusing attachment writer leaves it alone. The name in formName
// is filled even then.
bool Return::WriteXml(XmlElemRef& declaration, XmlElemRef& separate, std::string& formName,
                      EdekFillerData& filler, std::string& kind, bool sending, Focus& focus) {
  const int v = FormVariantByYear(TaxYear);
  formName = FormName(v);
  // Purpose 2 cannot go on without a justification. Another purpose above 0 gets ORD-ZU only if
  // there is a text.
  if (Purpose == 2 && Justification.empty()) {
    focus = {Page::OrdZu, 0, 0};
    MsgBoxId(59404, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Names are compared, not indexes, so two variants with one name raise no question.
  if (FormName(v) != FormName(VariantIndex)) {
    const std::string text = "Deklaracja zostanie " +
                             std::string(sending ? "wysłana" : "zarejestrowana") + " w postaci " +
                             FormName(v);
    if (MsgBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
  }
  if (!Validate(true, v, focus)) return false;
  kind = "PIT-36";
  // Emptied before building, so a later failure cannot leave an older tree with the caller.
  declaration.Release();

  const Variant& var = kVariants[v];
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  root.SetAttribute("xmlns", DeclarationNamespace(v));
  root.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + std::string(kEtdPath));
  root.AppendChild(YearHeadXml({"PIT-36", "PIT", var.systemCode, var.schemaVersion, var.formVariant,
                                Purpose != 0, "P_10", TaxYear, TaxOfficeCode}));
  if (!AppendSubject(root, "Podmiot1", "Podatnik", Persons[0], &Person[0].address)) return false;
  // Leaving the address out is how a shared one is recorded: ReadXml sets SpouseAddressSame when
  // the element has none.
  if (Joint && !AppendSubject(root, "Podmiot2", "Małżonek", Persons[1],
                              SpouseAddressSame ? nullptr : &Person[1].address))
    return false;

  XmlElemRef positions = XmlElemRef::New("PozycjeSzczegolowe");
  if (!WritePositions(positions, v)) return false;
  root.AppendChild(positions);
  root.AddChildText("Oswiadczenie", "1");
  if (HasAttachments(v)) {
    XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
    // Every writer that refuses stops the document; ORD-ZU's answer is not
    // looked at.
    for (int p = 0; p < 2; ++p)
      if (PitB[p].GetPageCount() && !PitB[p].WriteXml(attachments, false, false)) return false;
    if (AttachesPitD()) {
      if (!PitD.WriteXml(attachments)) return false;
      if (PitD.NeedsPit2K() && !Pit2K.WriteXml(attachments)) return false;
    }
    for (int p = 0; p < 2; ++p)
      if (!PitM[p].IsEmpty() && !PitM[p].WriteXml(attachments)) return false;
    if (NeedsPitO() && !PitO.WriteXml(attachments)) return false;
    for (int p = 0; p < 2; ++p)
      if (PitZG[p].CountCountries() && !PitZG[p].WriteXml(attachments, false)) return false;
    if (v == 0)
      for (int p = 0; p < 2; ++p)
        if (Wz[p].GetPageCount() && !Wz[p].WriteXml(attachments)) return false;
    if (Purpose > 0 && !Justification.empty())
      WriteOrdZuXml(Justification, attachments, kOrdZuEdition);
    root.AppendChild(attachments);
  }
  root.AddChildText("Pouczenia", "1");
  if (v != 0 && (Wz[0].GetPageCount() || Wz[1].GetPageCount())) {
    // The separate PIT/WZ document is made before anything is handed out:
    // a failing one registers nothing.
    XmlElemRef wz = XmlElemRef::New("Zalaczniki");
    // This element stands outside the Deklaracja root, so it has to declare the etd prefix itself.
    wz.SetAttribute("xmlns:etd", std::string(attach::kNamespaceHost) + std::string(kEtdPath));
    for (int p = 0; p < 2; ++p)
      if (Wz[p].GetPageCount() && !Wz[p].WriteXml(wz)) return false;
    separate = wz;
  }
  filler.US = TaxOfficeName;
  filler.kraj1 = Person[0].countryName;
  filler.kraj2 = Person[1].countryName;
  filler.first_name = Persons[0].firstName;
  filler.last_name = Persons[0].lastName;
  declaration = root;
  return true;
}

// On false the return may be partly filled and is not fit for use. Messages about unread values
// appear only when interactive.
bool Return::ReadXml(const XmlElemRef& root, const EdekFillerData& filler, bool interactive,
                     const XmlElemRef& separate) {
  // Year 0 also serves as the sign that no year was read; it is tested after the loop.
  VariantIndex = 0;
  TaxYear = 0;
  StoredValues values("PIT-36");
  for (XmlElemRef c = root.FirstChild(); c; c = c.NextSibling()) {
    const std::string name = c.GetName();
    if (name == "Naglowek") {
      const auto accept = [this](const std::string& variant, const std::string& schema) {
        const int v = FindVariant(variant, schema);
        if (v < 0) return false;
        VariantIndex = static_cast<std::uint8_t>(v);
        SetAttachmentEditions(v);
        return true;
      };
      annual::StoredHead head;
      if (!annual::ReadStoredHead(c, "PIT-36", interactive, values, accept, head)) return false;
      if (head.purpose) Purpose = *head.purpose;
      if (head.taxYear) {
        TaxYear = *head.taxYear;
        // Tax year 2016 gives -1 and 2017 gives 0. The PIT/B reader receives this value below.
        ShareAnswer = TaxYear < 2017 ? -1 : 0;
      }
      if (head.officeCode) TaxOfficeCode = *head.officeCode;
    } else if (name == "Podmiot1" || name == "Podmiot2") {
      const int p = name == "Podmiot1" ? 0 : 1;
      const XmlElemRef person = c.FirstChild();
      attach::ReadPerson(person, Persons[p], true, values);
      const bool hasAddress = person && person.NextSibling();
      if (hasAddress) {
        ParseAddressXml(person.NextSibling(), Person[p].address, false);
        Person[p].address.postOffice.reset();  // the form has no post office
      }
      if (p == 1) {
        // WriteXml writes a second person only for a joint return, so finding one sets Joint, and
        // the attachment loops then run for two.
        SpouseAddressSame = !hasAddress;
        Joint = true;
      }
    } else if (name == "PozycjeSzczegolowe") {
      ReadPositions(c, VariantIndex, values);
    } else if (name == "Zalaczniki") {
      SetAttachmentEditions(VariantIndex);
      const int persons = Joint ? 2 : 1;
      for (int p = 0; p < persons; ++p)
        if (PitB[p].ReadXml(c, interactive, Persons[p].nip, TaxYear, ShareAnswer, 0) < 0)
          return false;
      if (VariantIndex == 0)
        for (int p = 0; p < persons; ++p)
          if (Wz[p].ReadXml(c, interactive, TaxYear, 2) < 0) return false;
      const int d = PitD.ReadXml(c, interactive);
      if (d < 0) return false;
      if (d == 1) {
        PitDFiler = 1;
        PitDReturn = 1;
        const int k = Pit2K.ReadXml(c, interactive);
        if (k < 0) return false;
        if (k == 1) PitD.pit2kFlag = 1;
      }
      for (int p = 0; p < persons; ++p)
        if (PitM[p].ReadXml(c, interactive) < 0) return false;
      if (PitO.ReadXml(c, interactive) < 0) return false;
      for (int p = 0; p < persons; ++p)
        if (PitZG[p].ReadXml(c, interactive) < 0) return false;
      ReadOrdZuXml(c, Justification);
    }
  }
  // What the reader gathered in values is judged once here, so one message can cover the whole
  // document.
  if (TaxYear == 0 || !values.AllRead()) {
    if (interactive) MsgBox(values.Message(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Variants other than 0 keep PIT/WZ in its own document; without one the pages are left alone.
  if (VariantIndex != 0 && separate) {
    const int persons = Joint ? 2 : 1;
    for (int p = 0; p < persons; ++p)
      if (Wz[p].ReadXml(separate, interactive, TaxYear, 2) < 0) return false;
  }
  PitO.returnKind = Joint ? 2 : 1;
  // No spouse identifier gives 0, a spouse in a joint return 1, and a spouse filing separately 2.
  PitD.splitMode = IsNipPeselEmpty(Persons[1]) ? 0 : Joint ? 1 : 2;
  TaxOfficeName = filler.US;
  Person[0].countryName = filler.kraj1;
  Person[1].countryName = filler.kraj2;
  // The contributions of section M are automatic when they are what the
  // computation would give.
  const bool undeducted = CAmount() < P(426) + P(427);
  for (int p = 0; p < 2; ++p)
    Person[p].autoContributions =
        P(424 + p) == (undeducted ? AutomaticContributions(p) : CAmount());
  return true;
}

}  // namespace PIT36_30
