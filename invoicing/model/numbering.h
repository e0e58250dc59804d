#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates/date.h"
#include "platform/dao/dao.h"

// The numbering period of a document: year x 13 + month under monthly
// numbering, year x 13 under yearly numbering (0 for no date).
std::int16_t InvoicePeriod(const CDate& issueDate, bool monthly);
// Joint numbering applies to every kind but pro formas and orders.
inline bool JointNumberingApplies(bool jointOption, std::int16_t type) {
  return jointOption && type >= 0;
}

// The number and suffix proposed for a new document of the series. The
// suffix is carried from the sequence's last document, its month and year
// following the new date. A database error is shown and gives false (the
// number then 0).
bool NextInvoiceNumber(platform::dao::CdbDatabase& db, std::string_view series, bool monthly,
                       bool jointNumbering, std::int16_t type, const CDate& issueDate,
                       std::int32_t& number, std::string& suffix);

// The number to use for a document: the given one when no other document of
// its sequence holds it, else the sequence's last number + 1. id is the
// document's own ID (0 for a new one). A database error is shown and the
// result is formed from what was read.
std::int32_t CheckInvoiceNumber(platform::dao::CdbDatabase& db, std::string_view series,
                                const CDate& issueDate, std::int32_t number, std::int32_t id,
                                bool monthly, bool jointNumbering, std::int16_t type);

// Settles whether the series is numbered monthly in the year: from its
// documents of the year when it has some (true); otherwise false when quiet,
// else the user is asked (Yes keeps the mode, No switches it, Cancel gives
// false). A database error is shown and gives false.
bool AskSeriesNumberingMode(platform::dao::CdbDatabase& db, std::string_view series, int year,
                            std::uint8_t& monthly, bool quiet);
bool AskSeriesNumberingMode(std::int32_t firmId, std::string_view series, int year,
                            std::uint8_t& monthly, bool quiet);

namespace numbering_detail {
// The same as the public functions, database errors passed on.
void NextNumber(platform::dao::CdbDatabase& db, std::string_view series, bool monthly,
                bool jointNumbering, std::int16_t type, const CDate& issueDate,
                std::int32_t& number, std::string& suffix);
std::int32_t CheckNumber(platform::dao::CdbDatabase& db, std::string_view series,
                         const CDate& issueDate, std::int32_t number, std::int32_t id, bool monthly,
                         bool jointNumbering, std::int16_t type);
}  // namespace numbering_detail
