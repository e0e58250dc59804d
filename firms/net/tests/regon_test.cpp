/*
 * Runs the REGON register lookups against a fake SOAP service that the sandbox puts in the place
 * of the configured host. The fixture seeds three entities and a matching user key, and its search
 * helper sends one number through the lookup and checks the outcome. The tests then compare the
 * records found, the message boxes shown and the requests the fake recorded, so they cover both
 * what a caller receives and what goes over the wire. Recorded requests pile up through a test, so
 * counts and positions in that list depend on the order of the searches before them.
 */
#include "firms/net/regon.h"

#include "base/settings/machineini.h"
#include "base/xml/xmldom.h"
#include "firms/firmrecord.h"
#include "firms/net/tests/lookuptest.h"

using kalder::testing::FakeRegonService;
using kalder::testing::RegonRecord;
using kalder::testing::SoapOperation;
using kalder::testing::SoapRequestValue;

namespace {

// Shares its NIP with kUnit, so a search by that NIP finds two entities. The postal code has no
// dash here, and the name holds quotes and an ampersand that must survive the XML.
const RegonRecord kOrlen{"000331501", "5261040828", "\"ODLEW & SYN\" SPÓŁKA Z O.O.", "MAZOWIECKIE",
                         "m. st. Warszawa", "Śródmieście", "Warszawa", "00950",
                         "ul. Test-Krucza", "208", "", "P", "Warszawa"};
// The first nine digits of this fourteen-digit REGON are the whole REGON of kOrlen. The flat
// number 12 is what produces "m.12" in the formatted address.
const RegonRecord kUnit{"00033150100017", "5261040828", "ODLEW ODDZIAŁ PŁOCK", "MAZOWIECKIE",
                        "Płock", "Płock", "Płock", "09-411", "ul. Chemików", "7", "12", "LP",
                        "Płock"};

class RegonTest : public LookupTest {
 protected:
  RegonTest() {
    // The base class is built first, so the sandbox and the empty settings already exist when the
    // fake is put in place here.
    sandbox.Use(fake.server(), "RegonHost");
    // The configured key has to equal the key the fake accepts, otherwise each log-in is refused.
    // A test that changes one must change the other.
    SetMachineIniString("lookups", "RegonKey", fake.key.c_str());
    // The third entity has no street and its post office differs from its town, which tests the
    // address format and keeps the two fields apart.
    fake.records = {kOrlen, kUnit, {"123456785", "7740001454", "JAN NOWAK", "PODKARPACKIE",
                                    "rzeszowski", "Tyczyn", "Budziwój", "35-123", "", "15", "",
                                    "F", "Rzeszów"}};
  }

  // Runs one search and returns what it found. A wrong outcome is reported with the number but
  // does not stop the test, so callers assert the size before they index the result.
  std::vector<GusData> Search(const std::string& number, RegonSearch expected) {
    GusData request;
    request.number = number;
    // Differs from the fixture's today, 14 March 2025, so a search that put today into the result
    // would be noticed.
    request.date = CDate(2024, 12, 31);
    std::vector<GusData> found;
    EXPECT_EQ(expected, SearchRegonRegister(request, found)) << number;
    return found;
  }

  // GoogleTest builds a new fixture for each test, so the list of requests starts empty every
  // time.
  FakeRegonService fake;
};

TEST_F(RegonTest, ASearchLogsInSearchesWithTheSessionAndLogsOut) {
  const std::vector<GusData> found = Search("774-000-14-54", RegonSearch::Found);
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ("JAN NOWAK", found[0].name);
  EXPECT_EQ("7740001454", found[0].nip);
  EXPECT_EQ("123456785", found[0].regon);
  EXPECT_EQ("Budziwój", found[0].town);
  EXPECT_EQ("Rzeszów", found[0].postOffice);
  EXPECT_EQ("Tyczyn", found[0].commune);
  EXPECT_EQ("rzeszowski", found[0].county);
  EXPECT_EQ("PODKARPACKIE", found[0].voivodeship);
  // Without a street the house number follows the town directly after the comma.
  EXPECT_EQ("35-123 Budziwój, 15", found[0].FormatAddress());
  EXPECT_EQ(CDate(2024, 12, 31), found[0].date);  // the caller's date stays
  EXPECT_EQ("", Shown());

  // One search costs three calls, because the session is opened and closed around it.
  const auto requests = fake.requests();
  ASSERT_EQ(3u, requests.size());
  const char* operations[] = {"Zaloguj", "DaneSzukajPodmioty", "Wyloguj"};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& r = requests[i];
    EXPECT_EQ(operations[i], SoapOperation(r.body));
    EXPECT_EQ("POST", r.method);
    EXPECT_EQ("/wsBIR/UslugaBIRzewnPubl.svc", r.target);
    EXPECT_EQ("application/soap+xml; charset=utf-8", r.Header("Content-Type"));
    EXPECT_EQ(std::string("http://CIS/BIR/PUBL/2014/07/IUslugaBIRzewnPubl/") + operations[i],
              SoapRequestValue(r.body, "Action"));
    EXPECT_EQ(fake.server().baseUrl() + "/wsBIR/UslugaBIRzewnPubl.svc",
              SoapRequestValue(r.body, "To"));
    // The session id comes from the answer to the log-in, so the log-in itself cannot carry it,
    // while the two later calls must.
    EXPECT_EQ(i == 0 ? "" : FakeRegonService::kSid, r.Header("sid"));
  }
  // The number goes as the digits of a NIP in the data-contract namespace.
  XmlDomDocument search;
  // Parsed as a document because the check is on the prefixed tag name, not just on the value
  // inside it.
  ASSERT_TRUE(search.LoadXml(requests[1].body));
  EXPECT_NE(nullptr, search.FindElementByTagName("dat:Nip"));
  EXPECT_EQ("7740001454", SoapRequestValue(requests[1].body, "Nip"));
  // The log-out names the session in its body as well as in the header.
  EXPECT_EQ(FakeRegonService::kSid, SoapRequestValue(requests[2].body, "pIdentyfikatorSesji"));
}

