#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "base/xml/xmlelemref.h"

// The identification and address blocks of the declarations. Writers append
// to the parent and return "" for success, "C" when the user declined a
// question, else the message to show; readers never fail (missing children
// leave outputs empty).

struct XmlAddress {
  std::string country;  // KodKraju; "PL" for a Polish address
  std::string voivodeship, county, commune, street, house, flat, locality, postalCode;
  std::optional<std::string> postOffice;  // not given at all is accepted
};

struct XmlSubject {
  bool natural = true;
  std::string nip, pesel, firstName, surname, fullName, regon;
  PackedDate birth = 0;
  // A DataUrodzenia read that is no date (birth is then 0), for the reader
  // of a stored document to report (NoteUnreadSubject).
  std::string unreadBirth;
};

class StoredValues;
// Notes in values what reading the subject could not read.
void NoteUnreadSubject(const XmlSubject& s, StoredValues& values);
// DataUrodzenia into s.birth, or into s.unreadBirth when it is no date.
void ReadBirthXml(std::string_view text, XmlSubject& s);

std::string MissingDataText(std::string_view role, std::string_view what);
std::string IncompleteAddressText(std::string_view role, std::string_view what);

std::string AppendAddressXml(XmlElemRef& parent, std::string_view role, std::string_view element,
                             const XmlAddress& a, bool prefix);
std::string AppendPersonIdXml(XmlElemRef& parent, std::string_view role, const XmlSubject& s,
                              bool nipFlag, std::string_view element, bool prefix, bool roleAttr);
std::string AppendPersonIdXmlNoPrefix(XmlElemRef& parent, std::string_view element,
                                      std::string_view role, const XmlSubject& s);
std::string AppendSubjectIdXml(XmlElemRef& parent, std::string_view element, std::string_view role,
                               const XmlSubject& s);
std::string AppendSubjectIdXmlNipOrPesel(XmlElemRef& parent, std::string_view element,
                                         std::string_view role, const XmlSubject& s);
std::string AppendPersonNipFieldsXml(XmlElemRef& parent, const XmlSubject& s,
                                     std::string_view role);
std::string AppendPersonFieldsXml(XmlElemRef& parent, std::string_view role, const XmlSubject& s,
                                  bool prefix, bool peselFlag);
std::string AppendPersonWithAddressXml(XmlElemRef& parent, std::string_view element,
                                       std::string_view role, const char* position,
                                       const XmlSubject& s, bool nipFlag, const XmlAddress& a,
                                       bool prefix);
std::string AppendPersonWithAddressXmlNoPrefix(XmlElemRef& parent, std::string_view element,
                                               std::string_view role, const XmlSubject& s,
                                               const XmlAddress& a);
std::string AppendCompanyIdXml(XmlElemRef& parent, std::string_view element, std::string_view role,
                               const XmlSubject& s, bool elementPrefix, bool childPrefix);
std::string AppendCompanyIdXmlEtd(XmlElemRef& parent, std::string_view element,
                                  std::string_view role, const XmlSubject& s);
std::string AppendSubjectIdXmlWithRegon(XmlElemRef& parent, std::string_view element,
                                        std::string_view role, const XmlSubject& s);
std::string AppendSubjectWithAddressXml(XmlElemRef& parent, std::string_view element,
                                        std::string_view role, const XmlSubject& s,
                                        const XmlAddress& a, int mode);

void ParseAddressXml(const XmlElemRef& element, XmlAddress& a, bool prefix);
// Returns the NIP flag (a NIP was read rather than a PESEL).
bool ReadPersonIdXml(const XmlElemRef& person, XmlSubject& s, bool prefix);
void ReadPersonFieldsXml(const XmlElemRef& person, XmlSubject& s, bool prefix);
void ReadPersonNipFieldsXml(const XmlElemRef& element, XmlSubject& s);
void ReadPersonIdXmlAnyPrefix(const XmlElemRef& person, XmlSubject& s);
void ReadSubjectIdXmlNoPrefix(const XmlElemRef& element, XmlSubject& s);
void ReadSubjectNameXml(const XmlElemRef& element, XmlSubject& s);
void ReadSubjectIdXmlNipOrPesel(const XmlElemRef& element, XmlSubject& s);
void ReadPersonWithAddressXml(const XmlElemRef& element, XmlSubject& s, XmlAddress& a, bool prefix);
void ReadPersonAddressXmlNoPrefix(const XmlElemRef& element, XmlSubject& s, XmlAddress& a);
void ReadSubjectWithAddressXml(const XmlElemRef& element, XmlSubject& s, XmlAddress& a, int mode);
void ReadSubjectIdXml(const XmlElemRef& element, XmlSubject& s, bool elementPrefix,
                      bool childPrefix);
void ReadSubjectIdXmlEtd(const XmlElemRef& element, XmlSubject& s);
void ReadSubjectIdXmlWithRegon(const XmlElemRef& element, XmlSubject& s);

// The ORD-ZU attachment (the justification of a correction).
std::string OrdZuNamespace(int edition);
void AppendOrdZuXml(XmlElemRef& parent, std::string_view justification, bool prefix);
void AppendOrdZuXmlForEdition(XmlElemRef& parent, std::string_view justification, int edition);
// Zalaczniki with that ORD-ZU when a correction gives its justification;
// nothing otherwise.
void AppendJustificationXml(XmlElemRef& root, bool correction, std::string_view justification,
                            int edition);
std::string ReadOrdZuJustification(const XmlElemRef& document);
std::string ReadOrdZuJustificationNs(const XmlElemRef& document, bool flag1, bool flag2);
