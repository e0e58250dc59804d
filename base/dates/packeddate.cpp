#include "base/dates/packeddate.h"

#include "base/dates/calendar.h"
#include "base/dates/date.h"

double PackedDateToOleDate(PackedDate packed) { return CDate(packed).ToOleDateValue(); }

int PackedDateDiffDays(PackedDate a, PackedDate b) { return CDate(a).DaysSince(CDate(b)); }

bool PackedDateAddDays(PackedDate& packed, int n) {
  CDate d;
  if (packed == 0 || !d.SetPacked(packed) || !d.AddDays(n)) return false;
  packed = d.ToPacked();
  return true;
}

PackedDate PackedDatePostIncrement(PackedDate& packed) {
  const PackedDate old = packed;
  PackedDateAddDays(packed, 1);
  return old;
}

PackedDate PackedDatePostDecrement(PackedDate& packed) {
  const PackedDate old = packed;
  PackedDateAddDays(packed, -1);
  return old;
}

std::string FormatPackedDate(PackedDate packed, bool fullYear) {
  return CDate(packed).Format(fullYear);
}

std::string PackedDateFormatWithYear(PackedDate packed, bool fullYear) {
  return CDate(packed).FormatWithYear(fullYear);
}

PackedDate PackedLastDayOfMonth(int year, int month) {
  if (!IsValidDate(year, month, 1)) return 0;
  return MakePackedDate(year, month, DaysInMonth(year, month));
}

bool IsValidPackedDate(PackedDate packed) {
  return IsValidDate(PackedYear(packed), PackedMonth(packed), PackedDay(packed));
}
