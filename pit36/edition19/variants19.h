#pragma once

#include <cstdint>
#include <string>

#include "pit36/common/positions.h"
#include "pit36/edition29/pit36positions.h"

// PIT-36 for the tax years up to 2018: the variants (19), (20), (22) to (26)
// and the estate's PIT-36S (26), their header values, attachments' editions
// and texts, and the numbering of their positions.
namespace PIT36_19 {

struct Variant {
  const char* title;       // "PIT-36(19)"
  const char* systemCode;  // kodSystemowy
  const char* number;      // WariantFormularza
  const char* schema;      // wersjaSchemy
  const char* printForm;
  unsigned mainTemplate, subjectTemplate;
  int pitB, pitMZG, pitO, pitD, pit2K, ordZu;  // the attachments' variant indices (PIT/O: its edition)
  const char *formPath, *etdPath;              // the namespaces' paths on the ministry's host
  int lastPosition;
  const char* instructions;  // the first paragraph of "Pouczenia"
};

inline constexpr const char* kEtd11 = "/xml/schematy/dziedzinowe/mf/2011/06/21/eD/DefinicjeTypy/";
inline constexpr const char* kEtd16 = "/xml/schematy/dziedzinowe/mf/2016/01/25/eD/DefinicjeTypy/";
inline constexpr const char* kEtd18 = "/xml/schematy/dziedzinowe/mf/2018/08/24/eD/DefinicjeTypy/";

inline constexpr Variant kVariants[] = {
    {"PIT-36(19)", "PIT-36 (19)", "19", "1-0E", "PIT36_19", 223, 653, 0, 0, 19, 0, 0, 0, "/wzor/2013/11/25/1384/",
     kEtd11, 328,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz.211, 213-260 lub wpłacenia ich w niepełnej "
     "wysokości, niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z przepisami ustawy "
     "z dnia 17 czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2012 r. poz. 1015, z późn. "
     "zm.)."},
    {"PIT-36(20)", "PIT-36 (20)", "20", "1-1E", "PIT36_20", 224, 653, 1, 0, 20, 1, 1, 0, "/wzor/2014/12/31/1961/",
     kEtd11, 327,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 209, 211-258 albo z poz.16 PIT-UZ, lub "
     "wpłacenia ich w niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w "
     "tym również na odsetki od kwot wykazanych w poz. 259-306, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 "
     "r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619)."},
    {"PIT-36(22)", "PIT-36 (22)", "22", "1-0E", "PIT36_22", 225, 654, 2, 0, 21, 2, 1, 0, "/wzor/2016/01/05/3059/",
     kEtd11, 340,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 222 albo 223, 226-273 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 274-321, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o "
     "postępowaniu egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.)."},
    {"PIT-36(23)", "PIT-36 (23)", "23", "1-1E", "PIT36_23", 226, 655, 3, 0, 22, 3, 2, 1, "/wzor/2016/08/18/3470/",
     kEtd16, 348,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 228 albo 229, 232-279 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 280-327, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o "
     "postępowaniu egzekucyjnym w administracji (Dz. U. z 2014 r. poz. 1619, z późn. zm.)."},
    {"PIT-36(24)", "PIT-36 (24)", "24", "1-0E", "PIT36_24", 226, 655, 3, 0, 22, 3, 2, 1, "/wzor/2017/08/10/4305/",
     kEtd16, 348,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 228 albo 229, 232–279 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 280–327, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o "
     "postępowaniu egzekucyjnym w administracji (Dz. U. z 2016 r. poz. 599, z późn. zm.)."},
    // The PIT/D-elsewhere trio of (25) is 343-345, as its last position says.
    {"PIT-36(25)", "PIT-36 (25)", "25", "1-0E", "PIT36_25", 227, 655, 4, 0, 22, 3, 2, 1, "/wzor/2017/12/20/4844/",
     kEtd16, 345,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 224 albo 225, 228-275 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 276-323, zgodnie z przepisami ustawy z dnia 17 czerwca 1966 r. o "
     "postępowaniu egzekucyjnym w administracji (Dz. U. z 2017 r. poz. 1201, z późn. zm.)."},
    {"PIT-36(26)", "PIT-36 (26)", "26", "1-0E", "PIT36_26", 228, 656, 5, 1, 23, 4, 3, 2, "/wzor/2018/12/12/6398/",
     kEtd18, 436,
     "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 338 albo 339, 342-389 lub wpłacenia ich w "
     "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również na "
     "odsetki od kwot wykazanych w poz. 219-248, 250-255, 257-262, 264-269, 271-300, 302-307, 309-314, 316-321 i "
     "390-413 zgodnie z przepisami o postępowaniu egzekucyjnym w administracji."},
};
inline constexpr int kVariantCount = 7;
inline constexpr int kLastVariant = 6;

// PIT-36S (26), the estate's return, on the last variant.
inline constexpr Variant kEstate = {
    "PIT-36S(26)", "PIT36S (26)", "26", "1-0E", "PIT36_26", 228, 656, 5, 1, 23, 4, 3, 2, "/wzor/2018/12/12/6397/",
    kEtd18, 436, kVariants[6].instructions};

// The variant of a tax year; 7 (none of this edition) from 2019. (24) comes
// only from a stored document.
constexpr int VariantOfYear(int taxYear) {
  const auto year = static_cast<std::int16_t>(taxYear);
  return year <= 2013 ? 0 : year == 2014 ? 1 : year == 2015 ? 2 : year == 2016 ? 3 : year == 2017 ? 5 : year == 2018 ? 6 : 7;
}

// The row of a variant (the estate's on (26)).
inline const Variant& VariantRow(int variant, bool estate) {
  if (variant >= kLastVariant) return estate ? kEstate : kVariants[kLastVariant];
  return kVariants[variant < 0 ? 0 : variant];
}

// "Oświadczenie" before sending and in the documents of (19) to (22).
std::string Statement(int variant);
// "Pouczenia": the variant's own paragraphs, before the sentence on the
// penalty that ends every variant's text (the frame adds it).
std::string Instructions(int variant);
inline constexpr const char* kPenalty =
    "Za podanie nieprawdy lub zatajenie prawdy i przez to narażenie podatku na uszczuplenie grozi odpowiedzialność "
    "przewidziana w Kodeksie karnym skarbowym.";
inline constexpr const char* kEnforcement19 =
    "Niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, zgodnie z przepisami ustawy z dnia 17 "
    "czerwca 1966 r. o postępowaniu egzekucyjnym w administracji (Dz. U. z 2012 r. poz. 1015, z późn. zm.), na "
    "odsetki od wykazanych i nieuiszczonych w obowiązujących terminach lub uiszczonych w niepełnej wysokości kwot z "
    "poz.261-308.";

// The positions of a variant, counted from 43 over the boxes in the form's
// order: the labels, the printed fields and the stored documents' numbers.
const pit36::PositionTable& Positions(int variant);
// The variant's names, templates and numbering for the pages (the
// estate's on (26)); the printout is the edition's own.
const PIT36_29::FormLayout& Layout(int variant, bool estate);
// The counting as text, one box a line ("main 7137 173"), for review.
std::string PositionDump(int variant);

}  // namespace PIT36_19
