#pragma once

#include <functional>
#include <string>

#include "ownertax/taxhub.h"
#include "pit36/uptodate/uptodate.h"
#include "pit36l/estate/estatereturn.h"
#include "pit36l/flat/flatcheck.h"

namespace estate {

// Fills the fresh return as the deceased's records give it now, without
// questions; false when that failed. The default collects the sources of
// the year.
using FreshFiller = std::function<bool(EstateReturn& fresh)>;
bool FillFromRecordsNow(EstateReturn& fresh);

// The estate returns' texts: no feminine verb, the stop icon.
const uptodate::Wording& EstateWording();

// The check of a stored PIT-36S or PIT-36LS against the deceased's owner
// record, sources and advance records now. The books' proposals of the
// deductions are tried on a recomputation return; the stored one takes them
// only with the update.
class UpToDateCheck : public uptodate::StoredReturnCheck {
 public:
  UpToDateCheck(EstateReturn& stored, FreshFiller fill);

  bool FillFresh() override;
  uptodate::Findings Compare() override;
  bool Update() override;

 private:
  void CompareBusiness(uptodate::Findings& f);
  void CompareDeductions(uptodate::Findings& f);
  void CompareAdvances(uptodate::Findings& f);

  EstateReturn& stored_;
  EstateReturn fresh_;
  FreshFiller fill_;
  // What was listed, for the update.
  flat::TaxpayerItem taxpayer_;
  bool way_ = false, ownActivity_ = false, partnerships_ = false;
};

// The check as the register's opening runs it: true when the return may be
// shown; updated tells whether it changed (the sheet is then modified).
bool CheckUpToDate(EstateReturn& stored, bool& updated, const FreshFiller& fill = FillFromRecordsNow);

}  // namespace estate
