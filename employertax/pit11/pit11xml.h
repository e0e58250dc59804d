#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/xml/idblocks.h"
#include "edeclarations/xml/storedvalues.h"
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
[[nodiscard]] bool ReadPit11Xml(const XmlElemRef& root, const EdekFillerData& filler, Pit11Data& d,
                                Pit11Prompter& ui);

// The identities as the XML blocks take and give them (both families).
XmlSubject Pit11PayerSubject(const Pit11Payer& p);
void TakePit11PayerSubject(const XmlSubject& s, Pit11Payer& p);
void TakePit11PersonSubject(const XmlSubject& s, Pit11Taxpayer& t);
// The taxpayer's residence as the address blocks take it (with the post
// office) and back.
XmlAddress Pit11TaxpayerAddress(const Pit11Taxpayer& t, const std::string& postOffice);
void TakePit11TaxpayerAddress(const XmlAddress& a, Pit11Taxpayer& t, std::string& postOffice);
// The taxpayer's identifier: the PESEL without a NIP; without either the
// user confirms (verb: "wysłana" or "zarejestrowana") that "9999999999"
// stands for the NIP. False when he did not.
bool Pit11TaxpayerSubject(const Pit11Taxpayer& t, const char* verb, Pit11Prompter& ui, XmlSubject& person,
                          bool& byNip);
// A declaration written in another form (formName) than it was made in:
// false when it may not be, told (sent before it is registered again in the
// new form, whose author's rights positions want checking: mustRegister) or
// when the user does not agree (verb: "wysłana" or "zarejestrowana").
bool AgreeToNewForm(const std::string& formName, bool mustRegister, const char* verb, Pit11Prompter& ui);
// The taxpayer of a form of edition (or variant) 4 or before, whose person
// element is read as that edition keeps it: his identity and residence into
// person and address and the taxpayer's; true when he is named by his NIP.
bool ReadOlderPit11Taxpayer(const XmlElemRef& taxpayer, int edition, XmlSubject& person,
                            Pit11Taxpayer& t, std::string& postOffice);
// A stored foreign identification kind: none when empty; a text that is no
// number is noted in values.
int ReadForeignIdKind(const std::string& kind, StoredValues& values);
// The foreign identification number, its kind and issuing country in the
// person element, at positions first, first + 1 and (first + 2)A.
void AppendPit11ForeignId(XmlElemRef& person, const Pit11Taxpayer& t, int first);
// The residence address (AdresZamieszkania, "RAD") with its positions: the
// country at (country)A, the street and what follows it from country + 4;
// empty parts are left out.
void AppendPit11Address(XmlElemRef& subject, const Pit11Taxpayer& t, int country, const std::string& postOffice);
