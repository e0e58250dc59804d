/*
 * Ties a tax year to the form it is filed on, with the form's names, schema paths, last position,
 * attachment indexes and instruction text. VariantForYear turns a year into an index, which
 * selects the row in kVariants or, for an estate, in kEstateVariants. Both tables have the same
 * order and length, and the return's code tests the indexes as plain numbers, so a row cannot be
 * moved or inserted without changing those tests. kEdition and kEstateEdition join each table to
 * the year function for the return's constructor.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pit36l/flat/flatpage.h"

// The flat-rate return for the tax years up to 2018: PIT-36L (9) to (15)
// and the estate's PIT-36LS (15).
namespace PIT36L09 {

// The index of a tax year's variant: 7 (none) from 2019.
inline std::uint8_t VariantForYear(int year) {
  // 7 lies one past the last row, so the result has to be compared with the row count before it is
  // used as an index, as PIT36LReturn::SetBusinessEdition does.
  if (year >= 2019) return 7;
  // 2015 gives 2, 2016 gives 3, 2017 gives 5 and 2018 gives 6. Index 4, (13), is not the answer
  // for any year, though the table has a full row for it.
  if (year >= 2015) return static_cast<std::uint8_t>(year == 2018 ? 6 : year == 2017 ? 5 : year == 2016 ? 3 : 2);
  // There is no lower limit: 2014 gives 1, and 2010 gets index 0 just as 2013 does.
  return year == 2014 ? 1 : 0;
}

// Filed as the third instruction in (9) and as the second in (10) and (11); from (12) on the XML
// carries a single mark instead of the texts.
inline constexpr std::string_view kPenalty =
    "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi "
    "odpowiedzialność przewidziana w Kodeksie karnym skarbowym.";
// The second instruction of (9); the later variants have the penalty
// sentence in its place.
inline constexpr std::string_view kSecondInstruction9 =
    "Niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z przepisami ustawy z dnia "
    "17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2012 r. poz. 1015, z późn. zm.), na "
    "odsetki od wykazanych i nieuiszczonych w obowiązujących terminach lub uiszczonych w niepełnej wysokości kwot "
    "z poz.82-93.";

using flat::VariantRow;
// Shared by the rows of (9) to (11), so a change here reaches all three namespaces.
inline constexpr const char* kEtd11 = "/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
// Shared by the rows of (12) to (14).
inline constexpr const char* kEtd16 = "/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
// Used by (15) and, through the copied row, by the estate's form too.
inline constexpr const char* kEtd18 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";

// Index 0 to 6: (9), (10), (11), (12), (13), (14), (15). PIT/B's edition,
// PIT/ZG's variant and ORD-ZU's version are the attachments' own indexes.
inline constexpr std::array<VariantRow, 7> kVariants = {{
    {"PIT-36L(9)", "PIT36L (9)", "9", "1-0E", "/wzor/2013/11/25/1385/", kEtd11, 104, "PIT36L09", 0, 0, 0, 0, 0,
     175,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz.56, 58-81 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z przepisami ustawy "
     "z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2012 r. poz. 1015, z późn. "
     "zm.).",
     true},
    {"PIT-36L(10)", "PIT36L (10)", "10", "1-0E", "/wzor/2014/12/12/1925/", kEtd11, 103, "PIT36L10", 1, 0, 0, 0, 0,
     176,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz.55, 57-80 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 81-92, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
     "egzekucyjnym w administracji (Dz. U. z 2014r. poz. 1619).",
     true},
    {"PIT-36L(11)", "PIT36L (11)", "11", "1-0E", "/wzor/2016/01/07/3064/", kEtd11, 102, "PIT36L11", 2, 0, 0, 0, 0,
     176,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 55, 57-80 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 81-92, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
     "egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.).",
     true},
    {"PIT-36L(12)", "PIT36L (12)", "12", "1-0E", "/wzor/2016/07/18/3389/", kEtd16, 107, "PIT36L12", 3, 0, 0, 0, 1,
     177,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 58, 60-83 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 84-95, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
     "egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.).",
     true},
    {"PIT-36L(13)", "PIT36L (13)", "13", "1-0E", "/wzor/2017/08/10/4306/", kEtd16, 107, "PIT36L13", 3, 0, 0, 0, 1,
     177,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 58, 60–83 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 84–95, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
     "egzekucyjnym w administracji (Dz. U. z 2016 r. poz. 599, z późn. zm.).",
     true},
    {"PIT-36L(14)", "PIT36L (14)", "14", "1-0E", "/wzor/2017/12/20/4845/", kEtd16, 106, "PIT36L14", 4, 0, 0, 0, 1,
     178,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 56, 58-81 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 82-93, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
     "egzekucyjnym w administracji (Dz. U. z 2017 r. poz. 1201, z późn. zm.).",
     true},
    {"PIT-36L(15)", "PIT36L (15)", "15", "1-0E", "/wzor/2018/12/10/6351/", kEtd18, 153, "PIT36L15", 5, 1, 0, 0, 2,
     179,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 114, 116-139 lub wpłacenia ich w niepełnej "
     "wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na odsetki od "
     "kwot wykazanych w poz. 56-85, 87-92, 94-99 i 101-106 zgodnie z przepisami o postępowaniu egzekucyjnym w "
     "administracji.",
     true},
}};

// The estate's table: PIT-36LS (15) in place of PIT-36L (15).
constexpr std::array<VariantRow, 7> EstateVariants() {
  // Works on a copy, so kVariants stays as it is and rows 0 to 5 are the same in both tables; an
  // estate's return for a year before 2018 therefore gets the ordinary PIT-36L names.
  std::array<VariantRow, 7> rows = kVariants;
  // Index 6 has to remain (15) in kVariants: only the names, the symbol and the namespace are
  // replaced below, while the rest, such as the last position 153 and the attachment indexes, is
  // inherited from that row.
  VariantRow& r = rows[6];
  r.formName = "PIT-36LS(15)";
  r.systemCode = "PT36LS (15)";
  r.namespacePath = "/wzor/2018/12/10/6352/";
  r.symbol = "PIT-36LS";
  return rows;
}
// Worked out at compile time and kept for the whole run, so kEstateEdition can point into it.
inline constexpr std::array<VariantRow, 7> kEstateVariants = EstateVariants();

// The edition holds a pointer into the table, not a copy. The 7 has to equal the number of rows,
// as it is the bound an index is checked against.
inline constexpr flat::Edition kEdition{kVariants.data(), 7, &VariantForYear, 99, 99};
// The count and the year function are those of kEdition, so a year gives the same index for an
// estate; only the contents of row 6 differ.
inline constexpr flat::Edition kEstateEdition{kEstateVariants.data(), 7, &VariantForYear, 99, 99};

}  // namespace PIT36L09
