#include "baseui/ui/testing/uiapp.h"
#include "firms/ui/firmpages.h"
#include "ksef/tests/kseftest.h"
#include "ksef/ui/ksefui.h"

namespace {

namespace dao = platform::dao;

class KsefUi : public KsefTest {
 protected:
  KsefUi() {
    kalder::testing::EnsureApplication();
    InstallKsefUi();
    MainDb().Execute("INSERT INTO Firma (ID, NAZWA_SKROC, NIP) VALUES (4, 'Firma', '526-025-02-74')",
                     dao::dbFailOnError);
  }
  ScopedTestSigner signer;
};

TEST_F(KsefUi, TheFirmSheetsTokenCommandsGenerateAndRevokeForTheirModule) {
  const KsefTokenService& service = GetKsefTokenService();
  ASSERT_TRUE(service.generate && service.revoke);
  std::string token;
  ASSERT_TRUE(service.generate(nullptr, 4, 2, true, token)) << LastMessage();
  EXPECT_NE(fake.lastGenerateBody.find("\"description\":\"fakturowanie w Kalderach\""), std::string::npos);
  EXPECT_NE(fake.lastGenerateBody.find("InvoiceWrite"), std::string::npos);
  ASSERT_TRUE(service.generate(nullptr, 4, 1, true, token));
  EXPECT_NE(fake.lastGenerateBody.find("\"description\":\"księgowanie w Kalderach\""), std::string::npos);
  EXPECT_EQ(fake.lastGenerateBody.find("InvoiceWrite"), std::string::npos);
  EXPECT_TRUE(service.revoke(nullptr, 4, 1, true, token));
  EXPECT_FALSE(service.revoke(nullptr, 4, 1, true, token));
  // A firm not yet stored has no NIP to ask for.
  EXPECT_FALSE(service.generate(nullptr, 0, 1, false, token));
  EXPECT_EQ(LastMessage(), "Niepoprawny NIP firmy");
}

}  // namespace
