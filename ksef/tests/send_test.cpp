#include <memory>

#include "base/dates/date.h"
#include "base/settings/machineini.h"
#include "ksef/send/ksefqr.h"
#include "ksef/settings/ksefsettings.h"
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

TEST_F(Sending, AnInvoiceGoesEncryptedAndItsStatusGivesTheKsefNumber) {
  std::string element;
  std::int64_t sent = 0;
  const std::string xml = InvoiceNumbered("12/2024");
  EXPECT_EQ(session->SendInvoice(element, "12/2024", xml, sent), element);
  ASSERT_FALSE(element.empty()) << LastMessage();
  // KSeF opened the online session for the invoice's own form and decrypted
  // exactly what was written; the time sent is the moment of the answer.
  const auto sessions = fake.Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].systemCode, "FA (2)");
  EXPECT_EQ(session->ReferenceNumber(), sessions[0].referenceNumber);
  const auto invoices = fake.Invoices();
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(invoices[0].xml, xml);
  EXPECT_EQ(invoices[0].elementReference, element);
  EXPECT_EQ(sent, now);
  const auto posts =
      fake.Requests("/v2/sessions/online/" + sessions[0].referenceNumber + "/invoices");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body.find(Base64Encode(xml.data(), xml.size(), false)), std::string::npos);
  std::string number, failure;
  std::int64_t accepted = 0;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(number, fake.Invoices()[0].ksefNumber);
  EXPECT_EQ(accepted, ParseKsefTimestamp(fake.Invoices()[0].acquiredAt));
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

// One session, three invoices, the second refused by KSeF with its code: the
// other two get their numbers, the refused one its reason and code.
TEST_F(Sending, ASessionSendsThreeInvoicesAndOneIsRefusedWithItsCode) {
  fake.rejectInvoiceNumber["2/2024"] = {450, "Błąd weryfikacji semantyki dokumentu faktury"};
  std::vector<std::string> elements;
  for (const char* n : {"1/2024", "2/2024", "3/2024"}) {
    std::string element;
    std::int64_t sent = 0;
    ASSERT_FALSE(session->SendInvoice(element, n, InvoiceNumbered(n), sent).empty())
        << LastMessage();
    elements.push_back(element);
  }
  EXPECT_EQ(fake.Count("/v2/sessions/online"), 4);  // one opening, three invoices
  const auto invoices = fake.Invoices();
  ASSERT_EQ(invoices.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    std::string number, failure;
    std::int64_t accepted = 0;
    session->InvoiceStatus(elements[static_cast<std::size_t>(i)], number, accepted, failure);
    if (i == 1) {
      EXPECT_EQ(number, "");
      EXPECT_EQ(failure, "Błąd weryfikacji semantyki dokumentu faktury (kod 450)");
    } else {
      EXPECT_EQ(number, invoices[static_cast<std::size_t>(i)].ksefNumber);
      EXPECT_EQ(failure, "");
    }
  }
  EXPECT_TRUE(messages.empty()) << LastMessage();
  // The session is closed when the program's sessions end: its receipt is
  // made then.
  KsefConnectionManager::Instance().Close();
  EXPECT_TRUE(fake.Sessions()[0].closed);
}

TEST_F(Sending, OneNumberIsSentOnceASessionUnlessKsefRejectedIt) {
  fake.rejectInvoiceNumber["7/2024"] = {450, ""};
  std::string element, again;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "7/2024", InvoiceNumbered("7/2024"), sent).empty());
  std::int64_t sent2 = 0;
  EXPECT_EQ(session->SendInvoice(again, "7/2024", InvoiceNumbered("7/2024"), sent2), "");
  EXPECT_EQ(LastMessage(),
            "Nie można wysłać faktury, bo w tej sesji wysłano już fakturę o tym samym numerze");
  const std::string invoicesPath =
      "/v2/sessions/online/" + session->ReferenceNumber() + "/invoices";
  EXPECT_EQ(fake.Count(invoicesPath), 1);
  // Rejected without a reason: "odrzucona" with the code, and the number may
  // go again.
  std::string number, failure;
  std::int64_t accepted = 0;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(failure, "odrzucona (kod 450)");
  EXPECT_EQ(number, "");
  fake.rejectInvoiceNumber.clear();
  EXPECT_FALSE(session->SendInvoice(again, "7/2024", InvoiceNumbered("7/2024"), sent2).empty());
  EXPECT_EQ(fake.Count(invoicesPath), 2);
}

