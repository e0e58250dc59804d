#include "vatregisters/print/purchaseregisters.h"

#include <functional>

#include "base/dates/monthnames.h"
#include "base/msgbox/msgbox.h"
#include "base/report/reportdata.h"
#include "base/text/datetext.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "documents/record/ratetotals.h"
#include "documents/rows/registerline.h"
#include "documents/sums/registrationpart.h"
#include "shell/app/apphelpers.h"
#include "shell/app/appstate.h"
#include "vatregisters/print/monthlyregister.h"
#include "vatregisters/print/registerdata.h"

namespace dao = platform::dao;
using vatreg::ColumnTable;
using vatreg::RegisterPage;

namespace {

// The entries of a purchase register in a month: from 2013 the InputVAT
// lines the register's test accepts (the document scaled to the line, its
// VAT date the line's), before 2013 the documents by their VAT date. A line
// whose document is gone stops the printout (a damaged value).
using LineTest = std::function<bool(std::int32_t rz, std::int32_t rst, std::int32_t rzb)>;
using EntryVisitor = std::function<void(PackedDate date, DocRecord& d)>;

void ForEachPurchaseEntry(dao::CdbDatabase& db, int year, int month, const LineTest& test,
                          const EntryVisitor& visit) {
  const PackedDate first = MakePackedDate(year, month, 1);
  const PackedDate last = PackedLastDayOfMonth(year, month);
  if (year >= 2013) {
    vatreg::PurchaseLines lines(db, first, last);
    vatreg::DocumentReader documents(db, "InputVAT", "DocID");
    vatreg::PurchaseLine line;
    while (lines.Next(line)) {
      if (!test(line.rz, line.rst, line.rzb)) continue;
      DocRecord d;
      documents.Read(line.docId, d);
      ScaleToRegisterLine(db, RegisterTable::kPurchases, line.docId, line.date, line.amount, d);
      d.DataVAT = line.date;
      visit(line.date, d);
    }
    return;
  }
  vatreg::LedgerRange range(db, vatreg::LedgerRange::By::VatDateOfRegisters, first, last);
  DocRecord d;
  while (range.Next(d))
    if (test(d.RZ, d.RST, d.RZB)) visit(d.DataVAT, d);
}

// Courier 12 at 59 % for rows, Courier 8 at 83 % for the small head.
void Font(PdfPage& t, bool bold, double size, int scale) {
  t.SelectFont(false, bold, false, size);
  t.SetHorizontalScale(scale);
}

// The title block of a register's page, firm name and title from x: on the
// first page the firm over the bold title, on later pages laterTitle in the
// small head; the page number at the right. Gives the table's top.
double TitleHead(const vatreg::MonthlyRegister& r, PdfPage& t, double x,
                 const std::string& firmName, const std::string& title,
                 const std::string& laterTitle) {
  const vatreg::PageFrame& f = r.Frame();
  const ColumnTable& c = r.Table();
  double y0;
  if (r.PageNumber() == 1) {
    Font(t, false, 12, 59);
    t.ShowText(x, f.top - 12, firmName);
    Font(t, true, 12, 83);
    t.ShowFieldText(c.start(), f.top - 36, c.width(), title, 2);
    y0 = f.top - 48;
    Font(t, false, 8, 83);
  } else {
    Font(t, false, 8, 83);
    t.ShowText(x, f.top - 8, laterTitle);
    y0 = f.top - 16;
  }
  t.ShowFieldText(c.start(), f.top - 8, c.width(), "str." + std::to_string(r.PageNumber()), 1);
  return y0;
}

// "Rejestr nabyć VAT" and "Rejestr VAT środków trwałych".
class PurchaseRegister : public vatreg::MonthlyRegister {
 public:
  PurchaseRegister(std::int32_t firmId, std::string firmName, std::string title)
      : MonthlyRegister(firmId, false,
                        ColumnTable::FromChars(vatreg::kPortraitFrame.left,
                                               {4, 2, 14, 40, 18, 11, 11, 11, 11})),
        firmName_(std::move(firmName)),
        title_(std::move(title)) {
    SetSumColumns({5, 6, 7, 8});
    SetUngrouped(true);
  }

