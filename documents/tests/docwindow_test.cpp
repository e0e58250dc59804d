// The documents window's data: its menus by kind and month, the cells of its
// browsers and the postings report over a month of the register.
#include <gtest/gtest.h>

#include <functional>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "documents/tests/postingtest.h"
#include "documents/window/doccolumns.h"
#include "documents/window/docmenus.h"
#include "documents/window/docreports.h"

namespace {

bool MenuHas(const std::vector<DocMenuItem>& items, int id) {
  for (const DocMenuItem& item : items)
    if (item.id == id || MenuHas(item.children, id)) return true;
  return false;
}

TEST(DocumentsMenu, KindsAndMonthsChooseTheItems) {
  struct Case {
    int kind, year, month, id;
    bool present;
  };
  const Case cases[] = {
      {4, 2014, 3, doccmd::kNonDeductibleVat, true},
      {4, 2014, 3, doccmd::kVehicleVatNotDeducted, false},
      {2, 2014, 4, doccmd::kNonDeductibleVat, false},
      {2, 2014, 4, doccmd::kVehicleVatNotDeducted, true},
      {1, 2024, 3, doccmd::kTaxBook, false},
      {1, 2024, 3, doccmd::kLumpSumRecord, true},
      {3, 2024, 3, doccmd::kVat7, false},
      {3, 2024, 3, doccmd::kVat8, true},
      {3, 2024, 3, doccmd::kPostings, false},
      {4, 2024, 3, doccmd::kPostings, true},
      {4, 2024, 3, doccmd::kEquipment, true},
      {2, 2024, 3, doccmd::kEquipment, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuHas(DocumentsMenu(c.kind, c.year * 12 + c.month - 1), c.id), c.present)
        << "kind " << c.kind << " " << c.month << "." << c.year << " id " << c.id;
  EXPECT_EQ(DocumentsMenuId(2), 407u);
  EXPECT_EQ(FindDocCommand(doccmd::kMonthClosing)->right, 6);
  EXPECT_EQ(FindDocCommand(doccmd::kClone)->enable, DocEnable::Rows);
}

TEST(DocumentColumns, CellsOfTheBrowsers) {
  ScopedNumberFormat numbers(ScopedNumberFormat::Polish());
  // A vehicle purchase at 50 % with 75 % to the book.
  DocRecord vehicle;
  vehicle.Init(regkind::kBookVat, D(2024, 3, 5), 1);
  vehicle.group = 4;
  vehicle.subKind = 3;
  vehicle.netBasic = A(1000);
  vehicle.vatBasic = A(230);
  vehicle.vehicleMode = 3;
  vehicle.totalAmount = A(1000);
  vehicle.bookAmount = A(750);
  vehicle.RZ = -1;
  DocRowState s;
  s.registerKind = regkind::kBookVat;
  s.firstBound = D(2024, 3, 1);
  ComputeRowAmounts(vehicle, s.registerKind, s.net, s.vat);
  EXPECT_EQ(DocCellText(DocColumn::RowNet, vehicle, s), "1\u00A0000,00");
  s.netPercent = true;
  EXPECT_EQ(DocCellText(DocColumn::RowNet, vehicle, s), "1\u00A0000,00 * 50% = 500,00");
  EXPECT_EQ(DocCellText(DocColumn::RowVat, vehicle, s), "230,00 * 50% = 115,00");
  EXPECT_EQ(DocCellText(DocColumn::BookAmount, vehicle, s), "1\u00A0000,00 * 75% = 750,00");
  EXPECT_EQ(DocCellText(DocColumn::EventKind, vehicle, s), "Pozostałe wydatki");
  EXPECT_EQ(DocCellText(DocColumn::Vehicle, vehicle, s), "X");

  // A sale where the buyer is the taxpayer, seen before and after July 2015.
  DocRecord supply;
  supply.Init(regkind::kBookVat, D(2015, 6, 30), 1);
  supply.vatDueKind = 3;
  supply.docFlags = docflag::kArt17Point7or8;
  s.firstBound = D(2015, 6, 1);
  EXPECT_EQ(DocCellText(DocColumn::VatDue, supply, s), "podatnikiem nabywca");
  s.firstBound = D(2015, 7, 1);
  EXPECT_EQ(DocCellText(DocColumn::VatDue, supply, s), "dostawa wg art.17 ust.1 pkt 8");
  EXPECT_EQ(DocCellText(DocColumn::EventKind, supply, s), "Dostawa - podatnikiem nabywca");

  // The entry number: "X" when the document counts in the book without a number.
  DocRecord cost;
  cost.Init(regkind::kBook, D(2024, 3, 5), 1);
  cost.group = 4;
  s.entryNumber = 0;
  EXPECT_EQ(DocCellText(DocColumn::BookNumber, cost, s), "X");
  s.entryNumber = 7;
  EXPECT_EQ(DocCellText(DocColumn::BookNumber, cost, s), "7");
  cost.inBook = 0;
  EXPECT_EQ(DocCellText(DocColumn::BookNumber, cost, s), "");

  // The columns of each kind start as designed.
  EXPECT_EQ(DocColumnsOfKind(3, false).front().title, "Ks");
  EXPECT_EQ(DocColumnsOfKind(1, false)[1].title, "Ew");
  EXPECT_TRUE(DocColumnsOfKind(4, true)[4].right);
  EXPECT_EQ(DocLayoutName(2), "F2_2024_VX");
}

class PostingsReportTest : public PostingTest {};

TEST_F(PostingsReportTest, TheMonthsDocumentsWithTheirPlacesInTheBookAndRegisters) {
  ScopedNumberFormat numbers(ScopedNumberFormat::Polish());
  ScopedDateFormat dates(ScopedDateFormat::Polish());
  const std::vector<std::int32_t> ids = Save({Sale(3, 100, 1), Purchase(4, 200), Sale(9, 50, 2)});
  ReportData report;
  DocReportFirm firm;
  firm.id = kFirm;
  firm.shortName = "Firma testowa";
  ASSERT_TRUE(BuildPostingsReport(report, firm, 2024, 3));
  EXPECT_EQ(report.title, "Dekretacje MAR.2024 - Firma testowa");
  ASSERT_EQ(report.GetRows().size(), 3u);
  auto text = [&](int row, int column) { return (*report.GetRows()[row])[column].GetText(); };
  EXPECT_EQ(text(0, 2), "1/3/2024");  // the book's entry
  EXPECT_EQ(text(0, 3), "1/3/2024");  // the sales register's line
  EXPECT_EQ(text(1, 4), "1/3/2024");  // the purchase register RZ
  EXPECT_EQ(text(2, 2), "3/3/2024");
  EXPECT_EQ(text(2, 3), "2/3/2024");
  const ReportRow& second = *report.GetRows()[1];
  EXPECT_EQ(second.back().GetInt(), ids[1]);
}

}  // namespace
