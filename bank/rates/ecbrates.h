#pragma once

#include <cstddef>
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
// also the row of EUR itself. Beside it, in field eur, the ECB's own figure
// the row was computed from, units per euro as published (mantissa * 10 +
// decimals): the currency's, and for EUR the złoty's. The law converts with
// that figure (the OSS return); rows stored before it was kept hold null and
// are completed by the next download that brings their day.

// The file of the last 90 days on the ECB host.
inline constexpr const char* kEcbRatesPath = "/stats/eurofxref/eurofxref-hist-90d.xml";

// One day's złoty values: currency code and stored rate; and the figures the
// ECB published that day, units of each currency per euro (PLN included) as
// stored rates, digits as published.
struct EcbDay {
  CDate date;
  std::vector<std::pair<std::string, std::int32_t>> rates;
  std::vector<std::pair<std::string, std::int32_t>> published;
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

// Adds the days not yet stored and completes a stored day with the
// published figures and the currencies it lacks (the złoty values it holds
// kept as they are), in one transaction of the application's engine;
// returns how many days were added or completed. Failures pass as
// CdbException.
int StoreEcbDays(platform::dao::CdbDatabase& mainDb, const std::vector<EcbDay>& days);

// The dates of the stored days, newest first, and one stored day in code
// order. Failures pass as CdbException.
std::vector<CDate> ReadEcbDates(platform::dao::CdbDatabase& mainDb);
EcbDay ReadEcbDay(platform::dao::CdbDatabase& mainDb, const CDate& date);

// Downloads the 90-day file and stores its new days into the main database,
// then says "Zapisano kursy EBC z %d dni." or "Brak nowych kursów EBC.".
// Failures are shown. The number of days added, -1 on failure.
int DownloadEcbRates();

// The file of the whole history since 1999, for a day the 90-day file no
// longer holds; far larger than a day's file.
inline constexpr const char* kEcbHistoryPath = "/stats/eurofxref/eurofxref-hist.xml";
inline constexpr std::size_t kEcbHistoryLimit = 64u << 20;

// The days a download brought: every day the ECB published from first to
// last is among them, so a day between them that is missing was not
// published.
struct EcbCoverage {
  CDate first;
  CDate last;
  bool Holds(const CDate& day) const {
    return !first.IsNull() && first <= day && day <= last;
  }
};

// The download for the rates of a day and the weeks after it: the 90-day
// file while it still holds the day, else the whole history, of which only
// the days from the day to 31 days after it are stored. Told as
// DownloadEcbRates; the days the file covers go to coverage. The number of
// days added or completed, -1 on failure.
int DownloadEcbRatesFrom(const CDate& day, EcbCoverage* coverage = nullptr);

// The TARGET closing days, on which the ECB publishes no reference rates:
// Saturday, Sunday, 1 January, Good Friday, Easter Monday, 1 May, 25 and
// 26 December.
bool IsEcbClosingDay(const CDate& day);

// The rate per euro of a currency for a day as the law takes it (the rate
// of the day, or, when none was published that day, of the first day after
// it that has one): the ECB's own figure.
struct EcbEuroRate {
  enum Status {
    kFound,        // date and rate hold the figure
    kMissing,      // date is a day whose rates are not stored as published
    kNotPublished  // no figure of the currency on the days stored after day
  };
  Status status = kMissing;
  CDate date;
  std::uint64_t mantissa = 0;  // units of the currency per euro
  int decimals = 0;
};
// EUR is 1 on the day itself; PLN is the złoty's figure. Days within
// coverage that are not stored count as not published; without it a
// weekday that is not stored is missing. The search goes 31 days on.
// Failures pass as CdbException.
EcbEuroRate FindEcbEuroRate(platform::dao::CdbDatabase& mainDb, std::string_view currency,
                            const CDate& day, const EcbCoverage& coverage = {});
