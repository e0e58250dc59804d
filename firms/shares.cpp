#include "firms/shares.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <numeric>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/ownerrecord.h"

namespace dao = platform::dao;

namespace {

// One row of WslXFrm or WslXZrd.
struct ShareRow {
  std::int32_t sourceId = 0;
  std::int32_t ownerId = 0;
  int from = 0;  // month keys, year * 12 + month - 1
  int to = 0;
  ShareRatio share;

  bool Covers(int key) const { return from <= key && key <= to; }
};

ShareRow ReadShareRow(dao::CdbRecordset& rs, const char* sourceColumn) {
  ShareRow row;
  std::int16_t fromYear = 0, toYear = 0, numerator = 0, denominator = 0;
  std::uint8_t fromMonth = 0, toMonth = 0, percent = 0;
  ReadFieldAsLong(rs, sourceColumn, &row.sourceId);
  ReadFieldAsLong(rs, "WSL_ID", &row.ownerId);
  ReadFieldAsShort(rs, "OD_ROK", &fromYear);
  ReadFieldByte(rs, "OD_MSC", &fromMonth);
  ReadFieldAsShort(rs, "DO_ROK", &toYear);
  ReadFieldByte(rs, "DO_MSC", &toMonth);
  ReadFieldBool(rs, "PROCENT", &percent);
  ReadFieldAsShort(rs, "LICZNIK", &numerator);
  ReadFieldAsShort(rs, "MIANOWNIK", &denominator);
  row.from = fromYear * 12 + fromMonth - 1;
  // A row without an end runs on.
  row.to = toYear == 0 ? 1 << 30 : toYear * 12 + toMonth - 1;
  row.share = {percent, numerator, denominator};
  return row;
}

// Visits the rows of the source (and owner, when not 0) on index Index1 in
// its order; visit returns false to stop.
void ForEachShareRow(dao::CdbRecordset& rs, const char* sourceColumn, std::int32_t sourceId,
                     std::int32_t ownerId, const std::function<bool(const ShareRow&)>& visit) {
  if (ownerId)
    rs.Seek(">=", {dao::Variant(sourceId), dao::Variant(ownerId)});
  else
    rs.Seek(">=", {dao::Variant(sourceId)});
  if (rs.GetNoMatch()) return;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    const ShareRow row = ReadShareRow(rs, sourceColumn);
    if (row.sourceId != sourceId || (ownerId && row.ownerId != ownerId)) return;
    if (!visit(row)) return;
  }
}

// Visits the firm's rows of WslXFrm in the order of index Index1, by a
// statement the main database's connection keeps (a settlement of every firm
// asks): a table recordset prepared its walk anew for each firm.
void ForEachFirmShareRow(dao::CdbDatabase& db, std::int32_t firmId,
                         const std::function<bool(const ShareRow&)>& visit) {
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT FRM_ID, WSL_ID, OD_ROK, OD_MSC, DO_ROK, DO_MSC, PROCENT, LICZNIK, MIANOWNIK FROM "
      "WslXFrm "
      "WHERE FRM_ID = ? ORDER BY WSL_ID, OD_ROK, OD_MSC, rowid",
      dao::dbOpenForwardOnly, dao::dbReadOnly, {dao::Variant(firmId)});
  for (; !rs.GetEOF(); rs.MoveNext())
    if (!visit(ReadShareRow(rs, "FRM_ID"))) return;
}

std::string FormatShareFixed(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

double PercentOf(const ShareRatio& s) {
  return s.denominator == 0 ? 0.0 : static_cast<double>(s.numerator) * 100.0 / s.denominator;
}

}  // namespace

double ShareRatio::ToDouble() const {
  if (percent) return numerator / 100.0;
  return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator;
}

std::string ShareRatio::Format(bool asPercent) const {
  char buffer[64];
  if (percent || asPercent) {
    const long long hundredths =
        denominator == 0 ? 0 : static_cast<long long>(numerator) * 10000 / denominator;
    if (hundredths % 100 == 0)
      std::snprintf(buffer, sizeof buffer, "%lld%%", hundredths / 100);
    else
      std::snprintf(buffer, sizeof buffer, "%lld,%02lld%%", hundredths / 100,
                    std::llabs(hundredths % 100));
    return buffer;
  }
  if (numerator == denominator) return "1";
  std::snprintf(buffer, sizeof buffer, "%ld/%ld", static_cast<long>(numerator),
                static_cast<long>(denominator));
  return buffer;
}

std::string ShareRatio::FormatPercent(int mode) const {
  std::string text = FormatShareFixed(PercentOf(*this), mode == 2 ? 2 : 6);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text.empty() || text == "-") return "0";
  return text;
}