  void Row(PackedDate date, DocRecord& d) {
    d.ConvertToPln();
    CAmount net = d.TaxedNetTotal();
    CAmount vat = d.VatTotal();
    if (vatreg::docview::IsHalfDeductedVat(d)) {
      vat.HalveRounded();
      if (GetProgramSettings().halfNetCars) net.HalveRounded();
    }
    const int kind = vatreg::docview::DeductionKind(d);
    const double y = BeginRow();
    PdfPage& t = Page().text();
    const ColumnTable& c = Table();
    NumberAndDayCells(y, vatreg::DayText(date));
    t.ShowFieldText(c[2].x, y, c[2].width, d.GetContractorVatId(), 0);
    t.ShowFieldText(c[3].x, y, c[3].width, d.GetContractorName(), 0);
    t.ShowFieldText(c[4].x, y, c[4].width, d.GetNumber(), 0);
    const CAmount cells[4] = {kind == 1 ? net : CAmount(), kind == 1 ? vat : CAmount(),
                              kind == 3 ? net : CAmount(), kind == 3 ? vat : CAmount()};
    SumCells(y, cells);
    EndRow();
  }

 protected:
  double DrawHead(RegisterPage& page) override {
    const vatreg::PageFrame& f = Frame();
    const ColumnTable& c = Table();
    PdfPage& t = page.text();
    const std::string month = FormatMonthYear(Year(), Month());
    const double y0 = TitleHead(*this, t, f.left, firmName_, title_ + " za " + month,
                                title_ + " firmy " + firmName_ + " za " + month);
    separatorTop_ = y0;
    page.HLine(c.start(), c.end(), y0);
    auto box = [&](int first, int last, double y, const char* text) {
      vatreg::ShowCentredOver(t, c, first, last, y, text);
    };
    box(0, 0, y0 - 7, "Lp.");
    box(1, 1, y0 - 7, "Dz");
    box(1, 1, y0 - 15, "m-");
    box(1, 1, y0 - 23, "ca");
    box(2, 3, y0 - 7, "Dostawca");
    box(2, 2, y0 - 32, "NIP");
    box(3, 3, y0 - 32, "Nazwa");
    box(4, 4, y0 - 7, "Numer faktury");
    box(5, 6, y0 - 7, "Nabycia z całkowitym");
    box(5, 6, y0 - 15, "odliczeniem podatku");
    box(5, 6, y0 - 23, "naliczonego");
    box(7, 8, y0 - 7, "Nabycia z częściowym");
    box(7, 8, y0 - 15, "odliczeniem podatku");
    box(7, 8, y0 - 23, "wg art.90 ustawy");
    box(5, 5, y0 - 32, "netto");
    box(6, 6, y0 - 32, "VAT");
    box(7, 7, y0 - 32, "netto");
    box(8, 8, y0 - 32, "VAT");
    page.HLine(c[2].left(), c[3].right, y0 - 25);
    page.HLine(c[5].left(), c[8].right, y0 - 25);
    page.HLine(c.start(), c.end(), y0 - 34);
    const char* numbers[] = {"1", "2", "3", nullptr, "4", "5", "6", "7", "8"};
    for (int i = 0; i < 9; ++i)
      if (numbers[i]) box(i, i, y0 - 41, numbers[i]);
    page.HLine(c.start(), c.end(), y0 - 43);
    Font(t, false, 12, 59);
    return y0 - 52;
  }
  double FooterCaptionX() const override { return Table()[3].x; }
  std::string FooterCaption() const override { return "Podsumowanie strony"; }
  double SumsRuleStart() const override { return Table()[3].left(); }
  double SeparatorTop() const override { return separatorTop_; }
  // Inside "Dostawca" and the two groups the separators start under them.
  double SeparatorTopOf(int column) const override {
    return column == 2 || column == 5 || column == 7 ? separatorTop_ - 25 : separatorTop_;
  }

 private:
  std::string firmName_;
  std::string title_;
  double separatorTop_ = 0;
};

// "Rejestr nabyć towarów handlowych": gross purchases by rate class.
class GoodsRegister : public vatreg::MonthlyRegister {
 public:
  GoodsRegister(std::int32_t firmId, std::string firmName)
      : MonthlyRegister(firmId, false,
                        ColumnTable::FromChars(vatreg::kPortraitFrame.left,
                                               {4, 4, 18, 13, 13, 13, 13, 13, 13, 13})),
        firmName_(std::move(firmName)) {
    SetSumColumns({3, 4, 5, 6, 7, 8, 9});
  }