TEST_F(RegonTest, RegonNumbersAndSeveralEntitiesAlsoAsMtom) {
  // Both rounds expect the same results, so the wrapping of the answer must make no difference to
  // the caller.
  for (const bool mtom : {false, true}) {
    fake.mtom = mtom;
    const std::vector<GusData> byNip = Search("PL5261040828", RegonSearch::Found);
    ASSERT_EQ(2u, byNip.size()) << mtom;
    EXPECT_EQ("\"ODLEW & SYN\" SPÓŁKA Z O.O.", byNip[0].name);
    EXPECT_EQ("00-950", byNip[0].postalCode);  // the register may leave out the dash
    EXPECT_EQ("00-950 Warszawa, ul. Test-Krucza 208", byNip[0].FormatAddress());
    EXPECT_EQ("LP", byNip[1].kind);
    EXPECT_EQ("09-411 Płock, ul. Chemików 7 m.12", byNip[1].FormatAddress());

    const std::vector<GusData> byRegon = Search("00033150100017", RegonSearch::Found);
    ASSERT_EQ(1u, byRegon.size());
    EXPECT_EQ("ODLEW ODDZIAŁ PŁOCK", byRegon[0].name);
    const auto requests = fake.requests();
    // The last request is the log-out, so the search is the one before it, at size minus 2.
    EXPECT_EQ("00033150100017", SoapRequestValue(requests[requests.size() - 2].body, "Regon"));
    // Nine digits match only the entity itself, not the unit whose longer number begins with them.
    EXPECT_EQ(1u, Search("000 331 501", RegonSearch::Found).size());
  }
  EXPECT_EQ("", Shown());
}

TEST_F(RegonTest, NoEntityIsAnAnswerNotAFailure) {
  // Both numbers have a correct check digit, so they count as real questions. For 012100784 the
  // weighted sum is 9+4+3+42+56 = 114, and 114 mod 11 is 4, the last digit.
  EXPECT_TRUE(Search("1234563218", RegonSearch::NotFound).empty());
  EXPECT_TRUE(Search("012100784", RegonSearch::NotFound).empty());
  EXPECT_EQ("", Shown());
}

TEST_F(RegonTest, WithoutAKeyNothingIsSentAndAKeyIsNeverShown) {
  SetMachineIniString("lookups", "RegonKey", "");
  Search("7740001454", RegonSearch::Failed);
  // The missing key is noticed before the log-in, so not even that call is made.
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_NE(std::string::npos, Shown().find("Nie podano klucza użytkownika rejestru REGON"));

  // A key with markup characters reaches the service intact; a key it does
  // not know ends the lookup with a message that does not quote it.
  fake.key = "k&y<\"9\">";
  // The fake's key has just changed, so the configured one follows to keep them equal.
  SetMachineIniString("lookups", "RegonKey", fake.key.c_str());
  EXPECT_EQ(1u, Search("7740001454", RegonSearch::Found).size());
  // Only the configured key changes now, so the fake refuses the log-in.
  SetMachineIniString("lookups", "RegonKey", "tajny-klucz-77");
  Search("7740001454", RegonSearch::Failed);
  EXPECT_NE(std::string::npos, Shown().find("nie przyjął klucza"));
  EXPECT_EQ(std::string::npos, Shown().find("tajny-klucz-77"));
  EXPECT_EQ(std::string::npos, Shown().find(fake.key));
  // The rejected log-in opened no session, so nothing was searched.
  EXPECT_EQ("Zaloguj", SoapOperation(fake.requests().back().body));
}

