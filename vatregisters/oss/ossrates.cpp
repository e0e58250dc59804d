#include "vatregisters/oss/ossrates.h"

namespace {

constexpr std::uint16_t Month(int year, int month) {
  return static_cast<std::uint16_t>(year * 12 + month - 1);
}

// Rates in ten-thousandths (2150 is 21.5 %).
constexpr OssRateEntry Entry(const char (&code)[3], std::uint16_t from, std::int16_t r0,
                             std::int16_t r1 = -1, std::int16_t r2 = -1, std::int16_t r3 = -1) {
  const std::uint8_t count = r1 < 0 ? 1 : r2 < 0 ? 2 : r3 < 0 ? 3 : 4;
  return OssRateEntry{{code[0], code[1], 0},
                      from,
                      count,
                      {CRatio(r0), CRatio(r1 < 0 ? 0 : r1), CRatio(r2 < 0 ? 0 : r2),
                       CRatio(r3 < 0 ? 0 : r3)}};
}

constexpr std::uint16_t kStart = Month(2021, 7);

constexpr OssRateEntry kOssVatRates[] = {
    Entry("AT", kStart, 2000, 1000, 0),
    Entry("BE", kStart, 2100, 600),
    Entry("BG", kStart, 2000, 900),
    Entry("CY", kStart, 1900),
    Entry("CZ", kStart, 2100, 1500, 1000, 0),
    Entry("CZ", Month(2024, 1), 2100, 1200, 0),
    Entry("DE", kStart, 1900, 700),
    Entry("DK", kStart, 2500),
    Entry("EE", kStart, 2000, 900),
    Entry("EE", Month(2024, 1), 2200, 900),
    Entry("EE", Month(2025, 7), 2400, 900),
    Entry("EL", kStart, 2400, 1300),
    Entry("EL", Month(2025, 1), 2400, 1300, 600),
    Entry("ES", kStart, 2100, 1000, 400),
    Entry("FI", kStart, 2400, 1400, 1000),
    Entry("FI", Month(2024, 9), 2550, 1400, 1000),
    Entry("FR", kStart, 2000, 1000, 550, 210),
    Entry("HR", kStart, 2500, 1300),
    Entry("HU", kStart, 2700),
    Entry("HU", Month(2025, 1), 2700, 1800, 500),
    Entry("IE", kStart, 2300),
    Entry("IT", kStart, 2200, 400),
    Entry("LT", kStart, 2100),
    Entry("LT", Month(2025, 1), 2100, 900, 500),
    Entry("LU", kStart, 1700, 0),
    Entry("LU", Month(2023, 1), 1600),
    Entry("LU", Month(2024, 1), 1700),
    Entry("LV", kStart, 2100),
    Entry("MT", kStart, 1800),
    Entry("NL", kStart, 2100, 900),
    Entry("PL", kStart, 2300, 800, 500),
    Entry("PT", kStart, 2300, 600),
    Entry("RO", kStart, 1900, 900),
    Entry("RO", Month(2025, 8), 2100, 900),
    Entry("SE", kStart, 2500, 600),
    Entry("SI", kStart, 2200, 950, 500),
    Entry("SK", kStart, 2000, 1000),
    Entry("SK", Month(2025, 1), 2300, 1900, 500),
    Entry("XI", kStart, 2000, 0),
};

}  // namespace

std::span<const OssRateEntry> OssVatRates() { return kOssVatRates; }

const OssRateEntry* FindOssRates(std::string_view code, std::uint16_t monthIndex) {
  if (code.size() != 2) return nullptr;
  const OssRateEntry* found = nullptr;
  for (const OssRateEntry& e : kOssVatRates) {
    if (e.Code() != code) continue;
    // A month before the country's first entry (no entry can be dated so)
    // still takes the first.
    if (found && e.fromMonth > monthIndex) break;
    found = &e;
  }
  return found;
}
