#include "payroll/records/leave.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "firms/calendar.h"
#include "payroll/records/recordfields.h"

namespace dao = platform::dao;

namespace {

constexpr std::string_view kSickPayCode = "331";
constexpr std::string_view kLimitedAa6 = "AA6";

// The default rates of the known codes; a range holds every three-character
// code that sorts between its ends.
struct LeaveRateRange {
  std::string_view first;
  std::string_view last;
  std::int16_t rate;
};

// The maternity and care benefits (311, 312) are not 0: the law pays them
// (below, LeaveDefaultRate).
constexpr LeaveRateRange kLeaveRates[] = {
    {"111", "310", 0},     {"313", "314", 8000},  {"321", "322", 0},      {"350", "350", 0},
    {"331", "334", 8000},  {"AA1", "AA2", 10000}, {"AA3", "AA3", 0},      {"AA4", "AA5", 10000},
    {"AA6", "AA6", 10000},
};

// The sickness benefits act as amended by the act of 9 March 2023 (Dz.U.
// 2023 poz. 641), in force from 26 April 2023: art. 31 gives 100 % for the
// maternity and paternity leave, 70 % for the parental leave, and 81,5 % for
// the whole under the application made within 21 days of the birth (before:
// 80 % under the application within 14 days; the parental leave without it
// 100 % for its first 6 weeks and 60 % after, no one rate). Art. 35: the
// care benefit 80 %.
constexpr PackedDate kRates2023 = MakePackedDate(2023, 4, 26);
constexpr std::int16_t kApplicationRate2023 = 8150;
constexpr std::int16_t kApplicationRateBefore = 8000;

struct BenefitRate {
  std::string_view code;
  std::int16_t rate, application;  // -1: none proposed
  std::int16_t rateBefore, applicationBefore;
};
constexpr BenefitRate kBenefitRates[] = {
    {"311", 10000, kApplicationRate2023, 10000, kApplicationRateBefore},  // maternity leave
    {"312", 8000, 8000, 8000, 8000},                                      // care
    {"319", 7000, kApplicationRate2023, -1, kApplicationRateBefore},      // parental leave
    {"327", 10000, 10000, 10000, 10000},                                  // paternity leave
    // The parental leave for a child of art. 4 ust. 3 of the "Za życiem" act,
    // and the up to 9 weeks of it of art. 182¹a § 4 or art. 183 § 5 of the
    // Labour Code (codes of 5 August 2023, Dz.U. 2023 poz. 1388): 70 %; the
    // latter is the other parent's own, so no application rate is proposed
    // for it (the user types another).
    {"337", 7000, kApplicationRate2023, -1, -1},
    {"338", 7000, 7000, -1, -1},
};

const BenefitRate* BenefitRateOf(std::string_view code) {
  for (const BenefitRate& r : kBenefitRates)
    if (r.code == code) return &r;
  return nullptr;
}

PackedDate YearEnd(int year) { return MakePackedDate(year, 12, 31); }

}  // namespace

void LeaveRec::Read(dao::CdbRecordset& rs) {
  FieldOrdinals fields;
  Read(rs, fields);
}

void LeaveRec::Read(dao::CdbRecordset& rs, FieldOrdinals& f) {
  from = PackedDateAt(rs, f(rs, "from_date"));
  thru = PackedDateAt(rs, f(rs, "thru_date"));
  TextAt(rs, f(rs, "typ"), 3, typ);
  TextAt(rs, f(rs, "kod_choroby"), 3, kod_choroby);
  pay_rate = CRatio(ShortAt(rs, f(rs, "pay_rate")));
  amt = AmountAt(rs, f(rs, "amt"));
  if (const int c = f(rs, "podstawa"); c >= 0) podstawa = AmountAt(rs, c);
  if (const int c = f(rs, "opieka"); c >= 0) opieka = ByteAt(rs, c);
  f.RowDone();
}

void LeaveRec::Write(dao::CdbRecordset& rs) const {
  WritePackedDate(rs, "from_date", from);
  WritePackedDate(rs, "thru_date", thru);
  SetFieldString(rs, "typ", CutToChars(typ, 3));
  SetFieldString(rs, "kod_choroby", CutToChars(kod_choroby, 2));
  SetFieldInt16(rs, "pay_rate", pay_rate.GetValue());
  WriteFieldAmount(rs, "amt", &amt);
  WriteFieldAmount(rs, "podstawa", &podstawa);
  SetFieldByte(rs, "opieka", opieka);
}

