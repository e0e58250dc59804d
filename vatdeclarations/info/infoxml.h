#pragma once

#include <functional>
#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekkit.h"
#include "vatdeclarations/info/infocommon.h"
#include "vatdeclarations/info/inforows.h"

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

// The head of an edition row with these fields (the information returns'
// edition tables), under the form's symbol.
template <class Edition>
InfoDocumentHead InfoHeadOf(const char* symbol, const Edition& ed) {
  return {symbol, ed.systemCode, ed.schemaVersion, ed.variant, ed.nsPath, ed.etdPath};
}
// The register's edition of such a row; no namespace for an empty path.
template <class Edition>
EdekEdition InfoEdekOf(const char* symbol, const Edition& ed) {
  return EdekEdition{symbol,     ed.name,
                     ed.systemCode, ed.schemaVersion,
                     ed.variant, *ed.nsPath ? SchemaNamespace(ed.nsPath) : std::string(),
                     ""};
}

// Deklaracja (xmlns, xmlns:etd) with Naglowek holding KodFormularza
// (kodPodatku "VAT" and rodzajZobowiazania "Z" with taxAttributes) and
// WariantFormularza.
XmlElemRef NewInfoDocument(const InfoDocumentHead& head, bool taxAttributes);
// Rok and Miesiac, or Kwartal for a quarter.
void AppendInfoPeriod(XmlElemRef& naglowek, const InfoHeader& h);
// Rok, Miesiac and Kwartal of a stored head into the period; a value that
// is not read is noted in values and leaves the period without it.
void ReadInfoPeriod(const XmlElemRef& naglowek, InfoHeader& h, StoredValues& values);
// The WariantFormularza and the KodFormularza's wersjaSchemy of a stored
// head (names without prefixes).
void ReadInfoFormCode(const XmlElemRef& naglowek, std::string& variant, std::string& schema);
// A stored head of VAT-UE or VAT-UEK: the edition editionOf(variant, schema)
// finds (-1: none), the period and the office. False (told) for an edition
// this program does not read.
[[nodiscard]] bool ReadEuInfoHead(
    const XmlElemRef& naglowek, const char* symbol,
    const std::function<int(const std::string&, const std::string&)>& editionOf, InfoHeader& h,
    int& edition, StoredValues& values);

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
void ReadInfoSubject(const XmlElemRef& podmiot, bool withAddress, InfoHeader& h,
                     StoredValues& values);

// The EU information returns (VAT-UE, VAT-UEK), edition 0 to 3 of the older
// form or 4 and 5 of the fifth: the root with its head, period, purpose "1"
// and office, and the taxpayer block of the edition; null when the block is
// refused (told).
XmlElemRef BeginEuInfoDocument(const InfoDocumentHead& head, int edition, const InfoHeader& h);
// Appends the closing element of the edition: the statement of (2), the
// instruction text of (3), "1" from (4) on.
void EndEuInfoDocument(XmlElemRef& root, int edition);
// The text the fifth edition's form refuses for a period of the older one, or
// the older form for the fifth: "Za dany okres wymagana jest nowsza wersja
// formularza..." ending with the form's own word ("informację", "korektę").
bool TellNewerFormRequired(const char* what);
// The older form's document in the edition its period asks for: refused
// (told) when that needs the newer form, else asked when it is another
// edition than the one shown.
bool AcceptOlderEdition(bool newerRequired, const char* what, const std::string& periodEdition,
                        const std::string& shownEdition, bool sending);

// The checks before an EU document of a period of year is written: every
// number (CheckPartNumbers)
// and the office's code (strict; the focus kOfficeFocus when refused).
template <class List>
bool CheckEuDocument(const std::array<List, 3>& parts, int year, const std::string& officeCode,
                     int* badPart, std::size_t* badRow) {
  if (!CheckPartNumbers(parts, year, badPart, badRow)) return false;
  if (CheckTaxOfficeCode(officeCode, true)) return true;
  if (badPart) *badPart = kOfficeFocus;
  return false;
}

// A stored contractor's number as a key: without blanks; false (65371 told)
// when it is longer than a key's 15 characters.
bool StoredKey(const std::string& text, std::string& key);
