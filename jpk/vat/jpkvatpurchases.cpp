// The purchase side of the JPK_VAT writer: the purchase register with the
// rounding of the deduction proportion, the bad-debt corrections and
// increases, the declaration's own purchase values and ZakupCtrl.
#include <algorithm>

#include "base/dates/month.h"
#include "base/msgbox/msgbox.h"
#include "base/text/compose.h"
#include "base/xml/xmlstream.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/sums/registrationpart.h"
#include "edeclarations/kit/runprogress.h"
#include "jpk/common/jpkhelpers.h"
#include "jpk/vat/jpkvatrun.h"
#include "shell/app/appstate.h"
#include "shell/app/programsettings.h"
#include "vatdeclarations/vat7/vat7boxes.h"
#include "vatrates/deduction/deductionratio.h"
#include "vatregisters/print/registerdata.h"

namespace dao = platform::dao;

namespace {

// Writes the purchase rows and their control totals into the document that Run has open, adding
// each row's tax to input_. PurchaseSide runs the passes in a fixed order: the register first, as
// it reads the deduction ratio the later ones use, then the bad-debt reductions, then the
// increases for debts paid later. Each pass sums the tax of partly deductible documents both
// before and after the ratio, and ends with a row for the rounding difference. Bad-debt months are
// compared as year * 12 + month - 1, the form in which a document's IVA is held.
int MonthNumberOf(PackedDate d) { return PackedYear(d) * 12 + PackedMonth(d) - 1; }

// Stand in for the supplier's name and address in rows that belong to no single document.
constexpr const char* kRounding = "korekta wynikająca z zaokrągleń";
constexpr const char* kRoundingAddress = "częściowe odliczenie wg art. 90 ustawy";

}  // namespace

// The receipt date falls back to the document date when it isn't set.
void JpkVatRun::StartPurchaseRow(const DocRecord& doc) {
  StartPurchaseRow(doc.InvDate, doc.GetContractorName(), doc.GetContractorAddress(), doc.GetContractorVatId(),
                   doc.GetNumber(), doc.receiptDate ? doc.receiptDate : doc.DocDate);
}

// Works out the net and tax that fall to part of a document's gross amount. The register passes
// what was registered before; the bad-debt passes leave that at its default.
void JpkVatRun::PurchaseAmounts(const DocRecord& doc, CAmount part, bool halfNet, CAmount& net,
                                CAmount& vat, CAmount before) {
  const RegistrationTax t = TaxOfRegistration(doc, before, part, halfNet);
  net = t.net;
  vat = t.vat;
}

// True stops the run, as in CheckSalesDoc, and doc may be changed, so call it before the row is
// started. Only a missing tax number can be replaced; a missing name, address or number always
// refuses. The question comes up for each such document, except in a rebuild, which fills in the
// text without asking.
bool JpkVatRun::CheckPurchaseDoc(DocRecord& doc) {
  const std::string date = FormatPackedDate(doc.DocDate);
  const std::string number = doc.GetNumber();
  if (TrimBlanks(doc.GetContractorName()).empty()) {
    MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak nazwy dostawcy w dokumencie nr \"%s\" z "
                     "dnia %s",
                     number.c_str(), date.c_str()));
    return true;
  }
  if (TrimBlanks(doc.GetContractorAddress()).empty()) {
    MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak adresu dostawcy w dokumencie nr \"%s\" "
                     "z dnia %s",
                     number.c_str(), date.c_str()));
    return true;
  }
  if (TrimBlanks(doc.GetContractorVatId()).empty()) {
    if (!rebuild_ &&
        MsgBox(JpkFormat("Brak NIP dostawcy w dokumencie nr \"%s\" z dnia %s.\nCzy mimo to "
                         "kontynuować tworzenie JPK_VAT wpisując do niego \"brak danych\" zamiast "
                         "tego NIP?",
                         number.c_str(), date.c_str()),
               MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return true;
    doc.SetContractorNip("brak danych");
  }
  if (TrimBlanks(number).empty()) {
    MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak numeru w dokumencie zakupu z dnia %s",
                     date.c_str()));
    return true;
  }
  // Only variants 1 and 2 write the invoice date.
  if (variant_ >= 1 && !doc.InvDate) {
    MsgBox(JpkFormat("Nie można utworzyć pliku JPK bo brak daty wystawienia dokumentu zakupu nr "
                     "\"%s\" z dnia %s",
                     number.c_str(), date.c_str()));
    return true;
  }
  return false;
}

