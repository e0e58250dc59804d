#include "upgrade/restructure/currencyfiles.h"

#include <algorithm>
#include <functional>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "database/fields/fieldhelpers.h"
#include "database/restructure/recordlayout.h"

namespace dao = platform::dao;

namespace {

// The record sizes and the room for rate entries of one record.
constexpr int kWalutyRecord = 131;
constexpr int kKursyRecord = 607;
constexpr int kEcbxRecord = 605;
constexpr int kRateSlots = 100;
constexpr int kPayonactRecord = 38;

// The rows of one file's records in its table; nothing when the file is missing.
void ConvertFile(dao::CdbDatabase& main, const std::string& folder, const char* name,
                 const char* table, int size,
                 const std::function<void(dao::CdbRecordset&, const unsigned char*)>& convert) {
  dao::CdbRecordset rs = main.OpenRecordset(table, dao::dbOpenTable);
  ForEachLegacyRecord(folder, name, size,
                      [&](const unsigned char* record) { convert(rs, record); });
  rs.Close();
}

// One row per rate entry in use of a record (its date first, the count at
// countAt, 6-byte entries from entriesAt; a count above the slots converts
// the slots); fill sets the entry's own fields.
void ConvertRates(dao::CdbRecordset& rs, const unsigned char* record, int countAt, int entriesAt,
                  void (*fill)(dao::CdbRecordset&, const unsigned char* entry)) {
  for (int j = 0, n = std::min<int>(record[countAt], kRateSlots); j < n; ++j) {
    rs.AddNew();
    WriteLegacyDate(rs, "dt", record);
    fill(rs, record + entriesAt + 6 * j);
    rs.Update();
  }
}

}  // namespace

void ConvertCurrencyFiles(dao::CdbDatabase& main, const std::string& folder) {
  ConvertFile(main, folder, "waluty.tsu", "waluty", kWalutyRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r) {
                rs.AddNew();
                SetFieldString(rs, "symbol", LegacyText(r, 3));
                SetFieldString(rs, "name", LegacyText(r + 3, 127));  // at most 127 characters
                rs.Update();
              });
  ConvertFile(main, folder, "kursy.tsu", "NBP", kKursyRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r) {
                ConvertRates(rs, r, 6, 7, [](dao::CdbRecordset& row, const unsigned char* e) {
                  SetFieldString(row, "symbol", LegacyText(e, 3));
                  SetFieldByte(row, "log10", e[3] >> 4);
                  SetFieldLong(row, "rate",
                               static_cast<std::int32_t>((e[3] & 0x0F) << 16 |
                                                         ReadLegacy<std::uint16_t>(e + 4)));
                });
              });
  ConvertFile(main, folder, "ecbx.tsu", "ECB", kEcbxRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r) {
                ConvertRates(rs, r, 4, 5, [](dao::CdbRecordset& row, const unsigned char* e) {
                  SetFieldString(row, "symbol", UnpackCurrencyCode(ReadLegacy<std::uint16_t>(e)));
                  SetFieldLong(row, "rate", ReadLegacy<std::int32_t>(e + 2));
                });
              });
}

void ConvertPaymentsOnAccountFile(dao::CdbDatabase& firm, const std::string& firmFolder) {
  ConvertFile(firm, firmFolder, "payonact.tsu", "payonact", kPayonactRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r) {
                CurrencyRate rate;
                rate.FromStored(r + 29);
                rs.AddNew();
                SetFieldByte(rs, "way", r[0]);
                SetFieldString(rs, "VATN", LegacyText(r + 1, 15));
                WriteLegacyDate(rs, "pay_date", r + 17);
                const CAmount amount = CAmount::FromRaw(ReadLegacy<std::int64_t>(r + 21));
                WriteFieldAmount(rs, "pay_amt", &amount);
                SetFieldString(rs, "cy_code", rate.Code());
                SetFieldLong(rs, "cy_rate", static_cast<std::int32_t>(rate.mantissa));
                SetFieldByte(rs, "cy_dec", rate.decimals);
                WriteFieldBool(rs, "ECB", ReadLegacy<std::uint16_t>(r + 29) == 0xFFFF);
                SetFieldByte(rs, "method", r[37]);
                rs.Update();
              });
}
