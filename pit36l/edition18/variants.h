#pragma once

#include <cstdint>
#include <string_view>

#include "pit36l/flat/flatpage.h"

// The one variant of the flat-rate return for 2021: "PIT-36L(18)".
namespace PIT36L18 {

inline constexpr flat::VariantRow kVariants[] = {
    {"PIT-36L(18)", "PIT36L (18)", "18", "1-0E", "/wzor/2022/01/04/11200/",
     "/xml/schematy/dziedzinowe/mf/2021/06/09/eD/DefinicjeTypy/", 184, "PIT36L18", 2, 4, 26, 0, 5, 182,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 136 i 138-161 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 77-106, 108-113, 115-120 i 122-127, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 "
     "czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.).",
     true},
};
inline constexpr int kVariantCount = 1;

// 1 for a year after 2021, which the writer refuses.
inline std::uint8_t FormVariantByYear(int year) { return year >= 2022 ? 1 : 0; }
// PIT/WZ always inside, no 8531.
inline constexpr flat::Edition kEdition{kVariants, kVariantCount, &FormVariantByYear, 99, 99};

}  // namespace PIT36L18
