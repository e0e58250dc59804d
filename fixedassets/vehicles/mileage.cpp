#include "fixedassets/vehicles/mileage.h"

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "firms/blockfields.h"
#include "fixedassets/assets/assetrow.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

PackedDate RowDate(const dao::CdbRecordset& rs) { return PackedFromVariant(rs.FieldValue("DATA")); }

std::string RowText(const dao::CdbRecordset& rs, const char* field) {
  std::string s;
  TextFromVariant(rs.FieldValue(field), s);
  return s;
}

}  // namespace

bool MileageRange::NumberIs(const std::string& number) const {
  return SameVehicle(number, number_);
}

template <class Move>
bool MileageRange::Try(Move move) {
  try {
    return move();
  } catch (const dao::CdbException&) {
    return false;
  }
}

bool MileageRange::First() {
  return Try([&] {
    rs_.Seek(">=", {dao::Variant(number_), DateVariant(first_)});
    return !rs_.GetNoMatch() && NumberIs(RowText(rs_, "PZD_NR")) && RowDate(rs_) <= last_;
  });
}

bool MileageRange::Last() {
  return Try([&] {
    rs_.Seek("<=", {dao::Variant(number_), DateVariant(last_)});
    return !rs_.GetNoMatch() && NumberIs(RowText(rs_, "PZD_NR")) && RowDate(rs_) >= first_;
  });
}

bool MileageRange::Next() {
  return Try([&] {
    rs_.MoveNext();
    return !rs_.GetEOF() && NumberIs(RowText(rs_, "PZD_NR")) && RowDate(rs_) <= last_;
  });
}

bool MileageRange::Prev() {
  return Try([&] {
    rs_.MovePrevious();
    return !rs_.GetBOF() && NumberIs(RowText(rs_, "PZD_NR")) && RowDate(rs_) >= first_;
  });
}

bool MileageRange::PositionValid() {
  try {
    if (rs_.GetBOF() && rs_.GetEOF()) return false;
    if (rs_.GetEOF()) return Last();
    if (rs_.GetBOF()) return First();
    const std::string number = RowText(rs_, "PZD_NR");
    if (NumberIs(number)) {
      const PackedDate date = RowDate(rs_);
      if (date > last_) return Last();
      if (date >= first_) return true;
      return First();
    }
    // A row of another number: after the range goes to its last row, before
    // it to its first.
    return platform::win::ComparePolish(number, number_) > 0 ? Last() : First();
  } catch (const dao::CdbException& e) {
    if (e.Number() != dao::err::kNoCurrentRecord) ShowDaoError(e);
    return false;
  }
}

void MileageRange::Read(TripRow& out, const MileageRateCalendar& calendar) const {
  out.date = RowDate(rs_);
  out.route = RowText(rs_, "TRASA");
  out.purpose = RowText(rs_, "CEL");
  out.distance = LongFromVariant(rs_.FieldValue("DYSTANS"));
  out.rate = calendar.RateOn(out.date);
  out.value = TripValue(out.rate, out.distance);
}

dao::CdbRecordset OpenMileageTable(dao::CdbDatabase& db) {
  dao::CdbRecordset rs = db.OpenRecordset("F1", dao::dbOpenTable);
  rs.SetIndex("Index1");
  return rs;
}

std::vector<TripRow> ReadMonthTrips(dao::CdbRecordset& f1, const MileageRecordKey& key,
                                    const MileageRateCalendar& calendar) {
  std::vector<TripRow> rows;
  MileageRange range(f1, key.registration, key.FirstDay(), key.LastDay());
  for (bool on = range.First(); on; on = range.Next()) {
    TripRow row;
    range.Read(row, calendar);
    rows.push_back(std::move(row));
  }
  return rows;
}

CAmount MonthTotal(dao::CdbRecordset& f1, const MileageRecordKey& key,
                   const MileageRateCalendar& calendar) {
  CAmount total;
  for (const TripRow& t : ReadMonthTrips(f1, key, calendar)) total += t.value;
  return total;
}

