#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "fixedassets/vehicles/vehicledata.h"
#include "platform/dao/dao.h"

// The mileage record of a firm (F1), its route templates (F1_wzor) and the
// rate table (B2): the rows as the windows read and write them. Database
// errors pass to the caller unless a function says otherwise.

// One trip with the rate and value computed afresh from the rate table (the
// stored STAWKA and WARTOSC are never read back).
struct TripRow {
  PackedDate date = 0;
  std::string route;
  std::string purpose;
  std::int32_t distance = 0;
  CAmount rate;
  CAmount value;
};

// The trips of one vehicle in one month over F1 on Index1: the moves of the
// mileage record's list. A database error inside a move counts as "not
// found"; PositionValid shows it (but "no current record").
class MileageRange {
 public:
  MileageRange(platform::dao::CdbRecordset& rs, std::string number, PackedDate first,
               PackedDate last)
      : rs_(rs), number_(std::move(number)), first_(first), last_(last) {}

  bool First();
  bool Last();
  bool Next();
  bool Prev();
  bool PositionValid();
  // The current row, rated by the calendar.
  void Read(TripRow& out, const MileageRateCalendar& calendar) const;

 private:
  bool NumberIs(const std::string& number) const;
  template <class Move>
  bool Try(Move move);

  platform::dao::CdbRecordset& rs_;
  std::string number_;
  PackedDate first_, last_;
};

// Opens F1 of the firm database as a table on Index1.
platform::dao::CdbRecordset OpenMileageTable(platform::dao::CdbDatabase& db);
// The month's trips of the key's vehicle in index order.
std::vector<TripRow> ReadMonthTrips(platform::dao::CdbRecordset& f1, const MileageRecordKey& key,
                                    const MileageRateCalendar& calendar);
// The sum of the month's trip values.
CAmount MonthTotal(platform::dao::CdbRecordset& f1, const MileageRecordKey& key,
                   const MileageRateCalendar& calendar);
// Writes the trip as a new row or over the current row: the date of the
// entry's day in the key's month, the key's number, the kind, and the rate
// and value of the day; the row written becomes current. Its value.
CAmount WriteTrip(platform::dao::CdbRecordset& f1, bool isNew, const MileageRecordKey& key,
                  std::int16_t kind, const MileageEntry& entry,
                  const MileageRateCalendar& calendar);
// The entry of a trip row: its day, route and purpose cut to 50 characters,
// its distance.
MileageEntry EntryOfTrip(const TripRow& trip);

// A route template of F1_wzor.
struct RouteTemplate {
  std::string name;
  std::string route;
  std::string purpose;
  std::int32_t distance = 0;
};
RouteTemplate ReadRouteTemplate(const platform::dao::CdbRecordset& rs);
// Adds a row (isNew) or rewrites the current one; it becomes current.
void WriteRouteTemplate(platform::dao::CdbRecordset& rs, bool isNew, const RouteTemplate& t);

// What a trip dialog holds of a template's fields.
struct TripFields {
  std::string purpose;
  std::string route;
  std::int32_t distance = 0;
};
// The question of one field ("<Cel>", "<Trasa>", "<Dystans>", the current
// text and the template's): 'T', 'N', 'W' ("Tak na wszystkie"), or 0 for
// "Anuluj".
using TemplateQuestion =
    std::function<char(const std::string& field, const std::string& from, const std::string& to)>;
// Applies a template field by field: an empty or equal field takes the
// template's, another is asked about.
void ApplyRouteTemplate(TripFields& current, const TripFields& from, const TemplateQuestion& ask);

// A row of the rate table B2.
struct RateRow {
  PackedDate date = 0;
  std::array<CAmount, kVehicleKinds> rates{};  // STAWKA_1 .. STAWKA_4
  bool AllZero() const;
};
platform::dao::CdbRecordset OpenRateTable(platform::dao::CdbDatabase& main);
RateRow ReadRateRow(const platform::dao::CdbRecordset& rs);
void WriteRateRow(platform::dao::CdbRecordset& rs, bool isNew, const RateRow& row);
