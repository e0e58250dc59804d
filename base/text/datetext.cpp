/*
 * Formats dates and times through local buffers and fixed patterns. A null or zero value is
 * answered before its fields are read, so it does not show up as a made-up date.
 */
#include "base/text/datetext.h"

#include <cstdio>
#include <ctime>

std::string FormatDateDMY(const CDate& date) {
  if (date.IsNull()) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", date.day(), date.month(), date.year());
  return buf;
}

std::string FormatDateDMY(PackedDate date) {
  if (!date) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", PackedDay(date), PackedMonth(date), PackedYear(date));
  return buf;
}

// Number 12 in March 2024 gives "12/3/2024": unlike in FormatDateDMY, the month is not padded.
std::string FormatNumberMonthYear(long number, PackedDate date) {
  if (date == 0) return "brak daty";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%ld/%d/%d", number, PackedMonth(date), PackedYear(date));
  return buf;
}

std::string FormatTime64(std::int64_t time, bool withSeconds) {
  if (time == 0) return {};
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  // Fails when the year does not fit std::tm; the empty text is returned instead of one made from
  // unfilled fields.
  if (!localtime_r(&t, &tm)) return {};
  char buf[64];
  std::strftime(buf, sizeof buf, withSeconds ? "%Y-%m-%d %H:%M:%S" : "%Y-%m-%d %H:%M", &tm);
  return buf;
}