CAmount WriteTrip(dao::CdbRecordset& f1, bool isNew, const MileageRecordKey& key, std::int16_t kind,
                  const MileageEntry& entry, const MileageRateCalendar& calendar) {
  const PackedDate date = MakePackedDate(key.year, key.month, entry.day);
  const CAmount rate = calendar.RateOn(date);
  const CAmount value = TripValue(rate, entry.distance);
  if (isNew)
    f1.AddNew();
  else
    f1.Edit();
  f1.SetField("DATA", DateVariant(date));
  f1.SetField("PZD_NR", dao::Variant(key.registration));
  f1.SetField("PZD_RODZAJ", dao::Variant(kind));
  f1.SetField("TRASA", TextToVariantOrNull(entry.route));
  f1.SetField("CEL", TextToVariantOrNull(entry.purpose));
  f1.SetField("DYSTANS", dao::Variant(static_cast<std::int32_t>(entry.distance)));
  f1.SetField("STAWKA", dao::Variant::Currency(rate.GetRaw()));
  f1.SetField("WARTOSC", dao::Variant::Currency(value.GetRaw()));
  f1.Update();
  f1.SetBookmark(f1.GetLastModified());
  return value;
}

MileageEntry EntryOfTrip(const TripRow& trip) {
  MileageEntry e;
  e.day = static_cast<std::uint8_t>(PackedDay(trip.date));
  e.route = CutToBlockWidth(trip.route, MileageEntry::kTextWidth);
  e.purpose = CutToBlockWidth(trip.purpose, MileageEntry::kTextWidth);
  e.distance = static_cast<std::uint16_t>(trip.distance);
  return e;
}

RouteTemplate ReadRouteTemplate(const dao::CdbRecordset& rs) {
  RouteTemplate t;
  t.name = RowText(rs, "NAZWA");
  t.route = RowText(rs, "TRASA");
  t.purpose = RowText(rs, "CEL");
  t.distance = LongFromVariant(rs.FieldValue("DYSTANS"));
  return t;
}

void WriteRouteTemplate(dao::CdbRecordset& rs, bool isNew, const RouteTemplate& t) {
  if (isNew)
    rs.AddNew();
  else
    rs.Edit();
  rs.SetField("NAZWA", dao::Variant(t.name));
  rs.SetField("TRASA", TextToVariantOrNull(t.route));
  rs.SetField("CEL", TextToVariantOrNull(t.purpose));
  rs.SetField("DYSTANS", dao::Variant(t.distance));
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
}

void ApplyRouteTemplate(TripFields& current, const TripFields& from, const TemplateQuestion& ask) {
  // One text field: empty or equal takes the template's, else the question.
  const auto text = [&](std::string& mine, const std::string& theirs, const char* field) {
    if (mine.empty() || mine == theirs) {
      mine = theirs;
      return 'T';
    }
    const char answer = ask(field, mine, theirs);
    if (answer == 'T' || answer == 'W') mine = theirs;
    return answer;
  };
  char a = text(current.purpose, from.purpose, "<Cel>");
  if (a == 'W') {
    current = from;
    return;
  }
  if (a == 0) return;
  a = text(current.route, from.route, "<Trasa>");
  if (a == 'W') {
    current = from;
    return;
  }
  if (a == 0) return;
  if (current.distance == 0) {
    current.distance = from.distance;
  } else if (current.distance != from.distance) {
    a = ask("<Dystans>", std::to_string(current.distance), std::to_string(from.distance));
    if (a == 'T' || a == 'W') current.distance = from.distance;
  }
}

bool RateRow::AllZero() const {
  for (const CAmount& r : rates)
    if (!r.IsZero()) return false;
  return true;
}

dao::CdbRecordset OpenRateTable(dao::CdbDatabase& main) {
  dao::CdbRecordset rs = main.OpenRecordset("B2", dao::dbOpenTable);
  rs.SetIndex("DATA");
  return rs;
}

RateRow ReadRateRow(const dao::CdbRecordset& rs) {
  RateRow row;
  row.date = RowDate(rs);
  for (int k = 1; k <= kVehicleKinds; ++k)
    row.rates[static_cast<std::size_t>(k - 1)] =
        AmountFromVariant(rs.FieldValue("STAWKA_" + std::to_string(k)));
  return row;
}

void WriteRateRow(dao::CdbRecordset& rs, bool isNew, const RateRow& row) {
  if (isNew)
    rs.AddNew();
  else
    rs.Edit();
  rs.SetField("DATA", DateVariant(row.date));
  for (int k = 1; k <= kVehicleKinds; ++k)
    rs.SetField("STAWKA_" + std::to_string(k),
                dao::Variant::Currency(row.rates[static_cast<std::size_t>(k - 1)].GetRaw()));
  rs.Update();
  rs.SetBookmark(rs.GetLastModified());
}
