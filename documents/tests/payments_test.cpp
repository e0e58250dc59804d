#include "documents/payments/pay4docs.h"

#include <gtest/gtest.h>

#include "base/dates/clock.h"
#include "database/pool/dbhelpers.h"
#include "database/folder/stepprogress.h"
#include "documents/record/fieldread.h"
#include "documents/record/numberformat.h"
#include "documents/tests/postingtest.h"
#include "platform/testing/foreignwrite.h"

namespace dao = platform::dao;

namespace {

class PaymentsTest : public PostingTest {
 protected:
  static constexpr const char* kBuyer = "PL1234563218";

  PaymentsTest() {
    firm.vatKind = [](int, int) { return 4; };  // monthly, by the cash method
    firm.bookPeriodEnd = [](int) { return PackedDate(0); };
  }

  static Doc ForBuyer(Doc d) {
    d.record.SetContractorNip("1234563218");
    d.record.SetContractorName("Odbiorca sp. z o.o.");
    d.record.hasPayments = 1;
    return d;
  }

  // A receipt of the amount spread over the documents in list order, the
  // rest left on account.
  PAY4DOCS Receipt(double amount, PackedDate date, int way = 1) {
    PAY4DOCS data(kFirm, way);
    data.contractorId = kBuyer;
    EXPECT_TRUE(data.Collect());
    data.date = date;
    data.amount = A(amount);
    CAmount left = data.amount;
    for (ReceiptItem& item : data.items) {
      item.allocated = item.allocatedInPayment = left < item.open ? left : item.open;
      left -= item.allocated;
    }
    data.allocatedTotal = data.amount - left;
    data.remainder = left;
    return data;
  }