std::string ShareRatio::FormatPercentComma() const {
  std::string text = FormatShareFixed(PercentOf(*this), 2);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

bool ShareRatio::ParsePercent(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  long long digits = 0;
  long long scale = 100;
  bool seenPoint = false, seenDigit = false;
  for (char c : text) {
    if (c == '.' || c == ',') {
      if (seenPoint) return false;
      seenPoint = true;
    } else if (c >= '0' && c <= '9') {
      if (digits > 100000000000LL) return false;
      digits = digits * 10 + (c - '0');
      if (seenPoint) scale *= 10;
      seenDigit = true;
    } else {
      return false;
    }
    if (scale > 1000000000000LL) return false;
  }
  if (!seenDigit) return false;
  const long long divisor = std::gcd(digits, scale);
  const long long num = digits / divisor, den = scale / divisor;
  if (num > INT16_MAX || den > INT16_MAX) return false;
  *this = {0, static_cast<std::int32_t>(num), static_cast<std::int32_t>(den)};
  return true;
}

bool GetOwnerShareInFirm(std::int32_t firmId, OwnerRecord* owner, std::int32_t* ownerId, bool* failed) {
  if (failed) *failed = false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  std::int32_t sole = 0;
  bool rows = false, ok = true;
  try {
    ForEachFirmShareRow(*db, firmId, [&](const ShareRow& row) {
      if ((rows && row.ownerId != sole) || row.share.numerator < row.share.denominator) {
        ok = false;
        return false;
      }
      rows = true;
      sole = row.ownerId;
      return true;
    });
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    if (failed) *failed = true;
    return false;
  }
  if (!rows || !ok) return false;
  if (owner && !owner->Load(sole)) owner->Init();
  if (ownerId) *ownerId = sole;
  return true;
}

int LoadFirmOwnerShares(std::int32_t firmId, int year, int month, int capacity,
                        std::int32_t* ownerIds, std::string* shareTexts, bool* failed) {
  if (failed) *failed = false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db || capacity <= 0) return 0;
  const int key = year * 12 + month - 1;
  int count = 0;
  try {
    ForEachFirmShareRow(*db, firmId, [&](const ShareRow& row) {
      if (!row.Covers(key) || row.share.numerator == 0) return true;
      if (std::find(ownerIds, ownerIds + count, row.ownerId) != ownerIds + count) return true;
      ownerIds[count] = row.ownerId;
      if (shareTexts) shareTexts[count] = row.share.Format();
      return ++count < capacity;
    });
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    if (failed) *failed = true;
  }
  return count;
}

void ReadOwnerSourceShares(dao::CdbRecordset& shares, std::int32_t sourceId, std::int32_t ownerId,
                           int year, ShareRatio out[13], bool isFirm) {
  std::fill(out, out + 13, ShareRatio::None());
  ForEachShareRow(shares, isFirm ? "FRM_ID" : "ZRD_ID", sourceId, ownerId,
                  [&](const ShareRow& row) {
                    for (int i = 0; i < 13; ++i)
                      if (row.Covers(year * 12 + i)) out[i] = row.share;
                    return true;
                  });
}

CAmount ShareOfAmount(CAmount amount, const ShareRatio& share) {
  if (amount.IsNull()) return amount;
  const std::int64_t den = share.percent ? 100 : share.denominator;
  if (share.numerator == 0) return CAmount();
  if (den <= 0) return CAmount::Null();
  if (share.numerator == den) return amount;
  const __int128 part = static_cast<__int128>(amount.GetRaw()) * share.numerator / den;
  if (part > INT64_MAX || part <= INT64_MIN) return CAmount::Null();
  return CAmount::FromRaw(static_cast<std::int64_t>(part)).Round(2);
}

CAmount SumZrdStatIncome(const CAmount amounts[12], const ShareRatio shares[], int monthCount) {
  CAmount total;
  monthCount = std::clamp(monthCount, 0, 12);
  for (int i = 0; i < monthCount;) {
    CAmount run;
    int j = i;
    for (; j < monthCount && shares[j].Equals(shares[i]); ++j) run += amounts[j];
    run = ShareOfAmount(run, shares[i]);
    total += run;
    i = j;
  }
  return total.Round(2);
}

std::string SourceSumName(std::string_view source, bool costs) {
  return std::string(costs ? "Suma kosztów" : "Suma przychodów") + " źródła „" + std::string(source) + "”";
}

std::uint16_t ActiveMonthsOfRange(int year, PackedDate start, PackedDate end) {
  const int first = start ? PackedYear(start) * 12 + PackedMonth(start) - 1 : 0;
  const int last = end ? PackedYear(end) * 12 + PackedMonth(end) - 1 : 1 << 30;
  std::uint16_t mask = 0;
  for (int i = 0; i < 13; ++i) {
    const int key = year * 12 + i;
    if (key >= first && key <= last) mask |= static_cast<std::uint16_t>(1u << i);
  }
  return mask;
}
