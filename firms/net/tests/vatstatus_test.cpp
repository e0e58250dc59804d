/*
 * Checks both clients of the VAT status lookup, the SOAP service and the older web page, against
 * fakes. A scripted answer is set for chosen NIPs, then a client is asked and its status, its text
 * and the number of requests are compared. The request counts show when an answer came from the
 * same-day cache, which both clients share through the main database. Moving the fixture's today
 * forward makes stored answers stale.
 */
#include "firms/net/vatstatus.h"

#include "base/settings/machineini.h"
#include "base/xml/xmldom.h"
#include "firms/net/tests/lookuptest.h"

using kalder::testing::FakeOldVatStatusPage;
using kalder::testing::FakeVatStatusService;
using kalder::testing::SoapRequestValue;

namespace {

class VatStatusTest : public LookupTest {
 protected:
  VatStatusTest() {
    // Only the SOAP service is put in place here; the test of the older page sets up its own
    // server.
    sandbox.Use(service.server(), "VatStatusHost");
    // One active, one exempt and two refused NIPs. A NIP without an entry, such as 1070001229, is
    // answered as not registered, and the first test relies on that.
    service.codes["7740001454"] = {"C", "Podmiot o podanym identyfikatorze podatkowym NIP jest "
                                        "zarejestrowany jako podatnik VAT czynny"};
    service.codes["5261040828"] = {"Z", "Podmiot o podanym identyfikatorze podatkowym NIP jest "
                                        "zarejestrowany jako podatnik VAT zwolniony"};
    service.codes["1234563218"] = {"I", "Błędny NIP"};
    service.codes["9542682348"] = {"X", "Usługa nieaktywna"};
  }
  FakeVatStatusService service;
};

TEST_F(VatStatusTest, TheSoapServiceGivesCodesAndMessages) {
  struct Case {
    const char* nip;
    int status;
    const char* text;
  };
  // The last two rows fail the NIP check in the client, one by length and one by its last digit.
  // The row before them is a refusal by the service, so the text is the service's own.
  const Case cases[] = {
      {"7740001454", 2, "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany "
                        "jako podatnik VAT czynny"},
      {"PL526-104-08-28", 3, "Podmiot o podanym identyfikatorze podatkowym NIP jest "
                             "zarejestrowany jako podatnik VAT zwolniony"},
      {"1070001229", 1, "Podmiot o podanym identyfikatorze podatkowym NIP nie jest zarejestrowany "
                        "jako podatnik VAT"},
      {"1234563218", 0, "Błędny NIP"},
      {"9542682348", 0, "Usługa nieaktywna"},
      {"123", 0, "Niepoprawny NIP"},
      {"7740001455", 0, "Niepoprawny NIP"},
  };
  NewStatusVAT client;
  ASSERT_EQ("", client.Open());
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(c.status, client.Check(c.nip, text)) << c.nip;
    EXPECT_EQ(c.text, text) << c.nip;
  }
  client.Close();
  EXPECT_EQ("", Shown());
  // Invalid numbers were not sent; the rest went as ten digits.
  const auto requests = service.requests();
  // Seven rows less the two invalid ones.
  ASSERT_EQ(5u, requests.size());
  // The second row was typed as "PL526-104-08-28", so the prefix and the dashes must be gone.
  EXPECT_EQ("5261040828", SoapRequestValue(requests[1].body, "NIP"));
  const auto& r = requests[0];
  EXPECT_EQ("/", r.target);
  EXPECT_EQ("text/xml; charset=UTF-8", r.Header("Content-Type"));
  EXPECT_EQ("\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01/"
            "WeryfikacjaVAT/SprawdzNIP\"",
            r.Header("SOAPAction"));
  XmlDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(r.body));
  EXPECT_NE(nullptr, doc.FindElementByTagName("ns:NIP"));
}

TEST_F(VatStatusTest, SameDayAnswersComeFromPpuslugi) {
  NewStatusVAT client;
  ASSERT_EQ("", client.Open());
  std::string text;
  EXPECT_EQ(2, client.Check("7740001454", text));
  EXPECT_EQ(0, client.Check("1234563218", text));  // refusals are not kept
  // Two different numbers, one request each.
  EXPECT_EQ(2u, service.requests().size());
  // The dashes do not matter, because the cache is keyed by the bare digits.
  EXPECT_EQ(2, client.Check("774-000-14-54", text));
  // Only the status is stored, so a cached answer comes back with the published sentence and not
  // the service's message.
  EXPECT_EQ(VatStatusSentence(2), text);
  EXPECT_EQ(0, client.Check("1234563218", text));
  // The refusal was not stored, so asking again cost the third request.
  EXPECT_EQ(3u, service.requests().size());
  // The answer stored on 14 March no longer counts the next day, so the fourth request brings the
  // changed status.
  today = CDate(2025, 3, 15);
  service.codes["7740001454"] = {"N", "Podmiot o podanym identyfikatorze podatkowym NIP nie "
                                      "jest zarejestrowany jako podatnik VAT"};
  EXPECT_EQ(1, client.Check("7740001454", text));
  EXPECT_EQ(4u, service.requests().size());
}