  void Row(PackedDate date, DocRecord& d) {
    d.ConvertToPln();
    const CAmount cells[7] = {d.netNotSubject,
                              d.netExempt,
                              d.netZero,
                              d.netSuperReduced + d.vatSuperReduced,
                              d.netFarmer + d.vatFarmer,
                              d.netReduced + d.vatReduced,
                              d.netBasic + d.vatBasic};
    const double y = BeginRow();
    PdfPage& t = Page().text();
    const ColumnTable& c = Table();
    NumberAndDayCells(y, vatreg::DayText(date));
    t.ShowFieldText(c[2].x, y, c[2].width, d.GetNumber(), 0);
    SumCells(y, cells);
    EndRow();
  }

 protected:
  double DrawHead(RegisterPage& page) override {
    const vatreg::PageFrame& f = Frame();
    const ColumnTable& c = Table();
    PdfPage& t = page.text();
    const std::string month = FormatMonthYear(Year(), Month());
    const std::string title = "Rejestr nabyć towarów handlowych";
    const double y0 = TitleHead(*this, t, f.left, firmName_, title + " za " + month,
                                title + " firmy " + firmName_ + " za " + month);
    separatorTop_ = y0;
    auto box = [&](int first, int last, double y, const char* text) {
      vatreg::ShowCentredOver(t, c, first, last, y, text);
    };
    page.HLine(c.start(), c.end(), y0);
    box(0, 0, y0 - 7, "Lp.");
    box(1, 1, y0 - 7, "Dz.");
    box(1, 1, y0 - 15, "m-ca");
    box(2, 2, y0 - 7, "Numer faktury");
    box(3, 9, y0 - 7, "Nabycia brutto");
    page.HLine(c[3].left(), c[9].right, y0 - 9);
    box(3, 3, y0 - 17, "niepodlegające");
    box(3, 3, y0 - 25, "podatkowi");
    box(4, 4, y0 - 17, "zwolnione od");
    box(4, 4, y0 - 25, "podatku");
    box(5, 9, y0 - 17, "opodatkowane wg stawek");
    page.HLine(c[5].left(), c[9].right, y0 - 19);
    const char* rates[] = {"0%", "superobniżona", "RR", "obniżona", "podstawowa"};
    for (int i = 0; i < 5; ++i) box(5 + i, 5 + i, y0 - 27, rates[i]);
    page.HLine(c.start(), c.end(), y0 - 30);
    Font(t, false, 12, 59);
    return y0 - 39;
  }
  double FooterCaptionX() const override { return Table()[0].x; }
  std::string FooterCaption() const override { return "Podsumowanie strony"; }
  double SumsRuleStart() const override { return Table().start(); }
  double ExtendFrom() const override { return Table()[3].left(); }
  double SeparatorTop() const override { return separatorTop_; }
  // Under the group captions the separators start at their rules.
  double SeparatorTopOf(int column) const override {
    return column >= 5 && column < 9 ? separatorTop_ - 19
           : column >= 3 && column < 9 ? separatorTop_ - 9
                                       : separatorTop_;
  }

 private:
  std::string firmName_;
  double separatorTop_ = 0;
};

// Input VAT on fuel and vehicles excluded from deduction.
class NonDeductibleReport : public vatreg::MonthlyRegister {
 public:
  NonDeductibleReport(std::int32_t firmId, std::string firmName)
      : MonthlyRegister(firmId, false, ColumnTable::FromChars(40, {4, 5, 18, 14, 40, 16, 16})),
        firmName_(std::move(firmName)) {
    SetSumColumns({5, 6});
  }

  void Row(const DocRecord& d, CAmount vat) {
    const bool fuel = d.vatFlags & vatflag::kFuel;
    const CAmount cells[2] = {fuel ? vat : CAmount(),
                              !fuel && (d.vatFlags & vatflag::kVehicles) ? vat : CAmount()};
    const double y = BeginRow();
    PdfPage& t = Page().text();
    const ColumnTable& c = Table();
    NumberAndDayCells(y, vatreg::DayText(d.DocDate));
    t.ShowFieldText(c[2].x, y, c[2].width, d.GetNumber(), 0);
    t.ShowFieldText(c[3].x, y, c[3].width, d.GetContractorVatId(), 0);
    t.ShowFieldText(c[4].x, y, c[4].width, d.contractorName, 0);
    SumCells(y, cells);
    EndRow();
  }