TEST_F(Sending, RefusalsOfTheInvoiceAreToldWithTheReason) {
  std::string element;
  std::int64_t sent = 0;
  // No form named: nothing to open a session for.
  EXPECT_EQ(session->SendInvoice(element, "1/2024", "<Faktura/>", sent), "");
  EXPECT_EQ(LastMessage(), "Nie rozpoznano wariantu faktury ustrukturyzowanej");
  EXPECT_EQ(fake.Count("/v2/sessions"), 0);
  // Refused at once, and refused after the schema check.
  // The intercept also answers the requests of the fixture's end.
  auto posts = std::make_shared<int>(0);
  fake.intercept = [posts](const kalder::testing::FakeKsef::Request& r)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    if (r.method != "POST" || r.target.find("/invoices") == std::string::npos || ++*posts < 2)
      return std::nullopt;
    kalder::testing::FakeKsef::Response refusal;
    refusal.status = 400;
    refusal.body =
        "{\"exception\":{\"exceptionDetailList\":[{\"exceptionCode\":21155,"
        "\"exceptionDescription\":"
        "\"Przekroczono limit faktur w sesji.\"}]}}";
    return refusal;
  };
  std::string broken = InvoiceNumbered("1/2024");
  broken.replace(broken.find("<KodWaluty>PLN"), 14, "<KodWaluty>ZZZ");
  ASSERT_FALSE(session->SendInvoice(element, "1/2024", broken, sent).empty()) << LastMessage();
  std::string number, failure;
  std::int64_t accepted = 0;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(failure,
            "Błąd weryfikacji semantyki dokumentu faktury (kod 450): Dokument nie jest zgodny ze "
            "schematem FA (2)");
  sent = 0;
  EXPECT_EQ(session->SendInvoice(element, "2/2024", InvoiceNumbered("2/2024"), sent), "");
  EXPECT_EQ(
      LastMessage(),
      "KSeF nie przyjął faktury.\nPrzyczyna: Przekroczono limit faktur w sesji. (kod 21155).");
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
  EXPECT_EQ(LastMessage(), "KSeF jeszcze nie zakończył przetwarzania faktury:\nTrwa przetwarzanie");
  EXPECT_EQ(LastType() & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(number, "");
  fake.omitKsefNumberOnAccept = true;
  session->InvoiceStatus(element, number, accepted, failure);
  EXPECT_EQ(LastMessage(),
            "Niezrozumiała odpowiedź KSeF (nie podał numeru KSeF mimo że przyjął fakturę)");
  EXPECT_EQ(number, "");
  EXPECT_EQ(accepted, 0);
}

TEST_F(Sending, AnInvoiceOfAnotherSessionIsLookedUpThereAndByItsNumberInPages) {
  struct Case {
    int others;
    int pages;
  };
  // The list comes by a hundred, each page naming the next.
  for (const Case& c : {Case{99, 1}, Case{100, 1}, Case{101, 2}, Case{250, 3}}) {
    const std::string reference =
        "20240305-SO-" + std::to_string(1000000000 + c.others) + "-BBBBBBBBBB-CC";
    fake.AddSession(reference, false);
    fake.AddSessionInvoices(reference, c.others, true);
    const int before = fake.Count("/v2/sessions/" + reference + "/invoices");
    std::string invoiceNumber;
    std::int64_t accepted = 0;
    bool entity = true;
    EXPECT_EQ(
        session->SessionStatusPage(reference, "no-such-number", invoiceNumber, accepted, entity),
        0);
    EXPECT_EQ(fake.Count("/v2/sessions/" + reference + "/invoices") - before, c.pages) << c.others;
  }
  const auto invoices = fake.Invoices();
  const auto& last = invoices.back();
  std::string number, failure, invoiceNumber;
  std::int64_t accepted = 0;
  session->SessionStatusAll(last.sessionReference, last.elementReference, number, accepted,
                            failure);
  EXPECT_EQ(number, last.ksefNumber);
  bool entity = true;
  EXPECT_EQ(session->SessionStatusPage(last.sessionReference, last.ksefNumber, invoiceNumber,
                                       accepted, entity),
            1);
  EXPECT_EQ(invoiceNumber, last.invoiceNumber);
  EXPECT_EQ(accepted, ParseKsefTimestamp(last.acquiredAt));
  EXPECT_FALSE(entity);
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

TEST_F(Sending, ARejectionInTheOwnListForgetsTheNumber) {
  fake.rejectInvoiceNumber["9/2024"] = {440, "Duplikat faktury"};
  std::string element;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "9/2024", InvoiceNumbered("9/2024"), sent).empty());
  std::string number, failure;
  std::int64_t accepted = 0;
  session->SessionStatusAll(session->ReferenceNumber(), element, number, accepted, failure);
  EXPECT_EQ(failure, "Duplikat faktury (kod 440)");
  std::string again;
  EXPECT_FALSE(session->SendInvoice(again, "9/2024", InvoiceNumbered("9/2024"), sent).empty());
}

