/*
 * Holds two constant tables, the editions and the fields of the form, with the lookups over them.
 * An edition index picks a row of the first table, and the group bit of that row filters the
 * second. Position numbers are counted over the fields that remain, so the order of the field
 * table is itself data. The tables must agree through lastPosition: group 1 keeps 62 fields,
 * numbered 28 to 89, group 2 keeps 69 and ends at 96, and group 4 keeps 96 and ends at 123.
 */
#include "employertax/pit11/pit11fields.h"

#include <algorithm>

namespace {

// The official namespaces of each edition and of the common types it binds
// to etd, for its exact kodSystemowy and wersjaSchemy (schemas/NAMESPACES.md).
constexpr const char* kTypes2018 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";
// Shared by three editions, (25) with schema 1-1E, (26) and (27), so an edit here changes the etd
// namespace of all three.
constexpr const char* kTypes2020 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2020/07/06/eD/DefinicjeTypy/";
constexpr const char* kTypes2022 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2022/03/15/eD/DefinicjeTypy/";
constexpr const char* kTypes2024 = "http://crd.gov.pl/xml/schematy/dziedzinowe/mf/2024/07/08/eD/DefinicjeTypy/";

// The index in this array is the edition number: Pit11EditionForYear returns it, the forms carry
// it and the gathering compares it with 3 and 4. A new edition therefore goes at the end and
// raises kPit11EditionCount. The variant does not identify a row, since 0 and 1 are both (25) and
// 4 and 5 both (29); the schema version and the namespaces tell them apart.
const std::array<Pit11Edition, kPit11EditionCount> kEditions{{
    {"PIT-11(25)", "PIT-11 (25)", "25", "1-0E", "PIT11_25", "P11_25", 324, 89, 2, 'A',
     "http://crd.gov.pl/wzor/2019/12/19/8981/", kTypes2018, 1, false},
    {"PIT-11(25)", "PIT-11 (25)", "25", "1-1E", "PIT11_25", "P11_25", 324, 89, 4, 'A',
     "http://crd.gov.pl/wzor/2020/07/10/9720/", kTypes2020, 1, false},
    {"PIT-11(26)", "PIT-11 (26)", "26", "1-0E", "PIT11_26", "P11_26", 324, 89, 4, 'A',
     "http://crd.gov.pl/wzor/2020/11/13/10091/", kTypes2020, 1, false},
    {"PIT-11(27)", "PIT-11 (27)", "27", "1-0E", "PIT11_27", "P11_27", 325, 96, 4, 'A',
     "http://crd.gov.pl/wzor/2021/03/04/10477/", kTypes2020, 2, false},
    {"PIT-11(29)", "PIT-11 (29)", "29", "1-1E", "PIT11_29", "P11_29", 326, 123, 7, 'B',
     "http://crd.gov.pl/wzor/2022/11/09/11890/", kTypes2022, 4, false},
    // Its schema types KodUrzedu as TKodUS1: offices of residence only.
    {"PIT-11(29)", "PIT-11 (29)", "29", "4-0E", "PIT11_29", "P11_29", 326, 123, 9, 'B',
     "http://crd.gov.pl/wzor/2024/10/15/13535/", kTypes2024, 4, true},
}};

// One bit for each edition group, matched against Pit11Edition::group. The fields combine them:
// ALL is 1 + 2 + 4 = 7, BC is 2 + 4 = 6, and A | B gives 3 for the health lines that editions 4
// and 5 do not have.
constexpr std::uint8_t A = 1, B = 2, C = 4, ALL = 7, BC = 6;
using R = Pit11Role;

// In position order; the row labels are those of the latest template.
constexpr Pit11Field kFields[] = {
    {0, R::kCostKind, 0, -1, ALL, "Rodzaj kosztów"},
    {5813, R::kRevenue, 1, 0, ALL, "&1. Wynagrodzenia"},
    {5815, R::kCosts, 1, 1, ALL, nullptr},
    {5817, R::kIncome, 1, -1, ALL, nullptr},
    {5818, R::kExempt, 1, -1, ALL, nullptr},
    {5819, R::kAdvance, 1, 2, ALL, nullptr},
    {5814, R::kSubRevenue, 1, -1, ALL, nullptr},
    {5816, R::kSubCosts, 1, -1, ALL, nullptr},
    {5822, R::kRevenue, 2, 3, ALL, "&2. - do 26 roku życia"},
    {5824, R::kCosts, 2, 4, ALL, nullptr},
    {5826, R::kIncome, 2, -1, ALL, nullptr},
    {7652, R::kExempt, 2, -1, ALL, nullptr},
    {5827, R::kAdvance, 2, 5, ALL, nullptr},
    {5823, R::kSubRevenue, 2, -1, ALL, nullptr},
    {5825, R::kSubCosts, 2, -1, ALL, nullptr},
    {5944, R::kRevenue, 3, 6, C, "&3. - w wieku emerytalnym"},
    {5946, R::kCosts, 3, 7, C, nullptr},
    {5948, R::kIncome, 3, -1, C, nullptr},
    {5949, R::kExempt, 3, -1, C, nullptr},
    {5950, R::kAdvance, 3, 8, C, nullptr},
    {5945, R::kSubRevenue, 3, -1, C, nullptr},
    {5947, R::kSubCosts, 3, -1, C, nullptr},
    {5828, R::kRevenue, 4, -1, ALL, "&4. Emerytury - renty zagr."},
    {5829, R::kIncome, 4, -1, ALL, nullptr},
    {5830, R::kExempt, 4, -1, ALL, nullptr},
    {5831, R::kAdvance, 4, -1, ALL, nullptr},
    {5832, R::kRevenue, 5, 9, ALL, "&5. Umowy o dzieło itp."},
    {5833, R::kCosts, 5, 10, ALL, nullptr},
    {5834, R::kIncome, 5, -1, ALL, nullptr},
    {5835, R::kAdvance, 5, 11, ALL, nullptr},
    {5836, R::kRevenue, 6, 12, ALL, "&6. Umowy zlecenia"},
    {5837, R::kCosts, 6, 13, ALL, nullptr},
    {5838, R::kIncome, 6, -1, ALL, nullptr},
    {5839, R::kAdvance, 6, 14, ALL, nullptr},
    {5840, R::kRevenue, 7, 15, ALL, "&7. - do 26 roku życia"},
    {5841, R::kCosts, 7, 16, ALL, nullptr},
    {5842, R::kIncome, 7, -1, ALL, nullptr},
    {5843, R::kAdvance, 7, 17, ALL, nullptr},
    {5951, R::kRevenue, 8, 18, C, "&8. - w wieku emerytalnym"},
    {5952, R::kCosts, 8, 19, C, nullptr},
    {5953, R::kIncome, 8, -1, C, nullptr},
    {5954, R::kAdvance, 8, 20, C, nullptr},
    {5844, R::kRevenue, 9, 21, ALL, "&9. Prawa autorskie"},
    {5848, R::kIncome, 9, -1, ALL, nullptr},
    {5849, R::kAdvance, 9, 24, ALL, nullptr},
    {5845, R::kSubRevenue, 9, 22, ALL, nullptr},
    {5847, R::kSubCosts, 9, 23, ALL, nullptr},
    {5933, R::kRevenue, 10, 25, BC, "1&0. Praktyki i staże"},
    {5934, R::kIncome, 10, -1, BC, nullptr},
    {5935, R::kAdvance, 10, 26, BC, nullptr},
    {5936, R::kRevenue, 11, 27, BC, "11. - do 26 roku życia"},
    {5937, R::kIncome, 11, -1, BC, nullptr},
    {5938, R::kAdvance, 11, 28, BC, nullptr},
    {5955, R::kRevenue, 12, 29, C, "12. Zasiłki macierzyńskie"},
    {5956, R::kIncome, 12, -1, C, nullptr},
    {5957, R::kAdvance, 12, 30, C, nullptr},
    {5958, R::kRevenue, 13, 31, C, "13. - do 26 roku życia"},
    {5959, R::kIncome, 13, -1, C, nullptr},
    {5960, R::kAdvance, 13, 32, C, nullptr},
    {5961, R::kRevenue, 14, 33, C, "14. - w wieku emerytalnym"},
    {5962, R::kIncome, 14, -1, C, nullptr},
    {5963, R::kAdvance, 14, 34, C, nullptr},
    {5939, R::kRevenue, 15, 35, ALL, "15. Inne źródła"},
    {5940, R::kCosts, 15, 36, ALL, nullptr},
    {5941, R::kIncome, 15, -1, ALL, nullptr},
    {5942, R::kExempt, 15, -1, ALL, nullptr},
    {5943, R::kAdvance, 15, 37, ALL, nullptr},
    {5867, R::kSocial, 0, 38, ALL, "Składki &społeczne"},
    {5868, R::kSocial, 0, 39, ALL, "- do 26 roku życia lub w wieku emerytalnym"},
    {5869, R::kSocial, 0, 40, ALL, "- zerowy PIT"},
    {5870, R::kHealth, 0, 41, A | B, "Składki zdrowotne"},
    {5871, R::kHealth, 0, 42, A | B, "- do 26 roku życia"},
    {5872, R::kHealth, 0, 43, A | B, "- zerowy PIT"},
    {5924, R::kHarvest, 0, -1, ALL, "Wynagrodzenie z tytułu umowy o pomocy przy zbiorach"},
    {5921, R::kKindText, 1, -1, ALL, nullptr},
    {5925, R::kKindRevenue, 1, -1, ALL, nullptr},
    {5922, R::kKindText, 2, -1, ALL, nullptr},
    {5926, R::kKindRevenue, 2, -1, ALL, nullptr},
    {5923, R::kKindText, 3, -1, ALL, nullptr},
    {5927, R::kKindRevenue, 3, -1, ALL, nullptr},
    {5931, R::kFTotal, 0, -1, ALL, "Razem"},
    {5873, R::kSectionG, 0, -1, ALL, "Stypendium"},
    {5874, R::kSectionG, 0, -1, ALL, "Przychody z zagranicy"},
    {5875, R::kSectionG, 0, -1, ALL, "&Pomoc zagraniczna"},
    {5876, R::kSectionG, 0, 44, ALL, "Przychody - zerowy PIT"},
    {5877, R::kSectionG, 0, 45, ALL, "- ze stosunku pracy"},
    {5878, R::kSectionG, 0, 46, ALL, "- z umów zlecenia"},
    {5879, R::kSectionG, 0, 47, BC, "- z praktyk lub staży"},
    {5880, R::kSectionG, 0, 48, C, "- zasiłek macierzyński"},
    {5968, R::kSectionG, 0, 49, C, "Przychody - inne ulgi"},
    {5969, R::kSectionG, 0, 50, C, "- ze stosunku pracy"},
    {5970, R::kSectionG, 0, 51, C, "- z umów zlecenia"},
    {5971, R::kSectionG, 0, 52, C, "- zasiłek macierzyński"},
    {2904, R::kArt21, 0, -1, C, "Art.21 ust.1 pkt 152"},
    {2905, R::kArt21, 1, -1, C, "Art.21 ust.1 pkt 153"},
    {2906, R::kArt21, 2, -1, C, "Art.21 ust.1 pkt 154"},
    {5881, R::kPitR, 0, -1, ALL, "Dołączono PIT-&R"},
    {5972, R::kHealth29, 0, pit11v::kHealth29, C, "Składki zdrowotne"},
    {2703, R::kUnions, 0, pit11v::kUnions, C, "Na związki zawodowe"},
};

// The number of the first table entry, the cost kind. Every other position is counted up from it,
// so changing it shifts them all.
constexpr int kFirstPosition = 28;

}  // namespace

