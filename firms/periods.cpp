/*
 * Reads and writes a firm's dated period lists and answers which setting holds in a given month or
 * year. VAT and VAT-UE lists share one 4-byte entry format and the VatPeriods type, differing only
 * in file name; PIT lists have 2-byte entries and a type of their own. An object is loaded first
 * and then queried in memory, while the free functions at the end load a list for each call.
 * Quarters are worked out in one place, so texts, end dates and the month mask agree on them.
 */
#include "firms/periods.h"

#include <cstdio>

#include "base/dates/monthnames.h"
#include "database/pool/dbhelpers.h"
#include "firms/blockfields.h"
#include "firms/firmfiles.h"
#include "platform/win/folders.h"

namespace {

constexpr const char* kVatFile = "Prds_VAT";
constexpr const char* kUeFile = "Prds_UE";
constexpr const char* kPitFile = "Prds_PIT";

std::string PeriodFilePath(std::int32_t firmId, const char* name) {
  return platform::win::JoinPath(GetFirmFolder(firmId), name);
}

bool IsQuarterly(std::uint8_t kind) {
  return kind == vatkind::kQuarterly || kind == vatkind::kQuarterlyCash;
}

// The first and last month (1 to 12) of the quarterly period holding the month.
void QuarterOf(int year, int month, int& quarter, int& first, int& last) {
  // In 2004 January to April is the first period and May to June the second; from July on the
  // usual quarters apply.
  if (year == 2004 && month <= 6) {
    // May 2004 began a period of its own.
    quarter = month <= 4 ? 1 : 2;
    first = quarter == 1 ? 1 : 5;
    last = quarter == 1 ? 4 : 6;
    return;
  }
  // Integer division rounds down: August gives 10 / 3 = 3, so months 7 to 9.
  quarter = (month + 2) / 3;
  first = 3 * quarter - 2;
  last = 3 * quarter;
}

// January 2020 is 24240. The 16 bits hold whole years up to 5460.
std::uint16_t VatMonthIndex(int year, int month) {
  return static_cast<std::uint16_t>(year * 12 + month - 1);
}

// An entry is the start month in two bytes, then kind and day, the layout LoadFile reads. An empty
// list deletes the file instead of writing an empty one, because Exists tells the two apart.
bool WriteVatFile(std::int32_t firmId, const char* name, const VatPeriodEntry* entries, int count) {
  const std::string path = PeriodFilePath(firmId, name);
  if (count < 1) return DeleteFileShown(path);
  std::string bytes(static_cast<std::size_t>(count) * 4, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  for (int i = 0; i < count; ++i) {
    SetBlockValue<std::uint16_t>(p, i * 4u, entries[i].start);
    p[i * 4 + 2] = entries[i].kind;
    p[i * 4 + 3] = entries[i].day;
  }
  return WriteWholeFile(path, bytes);
}

}  // namespace

bool VatPeriods::Load(std::int32_t firmId) { return LoadFile(firmId, kVatFile); }

bool VatPeriods::LoadFile(std::int32_t firmId, const char* fileName) {
  Clear();
  const std::string path = PeriodFilePath(firmId, fileName);
  const FileBytes read = ReadFileBytes(path);
  // No file is a valid state and not an error: the load succeeds with no entries and exists_
  // false.
  if (read.status == FileBytes::Missing) return true;
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
    return false;
  }
  exists_ = true;
  const auto* p = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
  for (std::size_t i = 0; i + 4 <= read.bytes.size(); i += 4)
    entries_.push_back({GetBlockValue<std::uint16_t>(p, i), p[i + 2], p[i + 3]});
  return true;
}

void VatPeriods::Clear() {
  entries_.clear();
  exists_ = false;
}

// The entry with the latest start not after the month wins, whatever the file order; of two with
// the same start, the later in the file. With starts 24240 and 24246, June 2020 (24245) takes the
// first and July the second. Before every start the kind is 0 and *entry gets default values.
std::uint8_t VatPeriods::KindForMonth(int year, int month, VatPeriodEntry* entry) const {
  const int index = year * 12 + month - 1;
  const VatPeriodEntry* found = nullptr;
  for (const VatPeriodEntry& e : entries_) {
    if (e.start <= index && (!found || e.start >= found->start)) found = &e;
  }
  if (entry) *entry = found ? *found : VatPeriodEntry{};
  return found ? found->kind : 0;
}

bool VatPeriods::AnyFlagged() const {
  for (const VatPeriodEntry& e : entries_)
    if (e.kind != 0) return true;
  return false;
}

// Under a quarterly kind the month widens to its quarter: 24247, August 2020, gives 24246 to 24248
// and "3. kw. 2020". Otherwise it stands alone. Index 0 means no month and skips the lookup.
void VatPeriods::Describe(std::uint16_t monthIndex, std::uint16_t& first, std::uint16_t& last,
                          std::string& text) const {
  const int year = monthIndex / 12;
  const int month = monthIndex % 12 + 1;
  if (monthIndex != 0 && IsQuarterly(KindForMonth(year, month))) {
    int quarter = 0, from = 0, to = 0;
    QuarterOf(year, month, quarter, from, to);
    first = VatMonthIndex(year, from);
    last = VatMonthIndex(year, to);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d. kw. %d", quarter, year);
    text = buffer;
    return;
  }
  first = last = monthIndex;
  text = FormatMonthIndex(monthIndex);
}

