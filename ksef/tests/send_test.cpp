#include "ksef/tests/kseftest.h"
#include "platform/testing/tempdir.h"

namespace send_test {

std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_TEST_DATA_DIR) + "/" + name);
}

// The simple invoice with another number.
std::string InvoiceNumbered(const std::string& number) {
  std::string xml = Fixture("fa2_simple.xml");
  const std::size_t at = xml.find("<P_2>12/2024</P_2>");
  return xml.replace(at, 18, "<P_2>" + number + "</P_2>");
}

class Sending : public KsefTest {
 protected:
  Sending() { EXPECT_TRUE(AcquireKsefSession(session, kFirmNip, 0, kFirmToken)); }
  KsefSessionHolder session;
};

TEST_F(Sending, AnInvoiceIsTakenAndItsStatusGivesTheKsefNumber) {
  std::string element;
  std::int64_t sent = 0;
  const std::string xml = InvoiceNumbered("12/2024");
  EXPECT_EQ(session->SendInvoice(element, "12/2024", xml, sent), element);
  ASSERT_FALSE(element.empty()) << LastMessage();
  const auto invoices = fake.Invoices();
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(invoices[0].xml, xml);
  EXPECT_EQ(sent, ParseKsefTimestamp(invoices[0].sentAt));
  std::string number, failure;
  std::int64_t accepted = 0;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(number, fake.Invoices()[0].ksefNumber);
  EXPECT_NE(accepted, 0);
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Sending, OneNumberIsSentOnceASessionUnlessKsefRejectedIt) {
  fake.rejectInvoiceNumber["7/2024"] = "";
  std::string element, again;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "7/2024", InvoiceNumbered("7/2024"), sent).empty());
  std::int64_t sent2 = 0;
  EXPECT_EQ(session->SendInvoice(again, "7/2024", InvoiceNumbered("7/2024"), sent2), "");
  EXPECT_EQ(LastMessage(),
            "Nie można wysłać faktury, bo w tej sesji wysłano już fakturę o tym samym numerze");
  EXPECT_EQ(fake.Count("/api/online/Invoice/Send"), 1);
  // Rejected without a reason: "odrzucona", and the number may go again.
  std::string number, failure;
  std::int64_t accepted = 0;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(failure, "odrzucona");
  EXPECT_EQ(number, "");
  fake.rejectInvoiceNumber.clear();
  EXPECT_FALSE(session->SendInvoice(again, "7/2024", InvoiceNumbered("7/2024"), sent2).empty());
  EXPECT_EQ(fake.Count("/api/online/Invoice/Send"), 2);
}

TEST_F(Sending, AnAnswerWithoutTimestampGivesTheCurrentTime) {
  fake.omitSendTimestamp = true;
  std::string element;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "12/2024", InvoiceNumbered("12/2024"), sent).empty());
  EXPECT_EQ(sent, now);
}

TEST_F(Sending, RefusalsOfTheInvoiceAreToldWithTheReason) {
  std::string element;
  std::int64_t sent = 0;
  std::string broken = InvoiceNumbered("1/2024");
  broken.replace(broken.find("<KodWaluty>"), 11, "<KodWalutyX>");
  EXPECT_EQ(session->SendInvoice(element, "1/2024", "<Faktura/>", sent), "");
  EXPECT_EQ(LastMessage(),
            "KSeF nie przyjął faktury.\nPrzyczyna: Dokument nie jest zgodny ze schemą (xsd) (kod 21401).");
  EXPECT_EQ(sent, 0);
}

TEST_F(Sending, StatusesStillInProgressOrWithoutNumberAreTold) {
  fake.inProgressStatusAnswers = 1;
  std::string element;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "12/2024", InvoiceNumbered("12/2024"), sent).empty());
  std::string number, failure;
  std::int64_t accepted = 0;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(LastMessage(), "KSeF jeszcze nie zakończył przetwarzania faktury:\nProces przetwarzania");
  EXPECT_EQ(LastType() & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(number, "");
  fake.omitKsefNumberOnAccept = true;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(LastMessage(),
            "Niezrozumiała odpowiedź KSeF (nie podał numeru KSeF mimo że przyjął fakturę)");
  EXPECT_EQ(number, "");
  EXPECT_EQ(accepted, 0);
}

TEST_F(Sending, TheStatusListIsPagedByAHundred) {
  struct Case {
    int others;
    int pages;
  };
  for (const Case& c : {Case{99, 1}, Case{100, 2}, Case{250, 3}}) {
    const std::string reference = "20240305-SE-" + std::to_string(c.others) + "AAAAAAAA-BBBBBBBBBB-CC";
    fake.AddSession(reference, false);
    fake.AddSessionInvoices(reference, c.others, true);
    const int before = fake.Count("/api/online/Session/Status");
    std::string number, failure;
    std::int64_t accepted = 0;
    session->SessionStatusAll(reference, "no-such-element", number, accepted, failure);
    EXPECT_EQ(fake.Count("/api/online/Session/Status") - before, c.pages) << c.others;
    EXPECT_EQ(number, "");
  }
  // Found on the third page of another session.
  const std::string reference = "20240305-SE-250AAAAAAAA-BBBBBBBBBB-CC";
  const auto invoices = fake.Invoices();
  const auto& last = invoices.back();
  ASSERT_EQ(last.sessionReference, reference);
  std::string number, failure, invoiceNumber;
  std::int64_t accepted = 0;
  session->SessionStatusAll(reference, last.elementReference, number, accepted, failure);
  EXPECT_EQ(number, last.ksefNumber);
  bool entity = true;
  EXPECT_TRUE(session->SessionStatusPage(reference, last.ksefNumber, invoiceNumber, accepted, entity));
  EXPECT_EQ(invoiceNumber, last.invoiceNumber);
  EXPECT_FALSE(entity);
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Sending, ARejectionInTheOwnListForgetsTheNumber) {
  fake.rejectInvoiceNumber["9/2024"] = "Błąd weryfikacji semantyki";
  std::string element;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "9/2024", InvoiceNumbered("9/2024"), sent).empty());
  std::string number, failure;
  std::int64_t accepted = 0;
  session->SessionStatusAll(session->ReferenceNumber(), element, number, accepted, failure);
  EXPECT_EQ(failure, "Błąd weryfikacji semantyki");
  std::string again;
  EXPECT_FALSE(session->SendInvoice(again, "9/2024", InvoiceNumbered("9/2024"), sent).empty());
}

}  // namespace send_test