// An invoice of another structure goes in an online session of its own: the
// first is closed (its receipt is made), the second opened.
TEST_F(Sending, AnInvoiceOfAnotherFormOpensItsOwnSession) {
  std::string element;
  std::int64_t sent = 0;
  ASSERT_FALSE(session->SendInvoice(element, "1/2024", InvoiceNumbered("1/2024"), sent).empty());
  std::string fa3 = InvoiceNumbered("2/2024");
  fa3.replace(fa3.find("FA (2)"), 6, "FA (3)");
  ASSERT_FALSE(session->SendInvoice(element, "2/2024", fa3, sent).empty()) << LastMessage();
  const auto sessions = fake.Sessions();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_TRUE(sessions[0].closed);
  EXPECT_EQ(sessions[1].systemCode, "FA (3)");
  EXPECT_FALSE(sessions[1].closed);
  EXPECT_EQ(session->ReferenceNumber(), sessions[1].referenceNumber);
}

// KSeF ended the online session on its side (its time ran out) or does not
// know it: the invoice goes once more, in a new session; a new one refused
// too is told, and not tried a third time.
TEST_F(Sending, AnInvoiceRefusedForASessionKsefEndedGoesOnceInANewOne) {
  using kalder::testing::FakeKsef;
  // Sends refused with the code, so many times, before the fake's own answer.
  struct Refusals {
    int code = 0;
    int count = 0;
  };
  auto refusals = std::make_shared<Refusals>();
  fake.intercept = [refusals](const FakeKsef::Request& r) -> std::optional<FakeKsef::Response> {
    if (refusals->count == 0 || r.method != "POST" ||
        r.target.find("/invoices") == std::string::npos)
      return std::nullopt;
    --refusals->count;
    FakeKsef::Response refusal;
    refusal.status = 400;
    refusal.body = "{\"exception\":{\"exceptionDetailList\":[{\"exceptionCode\":" +
                   std::to_string(refusals->code) +
                   ",\"exceptionDescription\":\"Status sesji nie pozwala na wykonanie "
                   "operacji\"}]}}";
    return refusal;
  };
  struct Case {
    const char* what;
    bool endedByKsef;
    Refusals scripted;
    bool taken;
  };
  const Case cases[] = {
      {"ended by KSeF", true, {}, true},
      {"unknown to KSeF", false, {21173, 1}, true},
      {"refused in the new one too", false, {21180, 2}, false},
  };
  int number = 0;
  for (const Case& c : cases) {
    KsefConnectionManager::Instance().Close();
    messages.clear();
    KsefSessionHolder held;
    ASSERT_TRUE(AcquireKsefSession(held, kFirmNip, 0, kFirmToken));
    std::string element;
    std::int64_t sent = 0;
    const std::string first = std::to_string(++number) + "/2024";
    ASSERT_FALSE(held->SendInvoice(element, first, InvoiceNumbered(first), sent).empty())
        << c.what << LastMessage();
    const std::string firstSession = held->ReferenceNumber();
    if (c.endedByKsef) fake.EndOnlineSessions();
    *refusals = c.scripted;
    const int requests = fake.Count("/v2/sessions/online");
    const std::string second = std::to_string(++number) + "/2024";
    KsefSendOutcome outcome = KsefSendOutcome::AnswerLost;
    sent = 0;
    const std::string got =
        held->SendInvoice(element, second, InvoiceNumbered(second), sent, false, &outcome);
    // Refused, a new session opened, the invoice sent there.
    EXPECT_EQ(fake.Count("/v2/sessions/online") - requests, 3) << c.what;
    EXPECT_NE(held->ReferenceNumber(), firstSession) << c.what;
    if (c.taken) {
      EXPECT_EQ(got, element) << c.what;
      EXPECT_EQ(outcome, KsefSendOutcome::Taken) << c.what;
      const auto invoices = fake.Invoices();
      EXPECT_EQ(invoices.back().sessionReference, held->ReferenceNumber()) << c.what;
      EXPECT_EQ(invoices.back().invoiceNumber, second) << c.what;
      EXPECT_TRUE(messages.empty()) << c.what << ": " << LastMessage();
    } else {
      EXPECT_EQ(got, "") << c.what;
      EXPECT_EQ(outcome, KsefSendOutcome::NotSent) << c.what;
      EXPECT_EQ(sent, 0) << c.what;
      EXPECT_EQ(LastMessage(),
                "KSeF nie przyjął faktury.\nPrzyczyna: Status sesji nie pozwala na wykonanie "
                "operacji (kod 21180).")
          << c.what;
    }
  }
}