void LeaveRows::Read(dao::CdbDatabase& db, PackedDate startsBy, const std::int32_t* only) {
  // In the order of the table's index, each person's rows then turned round:
  // latest first without sorting them in the statement.
  ReadEmployeeRowsBy(db, "leave", "from_date, rowid", startsBy, only, rows_);
  for (auto& [id, rows] : rows_) std::reverse(rows.begin(), rows.end());
}

const LeaveList& LeaveRows::Of(std::int32_t employeeId) const {
  static const LeaveList kNone;
  const auto it = rows_.find(employeeId);
  return it == rows_.end() ? kNone : it->second;
}

bool IsLimitedLeaveCode(std::string_view code) { return code == kSickPayCode || code == kLimitedAa6; }

std::string MakeLeaveStatKey(std::string_view code, int year) {
  char key[16];
  std::snprintf(key, sizeof key, "%-3.3s%04d", std::string(code).c_str(), year);
  return key;
}

std::optional<CRatio> LeaveDefaultRate(std::string_view code, PackedDate start, bool application) {
  if (code.size() != 3) return std::nullopt;
  if (const BenefitRate* b = BenefitRateOf(code)) {
    const bool now = start == 0 || !(start < kRates2023);
    const std::int16_t rate = now ? (application ? b->application : b->rate)
                                  : (application ? b->applicationBefore : b->rateBefore);
    if (rate < 0) return std::nullopt;
    return CRatio(rate);
  }
  for (const LeaveRateRange& r : kLeaveRates)
    if (code >= r.first && code <= r.last) return CRatio(r.rate);
  return std::nullopt;
}

bool TakesBenefitApplication(std::string_view code, PackedDate start) {
  const std::optional<CRatio> with = LeaveDefaultRate(code, start, true);
  const std::optional<CRatio> without = LeaveDefaultRate(code, start, false);
  return with && (!without || with->GetValue() != without->GetValue());
}

bool IsApplicationRate(std::string_view code, PackedDate start, CRatio rate) {
  const std::optional<CRatio> with = LeaveDefaultRate(code, start, true);
  return TakesBenefitApplication(code, start) && with->GetValue() == rate.GetValue();
}

WorkdayMaskSource FirmWorkdays(std::int32_t firmId) {
  // A year that could not be read stays unread: its fault is told once, not
  // for every day of leave asked about.
  auto years = std::make_shared<std::map<int, std::optional<Calendar>>>();
  return [firmId, years](int year, int month, std::uint32_t& mask) {
    auto it = years->find(year);
    if (it == years->end()) {
      Calendar c;
      std::optional<Calendar> read;
      if (ReadCalendarFile(firmId, year, c) != 0) read = c;
      it = years->emplace(year, read).first;
    }
    if (!it->second) return false;
    mask = it->second->WorkdayMask(month);
    return true;
  };
}

std::optional<bool> LeaveStat::IsWorkday(PackedDate day) const {
  std::uint32_t mask = 0;
  const int year = PackedYear(day), month = PackedMonth(day);
  if (workdays_) {
    if (!workdays_(year, month, mask)) {
      whole_ = false;
      return std::nullopt;
    }
  } else {
    mask = DefaultCalendar(year).WorkdayMask(month);
  }
  return ((mask >> (PackedDay(day) - 1)) & 1u) != 0;
}

int LeaveStat::DaysOf(std::string_view code, PackedDate from, PackedDate to) {
  if (code != kLimitedAa6) return PackedDateDiffDays(to, from) + 1;
  int n = 0;
  // A day whose calendar cannot be read counts: the map is not whole then.
  for (PackedDate d = from; d <= to; PackedDateAddDays(d, 1))
    n += IsWorkday(d).value_or(true) ? 1 : 0;
  return n;
}

void LeaveStat::AddPeriod(std::string_view code, PackedDate start, PackedDate end) {
  if (!IsLimitedLeaveCode(code)) return;
  for (int y = PackedYear(start); y <= PackedYear(end); ++y) {
    const PackedDate from = y == PackedYear(start) ? start : MakePackedDate(y, 1, 1);
    const PackedDate to = y == PackedYear(end) ? end : YearEnd(y);
    days_[MakeLeaveStatKey(code, y)] += DaysOf(code, from, to);
  }
}

