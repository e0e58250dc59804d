#include <gtest/gtest.h>

#include "base/dates/clock.h"
#include "base/settings/machineini.h"
#include "platform/net/http.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"
#include "vatregisters/oss/osseuro.h"
#include "vatregisters/tests/vatregtest.h"

namespace {

std::string Envelope(const std::string& days) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gesmes:Envelope xmlns:gesmes=\"http://www.gesmes.org/xml/2002-08-01\" "
         "xmlns=\"http://www.ecb.int/vocabulary/2002-08-01/eurofxref\">\n"
         "<gesmes:subject>Reference rates</gesmes:subject>\n<Cube>\n" +
         days + "</Cube>\n</gesmes:Envelope>\n";
}

// The rates of a quarter's end from a fake ECB on 127.0.0.1; today 5.10.2025.
class EuroRatesTest : public VatRegTest {
 protected:
  using Server = kalder::testing::LocalHttpsServer;
  EuroRatesTest()
      : server_([this](const Server::Request& r) {
          Server::Response out;
          targets.push_back(r.target);
          if (r.target == "/stats/eurofxref/eurofxref-hist-90d.xml")
            out.body = body;
          else
            out.status = 404;
          return out;
        }),
        noProxy_("no_proxy", "127.0.0.1"),
        noProxyUpper_("NO_PROXY", "127.0.0.1") {
    SetMachineIniString("main", "EcbHost", server_.hostPort().c_str());
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
    previousToday_ = SetTodaySource([] { return CDate(2025, 10, 5); });
  }
  ~EuroRatesTest() override {
    SetTodaySource(previousToday_);
    platform::net::SetTrustedCaFile(previousCa_);
  }

  std::string body;
  std::vector<std::string> targets;

 private:
  Server server_;
  kalder::testing::ScopedEnv noProxy_;
  kalder::testing::ScopedEnv noProxyUpper_;
  std::string previousCa_;
  TodaySource previousToday_;
};

constexpr std::uint16_t kQ3of2025 = 2025 * 12 + 8;

// A rate not stored is offered for download; taken, the ECB's figure of
// 30.09.2025 (USD 1,1743) converts 1 000 USD into 851,57 EUR.
TEST_F(EuroRatesTest, ARateNotStoredIsDownloadedWhenTheUserTakesTheOffer) {
  body = Envelope(
      "<Cube time='2025-10-03'><Cube currency='USD' rate='1.1700'/><Cube currency='PLN' "
      "rate='4.2650'/></Cube>\n"
      "<Cube time='2025-09-30'><Cube currency='USD' rate='1.1743'/><Cube currency='PLN' "
      "rate='4.2698'/></Cube>\n");
  answers.Push(IDYES);
  oss::QuarterEuroRates rates(kQ3of2025);
  const oss::EuroRate* usd = rates.Get("USD");
  ASSERT_NE(usd, nullptr) << answers.lastText();
  EXPECT_EQ(answers.asked().front().text,
            "Brak kursu EBC waluty USD z dnia 30.09.2025, potrzebnego do przeliczenia na euro kwot "
            "rejestru OSS za 3 kw. 2025 (kurs z ostatniego dnia kwartału, a gdy EBC go nie "
            "ogłosił, z pierwszego następnego dnia, w którym ogłosił).\nCzy pobrać kursy EBC?");
  EXPECT_EQ(answers.lastText(), "Zapisano kursy EBC z 2 dni.");
  EXPECT_EQ(usd->date, CDate(2025, 9, 30));
  EXPECT_EQ(usd->Text(), "1,1743");
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(1000, 0), *usd), CAmount::FromParts(851, 5700));
  // Asked once: the złoty's figure came with the same day.
  const oss::EuroRate* pln = rates.Get("PLN");
  ASSERT_NE(pln, nullptr);
  EXPECT_EQ(pln->Text(), "4,2698");
  EXPECT_EQ(targets.size(), 1u);

  // A currency the ECB did not publish on those days: after the download the
  // first day the file does not vouch for is named, and nothing is given.
  const std::size_t asked = answers.asked().size();
  answers.Push(IDYES);
  EXPECT_EQ(rates.Get("XAU"), nullptr);
  ASSERT_EQ(answers.asked().size(), asked + 3);
  EXPECT_EQ(answers.lastText(),
            "Brak kursu EBC waluty XAU z dnia 06.10.2025, potrzebnego do przeliczenia na euro kwot "
            "rejestru OSS za 3 kw. 2025 (kurs z ostatniego dnia kwartału, a gdy EBC go nie "
            "ogłosił, z pierwszego następnego dnia, w którym ogłosił).\nBez niego kwot nie można "
            "przeliczyć na euro.");
}

// Conversion: an amount divided by the ECB's figure, rounded once to the
// cent, half away from zero; a result past the amount's range is null.
TEST(EuroConversion, DividedByTheFigureRoundedOnce) {
  const oss::EuroRate pln{"PLN", CDate(2025, 9, 30), 42698, 4};
  const oss::EuroRate czk{"CZK", CDate(2025, 9, 30), 24335, 3};
  const oss::EuroRate four{"XXX", {}, 400, 2};  // 4,00 a euro
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(4250, 0), pln), CAmount::FromParts(995, 3600));
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(-807, -5000), pln), CAmount::FromParts(-189, -1200));
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(1000000, 0), czk), CAmount::FromParts(41093, 800));
  // 0,02 / 4 = 0,005: half a cent goes away from zero; 0,0199 / 4 = 0,004975.
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(0, 200), four), CAmount::FromParts(0, 100));
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(0, -200), four), CAmount::FromParts(0, -100));
  EXPECT_EQ(oss::ToEuro(CAmount::FromParts(0, 199), four), CAmount());
  EXPECT_EQ(oss::ToEuro(CAmount::FromRaw(9000000000000000000), {"IDR", {}, 1, 4}),
            CAmount::Null());
  EXPECT_EQ(oss::ToEuro(CAmount::Null(), pln), CAmount::Null());
}

}  // namespace
