#include "base/app/workmonth.h"

std::int16_t WorkYear = 2025;
std::uint8_t WorkMonth = 1;

void GetWorkMonth(short& year, unsigned char& month) {
  year = WorkYear;
  month = WorkMonth;
}
