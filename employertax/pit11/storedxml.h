#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/xml/storedvalues.h"

// What the employer's declarations do alike when a stored document is read.

// The texts of the P_<n> children of PozycjeSzczegolowe by n: names of one
// to maxDigits digits (0: any number of them) and n up to maxPosition;
// other names are passed over.
std::map<int, std::string> ReadPositionTexts(const XmlElemRef& positions, std::size_t maxDigits, int maxPosition);

// "Ta wersja programu nie obsługuje <symbol>(<variant>) v<schema>", without
// the version when the document names none.
std::string UnsupportedEditionText(const std::string& symbol, const std::string& variant,
                                   const std::string& schema);

// What a stored declaration holds, before its edition is known: the header
// (form variant, schema version, purpose, office, year or period as
// written), Podmiot1, Podmiot2, the positions and whether it has attachments.
struct StoredDocument {
  std::string variant, schema;
  bool corrected = false;
  std::string officeCode;
  std::string year, from, to;  // Rok, OkresOd, OkresDo
  XmlElemRef payer, taxpayer;
  std::map<int, std::string> positions;  // P_n, as ReadPositionTexts
  bool attachments = false;
};
StoredDocument ReadStoredDocument(const XmlElemRef& root, std::size_t maxDigits, int maxPosition);

// The index of the edition the document names by variant and schema version
// (`at(i)` for i below count), -1 for none.
template <class EditionAt>
int FindStoredEdition(const StoredDocument& s, int count, EditionAt at) {
  for (int i = 0; i < count; ++i)
    if (s.variant == at(i).variant && s.schema == at(i).schemaVersion) return i;
  return -1;
}