const std::array<Pit11Edition, kPit11EditionCount>& Pit11Editions() { return kEditions; }

// The index is clamped, so the reference is valid for any number: -1 gives edition 0 and 6 gives
// edition 5. The caller gets no sign that its index was outside the table.
const Pit11Edition& Pit11EditionAt(int index) {
  return kEditions[static_cast<std::size_t>(std::clamp(index, 0, kPit11EditionCount - 1))];
}

// The tests run from the newest year down, so a later edition needs its test placed first. 2023
// fails the first test and gives 4, 2025 gives 5, and 2019 falls through to 1, as does any earlier
// year.
int Pit11EditionForYear(int year) {
  if (year >= 2024) return 5;
  if (year >= 2022) return 4;
  if (year == 2021) return 3;
  if (year == 2020) return 2;
  return 1;
}

const char* Pit11InstructionText(int edition) {
  // Only 'A' is compared, so any other letter gets the second text. Editions 0 to 3 show the first
  // one, 4 and 5 the second.
  return Pit11EditionAt(edition).instruction == 'A'
             ? "Za uchybienie obowiązkom płatnika, a także za złożenie informacji nieprawdziwej grozi "
               "odpowiedzialność przewidziana w Kodeksie karnym skarbowym."
             : "Za uchybienie obowiązkom płatnika / składającego niebędącego płatnikiem, grozi "
               "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
}

