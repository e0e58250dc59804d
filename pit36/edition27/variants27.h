#pragma once

#include <cstdint>
#include <span>

#include "pit36/common/positions.h"
#include "pit36/edition29/pit36positions.h"

// PIT-36 (27) for 2019 and PIT-36 (28) for 2020: the variant table of the
// edition and its positions as data.
namespace PIT36_27 {

struct Variant {
  int taxYear;
  const char* title;       // "PIT-36(27)"
  const char* printForm;   // "PIT36_27"
  unsigned mainTemplate, subjectTemplate;
  int pitO, pitD, pitWZ, pit2K, pitB, pitM, pitZG;  // the attachments' variant indices
  bool showsPitWZ;
  int firstPosition;  // the year edit 6902 of both person pages
  const char* instructions;
};

inline constexpr Variant kVariants[] = {
    {2019, "PIT-36(27)", "PIT36_27", 229, 657, 24, 5, 0, 3, 0, 1, 2, false, 58,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 363 albo 364, 367-414 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 242-271, 273-278, 280-285, 287-292, 294-323, 325-330, 332-337, 339-344 i "
     "415-438 zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w "
     "administracji (Dz. U. z 2019 r. poz. 1438, z późn. zm.)."},
    {2020, "PIT-36(28)", "PIT36_28", 230, 658, 25, 6, 1, 4, 1, 2, 3, true, 62,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 395 albo 396 i 399-446 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 274-303, 305-310, 312-317, 319-324, 326-355, 357-362, 364-369, 371-376 i "
     "447-470, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w "
     "administracji (Dz. U. z 2020 r. poz. 1427, z późn. zm.)."},
};

// 0 for 2019 and earlier, 1 for 2020, 2 (no row of the table) from 2021.
constexpr int VariantOfYear(int taxYear) {
  const auto year = static_cast<std::int16_t>(taxYear);
  return year >= 2021 ? 2 : year == 2020 ? 1 : 0;
}

// The positions of a variant (0 or 1): the labels, the printed fields and
// the stored documents' numbers.
const pit36::PositionTable& Positions(int variant);

// The marks of section C from 36 on (the spouse's next to each); (28) adds
// 6911 and 6912.
inline constexpr PIT36_29::MarkPosition kMarks[] = {{7203, 36}, {6903, 38}, {6946, 40}, {6901, 42}, {6904, 44},
                                                    {6905, 46}, {6906, 48}, {6907, 50}, {6908, 52}, {6909, 54},
                                                    {6910, 56}, {6911, 58}, {6912, 60}};
constexpr std::span<const PIT36_29::MarkPosition> MarksOf(int variant) {
  return std::span(kMarks).first(variant == 1 ? 13 : 11);
}

// The variant's names, texts and numbering for the pages and the printout.
const PIT36_29::FormLayout& Layout(int variant);

}  // namespace PIT36_27