void JpkVatRun::RoundingRow(const char* name, int position, CAmount net, CAmount vat) {
  StartPurchaseRow(to_, name, kRoundingAddress, "brak", "nie dotyczy", 0);
  if (position >= 0) {
    K(position, net, true);
    K(position + 1, vat, true);
  }
  w_->End();
}

// Writes one row for each deductible register line, so a document registered in parts gets several
// rows, unlike in SalesRegister.
bool JpkVatRun::PurchaseRegister() {
  progress_->SetText("Przetwarzanie rejestru nabyć...");
  progress_->SetRange(static_cast<int>(PackedDay(to_)));
  std::uint8_t flag = 0;
  // The ratio is that of the year before the period. It stays in ratio_ for BadDebtCorrection and
  // BadDebtIncrease, so this pass has to run first.
  ratio_ = ReadDeductionRatio(*ref_.GetDatabase(), PackedYear(to_) - 1, &flag, 1);
  ratioForNet_ = flag != 0;
  const bool halfNet = GetProgramSettings().halfNetCars != 0;
  CAmount fullVat[2], reducedVat[2], fullNet[2], reducedNet[2];
  const int p = v().firstPurchase;
  inputVat_.Seek(">=", {dao::Variant::Long(static_cast<std::int32_t>(from_))});
  DocRecord doc;
  for (; !inputVat_.GetEOF(); inputVat_.MoveNext()) {
    const auto regDate = static_cast<PackedDate>(inputVat_.FieldValue("RegDate").lVal());
    if (regDate > to_) break;
    const std::int32_t id = DocumentKey(*ref_.GetDatabase(), inputVat_,
                                        inputVat_.FieldIndex("DocID"), "InputVAT", "DocID");
    const CAmount payAmt = RowAmount(*ref_.GetDatabase(), inputVat_,
                                     inputVat_.FieldIndex("PayAmt"), "InputVAT", "PayAmt");
    if (!Step(regDate)) return true;
    if (!ReadDoc(id, doc)) ThrowMissingDocument(*ref_.GetDatabase(), "InputVAT", "DocID", id);
    // Comes before CheckPurchaseDoc, so documents that give no deduction can't stop the run over
    // missing data.
    if (doc.salesRelation == 2 || !doc.deductVat) continue;
    if (CheckPurchaseDoc(doc)) return false;
    CAmount net, vat;
    PurchaseAmounts(doc, payAmt, halfNet, net, vat,
                    RegisteredBefore(*ref_.GetDatabase(), RegisterTable::kPurchases, id, regDate,
                                     doc.GrossTotal(), payAmt));
    // Group 5 uses the first pair of positions, the others the second: were firstPurchase 43, that
    // would be 43 and 44 against 45 and 46.
    const int kind = doc.group == 5 ? 0 : 1;
    // Both the full and the reduced amounts are summed, for the rounding row after the loop. The
    // net is reduced only when ratioForNet_ is set.
    if (doc.salesRelation == 3) {
      fullVat[kind] += vat;
      vat = ProportionShare(vat, ratio_);
      reducedVat[kind] += vat;
      if (ratioForNet_) {
        fullNet[kind] += net;
        net = ProportionShare(net, ratio_);
        reducedNet[kind] += net;
      }
    }
    StartPurchaseRow(doc);
    K(p + (kind == 0 ? 0 : 2), net, true);
    K(p + (kind == 0 ? 1 : 3), vat, true);
    w_->End();
    input_ += vat;
  }
  CAmount dv[2], dn[2];
  bool any = false;
  for (int k = 0; k < 2; ++k) {
    // The share of the total can differ from the sum of the rounded shares. With a ratio of 33%
    // and rounding to the nearest grosz, three taxes of 1.10 give 0.36 each, 1.08 in all, while
    // 3.30 gives 1.09, so 0.01 is left to report.
    dv[k] = ProportionShare(fullVat[k], ratio_) - reducedVat[k];
    if (ratioForNet_) dn[k] = ProportionShare(fullNet[k], ratio_) - reducedNet[k];
    any = any || !dv[k].IsZero() || !dn[k].IsZero();
  }
  if (any) {
    StartPurchaseRow(to_, kRounding, kRoundingAddress, "brak", "nie dotyczy", 0);
    // A kind without a difference gets no positions. Only the tax differences enter input_, as it
    // never holds net amounts.
    for (int k = 0; k < 2; ++k)
      if (!dn[k].IsZero() || !dv[k].IsZero()) {
        K(p + 2 * k, dn[k], true);
        K(p + 2 * k + 1, dv[k], true);
      }
    w_->End();
    input_ += dv[0] + dv[1];
  }
  return true;
}

