// Corrections: the lines before and after, the totals, the checks, the save
// in one transaction and the printout.
#include <gtest/gtest.h>

#include <cstdio>

#include "database/fields/fieldhelpers.h"
#include "docgen/callbacks.h"
#include "invoicing/goods/accumulator.h"
#include "invoicing/model/correction.h"
#include "invoicing/print/correctionprint.h"
#include "invoicing/tests/invoicingtest.h"
#include "invoicing/tests/printrange.h"
#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

namespace {

using namespace invoicing_test;

// The fixture adds the steps the tests share: store an invoice, start a correction of it and save
// that. Amounts are compared as CAmount, so a difference of one grosz fails a test.
class CorrectionTest : public InvoicingTest {
 protected:
  // An invoice of three lines (10 pcs at 10.00, 2 at 50.00, 1 at 100.00).
  std::int32_t StoreInvoice(const CDate& date = CDate(2024, 5, 10), std::uint8_t margin = 0, std::uint8_t rc = 0,
                            std::int32_t number = 7) {
    // The three lines are worth 100.00 net apiece, so the invoice comes to 300.00 net and 369.00
    // gross at 23 %. The figures expected in the tests rest on these prices and quantities.
    ClipInvoice doc = Invoice(date, number, {Line("A", "Pierwszy", 10, 10, 0), Line("B", "Drugi", 2, 50, 0),
                                        Line("C", "Trzeci", 1, 100, 0)});
    doc.marginKind = margin;
    doc.reverseCharge = rc;
    return Store(doc);
  }

  // A new correction of the invoice, as the window starts it.
  CorrectionDoc NewCorrection(std::int32_t invoiceId, const CDate& date, std::int32_t number) {
    // applyToId is what ties the correction to its invoice. The date and number set below are
    // constants and match just an invoice stored with StoreInvoice's defaults, so the tests that
    // store number 8, 9 or 21 still carry 7 here.
    CorrectionDoc doc;
    doc.applyToId = invoiceId;
    doc.applyDate = CDate(2024, 5, 10);
    doc.applyNumber = 7;
    doc.type = 2;
    doc.issueDate = date;
    doc.number = number;
    doc.nip = "5260250995";
    doc.name = "Nabywca sp. z o.o.";
    doc.reason = "zwrot";
    // This call brings in the invoice's lines with their before and after sides, so it has to come
    // before a test touches doc.items. It is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(ReadCorrectedDocument(*db, doc, true));
    return doc;
  }