  PaymentFirmContext firm;
};

TEST_F(PaymentsTest, CollectListsOpenDocumentsOfTheDirectionAndPaymentsOnAccount) {
  Doc partly = ForBuyer(Sale(3, 1000, 1));
  partly.payments = {PayOf(D(2024, 3, 4), 230)};
  Doc correction = ForBuyer(Purchase(4, -100));
  Doc paid = ForBuyer(Sale(5, 100, 2));
  paid.payments = {PayOf(D(2024, 3, 6), 123)};
  Doc untracked = ForBuyer(Sale(6, 100, 3));
  untracked.record.hasPayments = 0;
  Doc other = ForBuyer(Sale(7, 100, 4));
  other.record.SetContractorNip("5260250995");
  Save({partly, correction, paid, untracked, other, ForBuyer(Purchase(8, 10))});
  Sql("INSERT INTO payonact (way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES "
      "(1, 'PL1234563218', '2024-02-01', 500000, 'PLN', 10, 2)");

  PAY4DOCS data(kFirm, 1);
  data.contractorId = kBuyer;
  ASSERT_TRUE(data.Collect());
  ASSERT_EQ(data.items.size(), 2u);
  EXPECT_EQ(data.items[0].number, "FV/1/2024");
  EXPECT_EQ(data.items[0].open, A(1000));
  EXPECT_EQ(data.items[1].amount, A(123));  // the purchase correction, made positive
  EXPECT_EQ(data.contractorName, "Odbiorca sp. z o.o.");
  ASSERT_EQ(data.onAccount.size(), 1u);
  EXPECT_EQ(data.onAccount[0].amount, A(50));

  PAY4DOCS out(kFirm, 0);
  out.contractorId = kBuyer;
  ASSERT_TRUE(out.Collect());
  ASSERT_EQ(out.items.size(), 1u);
  EXPECT_EQ(out.items[0].number, "Z/8");
}

// A document the list cannot read cannot be paid, nor told to belong to the
// contractor: it is left out and named once in the wizard's run, the others
// listed (it was passed over without a word). A damaged value of a document
// (its key, its date) likewise, by its error.

// A German buyer keyed DE811234567: its documents with the prefix, and one
// entered before by the digits alone with its payment on account under
// PL811234567, are its own. A 10-digit number that is a Polish NIP too
// (CZ5260250995) takes nothing under PL5260250995, another party's key.
TEST_F(PaymentsTest,
       ABuyersDocumentsAndPaymentsOnAccountUnderItsOlderKeyAreItsOwnWhereNoOtherPartysKey) {
  Doc prefixed = ForBuyer(Sale(3, 1000, 1));
  prefixed.record.SetContractorNip("DE811234567");
  Doc digits = ForBuyer(Sale(4, 100, 2));
  digits.record.SetContractorNip("811234567");
  Doc polish = ForBuyer(Sale(5, 100, 3));
  polish.record.SetContractorNip("5260250995");
  Save({prefixed, digits, polish});
  Sql("INSERT INTO payonact (way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES "
      "(1, 'PL811234567', '2024-02-01', 500000, 'PLN', 10, 2), "
      "(1, 'PL5260250995', '2024-02-02', 700000, 'PLN', 10, 2)");
  const struct {
    const char* nip;
    const char* key;  // the number beside its country
    std::size_t documents;
    std::size_t onAccount;
  } cases[] = {
      {"811234567", "DE811234567", 2, 1},
      {"5260250995", "CZ5260250995", 0, 0},
      {"5260250995", "PL5260250995", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    PAY4DOCS data(kFirm, 1);
    data.contractorId = c.key;
    data.contractorNip = c.nip;
    ASSERT_TRUE(data.Collect());
    EXPECT_EQ(data.items.size(), c.documents);
    ASSERT_EQ(data.onAccount.size(), c.onAccount);
    // The payment on account picked is found where it is stored.
    if (c.onAccount == 1) {
      EXPECT_EQ(data.onAccount[0].vatId, "PL" + std::string(c.nip));
    }
  }
}

TEST_F(PaymentsTest, ADocumentThatCannotBeReadIsLeftOutAndNamedOnceInTheRun) {
  for (const bool keys : {false, true}) {
    SCOPED_TRACE(keys);
    Sql("DELETE FROM Ledger");
    const std::vector<std::int32_t> ids =
        Save({ForBuyer(Sale(3, 1000, 1)), ForBuyer(Sale(4, 100, 2)), ForBuyer(Sale(5, 200, 3))});
    const std::string second = std::to_string(ids.at(1)), third = std::to_string(ids.at(2));
    // Packed columns that do not read; a null key and a damaged value.
    const std::string damage =
        keys ? "UPDATE Ledger SET ID = NULL WHERE ID = " + second +
                   "; UPDATE Ledger SET proc = '16abc' WHERE ID = " + third
             : "UPDATE Ledger SET bin2 = X'' WHERE ID = " + second +
                   "; UPDATE Ledger SET bin1 = NULL WHERE ID = " + third;
    const std::string told =
        keys ? "Błąd 3049 związany z bazą danych:\nUszkodzona wartość w tabeli Ledger pole ID "
               "rekord nr 2: „”\nBłąd 3049 związany z bazą danych:\nUszkodzona wartość w tabeli "
               "Ledger pole proc rekord ID=" + third + ": „16abc”"
             : "Dokument o identyfikatorze " + second + " (nr FV/2/2024) jest uszkodzony lub nie "
               "można go odczytać, więc nie może być ujęty w rozliczeniu płatności.\nDokument o "
               "identyfikatorze " + third + " jest uszkodzony lub nie można go odczytać, więc nie "
               "może być ujęty w rozliczeniu płatności.";
    ASSERT_EQ(kalder::testing::WriteAsAnotherProgram(GetFirmDatabasePath(kFirm), damage), "");
    ScopedMsgBoxAnswers answers;
    PAY4DOCS data(kFirm, 1);
    data.contractorId = kBuyer;
    ASSERT_TRUE(data.Collect());
    ASSERT_EQ(data.items.size(), 1u);
    EXPECT_EQ(data.items[0].number, "FV/1/2024");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(), told);
    // The next pass of the same run lists the same without a word.
    ASSERT_TRUE(data.Collect());
    EXPECT_EQ(data.items.size(), 1u);
    EXPECT_EQ(answers.asked().size(), 1u);
  }
}

// A payment of no amount (a NULL the reading took as 0,00, offering the
// document as unpaid) leaves its document out, named by the damaged value;
// a payment on account of no amount is left out the same way.
TEST_F(PaymentsTest, APaymentOfNoAmountLeavesItsDocumentOut) {
  Doc first = ForBuyer(Sale(3, 1000, 1));
  first.payments = {PayOf(D(2024, 3, 4), 230)};
  Doc second = ForBuyer(Sale(4, 100, 2));
  second.payments = {PayOf(D(2024, 3, 5), 23)};
  const std::vector<std::int32_t> ids = Save({first, second});
  Sql("INSERT INTO payonact (way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES "
      "(1, 'PL1234563218', '2024-02-01', 500000, 'PLN', 10, 2), "
      "(1, 'PL1234563218', '2024-02-02', NULL, 'PLN', 10, 2)");
  Sql("UPDATE doc_pay SET amt = NULL WHERE doc_id = " + std::to_string(ids.at(1)));
  ScopedMsgBoxAnswers answers;
  PAY4DOCS data(kFirm, 1);
  data.contractorId = kBuyer;
  ASSERT_TRUE(data.Collect());
  ASSERT_EQ(data.items.size(), 1u);
  EXPECT_EQ(data.items[0].number, "FV/1/2024");
  EXPECT_EQ(data.items[0].open, A(1000));  // 1 230,00 less the 230,00 paid
  ASSERT_EQ(data.onAccount.size(), 1u);
  EXPECT_EQ(data.onAccount[0].amount, A(50));
  ASSERT_EQ(answers.asked().size(), 1u);
  for (const char* told : {"Uszkodzona wartość w tabeli doc_pay pole amt rekord ",
                           "Uszkodzona wartość w tabeli payonact pole pay_amt rekord "})
    EXPECT_NE(answers.lastText().find(told), std::string::npos) << answers.lastText();
}

// A progress window whose "Anuluj" is pressed once the scan reaches its
// second month.
class CancelledOnSecondMonth : public StepProgress {
 public:
  void SetRange(int) override {}
  void SetPos(int) override { ++months_; }
  void SetText(std::string_view) override {}
  bool Cancelled() const override { return months_ >= 1; }

