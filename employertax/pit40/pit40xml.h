#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/idblocks.h"
#include "employertax/pit40/pit40form.h"

class CMakeSth;

// The payer as the identity blocks take him (with his REGON).
XmlSubject Pit40PayerSubject(const Pit40Data& d);

// The statement of an edition (control 4321 and the XML).
const char* Pit40StatementText(int variant);

// The document in the edition the tax year requires, after the checks and the
// conversion question (a form before 2013 is registered, and so converted,
// before it is sent in a later edition); null when it is not to be written
// (told). formName gets the edition written, filler what the register row
// keeps.
XmlElemRef BuildPit40Xml(const Pit40Data& d, bool sending, Pit11Prompter& ui, std::string& formName,
                         EdekFillerData& filler);

// A stored document (prefixes stripped) read back: the edition, the
// identities, the positions up to 89 by the edition's numbering, the
// justification, the filler data. False (told) for an edition this program
// does not know or a document without Rok.
[[nodiscard]] bool ReadPit40Xml(const XmlElemRef& root, const EdekFillerData& filler, Pit40Data& d,
                                Pit11Prompter& ui);

// The printout's positions in the form's own edition (modes of pit11print.h);
// every row is numbered and written, zero amounts as empty texts. refNo is
// printed at position 2 when not empty.
bool WritePit40Positions(const Pit40Data& d, CMakeSth& out, int mode, const std::string& refNo);