  // The document is taken by reference because the save writes to it: callers read doc.id
  // afterwards to find the stored row. No stock is passed, so a test about stock has to build its
  // own request.
  bool Save(CorrectionDoc& doc, bool isNew = true) {
    CorrectionSaveRequest req;
    req.doc = &doc;
    req.isNew = isNew;
    return SaveCorrection(*db, req).result == InvoiceSaveResult::kSaved;
  }
};

TEST_F(CorrectionTest, AQuantityChangeIsStoredInTheInvoicesBlockAndReadBack) {
  const std::int32_t invoice = StoreInvoice();
  CorrectionDoc doc = NewCorrection(invoice, CDate(2024, 5, 20), 1);
  ASSERT_EQ(doc.items.size(), 3u);
  doc.items[1].after.quantity = 1;
  // The changed flags are not derived from before and after on their own. After editing a line a
  // test has to set them, or the line counts as uncorrected.
  doc.items[1].changed = CorrectionChangedFlags(doc.items[1].before, doc.items[1].after, false);
  const CorrectionTotals totals = doc.ComputeTotals();
  // One piece at 50.00 net less, 23 % VAT: -61.50 gross.
  EXPECT_EQ(totals.receivable, -CAmount::FromParts(61, 5000));
  EXPECT_EQ(totals.rows[0].value, -CAmount::FromParts(50, 0));
  EXPECT_EQ(totals.rows[0].vat, -CAmount::FromParts(11, 5000));
  ASSERT_TRUE(Save(doc));

  // Seek works on a table-type recordset and needs its index chosen first, hence dbOpenTable and
  // SetIndex before the lookup by id.
  dao::CdbRecordset rs = db->OpenRecordset("Invoice", dao::dbOpenTable);
  rs.SetIndex("PrimaryKey");
  rs.Seek("=", {dao::Variant(invoice)});
  std::uint8_t count = 0;
  CAmount corrAmt;
  ReadFieldByte(rs, "CorrCnt", &count);
  GetAmountField(rs, "CorrAmt", corrAmt);
  // The corrected invoice keeps its own count and sum of corrections, so the save has to update
  // this row as well as add the correction's.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(corrAmt, -CAmount::FromParts(61, 5000));

  CorrectionDoc loaded;
  ASSERT_TRUE(LoadCorrection(*db, doc.id, loaded));
  EXPECT_EQ(loaded.amount, -CAmount::FromParts(61, 5000));
  EXPECT_EQ(loaded.reason, "zwrot");
  ASSERT_EQ(loaded.items.size(), 3u);
  EXPECT_FALSE(loaded.items[0].Corrected());
  EXPECT_TRUE(loaded.items[1].Corrected());
  EXPECT_EQ(loaded.items[1].after.quantity, 1);
  EXPECT_FALSE(loaded.laterExist);

  // A later correction makes the first one read only.
  CorrectionDoc second = NewCorrection(invoice, CDate(2024, 5, 21), 2);
  // The second correction starts from the state the first one left: the before side shows 1 piece,
  // not the 2 of the invoice.
  EXPECT_EQ(second.items[1].before.quantity, 1);
  second.items[2].after.price = CAmount::FromParts(90, 0);
  // The flag is written by hand here. The same value 4 serves for a price in this place and for
  // quantities in the tests below.
  second.items[2].changed = 4;
  ASSERT_TRUE(Save(second));
  // The first correction is loaded again but not saved again: storing the second one is enough to
  // turn laterExist true.
  ASSERT_TRUE(LoadCorrection(*db, doc.id, loaded));
  EXPECT_TRUE(loaded.laterExist);
}

TEST_F(CorrectionTest, TheOrderOfCorrectionsIsGuardedAndPointlessOnesAreRefused) {
  const std::int32_t invoice = StoreInvoice();
  // This correction, number 3 of 20 May, is the one the cases below are measured against.
  CorrectionDoc first = NewCorrection(invoice, CDate(2024, 5, 20), 3);
  first.items[0].after.quantity = 9;
  first.items[0].changed = 4;
  ASSERT_TRUE(Save(first));

  struct Case {
    CDate date;
    std::int32_t number;
    CDate raisedDate;
    std::int32_t raisedNumber;
    bool refused;
  };
  const Case cases[] = {
      {CDate(2024, 5, 19), 9, CDate(2024, 5, 20), 9, true},   // earlier: the date is raised
      {CDate(2024, 5, 20), 3, CDate(2024, 5, 20), 4, true},   // same day, same number
      {CDate(2024, 5, 20), 2, CDate(2024, 5, 20), 4, true},   // same day, lower number
      {CDate(2024, 5, 20), 4, CDate(2024, 5, 20), 4, false},  // same day, higher number
      {CDate(2024, 5, 21), 1, CDate(2024, 5, 21), 1, false},  // a later day
  };
  // None of the cases is saved, so each is compared with number 3 of 20 May alone and their order
  // does not matter.
  for (const Case& c : cases) {
    CorrectionDoc doc = NewCorrection(invoice, c.date, c.number);
    doc.items[1].after.quantity = 1;
    doc.items[1].changed = 4;
    CorrectionCheckInput in;
    in.doc = &doc;
    // The check also writes to the document it is given. For 19 May, number 9, it moves the date
    // to 20 May and leaves 9, which is above 3; for 20 May, number 2, it sets the number to 3 + 1
    // = 4. A caller must therefore expect a changed document along with the finding.
    const auto findings = CorrectionFindingsBefore(in);
    EXPECT_EQ(!findings.empty(), c.refused) << c.number;
    if (c.refused) {
      EXPECT_NE(findings[0].text.find("porządek korekt"), std::string::npos);
    }
    EXPECT_EQ(doc.issueDate, c.raisedDate) << c.number;
    EXPECT_EQ(doc.number, c.raisedNumber);
  }

  // Only a basis changed, and the set of bases stays the same: pointless.
  ClipInvoice exempt = Invoice(CDate(2024, 5, 10), 8, {Line("Z", "Usługa", 1, 100, 0, 3)});
  exempt.lines[0].SetExemptText("art. 43 ust. 1 pkt 37");
  const std::int32_t exemptId = Store(exempt);
  CorrectionDoc doc = NewCorrection(exemptId, CDate(2024, 5, 20), 1);
  // The new basis differs from the old one only by a doubled blank and a blank at the end. The
  // line is still flagged as changed, otherwise the finding would be the one about no position
  // corrected, but once spacing is ignored the basis is the same.
  doc.items[0].after.SetExemptText("art.  43 ust. 1 pkt 37 ");
  doc.items[0].changed = CorrectionChangedFlags(doc.items[0].before, doc.items[0].after, false);
  CorrectionCheckInput in;
  in.doc = &doc;
  auto findings = CorrectionFindingsBefore(in);
  ASSERT_FALSE(findings.empty());
  EXPECT_NE(findings[0].text.find("bezprzedmiotowa"), std::string::npos);
  // Nothing corrected at all.
  doc.items[0].changed = 0;
  findings = CorrectionFindingsBefore(in);
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].text, "Trzeba skorygować choć jedną pozycję");
}