// KSeF took the invoice and its answer was lost (the connection dropped, or
// the answer came after the wait): the send says so, with the moment it
// went, and the invoice is found among the session's invoices by its file.
// One that never reached KSeF is not found; a list KSeF does not give is
// no answer at all.
TEST_F(Sending, AnInvoiceWhoseAnswerWasLostIsFoundInItsSessionByItsHash) {
  const ScopedKsefAnswerWait wait(1000);
  struct Case {
    const char* what;
    std::function<void()> lose;
    int found;
  };
  const std::vector<Case> cases = {
      {"dropped after KSeF took it", [this] { fake.LoseAnswers("POST", "/invoices", 1); }, 1},
      {"later than the wait", [this] { fake.LoseAnswers("POST", "/invoices", 1, 4000); }, 1},
      {"dropped before KSeF had it",
       [this] {
         fake.intercept = [](const kalder::testing::FakeKsef::Request& r)
             -> std::optional<kalder::testing::FakeKsef::Response> {
           if (r.method != "POST" || r.target.find("/invoices") == std::string::npos)
             return std::nullopt;
           kalder::testing::FakeKsef::Response lost;
           lost.fault = kalder::testing::LocalHttpsServer::Response::Fault::Drop;
           return lost;
         };
       },
       0},
  };
  int number = 0;
  for (const Case& c : cases) {
    fake.intercept = nullptr;
    c.lose();
    const std::string full = std::to_string(++number) + "/2024";
    const std::string xml = InvoiceNumbered(full);
    std::string element;
    std::int64_t sent = 0;
    KsefSendOutcome outcome = KsefSendOutcome::Taken;
    EXPECT_EQ(session->SendInvoice(element, full, xml, sent, false, &outcome), "") << c.what;
    EXPECT_EQ(outcome, KsefSendOutcome::AnswerLost) << c.what;
    EXPECT_EQ(sent, now) << c.what;
    fake.intercept = nullptr;
    std::string found;
    EXPECT_EQ(session->FindSentInvoice(session->ReferenceNumber(),
                                       KsefSha256Base64(xml.data(), xml.size()), found),
              c.found)
        << c.what;
    if (c.found) {
      EXPECT_EQ(found, fake.Invoices().back().elementReference) << c.what;
    }
  }
  messages.clear();
  fake.intercept = [](const kalder::testing::FakeKsef::Request& r)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    if (r.method != "GET") return std::nullopt;
    return kalder::testing::FakeKsef::ServiceUnavailable();
  };
  std::string found;
  EXPECT_EQ(session->FindSentInvoice(session->ReferenceNumber(), "AAAA", found), -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(LastMessage().rfind("Nie udało się pobrać statusu sesji.\nOdpowiedział tak:", 0), 0u)
      << LastMessage();
  // A sending kept without its file's hash cannot be looked for: told, not
  // taken for an invoice KSeF does not have.
  messages.clear();
  EXPECT_EQ(session->FindSentInvoice(session->ReferenceNumber(), "", found), -1);
  EXPECT_EQ(messages, std::vector<std::string>{"Nie można odszukać faktury w KSeF: przy jej wysyłce w sesji " +
                                               session->ReferenceNumber() + " nie zapisano skrótu pliku faktury."});
}

