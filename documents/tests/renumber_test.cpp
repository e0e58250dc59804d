#include "documents/renumber/renumbersets.h"

#include <gtest/gtest.h>

#include <climits>

#include "documents/record/fieldread.h"
#include "documents/renumber/renumbermonth.h"
#include "documents/tests/firmdbtest.h"

namespace dao = platform::dao;

namespace {

class RenumberTest : public FirmDbTest {
 protected:
  void AddBookRow(PackedDate date, int ord, int id, int number) {
    t.pkpir.AddNew();
    t.pkpir.SetField("reg_date", docfield::DateValue(date));
    t.pkpir.SetField("doc_ord", dao::Variant::Long(ord));
    t.pkpir.SetField("doc_id", dao::Variant::Long(id));
    t.pkpir.SetField("reg_no", dao::Variant::Long(number));
    t.pkpir.SetField("reg_amt", dao::Variant::Currency(10000));
    t.pkpir.Update();
  }
  void AddSalesLine(PackedDate date, int ord, int id, int number, int amount = 1) {
    t.sr.AddNew();
    t.sr.SetField("RegDate", dao::Variant::Long(static_cast<std::int32_t>(date)));
    t.sr.SetField("DocOrd", dao::Variant::Long(ord));
    t.sr.SetField("DocID", dao::Variant::Long(id));
    t.sr.SetField("RegAmt", dao::Variant::Currency(amount * 10000));
    t.sr.SetField("Mask", dao::Variant::Byte(3));
    t.sr.SetField("RegNum", dao::Variant::Long(number));
    t.sr.Update();
  }
  void AddPurchaseLine(PackedDate date, int id, int rz, int rst, int rzb) {
    t.inputVat.AddNew();
    t.inputVat.SetField("RegDate", dao::Variant::Long(static_cast<std::int32_t>(date)));
    t.inputVat.SetField("DocID", dao::Variant::Long(id));
    t.inputVat.SetField("PayAmt", dao::Variant::Currency(10000));
    t.inputVat.SetField("RZ", dao::Variant::Long(rz));
    t.inputVat.SetField("RST", dao::Variant::Long(rst));
    t.inputVat.SetField("RZB", dao::Variant::Long(rzb));
    t.inputVat.Update();
  }
  // Numbers in the register order of a month's rows.
  std::vector<std::int64_t> BookNumbers(int month) {
    return Column(std::string("SELECT reg_no FROM pkpir WHERE Month(reg_date) = ") +
                  std::to_string(month) + " ORDER BY reg_date, doc_ord, doc_id");
  }
  std::vector<std::int64_t> Ids(const std::string& sql) { return Column(sql); }
};

using N = std::vector<std::int64_t>;

TEST_F(RenumberTest, BookRowsFromAnInsertedAndADeletedPosition) {
  for (int i = 1; i <= 9; ++i) AddBookRow(D(2023, 3, i), 0, i, i);
  AddBookRow(D(2023, 4, 1), 0, 20, 1);
  AddBookRow(D(2023, 3, 7), 5, 30, 0);   // after the row numbered 7
  AddBookRow(D(2023, 3, 1), -1, 31, 0);  // before every row
  BookRenumberSet set;
  set.Add({static_cast<std::int32_t>(D(2023, 3, 7)), 5, 30}, 0);
  set.Add({static_cast<std::int32_t>(D(2023, 3, 1)), -1, 31}, 0);
  ASSERT_EQ(set.ranges().size(), 1u);
  set.Apply(t.pkpir);
  EXPECT_EQ(BookNumbers(3), N({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(Scalar("SELECT reg_no FROM pkpir WHERE doc_id = 30"), 9);
  EXPECT_EQ(Scalar("SELECT reg_no FROM pkpir WHERE doc_id = 31"), 1);

  // The row numbered 5 goes: the rest of the month follows from 5.
  Sql("DELETE FROM pkpir WHERE doc_id = 4");
  BookRenumberSet removed;
  removed.Add({static_cast<std::int32_t>(D(2023, 3, 4)), 0, 4}, 5);
  removed.Apply(t.pkpir);
  EXPECT_EQ(BookNumbers(3), N({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(BookNumbers(4), N({1}));
  EXPECT_EQ(t.pkpir.GetIndex(), "doc");
}

TEST_F(RenumberTest, SalesLinesOfOneDocumentAndDateShareANumber) {
  AddSalesLine(D(2023, 3, 2), 1, 1, 1);
  AddSalesLine(D(2023, 3, 5), 7, 10, 0);
  AddSalesLine(D(2023, 3, 5), 7, 10, 0, 2);
  AddSalesLine(D(2023, 3, 9), 3, 11, 2);
  AddSalesLine(D(2023, 4, 2), 7, 10, 0);
  AddSalesLine(D(2023, 4, 8), 1, 12, 1);
  SalesRenumberSet set;
  set.Add({static_cast<std::int32_t>(D(2023, 3, 5)), 7, 10}, 0);
  set.Add({static_cast<std::int32_t>(D(2023, 4, 2)), 7, 10}, 0);
  set.Add({0, 1, 1}, 0);
  ASSERT_EQ(set.ranges().size(), 2u);
  set.Apply(t.sr);
  EXPECT_EQ(Column("SELECT RegNum FROM SR ORDER BY RegDate, DocOrd, DocID, RegAmt"),
            N({1, 2, 2, 3, 1, 2}));
}

TEST_F(RenumberTest, PurchaseRegistersCountOnlyTheirOwnLines) {
  // March 2023: RZ lines and RST lines interleaved; new lines carry -1.
  AddPurchaseLine(D(2023, 3, 1), 1, 1, 0, 0);
  AddPurchaseLine(D(2023, 3, 2), 2, 0, 1, 0);
  AddPurchaseLine(D(2023, 3, 3), 3, -1, 0, 0);
  AddPurchaseLine(D(2023, 3, 4), 4, 0, 2, 0);
  AddPurchaseLine(D(2023, 3, 5), 5, 0, -1, -1);
  AddPurchaseLine(D(2023, 3, 6), 6, 2, 0, 0);
  PurchaseRenumberSet set;
  set.Add(0, D(2023, 3, 3), 3, 0);
  set.Add(1, D(2023, 3, 5), 5, 0);
  set.Add(2, D(2023, 3, 5), 5, 0);
  set.Apply(t.ledger, t.inputVat);
  EXPECT_EQ(Column("SELECT RZ FROM InputVAT ORDER BY RegDate"), N({1, 0, 2, 0, 0, 3}));
  EXPECT_EQ(Column("SELECT RST FROM InputVAT ORDER BY RegDate"), N({0, 1, 0, 2, 3, 0}));
  EXPECT_EQ(Column("SELECT RZB FROM InputVAT ORDER BY RegDate"), N({0, 0, 0, 0, 1, 0}));

  // The RZ line numbered 2 goes while the first line of the month joins RST:
  // the RZ line before the deleted one does not push the RZ numbers on.
  Sql("DELETE FROM InputVAT WHERE DocID = 3");
  Sql("UPDATE InputVAT SET RST = -1 WHERE DocID = 1");
  PurchaseRenumberSet again;
  again.Add(1, D(2023, 3, 1), 1, 0);
  again.Add(0, D(2023, 3, 3), 3, 2);
  again.Apply(t.ledger, t.inputVat);
  EXPECT_EQ(Column("SELECT RZ FROM InputVAT ORDER BY RegDate"), N({1, 0, 0, 0, 2}));
  EXPECT_EQ(Column("SELECT RST FROM InputVAT ORDER BY RegDate"), N({1, 2, 3, 4, 0}));
  EXPECT_EQ(t.inputVat.GetIndex(), "Doc");
}

TEST_F(RenumberTest, RowsStillToBeAddedAreNumberedInTheirPlaces) {
  const auto K = [](PackedDate date, int order, int id) {
    return RenumberKey{static_cast<std::int32_t>(date), order, id};
  };
  // Book: rows before, between and after those in place, one of a month no
  // range covers.
  for (int day : {2, 4, 6}) AddBookRow(D(2023, 3, day), 0, day, day / 2);
  const std::vector<RenumberKey> book = {K(D(2023, 3, 6), 1, 50), K(D(2023, 3, 1), 0, 51),
                                         K(D(2023, 3, 4), 0, 52), K(D(2023, 5, 1), 0, 53)};
  BookRenumberSet bookSet;
  for (int i = 0; i < 3; ++i) bookSet.Add(book[static_cast<std::size_t>(i)], 0);
  std::vector<std::int32_t> numbers(book.size(), -1);
  bookSet.Apply(t.pkpir, book, numbers);
  EXPECT_EQ(numbers, std::vector<std::int32_t>({6, 1, 4, 0}));
  EXPECT_EQ(BookNumbers(3), N({2, 3, 5}));

  // Sales: a line of the key of a line in place, two lines of one key, and
  // one without a date.
  AddSalesLine(D(2023, 3, 5), 7, 10, 1);
  AddSalesLine(D(2023, 3, 9), 3, 11, 2);
  const std::vector<RenumberKey> sales = {K(D(2023, 3, 5), 7, 10), K(D(2023, 3, 2), 1, 12),
                                          K(D(2023, 3, 2), 1, 12), K(0, 1, 13)};
  SalesRenumberSet salesSet;
  for (const RenumberKey& k : sales) salesSet.Add(k, 0);
  numbers.assign(sales.size(), -1);
  salesSet.Apply(t.sr, sales, numbers);
  EXPECT_EQ(numbers, std::vector<std::int32_t>({2, 1, 1, 0}));
  EXPECT_EQ(Column("SELECT RegNum FROM SR ORDER BY RegDate"), N({2, 3}));

  // Purchases: lines of RZ and RST among those in place; each register
  // counts only its own lines.
  AddPurchaseLine(D(2023, 3, 1), 1, 1, 0, 0);
  AddPurchaseLine(D(2023, 3, 3), 3, 0, 1, 0);
  AddPurchaseLine(D(2023, 3, 6), 6, 2, 0, 0);
  std::vector<PurchaseRenumberSet::AddedLine> lines = {{D(2023, 3, 2), 20, {-1, 0, 0}},
                                                       {D(2023, 3, 4), 21, {-1, -1, 0}},
                                                       {D(2023, 3, 7), 22, {0, -1, 0}}};
  PurchaseRenumberSet purchases;
  for (const auto& line : lines)
    for (int reg = 0; reg < 3; ++reg)
      if (line.numbers[static_cast<std::size_t>(reg)]) purchases.Add(reg, line.date, line.id, 0);
  purchases.Apply(t.ledger, t.inputVat, lines);
  EXPECT_EQ(lines[0].numbers, (std::array<std::int32_t, 3>{2, 0, 0}));
  EXPECT_EQ(lines[1].numbers, (std::array<std::int32_t, 3>{3, 2, 0}));
  EXPECT_EQ(lines[2].numbers, (std::array<std::int32_t, 3>{0, 3, 0}));
  EXPECT_EQ(Column("SELECT RZ FROM InputVAT ORDER BY RegDate"), N({1, 0, 4}));
  EXPECT_EQ(Column("SELECT RST FROM InputVAT ORDER BY RegDate"), N({0, 1, 0}));
}

TEST_F(RenumberTest, AWholeMonthDropsOrphansAndNumbersFromOne) {
  DocRecord doc;
  doc.Init(regkind::kBookVat, D(2012, 1, 10), 1);
  doc.group = 2;
  doc.DataVAT = D(2012, 1, 10);
  doc.netBasic = A(100);
  doc.vatBasic = A(23);
  doc.ComputeRegisterMarks(regkind::kBookVat);
  std::vector<std::int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    doc.DataVAT = D(2012, 1, 10 + i);
    doc.RZ = 7 + i;
    t.ledger.AddNew();
    doc.WriteLedgerRow(t.ledger, {}, false);
    t.ledger.Update();
    t.ledger.SetBookmark(t.ledger.GetLastModified());
    ids.push_back(t.ledger.GetField("ID").lVal());
  }
  AddBookRow(D(2012, 1, 10), 0, ids[0], 4);
  AddBookRow(D(2012, 1, 11), 0, 999, 5);  // its document is gone
  AddBookRow(D(2012, 1, 12), 0, ids[2], 9);
  AddSalesLine(D(2012, 1, 3), 1, 998, 3);
  AddSalesLine(D(2012, 2, 3), 1, 998, 1);  // another month stays
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(RenumberRegisters(kFirm, 2012, 1));
  EXPECT_EQ(answers.lastText(), "Rejestry zostały pomyślnie przenumerowane");
  EXPECT_EQ(BookNumbers(1), N({1, 2}));
  EXPECT_EQ(Column("SELECT RZ FROM Ledger ORDER BY DataVAT"), N({1, 2, 3}));
  EXPECT_EQ(Column("SELECT RegNum FROM SR ORDER BY RegDate"), N({1}));
}

}  // namespace
