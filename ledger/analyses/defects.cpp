#include "ledger/analyses/defects.h"

#include <vector>

#include "base/settings/profiles.h"
#include "base/text/identifiers.h"
#include "base/validators/euvat.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/damageddoc.h"
#include "documents/record/docrecord.h"
#include "documents/record/fieldread.h"
#include "ledger/analyses/ledgerfrom.h"
#include "ledger/print/printout.h"
#include "vatrates/rates/vatrates.h"

namespace dao = platform::dao;

namespace {

using printout::Col;

// Columns 1 to 11 of the report.
constexpr Col kDefCols[11] = {{26, 6, 34},    {36, 6, 44},   {46, 6, 54},   {56, 6, 64},
                           {66, 6, 74},    {76, 6, 84},   {86, 80, 170}, {172, 40, 216},
                           {218, 124, 346}, {348, 50, 402}, {404, 170, 578}};
constexpr double kDefTop = printout::kPortraitTop, kDefLeft = printout::kPortraitLeft, kDefRight = 578;

bool SlotAgrees(CAmount net, CAmount vat, CRatio rate) {
  if (MulAmountByRatio(net, rate).Round(2) == vat) return true;
  CAmount gross = net + vat;
  return gross.MulDiv(rate.GetValue(), 10000 + rate.GetValue()).Round(2) == vat;
}

// The page being filled.
class DefectPage {
 public:
  DefectPage(int number, bool shading, bool vies, const std::string& period)
      : layers_(shading), number_(number) {
    PdfPage& t = layers_.text;
    t.SelectFont(true, true, false, 10);
    t.ShowText(kDefLeft, kDefTop - 10, "Wady zapisów");
    layers_.Line(kDefLeft, kDefTop - 14, kDefRight, kDefTop - 14);
    t.SelectFont(true, false, false, 8);
    t.SetHorizontalScale(67);
    const std::string legend[6] = {
        std::string("I - niepoprawny NIP; F - taki sam jak firmy") +
            (vies ? "; J - niepoprawny wg VIES; ? - brak odpowiedzi VIES" : ""),
        "K - brak nazwy kontrahenta", "A - brak adresu kontrahenta", "N - brak numeru dokumentu",
        "O - brak opisu zdarzenia", "V - niezgodne netto, VAT, brutto"};
    for (int k = 0; k < 6; ++k) {
      const double y = kDefTop - 22 - 11 * k;
      t.ShowText(kDefCols[k].x, y, legend[k]);
      if (k < 5) {
        const double end = kDefCols[k].rule + t.TextWidth(legend[k]) - kDefCols[k].w;
        layers_.Line(kDefCols[k].rule, y - 3, end, y - 3);
      }
    }
    t.SelectFont(true, false, false, 10);
    t.SetHorizontalScale(70);
    t.ShowText(kDefLeft + 71, kDefTop - 10, period);
    if (number_ > 1) {
      t.SelectFont(true, false, false, 9);
      t.SetHorizontalScale(83);
      t.ShowFieldText(kDefRight - 50, kDefTop - 77, 50, "str." + std::to_string(number_), 1);
    }
    t.SelectFont(true, false, false, 9);
    t.SetHorizontalScale(100);
    layers_.Line(84, kDefTop - 80, kDefRight, kDefTop - 80);
    const char* titles[5] = {"Numer", "Data", "Opis zdarzenia", "NIP", "Nazwa kontrahenta"};
    for (int k = 6; k < 11; ++k) t.ShowFieldText(kDefCols[k].x, kDefTop - 89, kDefCols[k].w, titles[k - 6], 0);
    layers_.Line(kDefLeft, kDefTop - 92, kDefRight, kDefTop - 92);
    t.SetHorizontalScale(83);
  }

  // Whether another row fits under the last.
  bool Fits() const { return next_ >= printout::kPortraitBottom + 3; }

  void Row(const DocRecord& doc, std::uint16_t d) {
    PdfPage& t = layers_.text;
    if (shade_) layers_.Band(kDefLeft, next_ - 3, kDefRight - kDefLeft, 12);
    shade_ = !shade_;
    const char* first = d & defect::kBadNip ? "I"
                        : d & defect::kFirmsOwn ? "F"
                        : d & defect::kViesInvalid ? "J"
                        : d & defect::kViesNoAnswer ? "?" : "";
    auto cell = [&](int k, const std::string& s) { printout::Field(t, kDefCols[k].x, next_, kDefCols[k].w, s, 0); };
    cell(0, first);
    cell(1, d & defect::kName ? "K" : "");
    cell(2, d & defect::kAddress ? "A" : "");
    cell(3, d & defect::kNumber ? "N" : "");
    cell(4, d & defect::kDescription ? "O" : "");
    cell(5, d & defect::kAmounts ? "V" : "");
    cell(6, doc.GetNumber());
    cell(7, FormatPackedDate(doc.DocDate));
    cell(8, doc.description);
    cell(9, doc.GetContractorVatId());
    cell(10, doc.GetContractorName());
    last_ = next_;
    next_ -= 12;
  }