 protected:
  double DrawHead(RegisterPage& page) override {
    const ColumnTable& c = Table();
    PdfPage& t = page.text();
    const std::string month = FormatMonthYear(Year(), Month());
    const double y0 = TitleHead(
        *this, t, c.start(), firmName_,
        "Raport podatku naliczonego nie podlegającego odliczeniu za " + month,
        month + ", Raport podatku naliczonego nie podlegającego odliczeniu, firma " + firmName_);
    separatorTop_ = y0;
    auto box = [&](int i, double y, const char* text) {
      t.ShowFieldText(c[i].x, y, c[i].width, text, 2);
    };
    page.HLine(c.start(), c.end(), y0);
    box(0, y0 - 7, "Lp.");
    box(1, y0 - 7, "Dzień");
    box(1, y0 - 15, "m-ca");
    box(2, y0 - 7, "Numer faktury");
    box(3, y0 - 7, "NIP dostawcy");
    box(4, y0 - 7, "Nazwa dostawcy");
    box(5, y0 - 7, "Paliwa");
    box(6, y0 - 7, "Pojazdy");
    page.HLine(c.start(), c.end(), y0 - 18);
    Font(t, false, 12, 59);
    return y0 - 27;
  }
  double FooterCaptionX() const override { return Table()[4].x; }
  double SumsRuleStart() const override { return Table()[4].left(); }
  double SeparatorTop() const override { return separatorTop_; }

 private:
  std::string firmName_;
  double separatorTop_ = 0;
};

// VAT from unpaid receivables.
class UnpaidReport : public vatreg::MonthlyRegister {
 public:
  UnpaidReport(std::int32_t firmId, std::string firmName)
      : MonthlyRegister(firmId, false,
                        ColumnTable::FromChars(vatreg::kPortraitFrame.left,
                                               {13, 11, 18, 14, 40, 14, 13})),
        firmName_(std::move(firmName)) {
    SetSumColumns({5, 6});
  }

  // The line's part of the document after what its earlier lines brought.
  void Row(const vatreg::SalesLine& line, CAmount before, DocRecord& d) {
    ratetotals::ScalePart(d, before, line.amount);
    d.ConvertToPln();
    const CAmount vat = d.vatBasic + d.vatReduced + d.vatSuperReduced + d.vatTaxi;
    const CAmount gross = d.netBasic + d.netReduced + d.netSuperReduced + d.netTaxi + d.netZero +
                          d.netExempt + d.netNotSubject + vat;
    const double y = BeginRow();
    PdfPage& t = Page().text();
    const ColumnTable& c = Table();
    t.ShowFieldText(c[0].x, y, c[0].width, FormatNumberMonthYear(line.number, line.date), 1);
    t.ShowFieldText(c[1].x, y, c[1].width, FormatPackedDate(d.DocDate), 1);
    t.ShowFieldText(c[2].x, y, c[2].width, d.GetNumber(), 0);
    t.ShowFieldText(c[3].x, y, c[3].width, d.GetContractorVatId(), 0);
    t.ShowFieldText(c[4].x, y, c[4].width, d.GetContractorName(), 0);
    const CAmount cells[2] = {gross, vat};
    SumCells(y, cells);
    EndRow();
  }

 protected:
  double DrawHead(RegisterPage& page) override {
    const vatreg::PageFrame& f = Frame();
    const ColumnTable& c = Table();
    PdfPage& t = page.text();
    Font(t, false, 12, 59);
    t.ShowText(f.left, f.top - 12,
               FormatMonthYear(Year(), Month()) +
                   ", Obowiązek VAT od nieuregulowanych należności firmy " + firmName_);
    t.ShowFieldText(c.start(), f.top - 12, c.width(), "str." + std::to_string(PageNumber()), 1);
    page.HLine(c.start(), c.end(), f.top - 24);
    const struct {
      const char* text;
      int align;
    } captions[] = {{"Numer w rej.", 1},    {"Data zdarz.", 1},    {"Nr dowodu księg.", 0},
                    {"NIP dłużnika", 0},    {"Nazwa dłużnika", 0}, {"Brutto", 1},
                    {"VAT", 1}};
    for (int i = 0; i < 7; ++i)
      t.ShowFieldText(c[i].x, f.top - 36, c[i].width, captions[i].text, captions[i].align);
    page.HLine(c.start(), c.end(), f.top - 40);
    return f.top - 49;
  }
  double FooterCaptionX() const override { return Table()[4].x; }
  double SumsRuleStart() const override { return Table()[4].left(); }
  double SeparatorTop() const override { return Frame().top - 24; }
  bool TitledOutline() const override { return false; }

