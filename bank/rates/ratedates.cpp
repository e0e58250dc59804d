#include "bank/rates/ratedates.h"

#include "database/fields/fieldhelpers.h"
#include "platform/dao/daoconst.h"

CDate ParseServiceDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < lengths[p]; ++i) {
      const char c = text[static_cast<std::size_t>(starts[p] + i)];
      if (c < '0' || c > '9') return {};
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  return CDate(parts[0], parts[1], parts[2]);
}

std::string_view TrimServiceText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsCurrencyCode(std::string_view code) {
  if (code.size() != 3) return false;
  for (char c : code)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

platform::dao::Variant RateDateKey(const CDate& date) {
  return platform::dao::Variant::Date(date.ToOleDateValue());
}

std::vector<CDate> ReadRateTableDates(platform::dao::CdbDatabase& mainDb, const char* table) {
  std::vector<CDate> dates;
  platform::dao::CdbRecordset rs =
      mainDb.OpenRecordset(table, platform::dao::dbOpenTable, platform::dao::dbReadOnly);
  rs.SetIndex("dt");
  if (rs.GetEOF()) return dates;
  for (rs.MoveLast(); !rs.GetBOF(); rs.MovePrevious()) {
    CDate dt;
    GetDateField(rs, "dt", dt);
    if (!dt.IsNull() && (dates.empty() || dates.back() != dt)) dates.push_back(dt);
  }
  return dates;
}

void ForEachRateOfDate(platform::dao::CdbDatabase& mainDb, const char* table, const CDate& date,
                       const std::function<void(platform::dao::CdbRecordset&)>& row) {
  if (date.IsNull()) return;
  platform::dao::CdbRecordset rs =
      mainDb.OpenRecordset(table, platform::dao::dbOpenTable, platform::dao::dbReadOnly);
  rs.SetIndex("dt");
  for (rs.Seek(">=", {RateDateKey(date)}); !rs.GetNoMatch() && !rs.GetEOF(); rs.MoveNext()) {
    CDate dt;
    GetDateField(rs, "dt", dt);
    if (dt != date) break;
    row(rs);
  }
}
