#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "base/text/outsidevalue.h"

namespace platform::dao {
class CdbDatabase;
class CdbRecordset;
}  // namespace platform::dao

struct DocRecord;

// Small helpers shared by the JPK writers and readers.

// "K_%d".
std::string KFieldName(int number);

// The telephone of a JPK: from the first digit or '+' of the text, the part
// before any of ',', ';', 'l', 'k', 'g' (which separate a second number or a
// remark), spaces normalised, at most 16 characters; empty when the text holds
// no digit.
std::string PhoneForJpk(std::string_view text);

// When the first two characters are capitals A..Z and the whole text is a
// valid EU VAT number: country = those letters and rest = the text after them;
// otherwise country empty and rest the whole text.
void SplitCountryPrefix(std::string_view number, std::string& country, std::string& rest);

// A row's contractor number from a document's tax number with its country
// prefix: a valid Polish NIP becomes "PL" and its digits; any other text is
// kept whole, as the books hold it.
std::string JpkContractorId(std::string_view text);

// JpkContractorId of a document's number; a country the document keeps apart
// (one that makes no EU VAT number of it) goes in front of the whole number
// and countryApart tells so.
std::string JpkRowNumber(const DocRecord& doc, bool& countryApart);

// The digits of a valid Polish NIP, any other text unchanged.
std::string JpkPartyId(std::string_view text);
inline std::string NipDigitsIfValid(std::string_view text) { return JpkPartyId(text); }

// Puts an imported net and VAT into the document's pair of the rate whose VAT
// of the net, rounded half away from zero to the grosz, is within one grosz
// of the VAT (the nearest such rate; codes 0, 1, 7, 11, 10 in this order on a
// tie, at the document's rate era); true then. A zero net or VAT, a net and
// VAT of opposite signs or no fitting rate puts them into the basic pair and
// gives false.
bool PlaceAmountsByRate(DocRecord& doc, CAmount net, CAmount vat);
inline bool MatchImportedVatRate(DocRecord& doc, CAmount net, CAmount vat) {
  return PlaceAmountsByRate(doc, net, vat);
}

// The firm-NIP rule of the JPK writers: exactly ten digits, not beginning
// with 0, not 0 at both the second and the third place, the check digit right.
bool IsJpkFirmNip(std::string_view digits);

// The first date in a free text (year-month-day or day-month-year with dashes,
// else day/month/year with slashes; years 1990 to 2050), 0 when none.
PackedDate FindDateInText(std::string_view text);

// A mark of the JPK schemas (etd:TWybor1, an xsd:byte whose only value is
// 1): read when it is 1 by the XML's reading of a byte (blanks around, a sign
// and leading zeros are the XML's own); "0", "2", "X" or an empty mark are
// not read.
ReadAnswer ReadJpkMark(std::string_view text);

// A number of "GTU_01" to "GTU_13" (two digits), 0 for any other name.
int JpkGtuNumber(std::string_view name);

// "" for 0, " i " for 1, ", " for 2 or more: joins the names of missing data.
std::string ListSeparator(int count);

// The creation time of a JPK file, "%Y-%m-%dT%H:%M:%S" of the local time;
// tests replace the clock.
std::string JpkCreationTime();
using JpkTimeSource = std::function<std::string()>;
JpkTimeSource SetJpkTimeSource(JpkTimeSource source);

// A document that cannot be read whole stops a writer with this message
// (its ID for %ld).
inline constexpr const char* kDamagedDocument =
    "Dokument o identyfikatorze %ld jest uszkodzony lub nie można go odczytać, więc nie może być "
    "ujęty w pliku JPK.";

// printf into a string (the messages of the writers are printf patterns).
std::string JpkFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text as rows of an imported file give it: CR removed, LF made a blank.
std::string ImportedText(std::string_view text);

// "Ta wersja programu nie obsługuje <what>[ v<version>]": the refusal of a
// read file of a form, variant or schema version this program does not know.
std::string JpkUnsupportedText(std::string_view what, std::string_view version);

// A table of the firm's database opened for reading on one of its indexes.
platform::dao::CdbRecordset JpkOpenForReading(platform::dao::CdbDatabase& db, const std::string& table,
                                              const char* index);
