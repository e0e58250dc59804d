/*
 * Checks which documents DeleteInvoiceDocument removes, which it refuses, and what it puts right
 * in the stock and in the corrected invoice. The tests store items, invoices, payments and
 * corrections, queue the answer to the confirmation question, delete, and read the rows back with
 * SQL. A correction lives in two places, as its own row and as an entry in the invoice's block, so
 * the fixture writes both. An answer has to be queued before the call that asks for it.
 */
#include <gtest/gtest.h>

#include "invoicing/goods/accumulator.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/model/invoicedelete.h"
#include "invoicing/tests/invoicingtest.h"

namespace {

using namespace invoicing_test;

class DeleteTest : public InvoicingTest {
 protected:
  // A failed ASSERT in here ends only this helper, not the test that called it, though the test is
  // still marked as failed.
  void AddStockItem(const char* code, double qty) {
    ItemRecord item;
    item.code = code;
    item.stock = true;
    item.quantity = qty;
    dao::CdbRecordset rs = db->OpenRecordset("Item", dao::dbOpenTable);
    ASSERT_TRUE(SaveItemRecord(rs, item, true));
  }
  double Stock(const char* code) {
    dao::CdbRecordset rs = db->OpenRecordset("SELECT Qty FROM Item WHERE Code = ?", dao::dbOpenSnapshot, 0,
                                             {dao::Variant(code)});
    return rs.GetField(0).dblVal();
  }
  // Invoices and corrections share the Invoice table, so this serves for both.
  bool Exists(std::int32_t id) {
    dao::CdbRecordset rs = db->OpenRecordset("SELECT count(*) FROM Invoice WHERE ID = ?", dao::dbOpenSnapshot, 0,
                                             {dao::Variant(id)});
    return rs.GetField(0).lVal() == 1;
  }
  // A correction of the invoice changing line 1 to the quantity, stored both
  // as its own row and as an entry of the invoice's block.
  std::int32_t Correct(std::int32_t invoiceId, CDate date, std::int32_t number, double quantity, const char* amount) {
    dao::CdbRecordset inv = db->OpenRecordset("Invoice", dao::dbOpenTable);
    inv.SetIndex("PrimaryKey");
    inv.Seek("=", {dao::Variant(invoiceId)});
    InvLineBlock block;
    block.ReadFromRecord(inv);
    LinePtrArray lines;
    // The lines are taken as the corrections so far left them. The second correction in the test
    // below therefore starts from 4 pieces, not from the invoice's 5.
    block.LinesAfterCorrections(block.CorrCount(), lines);
    // The line is copied whole and only its quantity replaced, so price, rate and the stock mark
    // stay as they were.
    auto changed = std::make_unique<InvLine>(*lines.At(0));
    changed->quantity = quantity;
    LinePtrArray entry;
    entry.Put(0, std::move(changed));
    CAmount a;
    EXPECT_TRUE(ParseDecimalAmount(amount, a)) << amount;
    block.AddCorrection(date.ToPacked(), number, "", a, entry);
    // Fields can be written only between Edit and Update. The balance is refreshed before Update
    // so that the block and the balance reach the row together.
    inv.Edit();
    block.WriteToRecord(inv);
    UpdateInvoiceBalance(*db, inv);
    inv.Update();
    ClipInvoice corr = Invoice(date, number);
    corr.type = 2;
    return Store(corr, false, invoiceId);
  }
};

TEST_F(DeleteTest, DocumentsWithCorrectionsOrPaymentsStayTheRestGiveTheirStockBack) {
  AddStockItem("T", 10);
  InvLine line = Line("T", "towar", 3, 10, 0);
  line.fromStock = 1;
  const std::int32_t paidId = Store(Invoice(CDate(2024, 5, 1), 1, {line}));
  Run("INSERT INTO inv_pay(inv_id, pay_date, pay_amt, cy_code, xrate1) VALUES(?, '2024-05-02', 10000, 'PLN', 10)",
      {dao::Variant(paidId)});
  // No answer is queued: a payment stops the deletion before any question is asked.
  EXPECT_FALSE(DeleteInvoiceDocument(*db, paidId));
  EXPECT_EQ(answers.lastText(), "Nie można usunąć dokumentu, do którego są wpłaty");

  ClipInvoice advance = Invoice(CDate(2024, 5, 1), 2);
  // The same payment row does not hold back a document with typex 1.
  advance.typex = 1;
  const std::int32_t advanceId = Store(advance);
  Run("INSERT INTO inv_pay(inv_id, pay_date, pay_amt, cy_code, xrate1) VALUES(?, '2024-05-02', 10000, 'PLN', 10)",
      {dao::Variant(advanceId)});
  answers.Push(IDYES);
  EXPECT_TRUE(DeleteInvoiceDocument(*db, advanceId));
  EXPECT_FALSE(Exists(advanceId));

  const std::int32_t sold = Store(Invoice(CDate(2024, 5, 3), 3, {line}));
  answers.Push(IDNO);
  EXPECT_FALSE(DeleteInvoiceDocument(*db, sold));
  EXPECT_TRUE(Exists(sold));
  answers.Push(IDYES);
  EXPECT_TRUE(DeleteInvoiceDocument(*db, sold));
  EXPECT_FALSE(Exists(sold));
  // Store leaves the stock alone, so the count was still 10 before the deletion: 10 + 3 = 13.
  EXPECT_EQ(Stock("T"), 13);  // the 3 pieces return
}

TEST_F(DeleteTest, ACorrectionGoesOnlyWhenNoLaterOneChangesItsLines) {
  AddStockItem("T", 10);
  InvLine line = Line("T", "towar", 5, 10, 0);
  line.fromStock = 1;
  const std::int32_t invoice = Store(Invoice(CDate(2024, 6, 1), 1, {line}));
  // One piece less at 10.00 net is -12.30 with 23 % VAT; the second correction takes off two more,
  // -24.60.
  const std::int32_t first = Correct(invoice, CDate(2024, 6, 5), 1, 4, "-12.30");
  const std::int32_t second = Correct(invoice, CDate(2024, 6, 9), 2, 2, "-24.60");

  EXPECT_FALSE(DeleteInvoiceDocument(*db, invoice));
  EXPECT_EQ(answers.lastText(), "Nie można usunąć dokumentu, do którego jest korekta");
  answers.Push(IDYES);
  // The answer is yes, yet the correction stays: the second one changes the same line and was
  // built on its result.
  EXPECT_FALSE(DeleteInvoiceDocument(*db, first));
  EXPECT_EQ(answers.lastText(), "Nie można usunąć korekty, bo są następne korekty zmieniające te same pozycje");

  // The latest goes: it had taken 2 pieces back (4 -> 2), so they leave the
  // stock again; the invoice keeps one entry.
  answers.Push(IDYES);
  EXPECT_TRUE(DeleteInvoiceDocument(*db, second));
  EXPECT_FALSE(Exists(second));
  EXPECT_EQ(Stock("T"), 8);
  dao::CdbRecordset rs = db->OpenRecordset("SELECT CorrCnt, CorrAmt, Bal, BalDate FROM Invoice WHERE ID = ?",
                                           dao::dbOpenSnapshot, 0, {dao::Variant(invoice)});
  EXPECT_EQ(rs.GetField(0).bVal(), 1);
  // The raw currency value counts ten-thousandths, so -12.30 reads as -123000. Only the first
  // correction's amount is left in the sum.
  EXPECT_EQ(rs.GetField(1).cyVal(), -123000);

  answers.Push(IDYES);
  EXPECT_TRUE(DeleteInvoiceDocument(*db, first));
  rs = db->OpenRecordset("SELECT CorrCnt, CorrAmt, Bal, BalDate FROM Invoice WHERE ID = ?", dao::dbOpenSnapshot, 0,
                         {dao::Variant(invoice)});
  EXPECT_EQ(rs.GetField(0).bVal(), 0);
  EXPECT_EQ(rs.GetField(1).cyVal(), 0);
  EXPECT_FALSE(rs.GetField(2).boolVal());
  // With no correction left, the balance date is the invoice's own date in its packed form.
  EXPECT_EQ(rs.GetField(3).lVal(), static_cast<std::int32_t>(MakePackedDate(2024, 6, 1)));
}

}  // namespace
