#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "database/folder/stepprogress.h"
#include "invoicing/clipboard/bulkissue.h"
#include "invoicing/clipboard/clipboard.h"
#include "invoicing/goods/itemrecord.h"
#include "invoicing/model/invlineblock.h"
#include "invoicing/model/numbering.h"
#include "invoicing/model/ratechoice.h"
#include "invoicing/tests/invoicingtest.h"

namespace {

using namespace invoicing_test;

TEST(InvoiceClipboard, CountWordsPurposeAndTheBatchChecks) {
  struct Word {
    int count;
    const char* invoice;
    const char* proForma;
  };
  for (const Word& w : {Word{1, "fakturę", "dokument"}, Word{2, "faktury", "dokumenty"}, Word{5, "faktur", "dokumentów"},
                        Word{12, "faktur", "dokumentów"}, Word{22, "faktury", "dokumenty"},
                        Word{112, "faktur", "dokumentów"}, Word{0, "faktur", "dokumentów"}}) {
    EXPECT_EQ(InvoiceCountWord(false, w.count), w.invoice) << w.count;
    EXPECT_EQ(InvoiceCountWord(true, w.count), w.proForma) << w.count;
  }
  ScopedMsgBoxAnswers answers;
  InvoiceClipboard clip;
  EXPECT_TRUE(clip.SetPurpose(InvoiceClipboard::kSending));  // empty: nothing asked
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_TRUE(clip.EnsureFirm(1, "Alfa"));
  clip.Append(std::make_unique<ClipInvoice>(Invoice(CDate(2024, 1, 2), 1)));
  answers.Push(IDCANCEL);
  EXPECT_FALSE(clip.SetPurpose(InvoiceClipboard::kIssuing));
  EXPECT_EQ(answers.lastText(), "W schowku są faktury przeznaczone do wysłania do KSeF. Zostaną usunięte.");
  EXPECT_EQ(clip.Size(), 1u);
  answers.Push(IDCANCEL);
  EXPECT_FALSE(clip.EnsureFirm(2, "Beta"));
  EXPECT_EQ(answers.lastText(), "W schowku są faktury innej firmy - Alfa.\nZostaną usunięte.");
  answers.Push(IDOK);
  EXPECT_TRUE(clip.EnsureFirm(2, "Beta"));
  EXPECT_TRUE(clip.Empty());

  std::vector<std::unique_ptr<ClipInvoice>> batch;
  for (const char* series : {"A", "B", "a"}) {
    auto doc = std::make_unique<ClipInvoice>(Invoice(CDate(2024, 1, 2), 1));
    doc->series = series;
    batch.push_back(std::move(doc));
  }
  std::string message;
  EXPECT_EQ(CheckClipboardForSending(batch, message), 2);  // 1/a repeats 1/A
  EXPECT_EQ(message, "Numer faktury nie może się powtarzać w paczce");
  batch.pop_back();
  EXPECT_EQ(CheckClipboardForSending(batch, message), -1);
  batch[1]->type = -1;
  EXPECT_EQ(CheckClipboardForSending(batch, message), 1);
  EXPECT_EQ(message, "Nie można wysłać dokumentu pro forma");
}

class BulkTest : public InvoicingTest {
 protected:
  BulkTest() {
    previous = SetDocumentRateChooser([this](const CDate&, std::string_view code, std::int32_t& rate, std::string_view) {
      asked.push_back(std::string(code));
      rate = 45000 * 10 + 4;  // 4.5000
      return true;
    });
    TheInvoiceClipboard().Clear();
    TheInvoiceClipboard().SetPurpose(InvoiceClipboard::kIssuing);
  }
  ~BulkTest() override {
    SetDocumentRateChooser(std::move(previous));
    TheInvoiceClipboard().Clear();
  }
  std::unique_ptr<ClipInvoice> Copy(std::int32_t id) {
    auto doc = std::make_unique<ClipInvoice>();
    EXPECT_TRUE(LoadInvoiceById(*doc, *db, id, true));
    return doc;
  }
  DocumentRateChooser previous;
  std::vector<std::string> asked;
};

TEST_F(BulkTest, IssuingAgainMovesDatesKeepsTheTermAndAsksOneRatePerCurrency) {
  ItemRecord item;
  item.code = "T";
  item.stock = true;
  item.quantity = 10;
  {
    dao::CdbRecordset rs = db->OpenRecordset("Item", dao::dbOpenTable);
    ASSERT_TRUE(SaveItemRecord(rs, item, true));
  }
  InvLine stock = Line("T", "towar", 2, 50, 0);
  stock.fromStock = 1;
  ClipInvoice a = Invoice(CDate(2024, 1, 10), 7, {stock});
  a.dueDate = CDate(2024, 1, 24);
  a.payment = 1;
  ClipInvoice e1 = Invoice(CDate(2024, 1, 11), 8, {Line("E", "euro", 1, 100, 0)});
  e1.currency.Set("EUR", 43000 * 10 + 4);
  e1.RecomputeTotal();
  ClipInvoice e2 = e1;
  e2.number = 9;
  ClipInvoice proForma = Invoice(CDate(2024, 1, 12), 3, {stock});
  proForma.type = -1;
  proForma.docType = 1;
  InvoiceClipboard& clip = TheInvoiceClipboard();
  clip.EnsureFirm(firmId, "Firma testowa");
  for (const ClipInvoice* d : {&a, &e1, &e2, &proForma}) clip.Append(Copy(Store(*d)));

  const CDate date(2024, 2, 5);
  ASSERT_EQ(IssueClipboardInvoices(clip, "N", false, date, *db), 4);
  EXPECT_TRUE(clip.Empty());
  EXPECT_EQ(asked, std::vector<std::string>{"EUR"});
  dao::CdbRecordset rs = db->OpenRecordset(
      "SELECT No, DocDate, AgeDate, ShipDate, DocAmt, Type FROM Invoice WHERE series = 'N' ORDER BY Type, No",
      dao::dbOpenSnapshot);
  // The pro forma first (Type -1), then the invoices numbered 1, 2, 3.
  ASSERT_FALSE(rs.GetEOF());
  EXPECT_EQ(rs.GetField("No").lVal(), 1);
  rs.MoveNext();
  EXPECT_EQ(rs.GetField("No").lVal(), 1);
  EXPECT_EQ(DateFromVariant(rs.GetField("AgeDate")), CDate(2024, 2, 19));  // 14 days kept
  EXPECT_EQ(DateFromVariant(rs.GetField("ShipDate")), date);
  rs.MoveNext();
  EXPECT_EQ(rs.GetField("No").lVal(), 2);
  // 100 EUR at 4.30 re-priced at 4.50 keeps its złoty value: a unit price
  // of 95,5556 EUR (95,5555...: a price keeps four decimals), worth 95,56
  // + 23 %.
  EXPECT_EQ(AmountFromVariant(rs.GetField("DocAmt")), CAmount::FromParts(117, 5400));
  {
    dao::CdbRecordset id = db->OpenRecordset("SELECT ID FROM Invoice WHERE series = 'N' AND Type = 0 AND [No] = 2",
                                             dao::dbOpenSnapshot);
    ASSERT_FALSE(id.GetEOF());
    dao::CdbRecordset euro = db->OpenRecordset("Invoice", dao::dbOpenTable);
    euro.SetIndex("PrimaryKey");
    euro.Seek("=", {dao::Variant(id.GetField("ID").lVal())});
    ASSERT_FALSE(euro.GetNoMatch());
    InvLineBlock block;
    block.ReadFromRecord(euro);
    LinePtrArray lines;
    block.GetLines(lines);
    ASSERT_NE(lines.At(0), nullptr);
    EXPECT_EQ(lines.At(0)->price, CAmount::FromParts(95, 5556));
  }
  dao::CdbRecordset stockRow =
      db->OpenRecordset("SELECT Qty, spare2 FROM Item WHERE Code = 'T'", dao::dbOpenSnapshot);
  EXPECT_EQ(stockRow.GetField(0).dblVal(), 8);   // the invoice took 2 pieces
  EXPECT_EQ(stockRow.GetField(1).dblVal(), 2);   // the pro forma reserved 2
  // An unpaid invoice is open from its issue date, so the receivables find it.
  dao::CdbRecordset bal = db->OpenRecordset(
      "SELECT Bal, BalDate FROM Invoice WHERE series = 'N' AND Type = 0 AND [No] = 1", dao::dbOpenSnapshot);
  EXPECT_FALSE(bal.GetField(0).boolVal());
  EXPECT_EQ(bal.GetField(1).lVal(), static_cast<std::int32_t>(date.ToPacked()));
}

// The worker of the test below: issues its clipboard of stored documents.
TEST(BulkWorker, DISABLED_Issue) {
  const char* folder = std::getenv("BULK_WORKER_FOLDER");
  const char* firm = std::getenv("BULK_WORKER_FIRM");
  ASSERT_TRUE(folder && firm);
  ScopedMsgBoxAnswers quiet;
  SetDatabaseFolder(folder);
  SetMainDatabase(GetDbEngine().OpenDatabase(std::string(folder) + "/MAIN.MDB"));
  const std::int32_t firmId = std::atoi(firm);
  DbRef ref;
  OpenFirmDatabase(ref, firmId);
  ASSERT_FALSE(ref.IsEmpty());
  dao::CdbDatabase& db = *ref.GetDatabase();
  InvoiceClipboard& clip = TheInvoiceClipboard();
  clip.EnsureFirm(firmId, "Firma");
  dao::CdbRecordset rs = db.OpenRecordset("SELECT ID FROM Invoice WHERE series = 'SRC'", dao::dbOpenSnapshot);
  for (; !rs.GetEOF(); rs.MoveNext()) {
    auto doc = std::make_unique<ClipInvoice>();
    ASSERT_TRUE(LoadInvoiceById(*doc, db, rs.GetField(0).lVal(), true));
    clip.Append(std::move(doc));
  }
  const std::size_t count = clip.Size();
  int issued = 0;
  for (int tries = 0; tries < 50 && !clip.Empty(); ++tries)
    issued += IssueClipboardInvoices(clip, "BULK", false, CDate(2024, 9, 2), db);
  EXPECT_EQ(static_cast<std::size_t>(issued), count);
}

TEST_F(BulkTest, TwoProcessesIssuingIntoOneSeriesGiveEveryNumberOnce) {
  for (int i = 1; i <= 15; ++i) {
    ClipInvoice doc = Invoice(CDate(2024, 8, 1), i, {Line("T", "towar", 1, 10, 0)});
    doc.series = "SRC";
    Store(doc);
  }
  RunTwoWorkers("BulkWorker.DISABLED_Issue",
                {{"BULK_WORKER_FOLDER", folder.path()}, {"BULK_WORKER_FIRM", std::to_string(firmId)}});
  dao::CdbRecordset rs =
      db->OpenRecordset("SELECT [No] FROM Invoice WHERE series = 'BULK' ORDER BY [No]", dao::dbOpenSnapshot);
  int expected = 0;
  for (; !rs.GetEOF(); rs.MoveNext()) EXPECT_EQ(rs.GetField(0).lVal(), ++expected);
  EXPECT_EQ(expected, 30);
}

}  // namespace
