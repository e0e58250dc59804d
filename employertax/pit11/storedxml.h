#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "base/xml/xmlelemref.h"

// What the employer's declarations do alike when a stored document is read.

// The texts of the P_<n> children of PozycjeSzczegolowe by n: names of one
// to maxDigits digits (0: any number of them) and n up to maxPosition;
// other names are passed over.
std::map<int, std::string> ReadPositionTexts(const XmlElemRef& positions, std::size_t maxDigits, int maxPosition);

// "Ta wersja programu nie obsługuje <symbol>(<variant>) v<schema>", without
// the version when the document names none.
std::string UnsupportedEditionText(const std::string& symbol, const std::string& variant,
                                   const std::string& schema);
