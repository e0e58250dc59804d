#include "documents/entry/vatperiodrules.h"

#include <algorithm>

PackedDate AcquisitionTaxPoint(PackedDate delivery, PackedDate invoiced) {
  PackedDate latest = 0;
  if (delivery) {
    const int month = PackedMonth(delivery);
    latest = month == 12 ? MakePackedDate(PackedYear(delivery) + 1, 1, 15)
                         : MakePackedDate(PackedYear(delivery), month + 1, 15);
  }
  if (!invoiced) return latest;
  return latest ? std::min(invoiced, latest) : invoiced;
}

int LastDeductionMonth(PackedDate received, int settlementYear, bool quarterly) {
  const int month = PackedMonth(received);
  const int base = PackedYear(received) * 12 + month - 1;
  if (settlementYear < 2021) return base + 2;
  if (!quarterly) return base + 3;
  const int quarterEnd = PackedYear(received) * 12 + ((month + 2) / 3) * 3 - 1;
  return quarterEnd + 6;
}
