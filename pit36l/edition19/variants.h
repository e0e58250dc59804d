#pragma once

#include <cstdint>
#include <string_view>

#include "pit36l/flat/flatpage.h"

// The form variants of the flat-rate return from 2022: 0 "PIT-36L(19)" for
// 2022, 1 "PIT-36L(20)" 1-1E for 2023, 2 "PIT-36L(20)" 2-0E from 2024.
namespace PIT36L19 {

using flat::VariantRow;

inline constexpr std::string_view kInstruction20 =
    "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 144 i 146-169 lub wpłacenia ich w niepełnej "
    "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
    "kwot wykazanych w poz. 84-113, 115-120, 122-127 i 129-134, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 "
    "czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.).";

inline constexpr std::string_view kEtdPath = "/xml/schematy/dziedzinowe/mf/2022/09/13/eD/DefinicjeTypy/";

inline constexpr VariantRow kVariants[] = {
    {"PIT-36L(19)", "PIT36L (19)", "19", "1-1E", "/wzor/2023/01/09/12053/", kEtdPath, 193, "PIT36L19", 3, 5, 27, 1, 8, 183,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 145 i 147-170 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również "
     "na odsetki od kwot wykazanych w poz. 85-114, 116-121, 123-128 i 130-135, zgodnie z art. 3a § 1 pkt 1 "
     "ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, "
     "z późn. zm.).",
     true},
    {"PIT-36L(20)", "PIT36L (20)", "20", "1-1E", "/wzor/2023/12/07/13041/", kEtdPath, 191, "PIT36L20", 4, 6, 28, 1, 8, 184,
     kInstruction20,
     false},
    {"PIT-36L(20)", "PIT36L (20)", "20", "2-0E", "/wzor/2024/10/30/13562/", kEtdPath, 191, "PIT36L20", 5, 6, 29, 1, 8, 184,
     kInstruction20,
     false},
};
inline constexpr int kVariantCount = 3;

constexpr std::uint8_t FormVariantByYear(int year) { return year >= 2024 ? 2 : year == 2023 ? 1 : 0; }
inline std::uint8_t VariantOfYear(int year) { return FormVariantByYear(year); }
// PIT/WZ goes apart and 8531 rides in the register row from 2023.
inline constexpr flat::Edition kEdition{kVariants, kVariantCount, &VariantOfYear, 1, 1};

// The number a position of variant 0 has in the variant: from 2023 every
// position after 72 is one lower (72 exists only in 2022) and every one after
// 187 two lower (nor has PIT/WZ a mark there).
constexpr int NumberIn(int variant, int position) {
  if (variant == 0) return position;
  return position > 187 ? position - 2 : position > 72 ? position - 1 : position;
}

}  // namespace PIT36L19