 private:
  std::string firmName_;
};

// Prints one month of a register as shortName: rows writes the month's rows
// from the firm's database, released before the document is finished.
void PrintOneMonth(vatreg::MonthlyRegister& printout, DbRef& ref, int year, int month,
                   const std::string& shortName, const std::string& description,
                   const std::function<void(dao::CdbDatabase& db)>& rows) {
  vatreg::RunPrintout([&] {
    if (!printout.Open(shortName)) return;
    printout.StartMonth(year, month);
    rows(*ref.GetDatabase());
    printout.EndMonth();
    ref.Release();
    printout.Finish(description, shortName);
  });
}

}  // namespace

void PrintVatFixedAssetRegister(std::int32_t firmId, const std::string& firmName, int year,
                                int firstMonth, int lastMonth, bool fixedAssets) {
  const std::string title = fixedAssets ? "Rejestr VAT środków trwałych" : "Rejestr nabyć VAT";
  const std::string shortName = fixedAssets ? "RejVATST" : "RejNabyc";
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  PurchaseRegister printout(firmId, firmName, title);
  vatreg::RunPrintout([&] {
    if (!printout.Open(shortName)) return;
    for (int month = firstMonth; month <= lastMonth; ++month) {
      printout.StartMonth(year, month);
      ForEachPurchaseEntry(
          *ref.GetDatabase(), year, month,
          [&](std::int32_t rz, std::int32_t rst, std::int32_t) {
            return fixedAssets ? rst != 0 : rz != 0;
          },
          [&](PackedDate date, DocRecord& d) { printout.Row(date, d); });
      printout.EndMonth();
    }
    ref.Release();
    printout.Finish(title, shortName);
  });
}

void PrintTradeGoodsPurchaseRegister(std::int32_t firmId, const std::string& firmName, int year,
                                     int month) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  GoodsRegister printout(firmId, firmName);
  PrintOneMonth(
      printout, ref, year, month, "NabyciaB",
      "Rejestr nabyć towarów handlowych za " + FormatMonthYear(year, month),
      [&](dao::CdbDatabase& db) {
        ForEachPurchaseEntry(
            db, year, month, [](std::int32_t, std::int32_t, std::int32_t rzb) { return rzb != 0; },
            [&](PackedDate date, DocRecord& d) { printout.Row(date, d); });
      });
}

void PrintNonDeductibleVatReport(std::int32_t firmId, const std::string& firmName, int year,
                                 int month) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  NonDeductibleReport printout(firmId, firmName);
  PrintOneMonth(printout, ref, year, month, "Paliwa",
                "Podatek naliczony niepodlegający odliczeniu za " + FormatMonthYear(year, month),
                [&](dao::CdbDatabase& db) {
                  vatreg::LedgerRange range(db, vatreg::LedgerRange::By::EventDate,
                                            MakePackedDate(year, month, 1),
                                            PackedLastDayOfMonth(year, month));
                  DocRecord d;
                  while (range.Next(d)) {
                    if (!d.inVat || vatreg::docview::IsSale(d) || !d.IsFuelOrCarVat()) continue;
                    d.ConvertToPln();
                    const CAmount vat = d.VatTotal();
                    if (!vat.IsZero()) printout.Row(d, vat);
                  }
                });
}

void PrintVatFromUnpaidReceivables(std::int32_t firmId, const std::string& firmName, int year,
                                   int month) {
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  UnpaidReport printout(firmId, firmName);
  PrintOneMonth(printout, ref, year, month, "VAT",
                "Obowiązek VAT od nieuregulowanych należności - " + FormatMonthYear(year, month),
                [&](dao::CdbDatabase& db) {
                  vatreg::SalesLines lines(db, MakePackedDate(year, month, 1),
                                           PackedLastDayOfMonth(year, month));
                  vatreg::DocumentReader documents(db, "SR", "DocID");
                  vatreg::SalesLine line;
                  while (lines.Next(line)) {
                    // Lines from payments; a closing line (3) also has the bit of 2 but is
                    // just the line that makes the obligation of an unpaid receivable.
                    if (line.mask == RegisterLine::kFromPayment) continue;
                    DocRecord d;
                    documents.Read(line.docId, d);
                    printout.Row(line,
                                 RegisteredBefore(db, RegisterTable::kSales, line.docId, line.date,
                                                  d.GrossTotal(), line.amount),
                                 d);
                  }
                });
}

