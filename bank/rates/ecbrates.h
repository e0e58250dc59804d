#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dates/date.h"
#include "platform/dao/database.h"

// The euro reference rates of the European Central Bank, kept in table ECB of
// the main database as the złoty value of one unit of each currency: a stored
// rate with six decimals (r * 10 + 6), computed with EcbCrossRate from the
// currency's rate per euro and the same day's złoty rate per euro, which is
// also the row of EUR itself.

// The file of the last 90 days on the ECB host.
inline constexpr const char* kEcbRatesPath = "/stats/eurofxref/eurofxref-hist-90d.xml";

// One day's złoty values: currency code and stored rate.
struct EcbDay {
  CDate date;
  std::vector<std::pair<std::string, std::int32_t>> rates;
};

// The namespaces of the reference-rate file: the envelope's and the cubes'.
inline constexpr const char* kEcbEnvelopeNamespace = "http://www.gesmes.org/xml/2002-08-01";
inline constexpr const char* kEcbRatesNamespace =
    "http://www.ecb.int/vocabulary/2002-08-01/eurofxref";

// Reads the reference-rate XML. A day without a złoty rate cannot give values
// and is refused (left out). False, with nothing, for an answer off the
// protocol (another namespace, no day at all, a day or rate that does not
// read, a currency twice in a day); fault (may be null) then names the
// element or attribute refused and its value, when there is one.
bool ParseEcbRates(std::string_view xml, std::vector<EcbDay>& out, std::string* fault = nullptr);

// Adds the days not yet stored (a date with any row counts as stored) in one
// transaction of the application's engine; returns how many days were added.
// Failures pass as CdbException.
int StoreEcbDays(platform::dao::CdbDatabase& mainDb, const std::vector<EcbDay>& days);

// The dates of the stored days, newest first, and one stored day in code
// order. Failures pass as CdbException.
std::vector<CDate> ReadEcbDates(platform::dao::CdbDatabase& mainDb);
EcbDay ReadEcbDay(platform::dao::CdbDatabase& mainDb, const CDate& date);

// Downloads the 90-day file and stores its new days into the main database,
// then says "Zapisano kursy EBC z %d dni." or "Brak nowych kursów EBC.".
// Failures are shown. The number of days added, -1 on failure.
int DownloadEcbRates();
