#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "platform/dao/database.h"

// The step of generation 16 computes again the end of amortisation of the
// assets whose stored end lies in 2050. The schedule belongs to the fixed
// assets, which stand above the upgrade steps: they set the computation when
// the program installs them.

// What the step reads of such a Srodek row (likwid 0: no liquidation date).
struct AmortisedAsset {
  std::int32_t id = 0;
  std::string description;  // okreslenie
  PackedDate accepted = 0;  // data_przyj
  CAmount initialValue;     // wart_pocz
  CAmount grant;
  bool grantIsPercent = false;  // grant_rel
  CAmount priorWriteOffs;       // prev_odpis
  bool degressive = false;      // degres
  PackedDate liquidated = 0;    // data_likwid when likwid is set
  CAmount updatedValue1997;     // wart_zakt_0
  CAmount writeOffsBefore1997;  // odpisy_zakt_0
};

// The end date of the asset's schedule over its yearly conditions in the
// firm file (no suspension periods); 0 when the schedule has none.
using AmortisationEnd =
    std::function<PackedDate(platform::dao::CdbDatabase& db, const AmortisedAsset& asset)>;

// Empty until set: a firm file holding such an asset then fails the step.
void SetAmortisationEnd(AmortisationEnd end);
const AmortisationEnd& GetAmortisationEnd();