void ReportVehicleExpenseVat(std::int32_t firmId, int registerKind, int optionFlag, int optionValue,
                             const std::string& firmName, int year, int month) {
  ReportData report;
  report.title = "Nieodliczony VAT od wydatków samochodowych w " + FormatMonthYear(year, month);
  report.subtitle = firmName;
  report.showCounter = true;
  report.AddColumn("Lp.", 4, 1, 0, 2);
  report.AddColumn("Data odliczenia", 11, 1, 0, 2);
  report.AddColumn("Nr faktury", 20, 0, 0, 2);
  report.AddColumn("NIP dostawcy", 15, 0, 0, 2);
  report.AddColumn("Nazwa dostawcy", 40, 0, 0, 2);
  report.AddColumn("VAT z faktury", 14, 1, 1, 2);
  report.AddColumn("Niedliczony VAT", 14, 1, 1, 2);
  report.AddColumn("Do księgi", 7, 1, 0, 2);
  report.AddColumn("Pozostałe wydatki", 14, 1, 1, 2);
  report.AddColumn("Koszty B+R", 14, 1, 1, 2);
  CAmount otherTotal, researchTotal;
  int rows = 0;
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  if (ref.IsEmpty()) return;
  try {
    dao::CdbDatabase& db = *ref.GetDatabase();
    vatreg::PurchaseLines lines(db, MakePackedDate(year, month, 1),
                                PackedLastDayOfMonth(year, month));
    vatreg::DocumentReader documents(db, "InputVAT", "DocID");
    vatreg::PurchaseLine line;
    while (lines.Next(line)) {
      if (!line.rz && !line.rst) continue;
      DocRecord d;
      documents.Read(line.docId, d);
      const int kind = vatreg::docview::HalfDeductionKind(d);
      if (kind <= 1) continue;
      ScaleToRegisterLine(db, RegisterTable::kPurchases, line.docId, line.date, line.amount, d);
      d.ConvertToPln();
      const CAmount vat = d.VatTotal();
      const CAmount notDeducted = vat - CAmount(vat).HalveRounded();
      report.AddRow();
      report.SetRowTag(d.ID);
      report.AddInt(++rows);
      report.AddDate(line.date);
      report.AddText(d.GetNumber());
      report.AddText(d.GetContractorVatId());
      report.AddText(d.GetContractorName());
      report.AddAmount(vat);
      report.AddAmount(notDeducted);
      if (d.inBook && !(d.docFlags & docflag::kUndeductedHalfToBook)) {
        CAmount cost = notDeducted;
        if (kind == 3) cost.MulDiv(75, 100).Round(2);
        if (kind == 4) cost.MulDiv(20, 100).Round(2);
        report.AddText(kind == 2 ? "100%" : kind == 3 ? "75%" : "20%");
        if (vatreg::docview::IsResearchCost(d)) {
          report.AddEmpty();
          report.AddAmount(cost);
          researchTotal += cost;
        } else {
          report.AddAmount(cost);
          otherTotal += cost;
        }
      }
    }
  } catch (const dao::CdbException& e) {
    // The rows read so far are no report (nor amounts to book).
    ShowDaoError(e);
    return;
  } catch (const vatreg::PrintoutStopped&) {
    return;
  }
  ref.Release();
  if (rows == 0) {
    MsgBox("Zestawienie jest puste");
    return;
  }
  if (registerKind > 2) {
    DocRecord booking;
    booking.Init(registerKind, PackedLastDayOfMonth(year, month), 1);
    booking.SetDescription("50% VAT od wydatków samochodowych");
    auto offer = [&](CAmount total, int group, const char* label) {
      if (!(total > CAmount())) return;
      DocRecord d = booking;
      d.inVat = 0;
      d.inBook = 1;
      d.group = static_cast<std::uint8_t>(group);
      d.subKind = group == 4 ? 3 : 1;
      d.bookAmount = total;
      d.totalAmount = total;
      report.AddBookEntry(d, label);
    };
    offer(researchTotal, 6, "koszty badawczo-rozwojowe");
    offer(otherTotal, 4, "pozostałe wydatki");
  }
  report.SetBookingOptions(registerKind, optionFlag, optionValue);
  report.Show("ks_poj", false, firmId, 0);
}
