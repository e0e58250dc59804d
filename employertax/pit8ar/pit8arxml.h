#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "employertax/pit8ar/pit8arform.h"

class CMakeSth;

// The kit's view of an edition (register symbol "PIT-8AR").
EdekEdition Pit8arKitEdition(int variant);

// Checks the form and builds the declaration in the edition its year
// requires: an older edition is carried over after the question (the IKZE
// and PPK rows its successors inserted left out of its numbering), refused
// where the editions cannot be converted and, when sending, where it must be
// completed in the new edition first. Null when not built (told).
XmlElemRef BuildPit8arXml(Pit8arData& d, bool sending, Pit4rPrompter& ui, std::string& formName,
                          EdekFillerData& filler);

// Fills the form from a stored declaration (in its own edition's rows);
// false for an edition the table does not hold or without a year (told).
[[nodiscard]] bool ReadPit8arXml(const XmlElemRef& root, const EdekFillerData& filler,
                                 Pit8arData& d, Pit4rPrompter& ui);

// The printout's fields in the form's own edition: mode 0 the official
// form, 1 the list of positions, 2 the outside forms program.
bool WritePit8arPositions(const Pit8arData& d, CMakeSth& out, int mode, const std::string& refNo);
