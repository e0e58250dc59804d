#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "employertax/pit4r/pit4rform.h"
#include "employertax/pit4r/yearlyxml.h"

// The kit's view of an edition (register symbol "PIT-4R").
EdekEdition Pit4rKitEdition(int variant);

// Checks the form and builds the declaration in the edition its year
// requires (asking before a conversion, refusing the conversions the
// editions do not allow); null when it cannot be built (told). formName and
// filler receive what the register row keeps. d's correction kind may change
// when an older edition is converted.
XmlElemRef BuildPit4rXml(Pit4rData& d, bool sending, Pit4rPrompter& ui, std::string& formName,
                         EdekFillerData& filler);

// Fills the form from a stored declaration and its filler data; false for an
// edition this table does not hold or a document without its year (told).
[[nodiscard]] bool ReadPit4rXml(const XmlElemRef& root, const EdekFillerData& filler, Pit4rData& d,
                                Pit4rPrompter& ui);