// A list of a session's invoices that cannot be read to its end is no
// answer: a page that is no JSON object, a continuation token that cannot
// go into a header or is no text, one that leads back to a page already
// read (in the JSON or in the header). Each is told once, naming the list
// and the page; the lookup ends without an answer, as it does for a
// refusal.
TEST_F(Sending, ASessionListThatCannotBeReadToItsEndIsToldOnce) {
  using Response = kalder::testing::FakeKsef::Response;
  const std::string reference = "20240305-SO-1000000150-BBBBBBBBBB-CC";
  fake.AddSession(reference, false);
  fake.AddSessionInvoices(reference, 150, true);
  const auto page = [](const std::string& body, const std::string& headerToken = {}) {
    Response r;
    r.body = body;
    r.headers.emplace_back("Content-Type", "application/json");
    if (!headerToken.empty()) r.headers.emplace_back("x-continuation-token", headerToken);
    return r;
  };
  const std::string lead = "Nie udało się odczytać z KSeF listy faktur sesji " + reference + ": ";
  struct Case {
    const char* what;
    std::vector<Response> pages;  // the answers to the list's pages in turn
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a page of HTML",
       {page(R"({"continuationToken":"a","invoices":[]})"), page("<html>Bramka</html>")},
       lead + "odpowiedź na pytanie o stronę 2 nie jest obiektem JSON.\nOdpowiedział "
              "tak:\n<html>Bramka</html>"},
      {"a JSON array",
       {page("[]")},
       lead + "odpowiedź na pytanie o stronę 1 nie jest obiektem JSON.\nOdpowiedział tak:\n[]"},
      {"an empty page",
       {page("")},
       lead + "odpowiedź na pytanie o stronę 1 nie jest obiektem JSON (była pusta)."},
      {"a token breaking the header",
       {page(R"({"continuationToken":"a\r\nX: b","invoices":[]})")},
       lead + "token kontynuacji podany na stronie 1 nie nadaje się do użycia."},
      {"a token that is a number",
       {page(R"({"continuationToken":100,"invoices":[]})")},
       lead + "token kontynuacji podany na stronie 1 nie nadaje się do użycia."},
      {"a token naming its own page",
       {page(R"({"continuationToken":"a","invoices":[]})"),
        page(R"({"continuationToken":"a","invoices":[]})")},
       lead + "token kontynuacji podany na stronie 2 wskazuje stronę już odczytaną."},
      {"a token leading back",
       {page(R"({"continuationToken":"a","invoices":[]})"),
        page(R"({"continuationToken":"b","invoices":[]})"),
        page(R"({"continuationToken":"a","invoices":[]})")},
       lead + "token kontynuacji podany na stronie 3 wskazuje stronę już odczytaną."},
      {"a header token repeated",
       {page(R"({"invoices":[]})", "h"), page(R"({"invoices":[]})", "h")},
       lead + "token kontynuacji podany na stronie 2 wskazuje stronę już odczytaną."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t asked = 0;
    // Past the scripted pages the list ends, so a client that pages round
    // stops there.
    fake.ScriptSessionList(reference, [&] {
      return asked < c.pages.size() ? c.pages[asked++] : page(R"({"invoices":[]})");
    });
    messages.clear();
    std::string found;
    EXPECT_EQ(session->FindSentInvoice(reference, "AAAA", found), -1);
    EXPECT_EQ(found, "");
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    asked = 0;
    messages.clear();
    std::string invoiceNumber;
    std::int64_t accepted = 0;
    bool entity = true;
    EXPECT_EQ(
        session->SessionStatusPage(reference, "no-such-number", invoiceNumber, accepted, entity),
        -1);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
  }
}

