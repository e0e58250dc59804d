#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "employertax/pit11/pit11model.h"

// The kit's view of an edition (register symbol "PIT-11").
EdekEdition Pit11KitEdition(int edition);

// What the register row keeps beside the document.
EdekFillerData Pit11FillerData(const Pit11Data& d);

// Builds the information in the edition its period requires, after the
// form's checks and the conversion questions; null when it cannot be built
// (told). formName and filler receive what the register row keeps.
XmlElemRef BuildPit11Xml(const Pit11Data& d, bool sending, Pit11Prompter& ui, std::string& formName,
                         EdekFillerData& filler);

// Fills the form from a stored document and its filler data: the edition
// found, the identities, the positions (0 to 129 only), the justification.
// False for an edition this program does not know (told).
bool ReadPit11Xml(const XmlElemRef& root, const EdekFillerData& filler, Pit11Data& d, Pit11Prompter& ui);
