#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "platform/dao/recordset.h"

// Small records and readers the document register keeps for other
// subsystems.

// Column readers of the transfer archive: the values ReadFieldAsLong,
// ReadFieldAsShort and GetAmountField give for the current row.
std::int32_t GetLongFieldValue(platform::dao::CdbRecordset& rs, std::string_view column);
std::int16_t GetShortFieldValue(platform::dao::CdbRecordset& rs, std::string_view column);
CAmount GetAmountFieldValue(platform::dao::CdbRecordset& rs, std::string_view column);

// The margin-procedure kind of an invoice from the low byte of its flags: 0
// without bit 3, else 1 + the number in bits 5 and 6 (1 travel services, 2
// second-hand goods, 3 works of art, 4 collectors' items and antiques).
std::uint8_t MarginKindFromFlags(std::uint8_t flags);

// The six note lines of an invoice line (each a 42-byte field of at most 41
// characters and a terminator), joined with line feeds, empty lines after the
// last non-empty one dropped.
inline constexpr int kInvLineNoteCount = 6;
inline constexpr int kInvLineNoteWidth = 42;
std::string JoinInvLineNotes(const char (&notes)[kInvLineNoteCount][kInvLineNoteWidth]);

// True when the first three characters of a code are not "PLN" (a longer
// code counts by its first three; an empty code is not "PLN").
bool IsNotPlnCode(std::string_view code);

// One person or firm of the printed ORD-ZU attachment.
struct OrdZuPerson {
  std::string identifier;  // NIP or PESEL; printed only when not empty
  std::int32_t identifierIsNip = 0;
  std::string fullName;  // a taxpayer that is not a natural person
  std::string secondIdentification;
  std::string firstName;
  std::string surname;
  PackedDate birthDate = 0;
};

// A list that owns its elements (the report rows of one transaction kind).
template <class T>
using ItemList = std::vector<std::unique_ptr<T>>;
