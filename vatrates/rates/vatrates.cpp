#include "vatrates/rates/vatrates.h"

#include "base/dates/clock.h"
#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"

namespace {

// A code's row: a fixed rate, or the slot of the scale in force.
struct RateCodeRow {
  bool slot;
  std::int16_t value;  // the fixed rate (CRatio) or the slot number
};

constexpr RateCodeRow kRateCodes[kVatRateCodeCount] = {
    {true, 0},      // 0 basic
    {true, 1},      // 1 reduced
    {false, 0},     // 2 0 %
    {false, 0},     // 3 exempt
    {false, 1700},  // 4 17 %
    {false, 200},   // 5 2 %
    {false, 400},   // 6 4 %
    {true, 2},      // 7 super-reduced
    {false, 1200},  // 8 12 %
    {false, 0},     // 9 not subject
    {true, 3},      // 10 flat-rate farmer
    {true, 4},      // 11 taxi
};

struct ScaleRow {
  std::uint16_t start;  // MonthIndex of the first month in force
  std::int16_t slots[7];
};

constexpr ScaleRow kScales[kVatScaleCount] = {
    {24052, {2200, 700, 300, 500, 300, 0, 0}},  // May 2004
    {24100, {2200, 700, 300, 600, 300, 0, 0}},  // May 2008
    {24132, {2300, 800, 500, 700, 400, 0, 0}},  // January 2011
};

constexpr VatComboRow kComboRows[kVatComboRowCount] = {
    {0, "podstawowa"}, {1, "obniżona"}, {7, "superobniżona"}, {2, "0%"},
    {11, "TAXI"},      {10, "RR"},      {3, "zwolnienie"},    {9, "nie podlega"},
};

std::string FormatPercent(CRatio rate) { return rate.Format(true, true, true, true, true); }

}  // namespace

CRatio VatScaleSlotRate(std::uint8_t scale, std::uint8_t code) {
  if (code >= kVatRateCodeCount || !kRateCodes[code].slot) return CRatio();
  // Callers pass scales 0 to 2 (stored scales are tested first); a newer one
  // reads the newest row rather than memory beyond the table.
  if (scale >= kVatScaleCount) scale = kVatScaleCount - 1;
  return CRatio(kScales[scale].slots[kRateCodes[code].value]);
}

CRatio VatRateForCode(std::uint8_t code, std::uint8_t scale) {
  if (code >= kVatRateCodeCount) code = vatcode::kBasic;
  const RateCodeRow& row = kRateCodes[code];
  return row.slot ? VatScaleSlotRate(scale, code) : CRatio(row.value);
}

std::string VatRateText(std::uint8_t code, std::uint8_t scale) {
  if (code == vatcode::kExempt) return "zw.";
  if (code == vatcode::kNotSubject) return "n/p";
  return FormatPercent(VatRateForCode(code, scale));
}

std::string VatRateTextOrEmpty(std::uint8_t code, std::uint8_t scale) {
  const CRatio rate = VatRateForCode(code, scale);
  return rate.GetValue() == 0 ? std::string() : FormatPercent(rate);
}

const VatComboRow* VatComboRows() { return kComboRows; }

int VatComboRowOfCode(std::uint8_t code) {
  for (int i = 0; i < kVatComboRowCount; ++i)
    if (kComboRows[i].code == code) return i;
  return -1;
}

std::string VatRateCategoryName(std::uint8_t code) {
  const int row = VatComboRowOfCode(code);
  return row < 0 ? std::string() : std::string(kComboRows[row].name);
}

bool IsFixedVatRateCode(std::uint8_t code) {
  return code < kVatRateCodeCount && !kRateCodes[code].slot && kRateCodes[code].value != 0;
}

bool WarnUnknownVatRate(std::uint8_t code) {
  if (code < kVatRateCodeCount) return false;
  MsgBox(
      "Faktura zawiera pozycje ze stawką VAT, której ta wersja programu nie zna.\n"
      "Proszę użyć nowszej wersji programu.",
      MB_ICONEXCLAMATION, 0);
  return true;
}

bool WarnUnknownVatScale(std::uint8_t scale, bool quiet) {
  if (scale < kVatScaleCount) return false;
  if (!quiet)
    MsgBox(
        "W dokumencie zastosowano skalę VAT, której ta wersja programu nie zna.\n"
        "Proszę użyć nowszej wersji programu.",
        MB_ICONEXCLAMATION, 0);
  return true;
}

std::uint8_t VatScaleForMonth(std::uint16_t monthIndex) {
  if (monthIndex == 0) return kVatScaleCount - 1;
  for (std::uint8_t s = kVatScaleCount - 1; s > 0; --s)
    if (monthIndex >= kScales[s].start) return s;
  return 0;
}

std::uint8_t VatScaleForYearMonth(int year, int month) {
  MonthIndex index;
  index.Set(year, month);
  return VatScaleForMonth(index);
}

std::uint8_t VatScaleForToday() {
  const CDate today = GetToday();
  return VatScaleForYearMonth(today.year(), today.month());
}

std::uint16_t VatScaleStartMonth(std::uint8_t scale) {
  return scale < kVatScaleCount ? kScales[scale].start : 0;
}

VatScaleRange VatScaleComboRange(int year, int month, std::uint8_t countBack,
                                 std::uint8_t defaultScale) {
  const std::uint8_t s = VatScaleForYearMonth(year, month);
  const std::uint8_t back = countBack < s ? static_cast<std::uint8_t>(s - countBack) : 0;
  VatScaleRange r;
  r.first = defaultScale < back ? defaultScale : back;
  const std::uint8_t cappedDefault = defaultScale < 2 ? defaultScale : 2;
  r.last = s > cappedDefault ? s : cappedDefault;
  return r;
}
