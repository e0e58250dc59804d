#pragma once

#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/kit/edekform.h"
#include "edeclarations/register/edekregister.h"
#include "edeclarations/xml/storedvalues.h"
#include "employertax/ift1/ift1form.h"

class CMakeSth;

// The edition-17 document of the IFT-1/IFT-1R information, both ways.

inline constexpr const char* kIft1Symbol = "IFT-1";
inline constexpr int kIft1FirstPosition = 35, kIft1LastPosition = 81, kIft1OrdZu = 8;
inline constexpr const char* kIft1Instruction =
    "Za uchybienie obowiązkom płatnika/podmiotu grozi odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";

// Podmiot2 after its checks (the error text, empty when written): the
// identification numbered from idPosition, the address children with the
// etd prefix when etdAddress.
std::string AppendIft1Recipient(XmlElemRef& root, const Ift1Recipient& r, int idPosition, bool etdAddress);
// Podmiot2 read back, prefixed children or not; the birth date and the kind
// of number not read are noted in values.
void ReadIft1Recipient(const XmlElemRef& subject, Ift1Recipient& r, StoredValues& values);

inline constexpr const char* kIft1Role = "Płatnik/Podmiot Wypłacający";
// Positions of a stored document kept; higher ones are ignored.
inline constexpr int kIft1StoredPositions = 90;

// The codes and namespaces of edition 17, the information on request and the
// annual one. No published form namespace of it is known: its documents are
// written with none and are not sent.
struct Ift1EditionNames {
  const char* systemCode;
  const char* systemCodeAnnual;
  const char* schemaVersion;
  const char* nameSpace;
  const char* nameSpaceAnnual;
  const char* typesNamespace;
};
const Ift1EditionNames& Ift1Edition17Names();

// "IFT-1R(17)" for the annual information, else "IFT-1(17)".
std::string Ift1FormSymbol(bool annual);

// The document after the checks; null when it is not to be written (told).
XmlElemRef BuildIft1Xml(const Ift1Data& d, Pit11Prompter& ui, std::string& symbol, EdekFillerData& filler);
// A stored document read back into the form; false (told) for an edition
// this program does not know, too many lines of a kind or no period.
[[nodiscard]] bool ReadIft1Xml(const XmlElemRef& root, const EdekFillerData& filler, Ift1Data& d,
                               Pit11Prompter& ui);

// The print positions into the kit's outputs; list mode writes no masks.
// refNo is printed as field 2 (empty: none).
bool WriteIft1Positions(const Ift1Data& d, CMakeSth& out, bool listMode, const std::string& refNo);
// The title of the output: "IFT-1R - Olena Kowalenko".
std::string Ift1PrintTitle(const Ift1Common& d);
// The register target of the information (the employee's ID as the sub key).
EdekTarget Ift1Target(const Ift1Common& d, bool correction);

// What the register row keeps beside the document, and back into the form.
EdekFillerData Ift1Filler(const Ift1Common& d);
void TakeIft1Filler(const EdekFillerData& filler, Ift1Common& d);
// The printed head (fields 1 to 9), the payer's address from firstAddress
// (with the post office when postOffice) and the recipient; next gets the
// field after them.
bool WriteIft1Parties(const Ift1Common& d, CMakeSth& out, bool listMode, const std::string& refNo, int firstAddress,
                      bool postOffice, int& next);
