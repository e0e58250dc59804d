#include "upgrade/restructure/currencyfiles.h"

#include <functional>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/app/appfiles.h"
#include "base/dates/calendar.h"
#include "base/text/outsidevalue.h"
#include "database/fields/fieldhelpers.h"
#include "database/legacy/recordmanager.h"
#include "database/restructure/recordlayout.h"

namespace dao = platform::dao;

namespace {

// The record sizes and the room for rate entries of one record.
constexpr int kWalutyRecord = 131;
constexpr int kKursyRecord = 607;
constexpr int kEcbxRecord = 605;
constexpr int kRateSlots = 100;
constexpr int kPayonactRecord = 38;

// One record of a legacy file being converted: its file and number, for the
// refusal of a value it cannot hold.
struct LegacyPlace {
  std::string path;
  int record = 0;  // from 1, in the order of key 1

  // A value that is not what its field holds: the file is damaged, told with
  // the record, the field and the value; nothing of it is made up.
  [[noreturn]] void Damaged(const char* field, const std::string& value, const char* reason) const {
    throw RecordFileError(kRecDamaged, DescribeUnreadValue(path + ", rekord " + std::to_string(record) + ", pole " +
                                                               field,
                                                           value, ReadAnswer::NotRead(reason)));
  }
  // A date field: 0 (no date) or a day that exists, written as the old
  // program wrote it.
  void Date(dao::CdbRecordset& rs, const char* field, const unsigned char* at) const {
    const auto packed = static_cast<PackedDate>(ReadLegacy<std::uint32_t>(at));
    const int year = PackedYear(packed), month = PackedMonth(packed), day = PackedDay(packed);
    if (packed != 0 && (year < 100 || !IsValidDate(year, month, day)))
      Damaged(field, std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day),
              "nie ma takiego dnia");
    WriteLegacyDate(rs, field, at);
  }
};

// The rows of one file's records in its table; nothing when the file is missing.
void ConvertFile(dao::CdbDatabase& main, const std::string& folder, const char* name,
                 const char* table, int size,
                 const std::function<void(dao::CdbRecordset&, const unsigned char*, const LegacyPlace&)>& convert) {
  dao::CdbRecordset rs = main.OpenRecordset(table, dao::dbOpenTable);
  LegacyPlace place{FindFileNoCase(folder, name), 0};
  ForEachLegacyRecord(folder, name, size, [&](const unsigned char* record) {
    ++place.record;
    convert(rs, record, place);
  });
  rs.Close();
}

// One row per rate entry in use of a record (its date first, the count at
// countAt, 6-byte entries from entriesAt; a count above the slots is a
// damaged file); fill sets the entry's own fields.
void ConvertRates(dao::CdbRecordset& rs, const unsigned char* record, const LegacyPlace& place, int countAt,
                  int entriesAt, void (*fill)(dao::CdbRecordset&, const unsigned char* entry)) {
  if (record[countAt] > kRateSlots)
    place.Damaged("liczba kursów", std::to_string(record[countAt]), "więcej niż 100 miejsc rekordu");
  for (int j = 0, n = record[countAt]; j < n; ++j) {
    rs.AddNew();
    place.Date(rs, "dt", record);
    fill(rs, record + entriesAt + 6 * j);
    rs.Update();
  }
}

}  // namespace

void ConvertCurrencyFiles(dao::CdbDatabase& main, const std::string& folder) {
  ConvertFile(main, folder, "waluty.tsu", "waluty", kWalutyRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r, const LegacyPlace&) {
                rs.AddNew();
                SetFieldString(rs, "symbol", LegacyText(r, 3));
                SetFieldString(rs, "name", LegacyText(r + 3, 127));  // at most 127 characters
                rs.Update();
              });
  ConvertFile(main, folder, "kursy.tsu", "NBP", kKursyRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r, const LegacyPlace& place) {
                ConvertRates(rs, r, place, 6, 7, [](dao::CdbRecordset& row, const unsigned char* e) {
                  SetFieldString(row, "symbol", LegacyText(e, 3));
                  SetFieldByte(row, "log10", e[3] >> 4);
                  SetFieldLong(row, "rate",
                               static_cast<std::int32_t>((e[3] & 0x0F) << 16 |
                                                         ReadLegacy<std::uint16_t>(e + 4)));
                });
              });
  ConvertFile(main, folder, "ecbx.tsu", "ECB", kEcbxRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r, const LegacyPlace& place) {
                ConvertRates(rs, r, place, 4, 5, [](dao::CdbRecordset& row, const unsigned char* e) {
                  SetFieldString(row, "symbol", UnpackCurrencyCode(ReadLegacy<std::uint16_t>(e)));
                  SetFieldLong(row, "rate", ReadLegacy<std::int32_t>(e + 2));
                });
              });
}

void ConvertPaymentsOnAccountFile(dao::CdbDatabase& firm, const std::string& firmFolder) {
  ConvertFile(firm, firmFolder, "payonact.tsu", "payonact", kPayonactRecord,
              [](dao::CdbRecordset& rs, const unsigned char* r, const LegacyPlace& place) {
                CurrencyRate rate;
                rate.FromStored(r + 29);
                rs.AddNew();
                SetFieldByte(rs, "way", r[0]);
                SetFieldString(rs, "VATN", LegacyText(r + 1, 15));
                place.Date(rs, "pay_date", r + 17);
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
