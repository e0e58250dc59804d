#include "base/dates/monthnames.h"

#include "base/dates/month.h"

namespace {

constexpr const char* kMonthAbbr[12] = {"STY", "LUT", "MAR", "KWI", "MAJ", "CZE",
                                        "LIP", "SIE", "WRZ", "PAŹ", "LIS", "GRU"};

}  // namespace

std::string GetMonthAbbr(int month) {
  if (month < 1 || month > 12) return {};
  return kMonthAbbr[month - 1];
}

std::string GetMonthAbbrDot(int month) {
  if (month < 1 || month > 12) return {};
  return GetMonthAbbr(month) + ".";
}

std::string GetMonthAbbrev(int month) { return GetMonthAbbrDot(month); }

std::string FormatMonthYear(int year, int month) {
  if (month < 1 || month > 12) return {};
  return GetMonthAbbrDot(month) + std::to_string(year);
}

std::string FormatMonthIndex(std::uint16_t index) {
  if (index == 0) return {};
  const CMonth m = CMonth::FromMonthIndex(index);
  return FormatMonthYear(m.year(), m.month());
}
