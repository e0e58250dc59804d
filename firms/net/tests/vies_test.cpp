#include "firms/net/vies.h"

#include "base/xml/xmldom.h"
#include "firms/net/tests/lookuptest.h"

using kalder::testing::FakeViesService;
using kalder::testing::SoapOperation;
using kalder::testing::SoapRequestValue;

namespace {

class ViesTest : public LookupTest {
 protected:
  ViesTest() {
    sandbox.Use(fake.server(), "ViesHost");
    fake.valid["DE811569869"] = {"Muster & Sohn GmbH", "Hauptstr. 5\n10115 Berlin\n"};
    fake.valid["ATU73282932"] = {"---", "---"};
    fake.valid["EL094014201"] = {"ΕΛΛΗΝΙΚΑ ΠΕΤΡΕΛΑΙΑ", "ΧΗΜΑΙΝΑ 8Α\n15124 ΜΑΡΟΥΣΙ"};
    fake.faults["FR40303265045"] = "MS_UNAVAILABLE";
  }
  FakeViesService fake;
};

TEST_F(ViesTest, CheckVatSendsTheNumberAndReadsTheVerdict) {
  ViesClient vies;
  ASSERT_TRUE(vies.Open());
  const ViesClient::Verdict valid = vies.CheckVat("DE", "811569869");
  EXPECT_TRUE(valid.answered);
  EXPECT_TRUE(valid.valid);
  EXPECT_EQ("Muster & Sohn GmbH", valid.name);
  EXPECT_EQ("Hauptstr. 5, 10115 Berlin", valid.address);
  // A member state that does not disclose the trader: "---" reads empty.
  const ViesClient::Verdict hidden = vies.CheckVat("AT", "U73282932");
  EXPECT_TRUE(hidden.valid);
  EXPECT_EQ("", hidden.name);
  EXPECT_EQ("", hidden.address);
  // Greece is asked as EL.
  EXPECT_TRUE(vies.CheckVat("GR", "094014201").valid);
  const ViesClient::Verdict invalid = vies.CheckVat("DE", "136695976");
  EXPECT_TRUE(invalid.answered);
  EXPECT_FALSE(invalid.valid);
  vies.Close();
  EXPECT_EQ("", Shown());

  const auto requests = fake.requests();
  ASSERT_EQ(4u, requests.size());
  const auto& r = requests[0];
  EXPECT_EQ("/taxation_customs/vies/services/checkVatService", r.target);
  EXPECT_EQ("text/xml; charset=UTF-8", r.Header("Content-Type"));
  EXPECT_EQ("\"\"", r.Header("SOAPAction"));
  EXPECT_EQ("checkVat", SoapOperation(r.body));
  XmlDomDocument doc;
  ASSERT_TRUE(doc.LoadXml(r.body));
  EXPECT_NE(nullptr, doc.FindElementByTagName("tns:vatNumber"));
  EXPECT_EQ("DE", SoapRequestValue(r.body, "countryCode"));
  EXPECT_EQ("811569869", SoapRequestValue(r.body, "vatNumber"));
  EXPECT_EQ("EL", SoapRequestValue(requests[2].body, "countryCode"));
}

TEST_F(ViesTest, AFaultIsNoAnswerAndNumbersThatMustNotGoAreNotSent) {
  ViesClient vies;
  ASSERT_TRUE(vies.Open());
  EXPECT_EQ(0, vies.CheckAndStore("FR", "40303265045"));
  EXPECT_EQ("Odpowiedź VIES: MS_UNAVAILABLE\n", Shown());
  // A Polish number and numbers that are no EU VAT number never go out.
  EXPECT_EQ(0, vies.CheckAndStore("PL", "7740001454"));
  EXPECT_EQ(0, vies.CheckAndStore("DE", "8115698"));
  EXPECT_FALSE(vies.CheckVat("PL", "7740001454").answered);
  EXPECT_EQ(1u, fake.requests().size());
  // LookupAddress: the address, the marker for an unconfirmed number, false
  // when VIES did not answer.
  std::string address;
  EXPECT_TRUE(vies.LookupAddress("DE", "811569869", address));
  EXPECT_EQ("Hauptstr. 5, 10115 Berlin", address);
  EXPECT_TRUE(vies.LookupAddress("DE", "136695976", address));
  EXPECT_EQ("~$~", address);
  address = "bez zmian";
  EXPECT_FALSE(vies.LookupAddress("FR", "40303265045", address));
  EXPECT_EQ("bez zmian", address);
  // Only the first failure of a session is shown; a new session shows again.
  EXPECT_EQ(1u, boxes.asked().size());
  vies.Close();
  ASSERT_TRUE(vies.Open());
  EXPECT_EQ(0, vies.CheckAndStore("FR", "40303265045"));
  EXPECT_EQ(2u, boxes.asked().size());
}

TEST_F(ViesTest, SameDayAnswersComeFromTheMainDatabase) {
  ViesClient vies;
  ASSERT_TRUE(vies.Open());
  EXPECT_EQ(2, vies.CheckAndStore("DE", "811569869"));
  EXPECT_EQ(1, vies.CheckAndStore("DE", "136695976"));
  EXPECT_EQ(0, vies.CheckAndStore("FR", "40303265045"));  // a failure stores nothing
  EXPECT_EQ(3u, fake.requests().size());
  // The same day: no request, valid and invalid alike.
  ViesClient again;
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(2, again.CheckAndStore("DE", "811569869"));
  EXPECT_EQ(1, again.CheckAndStore("DE", "136695976"));
  EXPECT_EQ(3u, fake.requests().size());
  EXPECT_EQ(0, again.CheckAndStore("FR", "40303265045"));
  EXPECT_EQ(4u, fake.requests().size());
  // The next day asks again, and the new answer replaces the old one.
  today = CDate(2025, 3, 15);
  fake.valid["DE136695976"] = {"Neu AG", "Berlin"};
  EXPECT_EQ(2, again.CheckAndStore("DE", "136695976"));
  EXPECT_EQ(5u, fake.requests().size());
  EXPECT_EQ(2, again.CheckAndStore("DE", "136695976"));
  EXPECT_EQ(5u, fake.requests().size());
}

}  // namespace