TEST_F(CorrectionTest, MarginAndReverseChargeMarksSurviveTheSave) {
  struct Case {
    std::uint8_t margin, reverseCharge, optionByte;
  };
  // Margin kind 2 gives (2 - 1) * 32 + 8 = 40, which is 0x28; the reverse charge gives 16, which
  // is 0x10. The expected bytes are written out so that a slip in the formula below shows.
  const Case cases[] = {{2, 0, 0x28}, {0, 1, 0x10}};
  std::int32_t number = 1;
  for (const Case& c : cases) {
    // Both passes share one database, so the numbers differ: invoices 21 and 22, corrections 1 and
    // 2. The invoice has to be stored before number++ runs.
    const std::int32_t invoice = StoreInvoice(CDate(2024, 5, 10), c.margin, c.reverseCharge, 20 + number);
    CorrectionDoc doc = NewCorrection(invoice, CDate(2024, 5, 20), number++);
    doc.marginKind = c.margin;
    doc.reverseCharge = c.reverseCharge;
    doc.optionByte = static_cast<std::uint8_t>((c.margin ? (c.margin - 1) * 32 + 8 : 0) + (c.reverseCharge ? 16 : 0));
    doc.items[0].after.quantity = 5;
    doc.items[0].changed = 4;
    ASSERT_TRUE(Save(doc));
    dao::CdbRecordset rs = db->OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(doc.id)});
    std::int16_t spare2 = 0;
    ReadFieldAsShort(rs, "spare2", &spare2);
    // The field is read as 16 bits and only its low byte is compared; the high byte is outside
    // this test.
    EXPECT_EQ(spare2 & 0xFF, c.optionByte);
    CorrectionDoc loaded;
    ASSERT_TRUE(LoadCorrection(*db, doc.id, loaded));
    EXPECT_EQ(loaded.marginKind, c.margin);
    EXPECT_EQ(loaded.reverseCharge, c.reverseCharge);
  }
}

TEST_F(CorrectionTest, AStockLineGivesBackWhatTheCorrectionTakesOff) {
  // Storing the invoice does not move the stock, so the 20 pieces stand for what is left after the
  // sale and the save starts from 20.
  Run("INSERT INTO Item (Code, Descr, Goods, Qty, spare2, TaxID) VALUES ('A', 'Pierwszy', -1, 20, 0, 0)");
  ClipInvoice doc = Invoice(CDate(2024, 5, 10), 9, {Line("A", "Pierwszy", 10, 10, 0)});
  doc.lines[0].fromStock = 1;
  const std::int32_t invoice = Store(doc);
  CorrectionDoc corr = NewCorrection(invoice, CDate(2024, 5, 20), 1);
  corr.items[0].after.quantity = 6;
  corr.items[0].changed = 4;
  // The stored side is collected first because it is handed to CurrentCorrectionStock; only
  // current goes into the request.
  GoodsQtyAccumulator stored(db), current(db);
  StoredCorrectionStock(corr, stored);
  CurrentCorrectionStock(corr, stored, current);
  // Nothing in the test calls Apply on the accumulator: the change of Qty comes from
  // SaveCorrection itself. Going from 10 pieces to 6 returns 4, and 20 + 4 = 24.
  CorrectionSaveRequest req;
  req.doc = &corr;
  req.stock = &current;
  ASSERT_EQ(SaveCorrection(*db, req).result, InvoiceSaveResult::kSaved);
  dao::CdbRecordset rs = db->OpenRecordset("SELECT Qty FROM Item WHERE Code = 'A'", dao::dbOpenSnapshot);
  double qty = 0;
  ReadFieldDouble(rs, "Qty", &qty);
  EXPECT_EQ(qty, 24);  // four pieces came back
}

