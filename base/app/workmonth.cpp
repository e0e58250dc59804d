#include "base/app/workmonth.h"

#include <utility>

#include "base/dates/clock.h"

namespace {

struct WorkMonthState {
  bool set = false;
  short year = 0;
  std::uint8_t month = 0;
  bool doNotAsk = false;
  WorkMonthSync sync;
};

WorkMonthState& WorkMonth() {
  static WorkMonthState state;
  return state;
}

}  // namespace

void GetWorkMonth(short* year, std::uint8_t* month) {
  WorkMonthState& s = WorkMonth();
  if (!s.set) {
    const CMonth now = GetCurrentMonth();
    s.year = static_cast<short>(now.year());
    s.month = static_cast<std::uint8_t>(now.month());
    s.set = true;
  }
  if (year) *year = s.year;
  if (month) *month = s.month;
}

int GetWorkYear() {
  short year = 0;
  GetWorkMonth(&year, nullptr);
  return year;
}

void SetWorkMonth(int year, int month) {
  WorkMonthState& s = WorkMonth();
  s.year = static_cast<short>(year);
  s.month = static_cast<std::uint8_t>(month);
  s.set = true;
}

bool GetMonthDoNotAsk() { return WorkMonth().doNotAsk; }
void SetMonthDoNotAsk(bool on) { WorkMonth().doNotAsk = on; }

WorkMonthSync SetWorkMonthSync(WorkMonthSync sync) {
  return std::exchange(WorkMonth().sync, std::move(sync));
}

void SyncMonthCombos(bool refresh) {
  if (WorkMonth().sync) WorkMonth().sync(refresh);
}