void VatPeriods::PeriodEndDate(std::uint16_t monthIndex, PackedDate& date,
                               std::string& text) const {
  std::uint16_t first = 0, last = 0;
  Describe(monthIndex, first, last, text);
  // Index 0 comes back from Describe as 0 and gives date 0 instead of a day in year 0.
  date = last ? PackedLastDayOfMonth(last / 12, last % 12 + 1) : 0;
}

bool PitPeriods::Load(std::int32_t firmId) {
  Clear();
  const std::string path = PeriodFilePath(firmId, kPitFile);
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Missing) return true;
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
    return false;
  }
  // Two bytes an entry, year code before form, the order WritePitPeriods keeps.
  for (std::size_t i = 0; i + 2 <= read.bytes.size(); i += 2)
    entries_.push_back(
        {static_cast<std::uint8_t>(read.bytes[i]), static_cast<std::uint8_t>(read.bytes[i + 1])});
  return true;
}

// The last entry in the file that has begun wins, so the list must be in order of start, unlike
// the VAT list. With none begun the form is 1.
std::uint8_t PitPeriods::FormForYear(int year) const {
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
    if (Begun(*e, year)) return e->form;
  return 1;
}

// Walking back from the end to the entry in force, it keeps the earliest later entry whose form
// has its two low bits clear, and returns 31 December of the year before that one. With form 1 in
// force in 2020 and form 0 to begin in 2022, that is 31 December 2021. It gives 0 when there is no
// such entry or the form in force already has those bits clear.
PackedDate PitPeriods::FirstRyczaltMonth(int year) const {
  const PitPeriodEntry* remembered = nullptr;
  std::uint8_t formInForce = 1;  // the tax book when every period begins later
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    if (Begun(*e, year)) {
      formInForce = e->form;
      break;
    }
    if ((e->form & 3) == 0) remembered = &*e;
  }
  if (!remembered || (formInForce & 3) == 0) return 0;
  return MakePackedDate(remembered->Year() - 1, 12, 31);
}

// Returns a yes or no, not a year. The first entry with the two low form bits clear decides: from
// 2026 on gives 1, earlier gives 0. *yearCode is written only with 1.
int PitPeriods::CashPitStartYear(std::uint8_t* yearCode) const {
  for (const PitPeriodEntry& e : entries_) {
    if ((e.form & 3) != 0) continue;
    if (e.Year() <= 2025) return 0;
    if (yearCode) *yearCode = e.yearCode;
    return 1;
  }
  return 0;
}

bool WriteVatPeriods(std::int32_t firmId, const VatPeriodEntry* entries, int count) {
  return WriteVatFile(firmId, kVatFile, entries, count);
}

bool WriteVatUePeriods(std::int32_t firmId, const VatPeriodEntry* entries, int count) {
  return WriteVatFile(firmId, kUeFile, entries, count);
}

bool WritePitPeriods(std::int32_t firmId, const PitPeriodEntry* entries, int count) {
  const std::string path = PeriodFilePath(firmId, kPitFile);
  if (count < 1) return DeleteFileShown(path);
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    bytes += static_cast<char>(entries[i].yearCode);
    bytes += static_cast<char>(entries[i].form);
  }
  return WriteWholeFile(path, bytes);
}

// An unreadable or absent list counts as monthly, but a list whose entries all start later gives
// 0.
int GetVatPeriodKind(std::int32_t firmId, int year, int month) {
  VatPeriods periods;
  if (!periods.Load(firmId) || !periods.Exists()) return vatkind::kMonthly;
  return periods.KindForMonth(year, month);
}

// Bit month - 1 is set when a period ends in that month. Twelve monthly periods give 4095; a
// quarterly year sets bits 2, 5, 8 and 11, which is 2340. In 2004 April replaces March, giving
// 2344.
std::uint16_t VatPeriodEndMonths(std::int32_t firmId, int year) {
  VatPeriods periods;
  const bool listed = periods.Load(firmId) && periods.Exists();
  std::uint16_t mask = 0;
  for (int month = 1; month <= 12; ++month) {
    const std::uint8_t kind = listed ? periods.KindForMonth(year, month) : vatkind::kMonthly;
    bool ends = true;
    if (IsQuarterly(kind)) {
      int quarter = 0, first = 0, last = 0;
      QuarterOf(year, month, quarter, first, last);
      ends = month == last;
    }
    if (ends) mask |= static_cast<std::uint16_t>(1u << (month - 1));
  }
  return mask;
}

bool IsVatUeMonthInForce(std::int32_t firmId, int year, int month) {
  VatPeriods periods;
  // A read error gives false, the same answer as a month not in force.
  if (!periods.LoadFile(firmId, kUeFile)) return false;
  return periods.KindForMonth(year, month) != 0;
}

std::string VatKindText(int kind) {
  switch (kind) {
    case vatkind::kExempt:
      return "zwolnienie";
    case vatkind::kMonthly:
      return "miesięcznie";
    case vatkind::kQuarterly:
      return "kwartalnie";
    case vatkind::kQuarterlyCash:
      return "kwartalnie, kasowo";
    case vatkind::kMonthlyCash:
      return "miesięcznie, kasowo";
  }
  // An unlisted kind gives an empty text.
  return {};
}
