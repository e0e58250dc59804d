#pragma once

#include <map>
#include <string>

#include "base/xml/xmlelemref.h"
#include "edeclarations/register/edekregister.h"
#include "employertax/pit11/storedxml.h"
#include "employertax/pit4r/pit4rform.h"

// The parts of the payer's yearly declarations (PIT-4R, PIT-8AR) that their
// documents share.

// The scheme and host of the schema repository in front of the paths.
inline constexpr const char* kPit4rSchemaHost = "http://crd.gov.pl";
std::string SchemaUri(const char* path);

// The edition a document is written in.
struct YearlyEdition {
  const char* symbol;  // "PIT-4R"
  const char* systemCode;
  const char* variant;
  const char* schemaVersion;  // empty for none
  const char* nameSpace;      // repository path; empty: no namespaces at all
  const char* typesSpace;
};

// Deklaracja with its namespaces (xmlns:zzu when zzu) and Naglowek.
XmlElemRef NewYearlyDeclaration(const YearlyEdition& e, const YearlyPayerData& d, bool zzu);
// Podmiot1 "Płatnik" in edition g: with its address up to addressUpTo, with
// the etd prefix up to 7 except in edition bare, then without prefixes. The
// error text, empty when written.
std::string AppendYearlyPayer(XmlElemRef& root, const YearlyPayerData& d, int g, int addressUpTo, int bare);
// Zalaczniki with a correction's justification: ORD-ZU ordZu from edition
// ordZuFrom, else the older attachment.
void AppendYearlyAttachments(XmlElemRef& root, const YearlyPayerData& d, int g, int ordZuFrom, int ordZu);
// What the register row keeps beside the document.
EdekFillerData YearlyFiller(const YearlyPayerData& d, int g);
// The position P_n with its text (none when the text is empty).
void AddYearlyPosition(XmlElemRef& parent, int n, const std::string& text);
// The refusal of a broken numbering (string 11105).
inline constexpr const char* kNumberingError =
    "Nie utworzono deklaracji w postaci XML, bo wystąpił błąd numeracji pozycji.\nProszę powiadomić hotline.";

// A stored yearly declaration with its year (0 when missing or noted in
// values) and office taken into d.
StoredDocument ReadYearlyDocument(const XmlElemRef& root, int maxPosition, YearlyPayerData& d,
                                  StoredValues& values);
// The payer (with its address when withAddress), the justification and the
// register row's filler data.
void TakeYearlyStored(const XmlElemRef& root, const StoredDocument& s, const EdekFillerData& filler, bool withAddress,
                      int ordZuFrom, YearlyPayerData& d);
