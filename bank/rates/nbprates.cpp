#include "bank/rates/nbprates.h"

#include <algorithm>
#include <cstring>

#include "bank/common/transaction.h"
#include "bank/rates/nbpclient.h"
#include "bank/rates/ratedates.h"
#include "base/dates/clock.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/daoconst.h"
#include "platform/dao/exception.h"

namespace dao = platform::dao;

namespace {

dao::CdbRecordset OpenNbp(dao::CdbDatabase& db, const char* index, bool readOnly) {
  dao::CdbRecordset rs = db.OpenRecordset("NBP", dao::dbOpenTable, readOnly ? dao::dbReadOnly : 0);
  rs.SetIndex(index);
  return rs;
}

// The date of the latest stored table (any currency) before the date; null
// when none.
CDate LatestNbpTableBefore(dao::CdbDatabase& db, const CDate& date) {
  dao::CdbRecordset rs = OpenNbp(db, "dt", true);
  rs.Seek("<", {RateDateKey(date)});
  CDate found;
  if (!rs.GetNoMatch()) GetDateField(rs, "dt", found);
  return found;
}

}  // namespace

std::uint32_t NbpRateEntry::GetRate() const {
  return (std::uint32_t{bytes[3]} & 0x0F) << 16 | std::uint32_t{bytes[4]} |
         std::uint32_t{bytes[5]} << 8;
}

bool NbpRateToCurrencyRate(std::string_view code, std::uint32_t rate, int log10,
                           CurrencyRate& out) {
  if (rate == 0 || log10 < 0 || log10 > kMaxNbpLog10) return false;
  out.Set(code, 0);
  out.mantissa = rate;
  out.decimals = static_cast<std::uint8_t>(4 + log10);
  return true;
}

bool MakeNbpRate(std::string_view code, std::uint64_t mantissa, int decimals, std::uint64_t units,
                 NbpRate& out) {
  int log10 = 0;
  for (; units > 1 && units % 10 == 0; units /= 10) ++log10;
  if (units != 1 || mantissa == 0) return false;
  // Four decimals per the quoted units; more decimals move into log10.
  while (decimals > 4 && mantissa % 10 == 0) {
    mantissa /= 10;
    --decimals;
  }
  // Checked before each step: a huge quotation must not wrap into a small rate.
  for (; decimals < 4; ++decimals) {
    if (mantissa > 99999999) return false;
    mantissa *= 10;
  }
  log10 += decimals - 4;
  if (log10 > kMaxNbpLog10 || mantissa > 99999999) return false;
  out.code = std::string(code);
  out.rate = static_cast<std::uint32_t>(mantissa);
  out.log10 = static_cast<std::uint8_t>(log10);
  return true;
}

int StoreNbpTables(dao::CdbDatabase& mainDb, const std::vector<NbpTable>& tables) {
  return RunInTransaction([&] {
    int added = 0;
    dao::CdbRecordset rs = OpenNbp(mainDb, "symbol", false);
    for (const NbpTable& table : tables) {
      for (const NbpRate& r : table.rates) {
        rs.Seek("=", {dao::Variant(r.code), RateDateKey(table.date)});
        if (!rs.GetNoMatch()) continue;
        rs.AddNew();
        WriteFieldDate(rs, "dt", &table.date);
        SetFieldString(rs, "symbol", r.code);
        SetFieldByte(rs, "log10", r.log10);
        SetFieldLong(rs, "rate", static_cast<std::int32_t>(r.rate));
        rs.Update();
        ++added;
      }
    }
    return added;
  });
}

bool ChangeStoredNbpRate(dao::CdbDatabase& mainDb, const CDate& date, const NbpRate& rate) {
  dao::CdbRecordset rs = OpenNbp(mainDb, "symbol", false);
  rs.Seek("=", {dao::Variant(rate.code), RateDateKey(date)});
  if (rs.GetNoMatch()) return false;
  rs.Edit();
  SetFieldByte(rs, "log10", rate.log10);
  SetFieldLong(rs, "rate", static_cast<std::int32_t>(rate.rate));
  rs.Update();
  return true;
}

bool FindStoredNbpRate(dao::CdbDatabase& mainDb, std::string_view code, const CDate& date,
                       CurrencyRate& out, CDate* tableDate) {
  if (date.IsNull() || code.size() != 3) return false;
  dao::CdbRecordset rs = OpenNbp(mainDb, "symbol", true);
  rs.Seek("<", {dao::Variant(code), RateDateKey(date)});
  if (rs.GetNoMatch()) return false;
  std::string symbol;
  ReadFieldString(rs, "symbol", &symbol);
  CDate dt;
  GetDateField(rs, "dt", dt);
  if (symbol != code || dt.IsNull() || dt < date.MinusDays(6)) return false;
  std::int32_t rate = 0;
  std::uint8_t log10 = 0;
  ReadFieldAsLong(rs, "rate", &rate);
  ReadFieldByte(rs, "log10", &log10);
  if (!NbpRateToCurrencyRate(code, static_cast<std::uint32_t>(rate), log10, out)) return false;
  if (tableDate) *tableDate = dt;
  return true;
}

std::vector<CDate> ReadNbpTableDates(dao::CdbDatabase& mainDb) {
  return ReadRateTableDates(mainDb, "NBP");
}

NbpTable ReadNbpTable(dao::CdbDatabase& mainDb, const CDate& date) {
  NbpTable table;
  table.date = date;
  ForEachRateOfDate(mainDb, "NBP", date, [&](dao::CdbRecordset& rs) {
    NbpRate r;
    std::int32_t rate = 0;
    ReadFieldString(rs, "symbol", &r.code);
    ReadFieldAsLong(rs, "rate", &rate);
    ReadFieldByte(rs, "log10", &r.log10);
    r.rate = static_cast<std::uint32_t>(rate);
    table.rates.push_back(std::move(r));
  });
  std::sort(table.rates.begin(), table.rates.end(),
            [](const NbpRate& a, const NbpRate& b) { return a.code < b.code; });
  return table;
}

bool FindNbpRate(std::string_view code, const CDate& date, CurrencyRate& out, CDate* tableDate) {
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db || date.IsNull()) return false;
  try {
    // Tables not stored yet: from the day after the latest stored one of the
    // window up to the day before the date, and no later than today.
    const CDate windowStart = date.MinusDays(6);
    CDate from = windowStart;
    const CDate latest = LatestNbpTableBefore(*db, date);
    if (!latest.IsNull() && latest >= windowStart) from = latest.MinusDays(-1);
    const CDate to = std::min(date.MinusDays(1), GetToday());
    if (from <= to) {
      std::vector<NbpTable> tables;
      RateFetch failure;
      if (FetchNbpTables(from, to, tables, &failure))
        StoreNbpTables(*db, tables);
      else
        ReportRateFetch(failure, "NBP");
    }
    return FindStoredNbpRate(*db, code, date, out, tableDate);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
