#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/dates/dateformat_scope.h"
#include "base/report/reportdata.h"
#include "invoicing/payments/receivables.h"
#include "invoicing/tests/invoicingtest.h"

namespace receivables_test {

using namespace invoicing_test;

CAmount A(const char* text) {
  CAmount a;
  EXPECT_TRUE(ParseDecimalAmount(text, a)) << text;
  return a;
}

TEST(Receivables, BracketsSlotsAndTitles) {
  const AgeBrackets b(CDate(2024, 3, 31), {30, 30, 30});
  struct Case {
    CDate due;
    int slot;
  };
  for (const Case& c : {Case{CDate(2024, 3, 31), 0}, Case{CDate(2024, 4, 5), 0}, Case{CDate(2024, 3, 30), 1},
                        Case{CDate(2024, 3, 1), 1}, Case{CDate(2024, 2, 29), 2}, Case{CDate(2023, 12, 31), 4}})
    EXPECT_EQ(b.Slot(c.due), c.slot) << c.due.Format(true);
  EXPECT_EQ(b.Titles(), (std::vector<std::string>{"1-30 dni", "31-60 dni", "61-90 dni", "Ponad 90 dni"}));
  EXPECT_EQ(AgeBrackets(CDate(2024, 3, 31), {}).Titles(), std::vector<std::string>{"Przeterminowane"});

  struct Parse {
    const char* text;
    bool ok;
    const char* message;
    std::size_t count;
  };
  for (const Parse& p : {Parse{"30,30, 30", true, "", 3}, Parse{"", true, "", 0}, Parse{"30 0", false, "Niepoprawny przedział: '0'", 0},
                         Parse{"abc", false, "Niepoprawny przedział: 'abc'", 0},
                         Parse{"1 1 1 1 1 1 1 1 1 1 1 1 1", false, "Za wiele przedziałów", 0}}) {
    std::vector<int> lengths;
    std::string message;
    EXPECT_EQ(ParseBrackets(p.text, lengths, message), p.ok) << p.text;
    EXPECT_EQ(message, p.message);
    if (p.ok) {
      EXPECT_EQ(lengths.size(), p.count);
    }
  }

  // Each credit goes against the oldest debit still open.
  std::vector<CAmount> debits = {A("0"), A("0"), A("100"), A("50")};
  std::vector<CAmount> credits = {A("-120"), A("0"), A("0"), A("0")};
  CompensateSlots(debits, credits);
  EXPECT_EQ(debits, (std::vector<CAmount>{A("0"), A("0"), A("30"), A("0")}));
  EXPECT_EQ(credits, (std::vector<CAmount>{A("0"), A("0"), A("0"), A("0")}));
}

class ReceivablesTest : public InvoicingTest {
 protected:
  ReceivablesTest() {
    previous = SetReportShowHandler([this](ReportContent c) { shown.push_back(std::move(c)); });
  }
  ~ReceivablesTest() override { SetReportShowHandler(std::move(previous)); }

  std::int32_t Sale(const char* nip, CDate issued, CDate due, const char* amount) {
    ClipInvoice doc = Invoice(issued, ++number);
    doc.nip = nip;
    doc.dueDate = due;
    doc.total = A(amount);
    return Store(doc);
  }
  void Pay(std::int32_t id, CDate date, const char* amount) {
    Run("INSERT INTO inv_pay(inv_id, pay_date, pay_amt, cy_code, xrate1, xrate2, method) VALUES(?, ?, ?, 'PLN', 10, 10, 1)",
        {dao::Variant(id), dao::Variant::Date(date.ToOleDateValue()), dao::Variant::Currency(A(amount).GetRaw())});
    dao::CdbRecordset rs = db->OpenRecordset("Invoice", dao::dbOpenTable);
    rs.SetIndex("PrimaryKey");
    rs.Seek("=", {dao::Variant(id)});
    rs.Edit();
    UpdateInvoiceBalance(*db, rs);
    rs.Update();
  }
  // The texts of a report row, cells formatted.
  std::vector<std::string> Row(const ReportContent& c, std::size_t row) {
    std::vector<std::string> out;
    const ReportRow& r = *c.rows.at(row);
    for (int i = 0; i < c.GetColumnCount(); ++i) out.push_back(r[static_cast<std::size_t>(i)].Format(2));
    return out;
  }