TEST_F(CorrectionTest, TheCorrectionPrintoutPassesQpdf) {
  // The stub answers true without opening anything, so no viewer starts during the test. The
  // former handler is put back at the end.
  const auto old = quorin::SetOpenFileHandler([](const std::string&) { return true; });
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  const std::int32_t invoice = StoreInvoice();
  CorrectionDoc doc = NewCorrection(invoice, CDate(2024, 5, 20), 1);
  doc.items[1].after.quantity = 1;
  doc.items[1].changed = 4;
  ASSERT_TRUE(Save(doc));
  // The printout is made from the correction as read back, so it shows what the database holds and
  // not what the test has in memory.
  CorrectionDoc loaded;
  ASSERT_TRUE(LoadCorrection(*db, doc.id, loaded));
  InvoicePrintJob job;
  job.firmId = firmId;
  job.firm = &firm;
  ASSERT_TRUE(PrintInvoiceCorrection(loaded, job));
  const auto files = ProducedFilesOf(0, firmId);
  ASSERT_FALSE(files.empty());
  const std::string path = files.front().path;
  // system() gives 0 only when qpdf ran and found no errors. The quotes keep a path with blanks in
  // one piece.
  EXPECT_EQ(std::system(("qpdf --check '" + path + "' >/dev/null 2>&1").c_str()), 0);
  const std::string gallery = std::string(KALDER_BINARY_DIR) + "/gallery";
  // The picture is for looking at only. Its result is not tested, so a machine without pdftoppm
  // still passes.
  std::system(("mkdir -p '" + gallery + "' && pdftoppm -r 60 -png '" + path + "' '" + gallery +
               "/invoice-correction' 2>/dev/null")
                  .c_str());
  // Reading the text back shows that the Polish letters can be extracted from the PDF and are not
  // merely drawn.
  const std::string text = kalder::testing::RunCommand("pdftotext -layout '" + path + "' -");
  for (const char* expected : {"Korekta faktury 7", "Korekta należności:", "pozycja po korekcie", "Przyczyna korekty: zwrot"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  quorin::SetOpenFileHandler(old);
}

// A correction whose lines are each within the amount's range
// (922 337 203 685 477,58) but whose rate's total is not is never printed
// with "błąd": refused by its title, no file made. The control raises the
// A line of 10 corrected to 900 000 000 000 000,00 a piece: its value,
// 9 000 000 000 000 000,00, passes the 922 337 203 685 477,58 an amount
// holds. Saving refuses it, naming the correction, and stores nothing: no
// row, no entry in the invoice's block.
TEST_F(CorrectionTest, ACorrectionPastTheRangeIsNotStored) {
  const std::int32_t invoice = StoreInvoice();
  CorrectionDoc doc = NewCorrection(invoice, CDate(2024, 5, 20), 2);
  CorrItem& it = doc.items[0];
  // The price itself still fits an amount; only its product with the 10 pieces does not. The
  // refusal thus has to come from the computed value and not from the field that was entered.
  it.after.price = Zloty(900000000000000);
  it.changed = CorrectionChangedFlags(it.before, it.after, false);
  EXPECT_FALSE(Save(doc));
  EXPECT_EQ(answers.lastText(),
            "Kwota korekty nr 2 przekracza zakres kwoty.\nKorekta nie została zapisana.");
  // Corrections are rows of the same table, so a count of 1 means that only the invoice is there.
  auto count = db->OpenRecordset("SELECT COUNT(*) FROM Invoice", dao::dbOpenSnapshot);
  EXPECT_EQ(count.FieldValue(0).lVal(), 1);
  auto corrected = db->OpenRecordset("SELECT CorrCnt FROM Invoice WHERE ID = ?",
                                     dao::dbOpenSnapshot, dao::dbReadOnly, {dao::Variant(invoice)});
  EXPECT_EQ(corrected.FieldValue(0).lVal(), 0);
}

// second line to 150 000 000 000 000,00 and the third to
// 300 000 000 000 000,00: 600 000 000 000 100,00 net at 23 %, VAT
// 138 000 000 000 023,00, gross 738 000 000 000 123,00 less the 369,00 the
// invoice was due.
TEST_F(CorrectionTest, ACorrectionWhoseTotalPassesTheRangeIsNotPrinted) {
  const auto old = quorin::SetOpenFileHandler([](const std::string&) { return true; });
  FirmRecord firm;
  ASSERT_TRUE(firm.Load(firmId));
  const std::int32_t invoice = StoreInvoice();
  struct Case {
    std::int64_t second, third;
    const char* told;  // nullptr: printed
  };
  // In the second case the lines are worth 2 x 300 000 000 000 000,00 and 600 000 000 000 000,00
  // net. Each fits even with 23 % VAT, at 738 000 000 000 000,00, but together they reach 1 200
  // 000 000 000 100,00 and pass the range.
  const Case cases[] = {
      {150000000000000, 300000000000000, nullptr},
      {300000000000000, 600000000000000,
       "Kwota wydruku „Korekta 2” przekracza zakres kwoty.\nWydruk nie został utworzony."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    // The correction is not saved, so the range is met by the printing alone and number 2 can be
    // used in both cases.
    CorrectionDoc doc = NewCorrection(invoice, CDate(2024, 5, 20), 2);
    for (const auto& [item, price] : {std::pair{1, c.second}, std::pair{2, c.third}}) {
      CorrItem& it = doc.items[static_cast<std::size_t>(item)];
      it.after.price = Zloty(price);
      it.changed = CorrectionChangedFlags(it.before, it.after, false);
    }
    InvoicePrintJob job;
    job.firmId = firmId;
    job.firm = &firm;
    ExpectPrintedOrRefused(
        answers, firmId, [&] { return PrintInvoiceCorrection(doc, job); }, c.told,
        "Korekta należności: 737999999999754.00 PLN");
  }
  quorin::SetOpenFileHandler(old);
}

}  // namespace
