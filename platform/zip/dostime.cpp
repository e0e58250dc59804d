#include "platform/zip/dostime.h"

namespace platform::zip {

std::uint32_t DosDateTimeFromTime(std::time_t moment) {
  std::tm local{};
  if (!localtime_r(&moment, &local)) return 0;
  const int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return 0;
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                             (static_cast<std::uint32_t>(local.tm_mon + 1) << 5) |
                             static_cast<std::uint32_t>(local.tm_mday);
  const std::uint32_t time = (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                             (static_cast<std::uint32_t>(local.tm_min) << 5) |
                             static_cast<std::uint32_t>(local.tm_sec / 2);
  return date << 16 | time;
}

std::time_t TimeFromDosDateTime(std::uint32_t dosDateTime) {
  if (dosDateTime == 0) return -1;
  const std::uint32_t date = dosDateTime >> 16;
  const std::uint32_t time = dosDateTime & 0xFFFF;
  const int day = static_cast<int>(date & 0x1F);
  const int month = static_cast<int>((date >> 5) & 0x0F);
  const int hour = static_cast<int>(time >> 11);
  const int minute = static_cast<int>((time >> 5) & 0x3F);
  const int second = static_cast<int>(time & 0x1F) * 2;
  if (day < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return -1;
  std::tm local{};
  local.tm_year = static_cast<int>(date >> 9) + 80;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::tm asked = local;
  const std::time_t moment = std::mktime(&local);
  // mktime rolls 31 February over into March; such a value names no date.
  if (moment == -1 || local.tm_mday != asked.tm_mday || local.tm_mon != asked.tm_mon) return -1;
  return moment;
}

}  // namespace platform::zip