TEST_F(VatStatusTest, TheOlderPageAndTheOptionThatChoosesIt) {
  FakeOldVatStatusPage page;
  page.path = "/sprawdz";
  page.field = "nip";
  SetMachineIniString("lookups", "OldVatStatusPath", "/sprawdz");
  SetMachineIniString("lookups", "OldVatStatusField", "nip");
  sandbox.Use(page.server(), "OldVatStatusHost", "links");
  // Buries the sentence in nested tags, line breaks and a closing full stop, so it is found only
  // after the page is reduced to plain text.
  auto verdict = [](const char* sentence) {
    return std::string("<html><head><title>Sprawdź status</title></head><body><div "
                       "class=\"wynik\">\n  <p><b>") +
           sentence + "</b>.</p>\n</div></body></html>";
  };
  page.pages["1070001229"] = verdict(
      "Podmiot o podanym identyfikatorze podatkowym NIP nie jest zarejestrowany jako podatnik "
      "VAT");
  // The line break and the non-breaking space inside the sentence must both read as single blanks.
  page.pages["7740001454"] = verdict(
      "Podmiot o podanym identyfikatorze podatkowym NIP\n  jest zarejestrowany jako "
      "podatnik&nbsp;VAT czynny");
  page.pages["5261040828"] = verdict(
      "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako <i>podatnik "
      "VAT zwolniony</i>");
  // Comes with HTTP 200, so the error text has no status. 1234563218 has no page at all and gives
  // the HTTP 404 variant.
  page.pages["9542682348"] = "<html><body>Wystąpił błąd. Spróbuj ponownie.</body></html>";

  // Set before the client is made, because the option is read only at that moment.
  TheAppState().settings.oldStatusVat = 1;
  const std::unique_ptr<StatusVAT> client = MakeStatusVAT();
  ASSERT_EQ("", client->Open());
  struct Case {
    const char* nip;
    int status;
  };
  for (const Case c : {Case{"1070001229", 1}, Case{"7740001454", 2}, Case{"5261040828", 3},
                       Case{"9542682348", 0}, Case{"1234563218", 0}}) {
    std::string text;
    EXPECT_EQ(c.status, client->Check(c.nip, text)) << c.nip;
    if (c.status != 0)
      EXPECT_EQ(VatStatusSentence(c.status), text);
    else
      EXPECT_EQ("Niezrozumiała odpowiedź strony " + page.server().hostPort() +
                    (std::string(c.nip) == "1234563218" ? " (HTTP 404)" : ""),
                text);
  }
  client->Close();
  // Index 1 is the second row of the loop, as each row sends exactly one request.
  EXPECT_EQ("nip=7740001454", page.requests()[1].body);
  EXPECT_EQ("application/x-www-form-urlencoded", page.requests()[1].Header("Content-Type"));
  EXPECT_TRUE(service.requests().empty());
  // A page naming two verdicts names none.
  EXPECT_EQ(0, ReadOldVatStatusPage(verdict("Podmiot o podanym identyfikatorze podatkowym NIP "
                                            "jest zarejestrowany jako podatnik VAT czynny") +
                                    std::string(VatStatusSentence(1))));

  TheAppState().settings.oldStatusVat = 0;
  // The next calls go over https to the SOAP fake, so its CA file is handed to the sandbox first.
  sandbox.Trust(service.server().caFile());
  std::string text;
  // This client was never opened. The answer that the older page gave earlier in the test is found
  // before an address is needed.
  EXPECT_EQ(2, MakeStatusVAT()->Check("7740001454", text));  // from today's cache
  ASSERT_EQ("", MakeStatusVAT()->Open());
  // Another new client, so the check has to open it by itself. The older page gave no verdict for
  // this NIP, hence nothing was stored and one request goes out.
  EXPECT_EQ(0, MakeStatusVAT()->Check("1234563218", text));
  EXPECT_EQ(1u, service.requests().size());
  EXPECT_EQ("", Shown());
}

}  // namespace
