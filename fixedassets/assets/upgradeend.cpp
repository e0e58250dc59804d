#include "fixedassets/assets/upgradeend.h"

#include "firms/suspensions.h"
#include "fixedassets/assets/amort.h"
#include "fixedassets/assets/amortrows.h"

PackedDate UpgradedAmortisationEnd(platform::dao::CdbDatabase& db, const AmortisedAsset& asset) {
  AmortInputs inputs;
  inputs.updatedValue1997 = asset.updatedValue1997;
  inputs.writeOffsBefore1997 = asset.writeOffsBefore1997;
  inputs.initialValue = asset.initialValue;
  inputs.grant = asset.grant;
  inputs.grantIsPercent = asset.grantIsPercent;
  inputs.priorWriteOffs = asset.priorWriteOffs;
  inputs.accepted = asset.accepted;
  inputs.liquidated = asset.liquidated;
  CAmort amort;
  amort.SetInputs(inputs);
  const std::vector<CRokItem> conditions = ReadYearConditions(db, asset.id);
  amort.LoadYearConditions(conditions);
  const SuspensionList none;
  amort.Compute(asset.degressive, none);
  return amort.EndDate();
}
