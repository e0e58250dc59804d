#pragma once

#include <string_view>

// The form variants of the scale-rate return from 2022: edition (30) for
// 2022, edition (31) for 2023 and for 2024 on (another schema version).
namespace PIT36_30 {

struct Variant {
  std::string_view formName, systemCode, formVariant, schemaVersion, namespacePath;
  int lastPosition;
  std::string_view printTemplate;
};

inline constexpr Variant kVariants[] = {
    {"PIT-36(30)", "PIT-36 (30)", "30", "1-0E", "/wzor/2022/12/06/11974/", 550, "PIT36_30"},
    {"PIT-36(31)", "PIT-36 (31)", "31", "1-1E", "/wzor/2023/11/10/12988/", 529, "PIT36_31"},
    {"PIT-36(31)", "PIT-36 (31)", "31", "3-0E", "/wzor/2024/10/29/13559/", 529, "PIT36_31"},
};
inline constexpr int kVariantCount = 3;

constexpr int FormVariantByYear(int taxYear) {
  return taxYear >= 2024 ? 2 : taxYear == 2023 ? 1 : 0;
}
// The variant a stored document names, -1 when none.
int FindVariant(std::string_view formVariant, std::string_view schemaVersion);

// The position of edition (31) that stands for a position of edition (30);
// 0 for the positions edition (31) does not have.
constexpr int Renumber31(int p30) {
  if (p30 >= 1 && p30 <= 35) return p30;
  if (p30 >= 38 && p30 <= 59) return p30 - 2;
  if (p30 >= 70 && p30 <= 116) return p30 - 12;
  if (p30 >= 121 && p30 <= 178) return p30 - 16;
  if (p30 >= 183 && p30 <= 537) return p30 - 20;
  if (p30 >= 539) return p30 - 21;
  return 0;
}
// The number of a (30) position on the form of the variant (0: not there).
constexpr int NumberIn(int variant, int p30) { return variant == 0 ? p30 : Renumber31(p30); }
// The (30) position a number of the variant's form stands for (0: none).
int Position30(int variant, int number);

// Asked before sending a return taxed other than alone ("Oświadczenie").
inline constexpr std::string_view kWayStatement =
    "W przypadku zastosowania art. 6 ust. 2a ustawy, oświadczam pod rygorem odpowiedzialności karnej za "
    "fałszywe zeznania, że jest spełniony warunek przewidziany w tym przepisie.";
// The variant's instruction shown before sending ("Pouczenia").
std::string_view Instruction(int variant);

// The attachments' editions of each variant.
inline constexpr int kPitBEdition[] = {3, 4, 5};
inline constexpr int kPitMEdition[] = {4, 5, 5};
inline constexpr int kPitZGEdition[] = {5, 6, 6};
inline constexpr int kPitOEdition[] = {27, 28, 29};
inline constexpr int kPitDEdition[] = {8, 9, 9};
inline constexpr int kPit2KEdition[] = {6, 7, 7};
inline constexpr int kOrdZuEdition = 8;

}  // namespace PIT36_30
