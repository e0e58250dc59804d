#pragma once

#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

struct DocRecord;

// What a fixed-asset purchase (a document of group 5) presets in the
// new-asset wizard: KŚT "742" for a vehicle with the whole VAT deducted,
// "741" (a passenger car) for half of it; the number; the event date as both
// dates; the document's amount, and for a car the VAT not deducted, which
// the user may add to the value; amounts of a document in a currency in
// złoty at its rate.
struct PurchasePreset {
  std::string krst;
  std::string document;
  PackedDate date = 0;
  CAmount value;
  CAmount undeductedVat;  // zero unless the user may add it
};
PurchasePreset PresetFromPurchase(const DocRecord& doc);
