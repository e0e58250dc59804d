#include <gtest/gtest.h>

#include "invoicing/payments/allocation.h"
#include "invoicing/payments/contractorpayments.h"
#include "invoicing/payments/invoicepayments.h"
#include "invoicing/tests/invoicingtest.h"

namespace payments_test {

using namespace invoicing_test;

CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

class TestReceipt : public CReceiptData {
 public:
  TestReceipt() : CReceiptData(0, 1) {}
  bool Collect() override { return true; }
};

ReceiptItem Item(const char* open, const char* currency = "PLN", std::int32_t rate = 10) {
  ReceiptItem i;
  i.number = "nr";
  i.currency = currency;
  i.rate = rate;
  i.amount = i.open = A(open);
  return i;
}

TEST(PaymentAllocation, SpreadsOverItemsInOrderConvertingWhereNeeded) {
  struct Case {
    const char* what;
    const char* payment;
    const char* currency;
    std::int32_t rate;
    std::vector<ReceiptItem> items;
    std::vector<const char*> allocated;  // in each item's currency
    const char* rest;
  };
  const std::int32_t eur = 43000 * 10 + 4;
  const Case cases[] = {
      {"1000.00 over 600.00 and 700.00", "1000", "PLN", 10, {Item("600"), Item("700")}, {"600", "400"}, "0"},
      {"1500.00 leaves 200.00 on account", "1500", "PLN", 10, {Item("600"), Item("700")}, {"600", "700"}, "200"},
      {"EUR against EUR at face value", "50", "EUR", eur, {Item("80", "EUR", eur)}, {"50"}, "0"},
      {"EUR against PLN: no rate yet, nothing", "50", "EUR", eur, {Item("80")}, {"0"}, "50"},
      {"PLN against EUR converted", "430", "PLN", 10, {Item("200", "EUR", eur)}, {"100"}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestReceipt data;
    data.amount = A(c.payment);
    data.currency = c.currency;
    data.rate = c.rate;
    data.items = c.items;
    ResetItemRates(data);
    AllocateReceipt(data, 0);
    for (std::size_t i = 0; i < c.allocated.size(); ++i) EXPECT_EQ(data.items[i].allocated, A(c.allocated[i])) << i;
    EXPECT_EQ(data.remainder, A(c.rest));
  }
  // The least payment that covers 100.00 EUR at 4.3 from PLN.
  TestReceipt data;
  data.currency = "PLN";
  ReceiptItem item = Item("100", "EUR", eur);
  item.paymentRate = 10;
  item.allocated = A("100");
  FitPaymentAmount(data, item);
  EXPECT_EQ(item.allocatedInPayment, A("430"));
  // A rate too small to move the conversion ends the search instead of looping.
  item.rate = 1 * 10 + 9;  // 0.000000001
  item.allocated = A("0.01");
  FitPaymentAmount(data, item);
}

class PaymentsTest : public InvoicingTest {
 protected:
  std::int32_t Sale(const char* amount) {
    ClipInvoice doc = Invoice(CDate(2024, 4, ++day), ++number);
    doc.total = A(amount);
    return Store(doc);
  }
  int Count(const std::string& sql) {
    dao::CdbRecordset rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs.GetField(0).lVal();
  }
  int day = 0;
  std::int32_t number = 0;
};

TEST_F(PaymentsTest, AContractorsPaymentIsWrittenWholeOrNotAtAll) {
  Sale("1000");
  Sale("300");
  PAY4INVS data(firmId, *db);
  data.contractorId = "PL5260250995";
  ASSERT_TRUE(data.Collect());
  ASSERT_EQ(data.items.size(), 2u);
  EXPECT_EQ(data.contractorName, "Nabywca sp. z o.o.");
  data.date = MakePackedDate(2024, 5, 2);
  data.amount = A("1500");
  ResetItemRates(data);
  AllocateReceipt(data, 0);
  EXPECT_EQ(data.remainder, A("200"));

  // An error at the last write leaves nothing of the first ones.
  Run("CREATE TRIGGER injected BEFORE INSERT ON payonact BEGIN SELECT RAISE(ABORT, 'injected'); END");
  EXPECT_FALSE(WriteContractorPayment(*db, data));
  EXPECT_EQ(Count("SELECT count(*) FROM inv_pay"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Invoice WHERE Bal <> 0"), 0);
  Run("DROP TRIGGER injected");

  ASSERT_TRUE(WriteContractorPayment(*db, data));
  EXPECT_EQ(Count("SELECT count(*) FROM inv_pay"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM Invoice WHERE Bal <> 0"), 2);
  EXPECT_EQ(Count("SELECT count(*) FROM payonact WHERE pay_amt = 2000000"), 1);

  // The payment on account used up entirely goes.
  Sale("200");
  PAY4INVS next(firmId, *db);
  next.contractorId = "PL5260250995";
  ASSERT_TRUE(next.Collect());
  ASSERT_EQ(next.onAccount.size(), 1u);
  next.newPayment = false;
  next.date = next.onAccount[0].date;
  next.amount = next.onAccount[0].amount;
  next.currency = next.onAccount[0].currency;
  next.rate = next.onAccount[0].rate;
  next.method = next.onAccount[0].method;
  ResetItemRates(next);
  AllocateReceipt(next, 0);
  ASSERT_TRUE(WriteContractorPayment(*db, next));
  EXPECT_EQ(Count("SELECT count(*) FROM payonact"), 0);
}

TEST_F(PaymentsTest, AnInvoicesPaymentsAreAllKeptAndAChangeElsewhereIsNotOverwritten) {
  const std::int32_t id = Sale("3000");
  for (int i = 1; i <= 30; ++i)
    Run("INSERT INTO inv_pay(inv_id, pay_date, pay_amt, cy_code, xrate1, xrate2, method) VALUES(?, ?, 1000000, 'PLN', 10, 10, 1)",
        {dao::Variant(id), dao::Variant::Date(CDate(2024, 5, i).ToOleDateValue())});
  InvoicePayments payments;
  ASSERT_TRUE(LoadInvoicePayments(*db, id, payments));
  EXPECT_EQ(payments.payments.size(), 30u);
  EXPECT_EQ(payments.Remaining(), CAmount());
  EXPECT_FALSE(CanAddInvoicePayment(payments));
  EXPECT_EQ(answers.lastText(), "Nie można zarejestrować więcej wpłat za fakturę (max. 21)");
  payments.payments.pop_back();
  ASSERT_EQ(SaveInvoicePayments(*db, payments), PaymentsSaveResult::kSaved);
  EXPECT_EQ(Count("SELECT count(*) FROM inv_pay"), 29);
  EXPECT_EQ(Count("SELECT count(*) FROM Invoice WHERE Bal = 0"), 1);

  InvoicePayments stale;
  ASSERT_TRUE(LoadInvoicePayments(*db, id, stale));
  Run("UPDATE inv_pay SET pay_amt = 200000 WHERE pay_date = ?", {dao::Variant::Date(CDate(2024, 5, 1).ToOleDateValue())});
  stale.payments.clear();
  EXPECT_EQ(SaveInvoicePayments(*db, stale), PaymentsSaveResult::kChangedElsewhere);
  EXPECT_EQ(answers.lastText(),
            "Wpłaty za tę fakturę zmieniono w międzyczasie. Lista zostanie odczytana ponownie.");
  EXPECT_EQ(Count("SELECT count(*) FROM inv_pay"), 29);
  EXPECT_EQ(stale.payments.size(), 29u);  // read anew
}

}  // namespace payments_test

#include "base/report/reportdata.h"
#include "invoicing/payments/paymentsregister.h"

namespace payments_test {

using namespace invoicing_test;

TEST_F(PaymentsTest, TheRegisterOfAPeriodListsInvoicePaymentsAndPaymentsOnAccount) {
  std::vector<ReportContent> shown;
  ReportShowHandler previous = SetReportShowHandler([&](ReportContent c) { shown.push_back(std::move(c)); });
  const std::int32_t id = Sale("100");
  Run("INSERT INTO inv_pay(inv_id, pay_date, pay_amt, cy_code, xrate1, xrate2, method) VALUES(?, '2024-05-03', 500000, 'PLN', 10, 10, 1)",
      {dao::Variant(id)});
  Run("INSERT INTO payonact(way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES(1, 'PL5260250995', '2024-05-02', 300000, 'PLN', 10, 1)");
  Run("INSERT INTO payonact(way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES(1, 'PL5260250995', '2024-06-02', 300000, 'PLN', 10, 1)");
  ASSERT_TRUE(ReportPaymentsInPeriod(firmId, *db, CDate(2024, 5, 1), CDate(2024, 5, 31)));
  ASSERT_EQ(shown.size(), 1u);
  const ReportContent& c = shown[0];
  EXPECT_EQ(c.name, "Wplaty4");
  ASSERT_EQ(c.rows.size(), 2u);
  EXPECT_EQ(c.GetColumnCount(), 4);  // no foreign payment: no currency columns
  EXPECT_TRUE(c.footnote.empty());
  EXPECT_EQ(c.rows[0]->at(2).GetText(), "");  // the payment on account, first by date
  EXPECT_EQ(c.rows[1]->at(2).GetText(), "1");
  EXPECT_FALSE(ReportPaymentsInPeriod(firmId, *db, CDate(2024, 7, 1), CDate(2024, 7, 31)));
  EXPECT_EQ(answers.lastText(), "Nie było wpłat w zadanym okresie");
  SetReportShowHandler(std::move(previous));
}

}  // namespace payments_test
