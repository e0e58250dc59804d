#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"

// The attachments of the declarations: ORD-ZU (the justification of a
// correction, with its XML block) and the VAT-7 requests VAT-ZT and VAT-ZZ;
// each printed as one page over a drawn form background.

// The versions from 5 on take at most this many characters.
inline constexpr std::size_t kMaxOrdZuXmlLength = 2000;

// Appends the ORD-ZU block of the XML version (0 to 9) to the declaration;
// false (told) when the justification is too long for the version.
bool WriteOrdZuXml(std::string_view justification, XmlElemRef& root, int version);
// True when the stored declaration has an ORD-ZU block; its justification
// (when the block holds one) comes back.
bool ReadOrdZuXml(const XmlElemRef& root, std::string& justification);

// One person of an ORD-ZU: identifier (NIP or PESEL digits), a firm's full name
// and second identifier, an owner's first name, surname and birth date.
struct OrdZuPerson {
  std::string id;
  bool isNip = false;
  std::string fullName;  // a firm's
  std::string regon;     // a firm's second identifier, printed in boxes
  std::string firstName;
  std::string surname;
  PackedDate birth = 0;
};

struct OrdZuIdentity {
  OrdZuPerson taxpayer;
  OrdZuPerson spouse;
};

// Whose printout it is: an owner's or a firm's (its PDF password protects the
// file; the produced-files list keeps it under that firm or owner).
struct AttachmentOwner {
  bool owner = false;
  std::int32_t id = 0;
};

// The identity block of VAT-ZT and VAT-ZZ, as the VAT-7 form fills it.
struct AttachmentIdentity {
  std::int32_t firmId = 0;
  std::string ref;        // the declaration's reference number, printed as is
  std::string nip;        // spaced into boxes
  std::string name;       // surname, or a firm's full name
  std::string firstName;  // a natural person's
  PackedDate birth = 0;
  std::string regon;  // spaced into boxes
};

// The printouts; the path of the PDF written, empty when none was (a file
// error has been told). The justification wraps as its editor shows it.
std::string PrintOrdZu(const AttachmentOwner& output, std::string_view ref,
                       const OrdZuIdentity& identity, std::string_view justification);
std::string PrintVatZt(const AttachmentOwner& output, const AttachmentIdentity& identity,
                       CAmount amount, std::string_view justification);
// reason: 1 to 4 (another value prints no reason).
std::string PrintVatZz(const AttachmentOwner& output, const AttachmentIdentity& identity,
                       int reason, CAmount amount, std::string_view justification);

// The printed lines of a VAT-ZZ reason; none for a reason outside 1 to 4.
std::vector<std::string> VatZzReasonLines(int reason);

// The checks of the editors' OK; false (told) when the dialog stays open.
// focus: 0 the amount, 1 the justification.
bool CheckOrdZuJustification(std::string_view justification, bool required);
bool CheckRefundRequest(CAmount amount, std::string_view justification, int& focus);