  PdfPage Close() {
    const double rule = last_ + 9;
    layers_.Line(kDefLeft, rule, kDefRight, rule);
    layers_.Line(kDefLeft, rule, kDefLeft, kDefTop - 14);
    for (int k = 6; k < 11; ++k) layers_.Line(kDefCols[k].rule, rule, kDefCols[k].rule, kDefTop - 80);
    for (int k = 0; k < 6; ++k) {
      const double top = k < 5 ? kDefTop - 25 - 11 * k : kDefTop - 77;
      layers_.Line(kDefCols[k].rule, rule, kDefCols[k].rule, top);
    }
    return layers_.Join();
  }

 private:
  printout::Layers layers_;
  int number_;
  double next_ = kDefTop - 101;
  double last_ = kDefTop - 101;
  bool shade_ = true;
};

}  // namespace

std::uint16_t GetEntryDefects(std::string_view firmNipDigits, const DocRecord& doc,
                              const ViesCheck* vies) {
  std::uint16_t d = 0;
  if (doc.GetNumber().empty()) d |= defect::kNumber;
  if (doc.GetContractorName().empty()) d |= defect::kName;
  if (doc.GetContractorAddress().empty()) d |= defect::kAddress;
  if (doc.description.empty()) d |= defect::kDescription;
  if (!doc.inVat) return d;
  const std::string vatId = doc.GetContractorVatId();
  if (IsValidEuVatNumber(vatId, false)) {
    // The firm's own number is its NIP, with or without PL: a foreign
    // number of the same digits is another.
    if (!firmNipDigits.empty() && doc.GetVatIdKey() == "PL" + std::string(firmNipDigits)) {
      d |= defect::kFirmsOwn;
    } else if (vies && *vies && vatId.size() > 2 && vatId[0] >= 'A' && vatId[0] <= 'Z' &&
               vatId[1] >= 'A' && vatId[1] <= 'Z' && vatId.compare(0, 2, "PL") != 0) {
      const int answer = (*vies)(std::string_view(vatId).substr(0, 2), std::string_view(vatId).substr(2));
      if (answer == 1) d |= defect::kViesInvalid;
      if (answer == 0) d |= defect::kViesNoAnswer;
    }
  } else {
    d |= defect::kBadNip;
  }
  const int era = doc.GetVatRateEra();
  if (WarnUnknownVatScale(static_cast<std::uint8_t>(era), true)) return d;
  if (doc.group == 1 && doc.vatDueKind == 3) return d;
  const auto scale = static_cast<std::uint8_t>(era);
  const struct {
    CAmount net, vat;
    std::uint8_t code;
  } slots[] = {{doc.netBasic, doc.vatBasic, vatcode::kBasic},
               {doc.netReduced, doc.vatReduced, vatcode::kReduced},
               {doc.netFarmer, doc.vatFarmer, vatcode::kFarmer},
               {doc.netSuperReduced, doc.vatSuperReduced, vatcode::kSuperReduced},
               {doc.netTaxi, doc.vatTaxi, vatcode::kTaxi}};
  for (const auto& s : slots) {
    if (!SlotAgrees(s.net, s.vat, VatRateForCode(s.code, scale))) {
      d |= defect::kAmounts;
      break;
    }
  }
  return d;
}

void ScanEntryDefects(std::int32_t firmId, std::string_view firmNip, const std::string& firmName,
                      PackedDate start, PackedDate end, const ViesCheck* vies) {
  const auto progress = CreateCancellableProgress();
  progress->SetText("Analiza zapisów...");
  progress->SetRange(static_cast<std::int16_t>(end - start));
  printout::Document doc(printout::Subject::Firm, firmId, false);
  if (!doc.Open("WadyDok")) return;
  const std::string period =
      "od " + FormatPackedDate(start) + " do " + FormatPackedDate(end) + ", " + firmName;
  const std::string nipDigits = DigitsOnly(firmNip);
  const bool shading = IsAlternateItems();
  const bool withVies = vies && *vies;
  try {
    DbRef ref;
    OpenFirmDatabase(ref, firmId);
    dao::CdbRecordset ledger = OpenLedgerFrom(*ref.GetDatabase(), start);
    std::unique_ptr<DefectPage> page;
    int pages = 0;
    DocRecord record;
    for (; !ledger.GetNoMatch() && !ledger.GetEOF(); ledger.MoveNext()) {
      if (progress->Cancelled()) break;
      if (docfield::PackedLong(ledger, "DocDate") > end) break;
      ReadDocumentOfTotal(*ref.GetDatabase(), ledger, record);
      progress->SetPos(static_cast<int>(record.DocDate - start));
      const std::uint16_t d = GetEntryDefects(nipDigits, record, vies);
      if (d == 0) continue;
      if (page && !page->Fits()) {
        doc.AddPage(page->Close());
        page.reset();
      }
      if (!page) page = std::make_unique<DefectPage>(++pages, shading, withVies, period);
      page->Row(record, d);
    }
    if (page) doc.AddPage(page->Close());
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return;
  } catch (const DamagedDocument& d) {
    TellDamagedDocument(d, damagedinto::kPrintout);
    return;
  }
  doc.Finish("Wady zapisów w okresie od " + FormatPackedDate(start) + " do " + FormatPackedDate(end),
             "WadyDok");
}