TEST_F(RegonTest, NumbersAreToldApartByLengthAndCheckDigit) {
  struct Case {
    const char* text;
    RegonNumberKind kind;
    const char* digits;
  };
  // Check digits are weighted sums mod 11. For 774000145 the sum is 169 and the remainder 4, so
  // 7740001454 is valid and 7740001455 is not. For 12345678500010 the sum is 219 and the remainder
  // 10, which counts as 0. The row "77400O1454" holds a letter O in place of a zero.
  const Case cases[] = {
      {"7740001454", RegonNumberKind::Nip, "7740001454"},
      {"PL 774-000-14-54", RegonNumberKind::Nip, "7740001454"},
      {"7740001455", RegonNumberKind::Invalid, ""},
      {"123456785", RegonNumberKind::Regon, "123456785"},
      {"123-456-785", RegonNumberKind::Regon, "123456785"},
      {"123456786", RegonNumberKind::Invalid, ""},
      {"12345678500010", RegonNumberKind::Regon, "12345678500010"},
      {"12345678500011", RegonNumberKind::Invalid, ""},
      {"PL123456785", RegonNumberKind::Invalid, ""},  // a REGON has no prefix
      {"77400O1454", RegonNumberKind::Invalid, ""},
      {"", RegonNumberKind::Invalid, ""},
  };
  for (const Case& c : cases) {
    // An invalid number must leave this empty, as the table expects.
    std::string digits;
    EXPECT_EQ(c.kind, ClassifyRegonNumber(c.text, &digits)) << c.text;
    EXPECT_EQ(c.digits, digits) << c.text;
  }
  // The same check guards the search: a wrong number ends in a message box before anything is
  // sent.
  Search("7740001455", RegonSearch::Failed);
  EXPECT_EQ("Niepoprawny NIP lub REGON\n", Shown());
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(RegonTest, AddressByNipForTheJpkImport) {
  std::string address = "stare";
  // Several entities: the name chooses; without a match the entity itself.
  EXPECT_TRUE(RegonAddressByNip("5261040828", "odlew oddział płock", address));
  // The name was given in lower case, so the match must ignore case, Polish letters included.
  EXPECT_EQ("09-411 Płock, ul. Chemików 7 m.12", address);
  EXPECT_TRUE(RegonAddressByNip("5261040828", "Inna nazwa", address));
  EXPECT_EQ("00-950 Warszawa, ul. Test-Krucza 208", address);
  // An unregistered NIP, and one that cannot exist, give an empty address.
  EXPECT_TRUE(RegonAddressByNip("1234563218", "Kontrahent", address));
  // The address from the call before must be overwritten, not left standing.
  EXPECT_EQ("", address);
  // Counted before the next call, because 1234563219 has a wrong check digit (8 would be right)
  // and must add no request.
  const std::size_t asked = fake.requests().size();
  EXPECT_TRUE(RegonAddressByNip("1234563219", "Kontrahent", address));
  EXPECT_EQ(asked, fake.requests().size());
  EXPECT_EQ("", Shown());
  // Only a failing service gives false.
  fake.Replace([](const FakeRegonService::Request&) {
    // The transfer itself works but the body is no SOAP, so the message reports an unreadable
    // answer with its HTTP status.
    FakeRegonService::Response r;
    r.status = 503;
    r.body = "<html><body>Przerwa techniczna</body></html>";
    return r;
  });
  EXPECT_FALSE(RegonAddressByNip("5261040828", "", address));
  EXPECT_EQ("Niezrozumiała odpowiedź GUS (HTTP 503)\n", Shown());
}

TEST_F(RegonTest, AnEntityFillsANewFirm) {
  // Long enough that the short name must be cut. The expected value ends on a whole word and loses
  // "W PŁOCKU", while the full name keeps everything.
  fake.records[1].name = "PRZEDSIĘBIORSTWO PRODUKCYJNO-HANDLOWO-USŁUGOWE ODLEW ODDZIAŁ W PŁOCKU";
  const std::vector<GusData> found = Search("00033150100017", RegonSearch::Found);
  ASSERT_EQ(1u, found.size());
  FirmRecord firm;
  found[0].ApplyTo(firm);
  EXPECT_EQ(fake.records[1].name, firm.fullName);
  EXPECT_EQ("PRZEDSIĘBIORSTWO PRODUKCYJNO-HANDLOWO-USŁUGOWE ODLEW ODDZIAŁ", firm.ShortName());
  EXPECT_EQ("5261040828", firm.Nip());
  EXPECT_EQ("000331501", firm.Regon());  // the firm keeps its entity's nine digits
  EXPECT_EQ("09-411 Płock, ul. Chemików 7 m.12", firm.FormatAddress());
  EXPECT_EQ("MAZOWIECKIE", firm.Voivodeship());
  EXPECT_EQ("Płock", firm.District());
  EXPECT_EQ("Płock", firm.PostOffice());
}

}  // namespace
