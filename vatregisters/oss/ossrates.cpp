#include "vatregisters/oss/ossrates.h"

namespace {

constexpr std::uint16_t Month(int year, int month) {
  return static_cast<std::uint16_t>(year * 12 + month - 1);
}

// Rates in ten-thousandths (2150 is 21.5 %), the standard rate first.
constexpr OssRateEntry Entry(const char (&code)[3], std::uint16_t from, std::int16_t r0,
                             std::int16_t r1 = -1, std::int16_t r2 = -1, std::int16_t r3 = -1,
                             std::int16_t r4 = -1) {
  const std::int16_t all[OssRateEntry::kMaxRates] = {r0, r1, r2, r3, r4};
  OssRateEntry e{{code[0], code[1], 0}, from, 0, {}};
  for (std::int16_t r : all) {
    if (r < 0) break;
    e.rates[e.count++] = CRatio(r);
  }
  return e;
}

constexpr std::uint16_t kStart = Month(2021, 7);

// The national rates of each member state as the European Commission lists
// them (Taxes in Europe Database, TEDB: standard, reduced, super-reduced and
// parking rates, as retrieved on 23.09.2026), with the dates of change the
// states published. Regional rates (Madeira, the Azores, Corsica, the
// overseas departments, the Greek islands, Jungholz and Mittelberg) are not
// held: such a rate is refused with a message. The table goes by months: a
// rate that came in the middle of a month is held from that month.
//   AT  5 % (hospitality, culture, publishing) until 31.12.2021.
//   CY  3 % from 23.07.2023 (held from July 2023).
//   CZ  15 % and 10 % merged into 12 % from 1.01.2024.
//   EE  22 % from 1.01.2024, 24 % from 1.07.2025; press 5 % from
//       1.01.2022 until 31.12.2024, then 9 %; accommodation 13 % from
//       1.01.2025.
//   ES  the temporary rates of the Reales Decretos-leyes (BOE): 5 % on
//       pellets, briquettes and firewood from 1.10.2022 (RDL 17/2022 art.
//       5-6), 0 % on basic foods and 5 % on oils and pasta from 1.01.2023
//       (RDL 20/2022 art. 72, prolonged by RDL 5/2023 and, to 30.06.2024,
//       by RDL 8/2023 art. 20; pellets 10 % in 2024, RDL 8/2023 art. 21),
//       0 % and 5 % again from 1.07.2024, then 2 % and 7,5 % from 1.10.2024
//       to 31.12.2024 (RDL 4/2024), the usual 4 % and 10 % from 1.01.2025.
//   FI  25,5 % from 1.09.2024; 14 % lowered to 13,5 % from 1.01.2026
//       (Finnish Tax Administration).
//   LT  9 % removed from 1.01.2026, its supplies at 12 % or 5 % (law
//       XV-287 amending art. 19 of the VAT law).
//   LU  16/13/7/3 % in 2023 only (the temporary cut of one point).
//   MT  12 % from 1.01.2024.
//   RO  21 % and one reduced 11 % from 1.08.2025, before 19/9/5 %.
//   SK  5 % from 1.01.2023; 23/19/5 % from 1.01.2025 (act 102/2024 Z. z.).
//   XI  Northern Ireland: the United Kingdom's rates for goods.
// A zero rate kept for AT, CZ, LU and XI as the register had it.
constexpr OssRateEntry kOssVatRates[] = {
    Entry("AT", kStart, 2000, 1300, 1000, 500, 0),
    Entry("AT", Month(2022, 1), 2000, 1300, 1000, 0),
    Entry("BE", kStart, 2100, 1200, 600),
    Entry("BG", kStart, 2000, 900),
    Entry("CY", kStart, 1900, 900, 500),
    Entry("CY", Month(2023, 7), 1900, 900, 500, 300),
    Entry("CZ", kStart, 2100, 1500, 1000, 0),
    Entry("CZ", Month(2024, 1), 2100, 1200, 0),
    Entry("DE", kStart, 1900, 700),
    Entry("DK", kStart, 2500),
    Entry("EE", kStart, 2000, 900),
    Entry("EE", Month(2022, 1), 2000, 900, 500),
    Entry("EE", Month(2024, 1), 2200, 900, 500),
    Entry("EE", Month(2025, 1), 2200, 1300, 900),
    Entry("EE", Month(2025, 7), 2400, 1300, 900),
    Entry("EL", kStart, 2400, 1300, 600),
    Entry("ES", kStart, 2100, 1000, 400),
    Entry("ES", Month(2022, 10), 2100, 1000, 500, 400),
    Entry("ES", Month(2023, 1), 2100, 1000, 500, 400, 0),
    Entry("ES", Month(2024, 10), 2100, 1000, 750, 400, 200),
    Entry("ES", Month(2025, 1), 2100, 1000, 400),
    Entry("FI", kStart, 2400, 1400, 1000),
    Entry("FI", Month(2024, 9), 2550, 1400, 1000),
    Entry("FI", Month(2026, 1), 2550, 1350, 1000),
    Entry("FR", kStart, 2000, 1000, 550, 210),
    Entry("HR", kStart, 2500, 1300, 500),
    Entry("HU", kStart, 2700, 1800, 500),
    Entry("IE", kStart, 2300, 1350, 900, 480),
    Entry("IT", kStart, 2200, 1000, 500, 400),
    Entry("LT", kStart, 2100, 900, 500),
    Entry("LT", Month(2026, 1), 2100, 1200, 500),
    Entry("LU", kStart, 1700, 1400, 800, 300, 0),
    Entry("LU", Month(2023, 1), 1600, 1300, 700, 300, 0),
    Entry("LU", Month(2024, 1), 1700, 1400, 800, 300, 0),
    Entry("LV", kStart, 2100, 1200, 500),
    Entry("MT", kStart, 1800, 700, 500),
    Entry("MT", Month(2024, 1), 1800, 1200, 700, 500),
    Entry("NL", kStart, 2100, 900),
    Entry("PL", kStart, 2300, 800, 500),
    Entry("PT", kStart, 2300, 1300, 600),
    Entry("RO", kStart, 1900, 900, 500),
    Entry("RO", Month(2025, 8), 2100, 1100),
    Entry("SE", kStart, 2500, 1200, 600),
    Entry("SI", kStart, 2200, 950, 500),
    Entry("SK", kStart, 2000, 1000),
    Entry("SK", Month(2023, 1), 2000, 1000, 500),
    Entry("SK", Month(2025, 1), 2300, 1900, 500),
    Entry("XI", kStart, 2000, 500, 0),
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
