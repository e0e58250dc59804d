#include "fixedassets/assets/purchasepreset.h"

#include "documents/record/docrecord.h"

PurchasePreset PresetFromPurchase(const DocRecord& purchase) {
  // The initial value is in złoty; a document in a currency keeps its own.
  DocRecord doc = purchase;
  doc.ConvertToPln();
  PurchasePreset p;
  const int mode = doc.GetVehicleMode();
  if (mode == 1) p.krst = "742";
  if (mode >= 2 && mode <= 4) {
    p.krst = "741";
    const CAmount vat = doc.VatTotal();
    CAmount half = vat;
    half.HalveRounded();
    const CAmount undeducted = vat - half;
    if (CAmount().Less(undeducted)) p.undeductedVat = undeducted;
  }
  p.document = doc.GetNumber();
  p.date = doc.DocDate;
  p.value = doc.totalAmount;
  return p;
}
