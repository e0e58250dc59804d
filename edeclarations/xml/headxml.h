#pragma once

#include <string_view>

#include "base/xml/xmlelemref.h"

// The header (Naglowek) a yearly declaration is written with: KodFormularza
// with its attributes, the variant, CelZlozenia (2 for a correction, else 1)
// under the form's position, the year and the office.
struct HeadToWrite {
  std::string_view form, taxCode, systemCode, schemaVersion, variant;
  bool correction = false;
  std::string_view purposePosition;
  int taxYear = 0;
  std::string_view officeCode;
};
XmlElemRef YearHeadXml(const HeadToWrite& head);
