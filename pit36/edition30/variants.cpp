/*
 * Finds the variant row a stored document names and, by that index, turns its position numbers
 * back into those of edition (30) and picks the warning text shown before sending.
 */
#include "pit36/edition30/variants.h"

namespace PIT36_30 {

// Both fields must match exactly, because form variant 31 stands in two rows: with schema 1-1E it
// gives 1, with 3-0E it gives 2.
int FindVariant(std::string_view formVariant, std::string_view schemaVersion) {
  for (int v = 0; v < kVariantCount; ++v)
    if (kVariants[v].formVariant == formVariant && kVariants[v].schemaVersion == schemaVersion)
      return v;
  return -1;
}

int Position30(int variant, int number) {
  if (variant == 0) return number;
  // Inverts Renumber31 by trial. Its shifts run from 0 to 21, so number 529 is tried from 529
  // upwards and found at 550.
  for (int p = number; p <= number + 21 && p < 560; ++p)
    if (Renumber31(p) == number) return p;
  return 0;
}

std::string_view Instruction(int variant) {
  // Any index but 0, -1 included, gets the second text.
  if (variant == 0)
    return "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 443 albo 444 i 447-494 lub wpłacenia ich "
           "w niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym "
           "również na odsetki od kwot wykazanych w poz. 320-349, 351-356, 358-363, 365-370, 372-401, 403-408, "
           "410-415, 417-422 i 495-518, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o "
           "postępowaniu egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.).";
  return "W przypadku niewpłacenia w obowiązujących terminach kwot z poz. 423 albo 424 i 427-474 lub wpłacenia ich w "
         "niepełnej wysokości niniejsze zeznanie stanowi podstawę do wystawienia tytułu wykonawczego, w tym również "
         "na odsetki od kwot wykazanych w poz. 300-329, 331-336, 338-343, 345-350, 352-381, 383-388, 390-395, "
         "397-402 i 475-498, zgodnie z art. 3a § 1 pkt 1 ustawy z dnia 17 czerwca 1966 r. o postępowaniu "
         "egzekucyjnym w administracji (Dz. U. z 2022 r. poz. 479, z późn. zm.).";
}

}  // namespace PIT36_30
