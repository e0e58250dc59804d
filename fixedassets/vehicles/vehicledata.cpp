#include "fixedassets/vehicles/vehicledata.h"

#include <algorithm>

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/blockfields.h"
#include "fixedassets/assets/assetrow.h"
#include "platform/win/collate.h"

namespace dao = platform::dao;

namespace {

const char* KindEntry(const char* const (&texts)[kVehicleKinds], int kind) {
  return kind >= 1 && kind <= kVehicleKinds ? texts[kind - 1] : "";
}

}  // namespace

std::string VehicleKindText(int kind) {
  static const char* const kTexts[] = {"Samochód osob. <=900 ccm", "Samochód osob. >900 ccm",
                                       "Motocykl", "Motorower"};
  return KindEntry(kTexts, kind);
}

std::string VehicleChoiceText(int kind) {
  static const char* const kTexts[] = {"samoch. do 900 ccm", "samoch. >900 ccm", "motocykl",
                                       "motorower"};
  return KindEntry(kTexts, kind);
}

std::string VehicleRateHeading(int kind) {
  static const char* const kTexts[] = {"<=900 ccm", ">900 ccm", "motocykl", "motorower"};
  return KindEntry(kTexts, kind);
}

std::string VehicleKindLine(int kind) {
  if (kind == 4) return "(motorower)";
  if (kind == 3) return "(motocykl)";
  return std::string("(samochód osobowy o pojemności silnika ") +
         (kind == 1 ? "do 900 ccm)" : "powyżej 900 ccm)");
}

bool MileageRateCalendar::Fill(std::int16_t kind, PackedDate first, PackedDate last) {
  dao::CdbDatabase* main = GetMainDatabase();
  if (!main) return false;
  try {
    FillFrom(*main, kind, first, last);
    return true;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

void MileageRateCalendar::FillFrom(dao::CdbDatabase& main, std::int16_t kind, PackedDate first,
                                   PackedDate last) {
  dao::CdbRecordset rs = main.OpenRecordset("B2", dao::dbOpenTable, dao::dbReadOnly);
  rs.SetIndex("DATA");
  const std::string column = "STAWKA_" + std::to_string(kind);
  rs.Seek("<=", {DateVariant(last)});
  const int firstSlot = SlotOf(first);
  int s = SlotOf(last);
  // One backward pass: each row covers the days from its date to the day
  // before the next row's date.
  while (!rs.GetNoMatch() && !rs.GetBOF() && !rs.GetEOF()) {
    PackedDate from = DateFromVariant(rs.FieldValue("DATA")).ToPacked();
    const CAmount rate = AmountFromVariant(rs.FieldValue(column));
    if (from < first) from = first;
    for (const int end = SlotOf(from); s >= end; --s) slots_[static_cast<std::size_t>(s)] = rate;
    if (s < firstSlot) break;
    rs.MovePrevious();
  }
}

CAmount MileageRateCalendar::RateOn(PackedDate date) const {
  const int slot = SlotOf(date);
  return slot >= 0 && slot < kSlots ? slots_[static_cast<std::size_t>(slot)] : CAmount();
}

bool SameVehicle(std::string_view a, std::string_view b) {
  return platform::win::EqualsNoCasePl(a, b);
}

CAmount TripValue(CAmount rate, std::int32_t distance) {
  return MultiplyAmountByInt(rate, distance).Round(2);
}

std::array<std::uint8_t, MileageEntry::kSize> MileageEntry::Encode() const {
  ByteBlock<kSize> b{};
  b[0] = day;
  b.SetText(1, kTextWidth, route);
  b.SetText(52, kTextWidth, purpose);
  b.Set<std::uint16_t>(104, distance);
  return b;
}

std::optional<MileageEntry> MileageEntry::Decode(std::string_view bytes) {
  if (bytes.size() != kSize) return std::nullopt;
  ByteBlock<kSize> b;
  std::copy(bytes.begin(), bytes.end(), b.begin());
  MileageEntry e;
  e.day = b[0];
  e.route = b.Text(1, kTextWidth);
  e.purpose = b.Text(52, kTextWidth);
  e.distance = b.Get<std::uint16_t>(104);
  return e;
}