// A duplicate KSeF refused (440, the same seller, kind and number) whose
// original is this firm's invoice counts as that one, accepted, with its
// session and hash; not when the file whose answer was lost is another.
TEST_F(Sending, ADuplicateOfTheFirmsOwnInvoiceIsTakenAsItsOriginal) {
  std::string element;
  std::int64_t sent = 0;
  const std::string xml = InvoiceNumbered("5/2024");
  ASSERT_FALSE(session->SendInvoice(element, "5/2024", xml, sent).empty());
  const auto original = fake.Invoices().back();
  ASSERT_EQ(original.code, 200);
  struct Case {
    const char* what;
    std::string hash;  // of the file whose answer was lost, when known
    bool taken;
  };
  const std::string hash = KsefSha256Base64(xml.data(), xml.size());
  for (const Case& c :
       {Case{"no file known", "", true}, Case{"the lost file", hash, true},
        Case{"another file", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", false}}) {
    // Sent again in another session, as after the program's restart.
    KsefConnectionManager::Instance().Close();
    KsefSessionHolder again;
    ASSERT_TRUE(AcquireKsefSession(again, kFirmNip, 0, kFirmToken));
    std::string duplicate;
    sent = 0;
    ASSERT_FALSE(again->SendInvoice(duplicate, "5/2024", InvoiceNumbered("5/2024"), sent).empty());
    ASSERT_EQ(fake.Invoices().back().code, 440) << c.what;
    std::string number, failure;
    std::int64_t accepted = 0;
    KsefHeldInvoice held;
    again->InvoiceStatus(duplicate, number, accepted, failure, c.hash, &held);
    if (c.taken) {
      EXPECT_EQ(number, original.ksefNumber) << c.what;
      EXPECT_EQ(accepted, ParseKsefTimestamp(original.acquiredAt)) << c.what;
      EXPECT_EQ(failure, "") << c.what;
      EXPECT_EQ(held.sessionReference, original.sessionReference) << c.what;
      EXPECT_EQ(held.hash, hash) << c.what;
    } else {
      EXPECT_EQ(number, "") << c.what;
      EXPECT_EQ(held.sessionReference, "") << c.what;
      EXPECT_EQ(failure, "Duplikat faktury (kod 440): Duplikat faktury. Faktura o numerze KSeF: " +
                             original.ksefNumber +
                             " została już prawidłowo przesłana do systemu w sesji: " +
                             original.sessionReference)
          << c.what;
    }
  }
  EXPECT_TRUE(messages.empty()) << LastMessage();
}

// KOD I of the ministry's example (kody-qr.md): seller 1111111111, issued
// 1 February 2026, the file's hash UtQp9Gpc…WzIE in Base64URL; the link goes
// to the QR host of the firm's environment.
TEST(InvoiceQrLink, IsTheSellerTheIssueDateAndTheFilesHash) {
  kalder::testing::ScopedSandbox sandbox;
  const std::string digest = "UtQp9Gpc51y+u3xApZjIjgkpZ01js+J8KflSPW8WzIE=";
  EXPECT_EQ(KsefInvoiceQrLink(0, "111-111-11-11", CDate(2026, 2, 1), digest),
            "https://qr.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/"
            "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE");
  SetMachineIniString(kKsefSection, "DemoIsTest", "1");
  EXPECT_EQ(KsefInvoiceQrLink(1, "1111111111", CDate(2026, 2, 1), digest),
            "https://qr-test.ksef.mf.gov.pl/invoice/1111111111/01-02-2026/"
            "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE");
  // No code from what is not a hash or a NIP.
  EXPECT_EQ(KsefInvoiceQrLink(0, "1111111111", CDate(2026, 2, 1), "abc="), "");
  EXPECT_EQ(KsefInvoiceQrLink(0, "111111111", CDate(2026, 2, 1), digest), "");
}

}  // namespace send_test