 private:
  int months_ = 0;
};

TEST_F(PaymentsTest, TheScanStoppedFromItsProgressWindowOffersWhatItFound) {
  Save({ForBuyer(Sale(3, 1000, 1, 2))}, 2);
  Save({ForBuyer(Sale(5, 100, 2))});
  Sql("INSERT INTO payonact (way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES "
      "(1, 'PL1234563218', '2024-02-01', 500000, 'PLN', 10, 2)");
  const StepProgressFactory previous =
      SetCancellableProgressFactory([] { return std::make_unique<CancelledOnSecondMonth>(); });
  PAY4DOCS data(kFirm, 1);
  data.contractorId = kBuyer;
  EXPECT_TRUE(data.Collect());
  SetCancellableProgressFactory(previous);
  ASSERT_EQ(data.items.size(), 1u);  // February's sale; March was not reached
  EXPECT_EQ(data.items[0].open, A(1230));
  EXPECT_TRUE(data.onAccount.empty());

  PAY4DOCS whole(kFirm, 1);
  whole.contractorId = kBuyer;
  ASSERT_TRUE(whole.Collect());
  EXPECT_EQ(whole.items.size(), 2u);
  EXPECT_EQ(whole.onAccount.size(), 1u);
}

TEST_F(PaymentsTest, APassRecordsPaymentsLinesAndBookRows) {
  Doc cashSale = ForBuyer(Sale(3, 1000, 1));
  cashSale.record.kaso_pit = true;
  cashSale.record.DataVAT = 0;
  cashSale.lines.clear();
  Doc vatDated = ForBuyer(Sale(4, 100, 2));
  vatDated.record.DataVAT = D(2024, 3, 25);
  vatDated.lines = {{D(2024, 3, 25), A(123), RegisterLine::kCashClosing}};
  const auto ids = Save({cashSale, vatDated, Sale(20, 10, 3)});
  // Unpaid, the cash-method sale has only its row at the two-year limit.
  EXPECT_EQ(Column("SELECT Year(reg_date) FROM pkpir WHERE doc_id = " + std::to_string(ids[0])),
            std::vector<std::int64_t>({2026}));

  ASSERT_TRUE(RecordPaymentPass(Receipt(1000, D(2024, 3, 10)), firm));
  // The first sale took the whole payment: a book row and a sales line on the
  // payment's date; nothing was left for the second one or on account.
  EXPECT_EQ(Column("SELECT amt FROM doc_pay"), std::vector<std::int64_t>({1000}));
  EXPECT_EQ(Column("SELECT reg_amt FROM pkpir WHERE doc_id = " + std::to_string(ids[0])),
            std::vector<std::int64_t>(
                {813, 187}));  // 1000 of 1230 of the net 1000, the rest at the limit
  EXPECT_EQ(Column("SELECT RegDate FROM SR WHERE DocID = " + std::to_string(ids[0])),
            std::vector<std::int64_t>({D(2024, 3, 10)}));
  EXPECT_EQ(Read(ids[0]).open_amt, A(230));

  ASSERT_TRUE(RecordPaymentPass(Receipt(400, D(2024, 3, 12)), firm));
  EXPECT_EQ(
      Column("SELECT RegAmt FROM SR WHERE DocID = " + std::to_string(ids[1]) + " ORDER BY RegDate"),
      std::vector<std::int64_t>({123}));  // its closing line went to the payment's date
  EXPECT_EQ(Column("SELECT pay_amt FROM payonact"), std::vector<std::int64_t>({47}));
  EXPECT_EQ(Numbering(2024, 3), Gapless(4, {1, 2, 3, 4}, 0, 0, 0));
  ExpectSumsFresh(2024, 3, 3);

  // The rest on account, picked and spent whole: its row goes.
  PAY4DOCS picked = Receipt(47, D(2024, 3, 12));
  picked.newPayment = false;
  picked.method = 1;
  picked.remainder = CAmount();
  Sql("UPDATE payonact SET method = 2");
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(RecordPaymentPass(picked, firm));
  EXPECT_EQ(answers.lastText(),
            "Nie znaleziono wskazanej wpłaty \"na konto\". Operacja przerwana.");
  picked.method = 2;
  ASSERT_TRUE(RecordPaymentPass(picked, firm));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM payonact"), 0);
}

TEST_F(PaymentsTest, AFailureInsideAPassChangesNothing) {
  Doc cashSale = ForBuyer(Sale(3, 1000, 1));
  cashSale.record.kaso_pit = true;
  Doc cashVat = ForBuyer(Sale(5, 200, 3));
  cashVat.record.DataVAT = 0;
  cashVat.lines.clear();
  Save({cashSale, ForBuyer(Sale(4, 100, 2)), cashVat});
  MonthSumsArray sums(kFirm, 2024, 3, 3);
  ASSERT_TRUE(sums.Compute(false));
  const std::string before = DumpAll();
  const PAY4DOCS data = Receipt(2000, D(2024, 3, 10));
  for (const char* table : {"SR", "pkpir", "doc_pay"}) {
    FailInsertsAfter(table, 0);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(RecordPaymentPass(data, firm)) << table;
    EXPECT_EQ(answers.lastText(), "Nie zmieniono płatności do dokumentów") << table;
    EXPECT_TRUE(DumpAll() == before) << table;
    Sql(std::string("DROP TRIGGER temp.fail_") + table);
  }
}

TEST_F(PaymentsTest, ADocumentWith256PaymentsStopsThePassBeforeAnyWrite) {
  const auto ids = Save({ForBuyer(Sale(3, 100000, 1)), ForBuyer(Sale(4, 100, 2))});
  for (int i = 0; i < 256; ++i) {
    t.docPay.AddNew();
    t.docPay.SetField("doc_id", dao::Variant::Long(ids[0]));
    t.docPay.SetField("dt", docfield::DateValue(D(2024, 3, 5)));
    t.docPay.SetField("ord", dao::Variant::Short(static_cast<std::int16_t>(i)));
    t.docPay.SetField("amt", dao::Variant::Currency(10000));
    t.docPay.SetField("cy_code", dao::Variant::Text("PLN"));
    t.docPay.SetField("xrate1", dao::Variant::Long(10));
    t.docPay.SetField("xrate2", dao::Variant::Long(10));
    t.docPay.Update();
  }
  const std::string before = DumpAll();
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(RecordPaymentPass(Receipt(100, D(2024, 3, 10)), firm));
  EXPECT_EQ(
      answers.lastText(),
      "Dokument FV/1/2024 ma już 256 płatności - nie można dopisać następnej. Operacja przerwana.");
  EXPECT_TRUE(DumpAll() == before);
}

TEST_F(PaymentsTest, PurchaseLinesMoveToPaymentDatesAndMarksClear) {
  firm.vatKind = [](int, int) { return 1; };
  Doc mk = ForBuyer(Purchase(3, 1000));
  mk.record.jpkDocType = 1;  // bought from a seller on the cash method
  mk.record.DataVAT = D(2024, 3, 28);
  mk.record.IVA = 2024 * 12 + 3;
  mk.lines = {{D(2024, 3, 28), A(1230), RegisterLine::kClosing}};
  const auto ids = Save({mk});
  PAY4DOCS data = Receipt(1230, D(2024, 3, 10), 0);
  ASSERT_EQ(data.items.size(), 1u);
  ASSERT_TRUE(RecordPaymentPass(data, firm));
  EXPECT_EQ(Column("SELECT RegDate FROM InputVAT ORDER BY RegDate"),
            std::vector<std::int64_t>({D(2024, 3, 10)}));
  EXPECT_EQ(Read(ids[0]).IVA, 0);
  EXPECT_EQ(Numbering(2024, 3), Gapless(1, {}, 1, 0, 1));
}

// The payment wizard under the cash method (VAT act art. 21 ust. 1, art. 19a
// ust. 8): a payment received before the delivery gives its sales line on
// its own day; an intra-Community supply (art. 21 ust. 6) keeps its line on
// its VAT date and gets none from the payment.
TEST_F(PaymentsTest, UnderTheCashMethodAnAdvanceIsTaxedOnItsDayAndAnIntraCommunitySupplyIsLeftOut) {
  Doc advance = ForBuyer(Sale(15, 1000, 1));
  advance.record.DataVAT = 0;
  advance.lines.clear();
  Doc wdt = ForBuyer(Sale(16, 0, 2));
  wdt.record.netZero = A(1000);
  wdt.record.zeroRateKind = 2;
  wdt.record.ComputeTotals();
  wdt.lines = {{wdt.record.DataVAT, A(1000), RegisterLine::kClosing}};
  const auto ids = Save({advance, wdt});

  ASSERT_TRUE(RecordPaymentPass(Receipt(600, D(2024, 2, 20)), firm));
  EXPECT_EQ(Column("SELECT RegDate FROM SR WHERE DocID = " + std::to_string(ids[0])),
            std::vector<std::int64_t>({D(2024, 2, 20)}));
  ASSERT_TRUE(RecordPaymentPass(Receipt(1630, D(2024, 5, 5)), firm));
  EXPECT_EQ(Column("SELECT RegDate FROM SR WHERE DocID = " + std::to_string(ids[1])),
            std::vector<std::int64_t>({D(2024, 3, 16)}));
  EXPECT_EQ(Column("SELECT RegAmt FROM SR WHERE DocID = " + std::to_string(ids[1])),
            std::vector<std::int64_t>({1000}));
}

TEST_F(PaymentsTest, TheCommandRunsTheWizardUntilItIsCancelled) {
  MakeFirm("/");
  EXPECT_EQ(GetFirmNumberFormat(kFirm), "/");
  Save({ForBuyer(Sale(3, 100, 1)), ForBuyer(Sale(4, 100, 2))});
  int runs = 0;
  auto previous = SetPaymentWizardRunner([&](CReceiptData& d) {
    if (++runs > 2) return IDCANCEL;
    d.contractorId = kBuyer;
    if (!d.Collect() || d.items.empty()) return IDCANCEL;
    d.date = D(2024, 3, 20);
    d.amount = A(123);
    d.items[0].allocated = d.items[0].allocatedInPayment = A(123);
    d.allocatedTotal = d.amount;
    d.remainder = CAmount();
    return IDOK;
  });
  RecordDocumentPayments(kFirm, 1);
  SetPaymentWizardRunner(previous);
  EXPECT_EQ(runs, 3);
  // Each pass saw the one before: both sales are paid.
  EXPECT_EQ(Column("SELECT doc_id FROM doc_pay ORDER BY doc_id"),
            std::vector<std::int64_t>({1, 2}));
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(GetFirmNumberFormat(7), "");
  EXPECT_EQ(answers.lastText(), "Brak danych firmy");
}

}  // namespace