void LeaveStat::Subtract(const LeaveStat& other) {
  for (auto& [key, days] : days_) {
    const auto it = other.days_.find(key);
    if (it != other.days_.end()) days = std::max(days - it->second, 0);
  }
}

int LeaveStat::GetDays(std::string_view code, int year) const {
  const auto it = days_.find(MakeLeaveStatKey(code, year));
  return it == days_.end() ? 0 : it->second;
}

void LeaveStat::SetDays(std::string_view code, int year, int days) { days_[MakeLeaveStatKey(code, year)] = days; }

LeaveLimit CheckLeaveLimit(const LeaveStat& stat, std::string_view code, PackedDate start, PackedDate end,
                           int birthYear) {
  LeaveLimit result{end, {}};
  if (!IsLimitedLeaveCode(code)) return result;
  const bool aa6 = code == kLimitedAa6;
  result.otherCode = aa6 ? "AA5" : "313";
  for (int y = PackedYear(start); y <= PackedYear(end); ++y) {
    const bool over50 = birthYear != 0 && y - birthYear > 50;
    const int limit = aa6 ? 4 : (over50 && y >= 2009 ? 14 : 33);
    const int excess = stat.GetDays(code, y) - limit;
    if (excess <= 0) continue;
    if (y < PackedYear(end)) result.lastDay = YearEnd(y);
    if (aa6) {
      // Back over the working days beyond the limit: the day before the
      // first of them is the last within it.
      for (int left = excess; left > 0; PackedDateAddDays(result.lastDay, -1))
        if (stat.IsWorkday(result.lastDay).value_or(true)) --left;
    } else {
      PackedDateAddDays(result.lastDay, -excess);
    }
    // The shorter limit of 2009 applied from February; January kept the old one.
    if (!aa6 && over50 && y == 2009 && PackedYear(result.lastDay) == 2009 && PackedMonth(result.lastDay) == 1)
      result.lastDay = std::min(MakePackedDate(2009, 1, 31), end);
    return result;
  }
  return result;
}

std::string InsertDotInCode(std::string_view code) {
  if (code.size() < 2) return std::string(code);
  return std::string{code[0], '.', code[1]};
}

bool IsMaternityBenefitCode(std::string_view code) {
  // With the parental ones of 2023 (Dz.U. 2023 poz. 1388): 337, 338 and the
  // correction 339.
  for (std::string_view c : {"311", "315", "319", "320", "325", "326", "327", "328", "329", "337", "338", "339"})
    if (code == c) return true;
  return false;
}

bool IsCareBenefitCode(std::string_view code) { return code == "312"; }

bool IsPaidBenefitCode(std::string_view code) {
  for (std::string_view c : {"313", "314", "332", "334"})
    if (code == c) return true;
  return IsCareBenefitCode(code) || IsMaternityBenefitCode(code);
}

bool IsBenefitCode(std::string_view code) {
  return !code.empty() && code[0] == '3' && code != kSickPayCode && code != "333";
}

CAmount MaternityOfMonthAsEarlierVersions(dao::CdbDatabase& db, std::int32_t employeeId, int month) {
  const PackedDate first = MakePackedDate(month / 12, month % 12 + 1, 1);
  const PackedDate last = PackedLastDayOfMonth(month / 12, month % 12 + 1);
  CAmount maternity;
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT typ, from_date, thru_date, amt FROM leave WHERE ee_id = ? AND from_date <= ? AND thru_date >= ?",
      dao::dbOpenSnapshot, dao::dbForwardOnly, {dao::Variant(employeeId), DateKey(last), DateKey(first)});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const std::string typ = ReadFieldText(rs, "typ", 3);
    if (!IsMaternityBenefitCode(typ)) continue;
    const PackedDate from = ReadPackedDate(rs, "from_date");
    const PackedDate thru = ReadPackedDate(rs, "thru_date");
    CAmount amt;
    GetAmountField(rs, "amt", amt);
    const int inMonth = PackedDateDiffDays(thru < last ? thru : last, from > first ? from : first) + 1;
    const int own = PackedDateDiffDays(thru, from) + 1;
    if (inMonth < own && own > 0)
      amt.MulDiv(static_cast<std::int16_t>(inMonth), static_cast<std::uint16_t>(std::min(own, 65535))).Round(2);
    maternity += amt;
  }
  return maternity;
}
