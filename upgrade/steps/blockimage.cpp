#include "upgrade/steps/blockimage.h"

#include "database/pool/dbhelpers.h"

BlockImage::BlockImage(const platform::dao::Variant& bin1, const platform::dao::Variant& bin2) {
  const bool first = ReadBinaryVariant(bin1, bytes.data(), docblock::kBin1Size);
  const bool second =
      ReadBinaryVariant(bin2, bytes.data() + docblock::kBin1Size, docblock::kBin2Size);
  whole = first && second;
}