  ReportShowHandler previous;
  std::vector<ReportContent> shown;
  std::int32_t number = 0;
  const CDate D{2024, 3, 31};
};

TEST_F(ReceivablesTest, StatementOfOneContractorNetsPaymentsAgainstTheOldestDebts) {
  ScopedNumberFormat format{{",", "", true}};
  DateFormatSettings dates;
  dates.separator = ".";
  dates.order = 1;
  ScopedDateFormat dateFormat{dates};
  const std::int32_t first = Sale("5260250995", CDate(2024, 2, 1), CDate(2024, 2, 20), "1000");
  Pay(first, CDate(2024, 3, 21), "600");
  // A settled invoice is not read again, however much was paid.
  const std::int32_t over = Sale("5260250995", CDate(2024, 3, 1), CDate(2024, 3, 10), "500");
  Pay(over, CDate(2024, 3, 25), "600");
  Sale("5260250995", CDate(2024, 4, 2), CDate(2024, 4, 20), "700");  // issued after the day
  ReceivablesRequest req{D, true, {30, 30, 30}};
  ASSERT_TRUE(ReportOneContractor(*db, firmId, req, "526-025-09-95"));
  ASSERT_EQ(shown.size(), 1u);
  const ReportContent& c = shown[0];
  EXPECT_EQ(c.name, "Dluznik3");
  EXPECT_EQ(c.title, "Raport należności na dzień 31.03.2024 (uwzględnia późniejsze wpłaty)");
  EXPECT_EQ(c.subtitle, "NIP: 526-025-09-95, Nabywca sp. z o.o., ul. Prosta 1, 00-001 Warszawa");
  using Cells = std::vector<std::string>;
  EXPECT_EQ(Row(c, 0), (Cells{"faktura", "1", "01.02.2024", "20.02.2024", "1000,00", "", "", "1000,00", "", ""}));
  EXPECT_EQ(Row(c, 1), (Cells{"wpłata", "", "21.03.2024", "", "-600,00", "", "-600,00", "", "", ""}));
  EXPECT_EQ(Row(c, 2), (Cells{"wynik kompensacji", "", "", "", "400,00", "", "", "400,00", "", ""}));
  ASSERT_EQ(c.rows.size(), 6u);  // the invoice, an empty row, the summary after an empty row
  EXPECT_EQ(Row(c, 5), (Cells{"Podsumowanie", "", "", "", "400,00", "", "", "400,00", "", ""}));
}

TEST_F(ReceivablesTest, LaterPaymentsAndPaymentsOnAccountInTheSummary) {
  const std::int32_t paidLater = Sale("5260250995", CDate(2024, 3, 1), CDate(2024, 3, 15), "200");
  Pay(paidLater, CDate(2024, 4, 1), "200");
  Sale("PL7010003462", CDate(2024, 3, 5), CDate(2024, 3, 20), "300");
  Run("INSERT INTO payonact(way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES(1, 'PL7010003462', ?, ?, 'PLN', 10, 1)",
      {dao::Variant::Date(CDate(2024, 3, 10).ToOleDateValue()), dao::Variant::Currency(A("300").GetRaw())});
  ReceivablesRequest without{D, false, {30}};
  ASSERT_TRUE(ReportAllContractors(*db, firmId, without));
  ReceivablesRequest with{D, true, {30}};
  ASSERT_TRUE(ReportAllContractors(*db, firmId, with));
  ASSERT_EQ(shown.size(), 2u);
  // Without later payments the invoice paid the day after is open; the
  // contractor offset by his payment on account is left out.
  ASSERT_EQ(shown[0].rows.size(), 1u);
  EXPECT_EQ(Row(shown[0], 0)[0], "PL5260250995");
  EXPECT_EQ(shown[0].rows[0]->at(3).GetAmount(), A("200"));
  EXPECT_TRUE(shown[1].rows.empty());
  EXPECT_EQ(shown[1].name, "Nalezne1");
  EXPECT_TRUE(shown[1].footnote.empty());
  // A payment on account in euro without a rate counts as nothing, and the
  // summary says so.
  Run("INSERT INTO payonact(way, VATN, pay_date, pay_amt, cy_code, xrate2, method) VALUES(1, 'PL7010003462', ?, ?, 'EUR', 0, 1)",
      {dao::Variant::Date(CDate(2024, 3, 11).ToOleDateValue()), dao::Variant::Currency(A("50").GetRaw())});
  ASSERT_TRUE(ReportAllContractors(*db, firmId, with));
  EXPECT_TRUE(shown[2].rows.empty());
  EXPECT_EQ(shown[2].footnote, "Nie uwzględniono wpłat \"na konto\" w walucie obcej bez kursu");
}

}  // namespace receivables_test
