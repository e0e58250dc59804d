/*
 * Keeps one answer per number in two tables of the main database and gives it back only on the day
 * it was stored. Both public pairs run through ReadToday and WriteToday, which differ only in the
 * CacheTable they get. Failures are silent: a read gives no value and a write is dropped.
 */
#include "firms/net/lookupcache.h"

#include <string>

#include "base/dates/clock.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

namespace {

using platform::dao::CdbException;
using platform::dao::CdbRecordset;
using platform::dao::Variant;

// key names both the field and the index that Seek uses, so the two must carry the same name in
// the table.
struct CacheTable {
  const char* table;
  const char* key;  // the field and its primary index
  const char* value;
};

constexpr CacheTable kViesTable{"VIES", "VATN", "valid"};
constexpr CacheTable kStatusTable{"ppuslugi", "NIP", "status"};

// The stored value of the key when it was stored today.
std::optional<Variant> ReadToday(const CacheTable& t, std::string_view key) {
  platform::dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return std::nullopt;
  try {
    CdbRecordset rs = db->OpenRecordset(t.table, platform::dao::dbOpenTable);
    rs.SetIndex(t.key);
    rs.Seek("=", {Variant(std::string(key))});
    if (rs.GetNoMatch()) return std::nullopt;
    // The date is compared for equality, so a row dated later than today, after a clock change, is
    // not used either.
    if (DateFromVariant(rs.GetField("dt")) != GetToday()) return std::nullopt;
    return rs.GetField(t.value);
  } catch (const CdbException&) {
    return std::nullopt;
  }
}

void WriteToday(const CacheTable& t, std::string_view key, const Variant& value) {
  platform::dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return;
  try {
    CdbRecordset rs = db->OpenRecordset(t.table, platform::dao::dbOpenTable);
    rs.SetIndex(t.key);
    rs.Seek("=", {Variant(std::string(key))});
    // An existing row is overwritten, so a number keeps a single row and yesterday's answer gives
    // way to today's.
    if (rs.GetNoMatch()) {
      rs.AddNew();
      rs.SetField(t.key, Variant(std::string(key)));
    } else {
      rs.Edit();
    }
    const CDate today = GetToday();
    WriteFieldDate(rs, "dt", &today);
    rs.SetField(t.value, value);
    rs.Update();
  } catch (const CdbException&) {
    // Not kept: the next check asks the service again.
  }
}

}  // namespace

std::optional<bool> ReadViesAnswer(std::string_view vatNumber) {
  const std::optional<Variant> v = ReadToday(kViesTable, vatNumber);
  // A Null or a value of another type counts as no answer, so it is never read as false.
  if (!v || v->vt() != platform::dao::VT_BOOL) return std::nullopt;
  return v->boolVal();
}

void StoreViesAnswer(std::string_view vatNumber, bool valid) {
  WriteToday(kViesTable, vatNumber, Variant::Bool(valid));
}

std::optional<int> ReadVatStatusAnswer(std::string_view nipDigits) {
  const std::optional<Variant> v = ReadToday(kStatusTable, nipDigits);
  if (!v || v->vt() != platform::dao::VT_UI1) return std::nullopt;
  const int status = static_cast<int>(v->bVal());
  // A stored byte outside 1 to 3, such as 0, counts as no answer and the service is asked again.
  if (status < 1 || status > 3) return std::nullopt;
  return status;
}

void StoreVatStatusAnswer(std::string_view nipDigits, int status) {
  WriteToday(kStatusTable, nipDigits, Variant::Byte(static_cast<std::uint8_t>(status)));
}
