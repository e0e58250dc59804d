#include "ksef/net/kseftime.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

#include "base/app/desktop.h"

namespace {

KsefClock& Clock() {
  static KsefClock clock;
  return clock;
}

// The parts of a timestamp: date, time, milliseconds and what follows the
// fraction ('\0' nothing, 'Z', '+'/'-' with an offset in seconds, or another
// character).
struct TimestampParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  char zone = 0;
  int offsetSeconds = 0;
};

bool ReadNumber(std::string_view t, std::size_t& at, int& value, std::size_t maxDigits) {
  const std::size_t start = at;
  value = 0;
  while (at < t.size() && at - start < maxDigits && t[at] >= '0' && t[at] <= '9')
    value = value * 10 + (t[at++] - '0');
  return at > start;
}

bool Expect(std::string_view t, std::size_t& at, char c) {
  if (at >= t.size() || t[at] != c) return false;
  ++at;
  return true;
}

bool ReadTimestamp(std::string_view t, TimestampParts& p) {
  std::size_t at = 0;
  if (!ReadNumber(t, at, p.year, 4) || !Expect(t, at, '-') || !ReadNumber(t, at, p.month, 2) ||
      !Expect(t, at, '-') || !ReadNumber(t, at, p.day, 2) || !Expect(t, at, 'T') ||
      !ReadNumber(t, at, p.hour, 2) || !Expect(t, at, ':') || !ReadNumber(t, at, p.minute, 2) ||
      !Expect(t, at, ':') || !ReadNumber(t, at, p.second, 2))
    return false;
  // The fraction, optional as in xsd:dateTime and RFC 3339: its first three
  // digits are the milliseconds, the rest is cut.
  if (Expect(t, at, '.')) {
    const std::size_t start = at;
    int scale = 100;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
      p.millisecond += (t[at] - '0') * scale;
      scale /= 10;
      ++at;
    }
    if (at == start) return false;
  }
  if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31 || p.hour > 23 || p.minute > 59 ||
      p.second > 60)
    return false;
  if (at == t.size()) return true;
  p.zone = t[at++];
  if (p.zone == '+' || p.zone == '-') {
    int hours = 0, minutes = 0;
    if (!ReadNumber(t, at, hours, 2) || !Expect(t, at, ':') || !ReadNumber(t, at, minutes, 2) ||
        hours > 23 || minutes > 59)
      return false;
    p.offsetSeconds = (hours * 3600 + minutes * 60) * (p.zone == '-' ? -1 : 1);
  }
  return true;
}

std::tm ToTm(const TimestampParts& p) {
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_isdst = -1;
  return tm;
}

}  // namespace

KsefClock SetKsefClock(KsefClock clock) { return std::exchange(Clock(), std::move(clock)); }

std::int64_t KsefNow() {
  if (Clock().now) return Clock().now();
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::uint64_t KsefTick() {
  if (Clock().tick) return Clock().tick();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void KsefPause(int milliseconds) {
  if (Clock().pause) {
    Clock().pause(milliseconds);
    return;
  }
  WaitCursorScope wait;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::int64_t ParseKsefTimestamp(std::string_view text) {
  TimestampParts p;
  if (!ReadTimestamp(text, p) || p.zone == 0 || p.year < 1900) return 0;
  std::tm tm = ToTm(p);
  if (p.zone == 'Z') return static_cast<std::int64_t>(timegm(&tm));
  if (p.zone == '+' || p.zone == '-')
    return static_cast<std::int64_t>(timegm(&tm)) - p.offsetSeconds;
  const std::time_t local = std::mktime(&tm);
  return local == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(local);
}

std::int64_t ParseHttpDate(std::string_view text) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string t(text);
  char weekday[4] = {}, month[4] = {};
  int day = 0, year = 0, hour = 0, minute = 0, second = 0, read = 0;
  if (std::sscanf(t.c_str(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", weekday, &day,
                  month, &year, &hour, &minute, &second, &read) != 7 ||
      static_cast<std::size_t>(read) != t.size())
    return 0;
  int index = 0;
  while (index < 12 && std::string_view(kMonths[index]) != month) ++index;
  if (index == 12 || year < 1970 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return 0;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = index;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return static_cast<std::int64_t>(timegm(&tm));
}

bool KsefTimestampMilliseconds(std::string_view text, std::uint64_t& milliseconds) {
  milliseconds = 0;
  TimestampParts p;
  if (!ReadTimestamp(text, p) || p.year < 1970) return false;
  if (p.zone != 0 && p.zone != 'Z' && p.zone != '+' && p.zone != '-') return false;
  std::tm tm = ToTm(p);
  const std::int64_t seconds = static_cast<std::int64_t>(timegm(&tm)) - p.offsetSeconds;
  if (seconds < 0) return false;
  milliseconds = static_cast<std::uint64_t>(seconds) * 1000u + static_cast<unsigned>(p.millisecond);
  return true;
}

std::string FormatKsefTimestamp(PackedDate date, int hour, int minute, int second,
                                int millisecond) {
  std::tm tm{};
  tm.tm_year = PackedYear(date) - 1900;
  tm.tm_mon = PackedMonth(date) - 1;
  tm.tm_mday = PackedDay(date);
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char out[40];
  std::snprintf(out, sizeof out, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ",
                static_cast<unsigned>(utc.tm_year + 1900), static_cast<unsigned>(utc.tm_mon + 1),
                static_cast<unsigned>(utc.tm_mday), static_cast<unsigned>(utc.tm_hour),
                static_cast<unsigned>(utc.tm_min), static_cast<unsigned>(utc.tm_sec),
                static_cast<unsigned>(millisecond));
  return out;
}

CDate KsefLocalDate(std::int64_t time) {
  const auto t = static_cast<std::time_t>(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  return CDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string FormatKsefUtcNow() {
  const std::time_t now = static_cast<std::time_t>(KsefNow());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return out;
}
