#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "vatdeclarations/info/infocommon.h"

// The XML the information returns share: the root and its head, the
// period, the taxpayer block of each edition, and reading them back.

// The focus a refused check asks for when it is the tax office.
inline constexpr int kOfficeFocus = -2;

struct InfoDocumentHead {
  const char* symbol;         // KodFormularza
  const char* systemCode;     // kodSystemowy
  const char* schemaVersion;  // wersjaSchemy, empty: none
  const char* variant;        // WariantFormularza
  const char* nsPath;         // the form's namespace path, empty: none
  const char* etdPath;        // xmlns:etd path, empty: none
};

// Deklaracja (xmlns, xmlns:etd) with Naglowek holding KodFormularza
// (kodPodatku "VAT" and rodzajZobowiazania "Z" with taxAttributes) and
// WariantFormularza.
XmlElemRef NewInfoDocument(const InfoDocumentHead& head, bool taxAttributes);
// Rok and Miesiac, or Kwartal for a quarter.
void AppendInfoPeriod(XmlElemRef& naglowek, const InfoHeader& h);
// Rok, Miesiac and Kwartal of a stored head into the period.
void ReadInfoPeriod(const XmlElemRef& naglowek, InfoHeader& h);

enum class InfoIdBlock {
  kAddress,     // identification with the address, no prefix
  kAddressEtd,  // the same with the etd: prefix
  kCompany,     // identification with REGON, no prefix
  kCompanyEtd,  // identification with REGON, etd: prefix
  kEtd,         // identification only, etd: prefix
};
// Podmiot1 (rola "Podatnik") of the taxpayer; false when refused (a message
// longer than one character is shown).
bool AppendInfoSubject(XmlElemRef& root, InfoIdBlock block, const InfoHeader& h);
// The taxpayer of a stored Podmiot1 (names without prefixes), and the
// address when the block carries one.
void ReadInfoSubject(const XmlElemRef& podmiot, bool withAddress, InfoHeader& h);

// A stored contractor's number as a key: without blanks; false (65371 told)
// when it is longer than a key's 15 characters.
bool StoredKey(const std::string& text, std::string& key);
