#pragma once

#include <cstdint>
#include <string_view>

#include "pit36l/flat/flatpage.h"

// The form variants of the flat-rate return for 2019 and 2020: 0
// "PIT-36L(16)" up to 2019, 1 "PIT-36L(17)" for 2020.
namespace PIT36L16 {

inline constexpr flat::VariantRow kVariants[] = {
    {"PIT-36L(16)", "PIT36L (16)", "16", "1-0E", "/wzor/2020/01/15/9021/",
     "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/", 165, "PIT36L16", 0, 2, 24, 0, 2, 180,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 119, 121 - 144 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 60 - 89, 91 - 96, 98 - 103 i 105 - 110 zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 "
     "czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2019 r. poz. 1438, z późn. zm.).",
     true, flat::WzKind::None, true},
    {"PIT-36L(17)", "PIT36L (17)", "17", "1-0E", "/wzor/2021/02/12/10402/",
     "/xml/schematy/dziedzinowe/mf/2020/07/06/eD/DefinicjeTypy/", 183, "PIT36L17", 1, 3, 25, 0, 4, 181,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 136 i 138-161 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 77-106, 108-113, 115-120 i 122-127, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 "
     "czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
     true, flat::WzKind::Earlier, false},
};
inline constexpr int kVariantCount = 2;

// 2 for a year after 2020, which the writer refuses.
constexpr std::uint8_t VariantForYear(int year) { return year <= 2019 ? 0 : year == 2020 ? 1 : 2; }
inline std::uint8_t VariantOfYear(int year) { return VariantForYear(year); }
// PIT/WZ (of 2020) inside, no 8531; the missing months by number; a (16)
// kept for 2020 is not converted up.
inline constexpr flat::Edition kEdition{kVariants, kVariantCount, &VariantOfYear, 99, 99,
                                        flat::MonthNames::Numbers, true, true};

// The number a position of (17) has in the variant, 0 where (16) has none:
// (16) lacks the marks 20 and 21 and the bad-debt block 48-62, nor does it
// mark PIT/WZ (178).
constexpr int NumberIn(int variant, int position) {
  if (variant != 0) return position;
  if (position <= 19) return position;
  if (position <= 21) return 0;
  if (position <= 47) return position - 2;
  if (position <= 62 || position == 178) return 0;
  if (position <= 177) return position - 17;
  return position == 179 ? 161 : position - 18;
}

}  // namespace PIT36L16
