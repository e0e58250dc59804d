// The registers into a VAT-7: the month sums of the period, the month
// settings of the sales division, the deduction proportion, and from 2013 the
// scans of documents corrected under art. 89b and of the VAT-ZD invoices.
#include <algorithm>
#include <optional>

#include "base/app/desktop.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/closing/monthclosing.h"
#include "documents/record/damageddoc.h"
#include "documents/sums/monthsums.h"
#include "platform/dao/dao.h"
#include "shell/app/appstate.h"
#include "vatdeclarations/vat7/vat7boxes.h"
#include "vatdeclarations/vat7/vat7form.h"
#include "vatdeclarations/vat7/vat7reading.h"
#include "vatrates/deduction/deductionratio.h"

namespace dao = platform::dao;

bool ComputeVat7FromRegisters(Vat7Form& form) { return ComputeVat7FromRegisters(form, nullptr); }

bool ComputeVat7FromRegisters(Vat7Form& form, Vat7Reading* keep) {
  form.r.fill(CAmount());
  form.art89b4Computed = false;
  form.splitComputed = false;
  form.zdComputed.clear();
  std::optional<Vat7Reading> own;
  Vat7Reading& reading = keep ? *keep : own.emplace();
  reading = Vat7Reading();
  reading.firmId = form.firmId;
  reading.year = form.year;
  reading.firstMonth = form.firstMonth;
  reading.lastMonth = form.lastMonth;
  reading.edition = form.edition;
  // The declaration reads the firm's file statement after statement: each
  // under one lock of the file (CdbReadHold; a message or a write of the
  // month sums lets go of it).
  DbRef held;
  std::optional<dao::CdbReadHold> hold;
  try {
    OpenFirmDatabase(held, form.firmId);
    hold.emplace(*held.GetDatabase());
  } catch (const dao::CdbException&) {
    // Without a hold: the reads meet the same failure and tell it.
  }
  MonthSumsArray& sums =
      reading.sums.emplace(form.firmId, form.year, form.firstMonth, form.lastMonth);
  // Kept for a later use, the reading is marked with the pooled
  // connection's mark (a file opened again compares unequal) and its month
  // sums wait for the file's next transaction.
  if (keep) {
    try {
      OpenFirmDatabase(reading.file, form.firmId);
      reading.mark = reading.file.GetDatabase()->GetChangeMark();
    } catch (const dao::CdbException& e) {
      ShowDaoError(e);
      return false;
    }
    reading.rows.year = form.year;
    reading.rows.month = form.lastMonth;
    if (!sums.Compute(true, reading.mark, &reading.rows)) return false;
  } else if (!sums.Compute(true)) {
    return false;
  }
  WaitCursorScope wait;
  MonthSettings& settings =
      reading.settings.emplace(form.firmId, form.year, form.firstMonth, form.lastMonth);
  if (!settings.Load()) return false;
  CRatio& proportion = reading.proportion.ratio;
  std::uint8_t purchaseFlag = 0;
  Vat7Corrections& corrections = reading.corrections;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, form.firmId);
    dao::CdbDatabase& db = *ref.GetDatabase();
    proportion = ReadDeductionRatio(db, form.year - 1, &purchaseFlag, 1);
    reading.proportion.forNet = purchaseFlag != 0;
    reading.scanned =
        ScanVat7Documents(db, form.year, form.firstMonth, form.lastMonth, form.edition, proportion,
                          corrections, &form.zdComputed, keep ? &reading.payments : nullptr,
                          keep ? &reading.correctionDocs : nullptr);
    form.art89b4Computed = corrections.paidNowMarked;
  } catch (const dao::CdbException& e) {
    form.zdComputed.clear();
    ShowDaoError(e);
    return false;
  } catch (const DamagedDocument& d) {
    // A declaration without a document's corrections is no declaration.
    form.zdComputed.clear();
    TellDamagedDocument(d, damagedinto::kDeclaration);
    return false;
  }

  const Vat7Boxes boxes = ComputeVat7Boxes(sums, settings, form.edition, reading.proportion,
                                           GetProgramSettings().halfNetCars != 0, corrections);
  // A box past the amount's range gives no declaration (the art. 89a boxes
  // are the JPK_V7's only).
  const int wrong = FirstBoxOutOfRange(boxes);
  if (wrong >= 0 && wrong < kVat7RegisterSlots)
    return Vat7SlotOutOfRange(wrong, form.edition, form.year, form.firstMonth, form.lastMonth,
                              "Deklaracja nie została wypełniona.");
  std::copy_n(boxes.box.begin(), form.r.size(), form.r.begin());
  form.splitComputed = boxes.split;
  reading.complete = true;
  return true;
}
