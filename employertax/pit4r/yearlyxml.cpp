/*
 * Writes and reads back the parts that the payer's yearly declarations share, with the differences
 * between editions passed in as an index and thresholds. A writer starts with
 * NewYearlyDeclaration, then appends the payer and the attachments around its own positions. A
 * reader calls ReadYearlyDocument, works out the edition, stores it in d.variant and only then
 * calls TakeYearlyStored, which branches on it. YearlyFiller and TakeYearlyStored are mirror
 * images, so a field added to one belongs in the other.
 */
#include "employertax/pit4r/yearlyxml.h"

#include <cstdlib>

#include "edeclarations/xml/idblocks.h"
#include "employertax/pit11/storedxml.h"
#include "vatdeclarations/common/taxpayer.h"

namespace {

constexpr const char* kOrdZuPath = "/xml/schematy/dziedzinowe/mf/2011/10/07/eD/ORDZU/";

}  // namespace

// An empty path stays empty instead of becoming the bare host, so an edition without a namespace
// gets no URI.
std::string SchemaUri(const char* path) { return *path ? std::string(kPit4rSchemaHost) + path : std::string(); }

XmlElemRef NewYearlyDeclaration(const YearlyEdition& e, const YearlyPayerData& d, bool zzu) {
  XmlElemRef root = XmlElemRef::New("Deklaracja");
  // Without a namespace path the zzu request is ignored too.
  if (*e.nameSpace) {
    root.SetAttribute("xmlns", SchemaUri(e.nameSpace));
    root.SetAttribute("xmlns:etd", SchemaUri(e.typesSpace));
    if (zzu) root.SetAttribute("xmlns:zzu", SchemaUri(kOrdZuPath));
  }
  XmlElemRef head = XmlElemRef::New("Naglowek");
  root.AppendChild(head);
  XmlElemRef code = XmlElemRef::New("KodFormularza", e.symbol);
  code.SetAttribute("kodPodatku", "PIT");
  code.SetAttribute("kodSystemowy", e.systemCode);
  code.SetAttribute("rodzajZobowiazania", "P");
  if (*e.schemaVersion) code.SetAttribute("wersjaSchemy", e.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", e.variant);
  // Tells a correction from a first filing, but not the kind of correction.
  XmlElemRef aim = XmlElemRef::New("CelZlozenia", d.IsCorrection() ? "2" : "1");
  aim.SetAttribute("poz", "P_6");
  head.AppendChild(aim);
  head.AddChildText("Rok", std::to_string(d.year));
  head.AddChildText("KodUrzedu", d.officeCode);
  return root;
}

// With addressUpTo 1 and bare 5, edition 1 gets the address, edition 5 goes without prefixes, 7
// has them again and 8 takes the last branch.
std::string AppendYearlyPayer(XmlElemRef& root, const YearlyPayerData& d, int g, int addressUpTo, int bare) {
  if (g <= addressUpTo)
    return AppendSubjectWithAddressXml(root, "Podmiot1", "Płatnik", d.payer, d.payerAddress, g == 0 ? 0 : 2);
  if (g <= 7) return AppendCompanyIdXml(root, "Podmiot1", "Płatnik", d.payer, g != bare, g != bare);
  return AppendPersonIdXmlNoPrefix(root, "Podmiot1", "Płatnik", d.payer);
}

void AppendYearlyAttachments(XmlElemRef& root, const YearlyPayerData& d, int g, int ordZuFrom, int ordZu) {
  // Returning here avoids an empty Zalaczniki element.
  if (!d.IsCorrection() || d.justification.empty()) return;
  XmlElemRef attachments = XmlElemRef::New("Zalaczniki");
  root.AppendChild(attachments);
  // With ordZuFrom 6, edition 5 takes the older attachment and edition 6 the one chosen by ordZu.
  if (g < ordZuFrom)
    AppendOrdZuXml(attachments, d.justification, g != 0);
  else
    AppendOrdZuXmlForEdition(attachments, d.justification, ordZu);
}

void AddYearlyPosition(XmlElemRef& parent, int n, const std::string& text) {
  parent.AddChildText("P_" + std::to_string(n), text);
}

EdekFillerData YearlyFiller(const YearlyPayerData& d, int g) {
  EdekFillerData filler;
  filler.US = d.officeName;
  filler.kraj1 = d.countryName;
  filler.first_name = d.fillerFirstName;
  filler.last_name = d.fillerSurname;
  // The estate mark travels in the phone field, so the word must match the one TakeYearlyStored
  // compares with.
  if (g >= 7 && d.estate) filler.phone = "spadek";
  return filler;
}

StoredDocument ReadYearlyDocument(const XmlElemRef& root, int maxPosition, YearlyPayerData& d,
                                  StoredValues& values) {
  StoredDocument s = ReadStoredDocument(root, 0, maxPosition);
  d.year = values.Integer("Rok", s.year, 1, 9999);
  d.officeCode = s.officeCode;
  return s;
}

void TakeYearlyStored(const XmlElemRef& root, const StoredDocument& s, const EdekFillerData& filler, bool withAddress,
                      int ordZuFrom, YearlyPayerData& d) {
  // By local names: the register keeps the documents with their prefixes stripped.
  if (s.payer) ReadDeclarationSubject(s.payer, d.payer, withAddress ? &d.payerAddress : nullptr);
  // A post office not given reads as none, as it was written.
  if (d.payerAddress.postOffice && d.payerAddress.postOffice->empty()) d.payerAddress.postOffice.reset();
  // The same threshold as in AppendYearlyAttachments must be passed, or the justification is
  // looked for in the wrong form. Without attachments d.justification keeps its old value.
  if (s.attachments)
    d.justification = d.variant >= ordZuFrom ? ReadOrdZuJustification(root)
                                             : ReadOrdZuJustificationNs(root, d.variant >= 1, false);
  d.officeName = filler.US;
  d.countryName = filler.kraj1;
  d.fillerFirstName = filler.first_name;
  d.fillerSurname = filler.last_name;
  // Before edition 7 the phone field carries no mark, so its text is not taken as one.
  d.estate = d.variant >= 7 && filler.phone == "spadek";
  d.isNew = false;
}
