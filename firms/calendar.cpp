#include "firms/calendar.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "base/app/appfiles.h"
#include "base/app/desktop.h"
#include "base/dates/calendar.h"
#include "base/dates/date.h"
#include "base/files/fileerror.h"
#include "database/pool/dbhelpers.h"
#include "firms/blockfields.h"
#include "firms/firmfiles.h"
#include "platform/win/folders.h"

namespace {

constexpr std::size_t kCalendarBytes = 48;

std::string CalendarFileName(int year) {
  char name[16];
  std::snprintf(name, sizeof name, "calend%02d", ((year % 100) + 100) % 100);
  return name;
}

void SetDayOff(Calendar& c, int month, int day) { c.masks[month - 1] |= 1u << (day - 1); }

std::string MasksToBytes(const std::array<std::uint32_t, 12>& masks) {
  std::string bytes(kCalendarBytes, '\0');
  for (int m = 0; m < 12; ++m)
    SetBlockValue<std::uint32_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), m * 4u, masks[m]);
  return bytes;
}

void BytesToMasks(const std::string& bytes, std::array<std::uint32_t, 12>& masks) {
  for (int m = 0; m < 12; ++m)
    masks[m] =
        GetBlockValue<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), m * 4u);
}

}  // namespace

bool Calendar::Save(std::int32_t firmId) const {
  return WriteWholeFile(CalendarFilePath(firmId, year), MasksToBytes(masks));
}

std::uint32_t Calendar::WorkdayMask(int month) const {
  const int days = DaysInMonth(year, month);
  const std::uint32_t all = days >= 32 ? 0xFFFFFFFFu : (1u << days) - 1u;
  return all & ~masks[month - 1];
}

std::vector<std::pair<int, int>> StatutoryHolidays(int year) {
  std::vector<std::pair<int, int>> days = {{1, 1}, {5, 1}, {5, 3}, {8, 15}, {11, 1}, {11, 11}, {12, 25}, {12, 26}};
  if (year >= 2011) days.emplace_back(1, 6);
  if (year >= 2025) days.emplace_back(12, 24);
  const CDate easter = EasterSunday(year);
  for (int offset : {0, 1, 49, 60}) {  // Easter Sunday and Monday, Pentecost, Corpus Christi
    CDate day = easter;
    if (day.AddDays(offset) && day.year() == year) days.emplace_back(day.month(), day.day());
  }
  return days;
}

std::uint32_t Calendar::SaturdayHolidayMask(int month) const {
  std::uint32_t holidays = 0, saturdays = 0;
  for (const auto& [m, day] : StatutoryHolidays(year)) {
    if (m != month) continue;
    holidays |= 1u << (day - 1);
    if (CDate(year, m, day).DayOfWeek() == 6 && IsDayOff(m, day)) saturdays |= 1u << (day - 1);
  }
  int givenBack = 0;
  for (int day = 1; day <= DaysInMonth(year, month); ++day) {
    const int weekday = CDate(year, month, day).DayOfWeek();
    if (weekday != 0 && weekday != 6 && IsDayOff(month, day) && !((holidays >> (day - 1)) & 1u)) ++givenBack;
  }
  // The earliest Saturdays count as given back.
  for (; givenBack > 0 && saturdays != 0; --givenBack) saturdays &= saturdays - 1;
  return saturdays;
}

int Calendar::NormDays(int month) const {
  return std::popcount(WorkdayMask(month)) - std::popcount(SaturdayHolidayMask(month));
}

namespace {

Calendar MakeDefaultCalendar(int year) {
  Calendar c;
  c.year = year;
  // The weekday of 1 January once, then day after day.
  int weekday = CDate(year, 1, 1).DayOfWeek();
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= DaysInMonth(year, month); ++day, weekday = (weekday + 1) % 7)
      if (weekday == 0 || weekday == 6) SetDayOff(c, month, day);
  }
  for (const auto& [month, day] : StatutoryHolidays(year)) SetDayOff(c, month, day);
  return c;
}

}  // namespace

Calendar DefaultCalendar(int year) {
  // Every settlement of a firm without its own calendar asks for one: each
  // year's is made once (it depends on nothing but the year).
  static std::mutex guard;
  static std::map<int, Calendar> made;
  const std::lock_guard<std::mutex> lock(guard);
  auto it = made.find(year);
  if (it == made.end()) it = made.emplace(year, MakeDefaultCalendar(year)).first;
  return it->second;
}

std::string CalendarFilePath(std::int32_t firmId, int year) {
  const std::string folder = firmId ? GetFirmFolder(firmId) : GetDataFolder();
  return platform::win::JoinPath(folder, CalendarFileName(year));
}

int ReadCalendarFile(Calendar& calendar, std::int32_t firmId) {
  const std::string path = CalendarFilePath(firmId, calendar.year);
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Missing) {
    if (firmId) return ReadCalendarFile(calendar, 0);
    calendar = DefaultCalendar(calendar.year);
    return kCalendarDefault;
  }
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
    return 0;
  }
  if (read.bytes.size() < kCalendarBytes) {
    ShowFileDamagedMessage(path);
    return 0;
  }
  BytesToMasks(read.bytes, calendar.masks);
  return kCalendarFromFile;
}

int ReadCalendarFile(std::int32_t firmId, int year, Calendar& calendar) {
  calendar.year = year;
  return ReadCalendarFile(calendar, firmId);
}

int MergeCommonCalendarIntoFirms(int year, const std::array<std::uint32_t, 12>& oldMasks,
                                 const std::array<std::uint32_t, 12>& newMasks) {
  WaitCursorScope wait;
  namespace fs = std::filesystem;
  const fs::path business = fs::path(GetDataFolder()) / "BUSINESS";
  std::error_code ec;
  int changed = 0;
  for (fs::directory_iterator it(business, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_directory(kind) || it->path().filename().string().size() >= 9) continue;
    const std::string path = (it->path() / CalendarFileName(year)).string();
    // A firm that keeps the common calendar has no file of its own.
    if (!fs::exists(path, kind)) continue;
    enum { kWritten, kShort, kSame } outcome = kSame;
    const bool ok = ChangeFileLocked(path, [&](std::string& content) {
      if (content.size() < kCalendarBytes) {
        outcome = kShort;
        return false;
      }
      std::array<std::uint32_t, 12> firm{};
      BytesToMasks(content, firm);
      const std::array<std::uint32_t, 12> before = firm;
      for (int m = 0; m < 12; ++m) {
        const std::uint32_t diff = oldMasks[m] ^ newMasks[m];
        if (diff == 0 || firm[m] == newMasks[m]) continue;
        firm[m] = (firm[m] & ~diff) | (newMasks[m] & diff);
      }
      if (firm == before) return false;
      content.replace(0, kCalendarBytes, MasksToBytes(firm));
      outcome = kWritten;
      return true;
    });
    if (!ok) continue;
    if (outcome == kShort) ShowFileDamagedMessage(path);
    if (outcome == kWritten) ++changed;
  }
  return changed;
}
