#include "pit36/edition30/variants.h"

namespace PIT36_30 {

int FindVariant(std::string_view formVariant, std::string_view schemaVersion) {
  for (int v = 0; v < kVariantCount; ++v)
    if (kVariants[v].formVariant == formVariant && kVariants[v].schemaVersion == schemaVersion)
      return v;
  return -1;
}

int Position30(int variant, int number) {
  if (variant == 0) return number;
  for (int p = number; p <= number + 21 && p < 560; ++p)
    if (Renumber31(p) == number) return p;
  return 0;
}

}  // namespace PIT36_30