// Takes back the tax on the unpaid part of purchases whose correction month lies in the period.
// The IVA index gives them in month order, so the walk ends at the first later month.
bool JpkVatRun::BadDebtCorrection() {
  progress_->SetText("Przetwarzanie korekt wg art.89b ust.1...");
  const int last = MonthNumberOf(to_);
  iva_.Seek(">=", {dao::Variant::Short(static_cast<std::int16_t>(MonthNumberOf(from_)))});
  CAmount full, reduced;
  DocRecord doc;
  for (int n = 0; !iva_.GetEOF(); iva_.MoveNext()) {
    ReadRow(iva_, doc);
    if (doc.IVA > last) break;
    if (++n % 12 == 0 && progress_->Pump()) {
      cancelled_ = true;
      return true;
    }
    ReadDocPayments(docPay_, doc.ID, payments_);
    const CAmount gross = doc.GrossTotal();
    CAmount unpaid = gross;
    for (const DocPayment& pay : payments_) {
      // Payments count up to the end of the settlement period, not of the file: in a quarterly May
      // file one of 20 June still lowers the unpaid amount. Stopping here needs payments_ in date
      // order.
      if (pay.date > settlementTo_) break;
      unpaid -= pay.ToPln(doc.cy_code, doc.xrate);
    }
    // Skips documents that are fully paid or whose gross isn't positive. With a gross of 123.00
    // and 100.00 paid, 23.00 goes on.
    if (!(gross > CAmount()) || !(unpaid > CAmount())) continue;
    if (CheckPurchaseDoc(doc)) return false;
    CAmount net, vat;
    PurchaseAmounts(doc, unpaid, false, net, vat);
    if (doc.salesRelation == 3) {
      full += vat;
      vat = ProportionShare(vat, ratio_);
      reduced += vat;
    }
    StartPurchaseRow(doc);
    K(v().badDebt1, -vat, true);
    w_->End();
    input_ -= vat;
  }
  // Rounding is settled as in PurchaseRegister, but the sign is reversed, because these rows lower
  // the input tax.
  const CAmount diff = ProportionShare(full, ratio_) - reduced;
  if (!diff.IsZero()) {
    StartPurchaseRow(to_, kRounding, kRoundingAddress, "brak", "nie dotyczy", 0);
    K(v().badDebt1, -diff, true);
    w_->End();
    input_ -= diff;
  }
  return true;
}

