/*
 * Builds the Naglowek element from the caller's values, which are written without any check here.
 * Children are appended in a fixed order: form code, variant, purpose, year and office, with the
 * attributes set on their elements beforehand.
 */
#include "edeclarations/xml/headxml.h"

#include <string>

XmlElemRef YearHeadXml(const HeadToWrite& h) {
  XmlElemRef head = XmlElemRef::New("Naglowek");
  XmlElemRef code = XmlElemRef::New("KodFormularza", h.form);
  code.SetAttribute("kodPodatku", h.taxCode);
  code.SetAttribute("kodSystemowy", h.systemCode);
  code.SetAttribute("rodzajZobowiazania", "Z");
  code.SetAttribute("wersjaSchemy", h.schemaVersion);
  head.AppendChild(code);
  head.AddChildText("WariantFormularza", h.variant);
  XmlElemRef purpose = XmlElemRef::New("CelZlozenia", h.correction ? "2" : "1");
  purpose.SetAttribute("poz", h.purposePosition);
  head.AppendChild(purpose);
  head.AddChildText("Rok", std::to_string(h.taxYear));
  head.AddChildText("KodUrzedu", h.officeCode);
  return head;
}
