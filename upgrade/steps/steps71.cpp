// The upgrade step of generation 71 (the schema changes are declared in
// database/upgrade/schema71.cpp):
// - the currency of the OSS entries and the ECB's published figures: the OSS
//   entries stored before were typed in euro and get EUR; the stored ECB days
//   keep their złoty values;
// - the payroll rows' pay split by kind and the basis kept with an absence:
//   nothing stored changes, a row stored before knows no split (its fixed pay
//   for a whole month reads 0, not known, and every addition is monthly and
//   variable) and no absence has a basis kept;
// - the owner's date of death: an owner marked for an estate before keeps no
//   date (unknown) until one is typed;
// - the end of a cooperating person's cooperation: stored persons get none,
//   they cooperate still, as they did;
// - a bill's certificate of residence and its treaty rate: stored bills get
//   no certificate and the rate 0, a non-resident's flat-rate bill stays at
//   the 20 % it was taxed at;
// - the goods of the domestic reverse charge the JPK_VAT import booked: it
//   marked every supplier's K_31 with the bit a sale reads as services, and
//   such supplies are goods now, as the import takes them.
#include "database/fields/fieldhelpers.h"
#include "documents/record/docrecord.h"
#include "upgrade/steps/blockimage.h"
#include "upgrade/steps/steprun.h"
#include "upgrade/steps/upgradesteps.h"

namespace dao = platform::dao;

namespace {

void GiveOssEntriesEuro(dao::CdbDatabase& db, bool, long) {
  db.Execute("UPDATE oss SET cy_code = 'EUR' WHERE cy_code IS NULL OR cy_code = ''");
}

// A supply the JPK_VAT import made of a K_31: a sale whose buyer is the
// taxpayer, outside the book, with the import's posting and description and
// a basic-rate net alone, from July 2016 (the first JPK_VAT). The entry,
// which asks goods or services, books it into the tax book.
bool IsImportedBuyerLiableSupply(const DocRecord& r, PackedDate date) {
  if (!(r.group == 1 && r.inVat == 1 && r.vatDueKind == 3 && r.inBook == 0 && r.subKind == 1 &&
        r.specialForm == 2 && date >= MakePackedDate(2016, 7, 1) &&
        r.description == "sprzedaż towarów/usług"))
    return false;
  const CAmount amounts[] = {r.netExempt, r.netZero,       r.netSuperReduced, r.vatSuperReduced,
                             r.netTaxi,   r.vatTaxi,       r.netReduced,      r.vatReduced,
                             r.vatBasic,  r.netNotSubject, r.netFarmer,       r.vatFarmer};
  for (const CAmount& a : amounts)
    if (!a.IsZero()) return false;
  return !r.netBasic.IsZero();
}

void GiveImportedBuyerLiableSuppliesGoods(dao::CdbDatabase& db) {
  dao::CdbRecordset ledger = db.OpenRecordset("Ledger", dao::dbOpenTable);
  for (ledger.MoveFirst(); !ledger.GetEOF(); ledger.MoveNext()) {
    const dao::Variant bin1 = ledger.GetField("bin1");
    const dao::Variant bin2 = ledger.GetField("bin2");
    if (bin1.IsNull() || bin2.IsNull()) continue;
    BlockImage image(bin1, bin2);
    if (!image.whole || !(image.At(docblock::kDocFlags) & docflag::kBuyerLiableServices)) continue;
    DocRecord r;
    docblock::Decode(image.bytes, r);
    if (!IsImportedBuyerLiableSupply(r, ReadPackedField(ledger, "DocDate"))) continue;
    image.bytes[docblock::kDocFlags] &= static_cast<std::uint8_t>(~docflag::kBuyerLiableServices);
    ledger.Edit();
    ledger.SetField("bin2", dao::Variant::Binary(image.bytes.data() + docblock::kBin1Size,
                                                 docblock::kBin2Size));
    ledger.Update();
  }
}

}  // namespace

StepPlan PlanGen71() {
  return {71,
          nullptr,
          {},
          {{schema::DbKind::Firm, kAtOrAboveTarget,
            [](dao::CdbDatabase& db, bool isTemplate, long id) {
              GiveOssEntriesEuro(db, isTemplate, id);
              GiveImportedBuyerLiableSuppliesGoods(db);
            }},
           {schema::DbKind::Owner}}};
}

bool UpgradeGen71(const std::string& folder) { return RunStep(folder, PlanGen71()); }