// Gives back the tax on amounts paid in this period for purchases corrected in an earlier one.
// Periods ending before August 2016, month number 2016 * 12 + 7, are left alone.
bool JpkVatRun::BadDebtIncrease() {
  if (MonthNumberOf(to_) < 2016 * 12 + 7) return true;
  progress_->SetText("Przetwarzanie korekt wg art.89b ust.4...");
  const int first = MonthNumberOf(settlementFrom_);
  progress_->SetRange(std::max(1, first));
  const bool halfNet = GetProgramSettings().halfNetCars != 0;
  iva_.Seek(">=", {dao::Variant::Short(0)});
  CAmount full[2], reduced[2];
  const int p = v().firstPurchase;
  DocRecord doc;
  for (; !iva_.GetEOF(); iva_.MoveNext()) {
    ReadRow(iva_, doc);
    // Documents corrected in the current settlement period are left out: BadDebtCorrection has
    // already taken their payments into account.
    if (doc.IVA >= first) break;
    progress_->SetPos(doc.IVA);
    if (progress_->Pump()) {
      cancelled_ = true;
      return true;
    }
    ReadDocPayments(docPay_, doc.ID, payments_);
    CAmount remaining = doc.GrossTotal();
    CAmount paid;
    for (const DocPayment& pay : payments_) {
      if (!(remaining > CAmount())) break;
      // A payment made before the document counts as made on the document's date.
      const PackedDate effective = std::max(pay.date, doc.DocDate);
      if (effective > to_) break;
      const CAmount amount = pay.ToPln(doc.cy_code, doc.xrate);
      // Earlier payments only lower what remains, and a payment counts no further than that. For a
      // gross of 1000, with 600 paid earlier and 500 now, paid grows by 400.
      if (effective >= from_) paid += std::min(amount, remaining);
      remaining -= amount;
    }
    if (paid.IsZero()) continue;
    if (CheckPurchaseDoc(doc)) return false;
    CAmount net, vat;
    PurchaseAmounts(doc, paid, halfNet, net, vat);
    const int kind = doc.group == 5 ? 0 : 1;
    if (doc.salesRelation == 3) {
      full[kind] += vat;
      vat = ProportionShare(vat, ratio_);
      reduced[kind] += vat;
    }
    StartPurchaseRow(doc);
    // Variants 1 and 2 have one position for this tax; variant 0 puts net and tax among the
    // ordinary purchase positions.
    if (variant_ >= 1) {
      K(v().badDebt4, vat, true);
    } else {
      K(p + (kind == 0 ? 0 : 2), net, true);
      K(p + (kind == 0 ? 1 : 3), vat, true);
    }
    w_->End();
    input_ += vat;
  }
  const CAmount d0 = ProportionShare(full[0], ratio_) - reduced[0];
  const CAmount d1 = ProportionShare(full[1], ratio_) - reduced[1];
  if (!d0.IsZero() || !d1.IsZero()) {
    // In variant 0 this row shares its positions with the one from PurchaseRegister, so the name
    // tells them apart. Its net is given as zero, since only tax is rounded here.
    const std::string name =
        variant_ == 0 ? std::string(kRounding) + " dla art. 89b ust.4" : std::string(kRounding);
    StartPurchaseRow(to_, name, kRoundingAddress, "brak", "nie dotyczy", 0);
    if (variant_ == 0) {
      if (!d0.IsZero()) {
        K(p, CAmount(), true);
        K(p + 1, d0, true);
      }
      if (!d1.IsZero()) {
        K(p + 2, CAmount(), true);
        K(p + 3, d1, true);
      }
    } else {
      K(v().badDebt4, d0 + d1, true);
    }
    w_->End();
    input_ += d0 + d1;
  }
  return true;
}

// False means a pass refused. A cancel returns true at once, leaving out the remaining rows and
// the totals, and Run then drops the file.
bool JpkVatRun::PurchaseSide() {
  for (bool (JpkVatRun::*pass)() : {&JpkVatRun::PurchaseRegister, &JpkVatRun::BadDebtCorrection,
                                     &JpkVatRun::BadDebtIncrease}) {
    if (!(this->*pass)()) return false;
    if (cancelled_) return true;
  }
  if (!vat7_.fixedAssetCorrection.IsZero() || !vat7_.otherCorrection.IsZero()) {
    StartPurchaseRow(to_, "nie dotyczy", "nie dotyczy", "brak", "nie dotyczy", 0);
    K(v().firstPurchase + 4, vat7_.fixedAssetCorrection, false);
    K(v().firstPurchase + 5, vat7_.otherCorrection, false);
    w_->End();
    input_ += vat7_.fixedAssetCorrection + vat7_.otherCorrection;
  }
  // Must come after the last row, as the count and input_ grow until then. Without purchase rows
  // the element is left out.
  if (purchaseRows_ > 0) {
    w_->Start("ZakupCtrl");
    w_->Leaf("LiczbaWierszyZakupow", std::to_string(purchaseRows_));
    w_->Amount("PodatekNaliczony", input_, 2, true);
    w_->End();
  }
  return true;
}