// The view covers the fields of all editions in position order, so callers filter it with
// Pit11EditionHas. It points at static data and never expires.
std::span<const Pit11Field> Pit11Fields() { return kFields; }

bool Pit11EditionHas(int edition, const Pit11Field& field) {
  // A field belongs when the masks share a bit: a health line with groups 3 is in edition 3 (3 & 2
  // = 2) but not in edition 4 (3 & 4 = 0).
  return (field.groups & Pit11EditionAt(edition).group) != 0;
}

// Walks the table up to the control and counts the fields of the edition before it. Control 5828
// is at 43 in editions 0 to 3, but at 50 in editions 4 and 5, where the seven fields of row 3 come
// before it.
int Pit11Position(int edition, int ctrl) {
  int next = kFirstPosition;
  for (const Pit11Field& f : kFields) {
    // A field the edition lacks must not use up a number, or every later position would be one too
    // high.
    if (!Pit11EditionHas(edition, f)) continue;
    if (f.ctrl == ctrl) return next;
    ++next;
  }
  // Real positions start at 28, so 0 cannot be mistaken for one. An unknown control gives it too.
  return 0;
}

// Gives 90 for editions 0 to 2, 97 for edition 3 and 124 for editions 4 and 5, each one above its
// lastPosition, which makes it a check after a change to the field table.
int Pit11NextPosition(int edition) {
  int next = kFirstPosition;
  for (const Pit11Field& f : kFields)
    if (Pit11EditionHas(edition, f)) ++next;
  return next;
}

// Searches without regard to the edition, so a field found here may still be absent from the form
// at hand. Callers must expect null for a control outside the table.
const Pit11Field* FindPit11Field(int ctrl) {
  for (const Pit11Field& f : kFields)
    if (f.ctrl == ctrl) return &f;
  return nullptr;
}
