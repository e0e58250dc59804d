#pragma once

#include <string>
#include <string_view>

#include "platform/dao/dao.h"

// The notes dictionary of a firm (table InvNotes): reusable notes of
// invoices ("a") and corrections ("c") and the legal bases of exemption by
// kind ("zw0", "zw1", "zw2"). A text occurs once in its category; in a "zw"
// category at most one text is the default.

inline bool IsLegalBasisCategory(std::string_view category) { return category.substr(0, 2) == "zw"; }

// The first default text of the category; empty when there is none or the
// table cannot be read (the error is shown).
std::string DefaultInvoiceNote(platform::dao::CdbDatabase& db, std::string_view category);
// Every default text of the category in text order, joined by LF.
std::string DefaultInvoiceNotes(platform::dao::CdbDatabase& db, std::string_view category);

// The text as the editor stores it: notes with CR LF as LF, legal bases on
// one line with single blanks. message receives the refusal for an empty
// result ("Uwaga nie może być pusta", "Podstawa prawna nie może być pusta").
std::string NormalizeNoteText(std::string_view category, std::string_view text, std::string* message);

// Adds a text: refused with "Nie można dopisać tego tekstu, bo jest już taki w
// słowniku" when the category holds it (default or not); a new default of a
// "zw" category takes the place of the old one, in one transaction. Database
// errors are shown, also one of the duplicate check, which then stops the
// add; false when nothing was added.
bool AddInvoiceNote(platform::dao::CdbDatabase& db, std::string_view category, std::string_view text,
                    bool isDefault);
// Changes a text and its default flag; a changed text is checked for a
// duplicate ("Nie można zapisać zmiany, bo jest już w słowniku taki tekst").
bool EditInvoiceNote(platform::dao::CdbDatabase& db, std::string_view category, std::string_view oldText,
                     bool oldDefault, std::string_view newText, bool newDefault);
bool DeleteInvoiceNote(platform::dao::CdbDatabase& db, std::string_view category, std::string_view text,
                       bool isDefault);

// A chosen text appended to a multi-line edit's text: a line feed when it is
// not empty, then the text; line breaks as CR LF.
std::string AppendNoteText(std::string_view editText, std::string_view added);
