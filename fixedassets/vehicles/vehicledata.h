#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

// The owners' private vehicles and their mileage: vehicle kinds, the rate of
// a day from the rate table B2, the value of a trip, and the two small
// records the mileage windows share.

// VehicleKind: 1 car up to 900 ccm, 2 car over 900 ccm, 3 motorcycle, 4
// moped (PZD_RODZAJ of W2 and F1).
inline constexpr int kVehicleKinds = 4;
// "Samochód osob. <=900 ccm" ... "Motorower" (lists and radio buttons).
std::string VehicleKindText(int kind);
// "samoch. do 900 ccm" ... "motorower" (the vehicle choice).
std::string VehicleChoiceText(int kind);
// "<=900 ccm" ... "motorower" (the rate columns).
std::string VehicleRateHeading(int kind);
// The kind line of the mileage printout: "(motorower)", "(motocykl)" or the
// car text with its capacity.
std::string VehicleKindLine(int kind);

// The rates of one vehicle kind for the days of one calendar year: twelve
// months of 31 slots; slots no date uses stay as they are.
class MileageRateCalendar {
 public:
  static constexpr int kSlots = 372;
  static int SlotOf(PackedDate date) { return (PackedMonth(date) - 1) * 31 + PackedDay(date) - 1; }

  // Fills the days from first to last (one calendar year) from B2 of the
  // main database. False after a database error, which has been shown.
  bool Fill(std::int16_t kind, PackedDate first, PackedDate last);
  // The same on a given database; its errors pass to the caller.
  void FillFrom(platform::dao::CdbDatabase& main, std::int16_t kind, PackedDate first,
                PackedDate last);
  CAmount RateOn(PackedDate date) const;
  void Clear() { slots_.fill(CAmount()); }

 private:
  std::array<CAmount, kSlots> slots_{};
};

// Whether two registration numbers name one vehicle: equal without regard to
// case, as the database's indexes compare them.
bool SameVehicle(std::string_view a, std::string_view b);

// The value of a trip: rate x distance, rounded half away from zero to whole
// grosze.
CAmount TripValue(CAmount rate, std::int32_t distance);

// One trip on the private clipboard of the mileage record: 106 bytes, the day
// at 0, the route (51 bytes) at 1, the purpose (51 bytes) at 52, a zero at 103
// and the distance (16 bits, little-endian) at 104; texts Windows-1250.
struct MileageEntry {
  static constexpr std::size_t kSize = 106;
  static constexpr std::size_t kTextWidth = 50;
  // The clipboard type the block travels under.
  static constexpr const char* kMimeType = "application/x-kalder-mileage-entry";

  std::uint8_t day = 0;
  std::string route;
  std::string purpose;
  std::uint16_t distance = 0;

  std::array<std::uint8_t, kSize> Encode() const;
  // Nothing for a block of any other length; texts end at their zero byte or
  // after 50 characters.
  static std::optional<MileageEntry> Decode(std::string_view bytes);
};

// The identity of a mileage record window: firm, year, month and number.
struct MileageRecordKey {
  std::int32_t firmId = 0;
  std::int16_t year = 0;
  std::uint8_t month = 0;
  std::string registration;

  bool operator==(const MileageRecordKey&) const = default;
  PackedDate FirstDay() const { return MakePackedDate(year, month, 1); }
  PackedDate LastDay() const { return PackedLastDayOfMonth(year, month); }
};
