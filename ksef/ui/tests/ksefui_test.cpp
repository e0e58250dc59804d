#include <QLabel>
#include <ctime>

#include "baseui/ui/controls/pushbtn.h"
#include "baseui/ui/testing/uiapp.h"
#include "firms/ui/firmpages.h"
#include "ksef/offline/ksefcert.h"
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

// The invoicing token's box asks for the certificate of invoices issued
// offline, in the environment it shows, and then says until when it is
// valid; the accounting token's box has no such command.
TEST_F(KsefUi, TheInvoicingTokensBoxAsksForTheOfflineCertificate) {
  now = std::time(nullptr);  // the fake's certificates are valid around today
  EXPECT_EQ(KsefTokenBox(QStringLiteral("KSeF: token księgowości"), 1, nullptr).OfflineButton(),
            nullptr);
  KsefTokenBox box(QStringLiteral("KSeF: token fakturowania"), 2, nullptr);
  box.SetFirmId(4);
  box.Show("", true, false);
  ASSERT_NE(box.OfflineButton(), nullptr);
  EXPECT_TRUE(box.OfflineLabel()->text().isEmpty());
  box.OfflineButton()->click();
  ASSERT_EQ(fake.Enrollments().size(), 1u) << LastMessage();
  const std::time_t until = fake.Enrollments()[0].certificate.NotAfter();
  std::tm tm{};
  localtime_r(&until, &tm);
  EXPECT_EQ(box.OfflineLabel()->text().toStdString(),
            "Certyfikat KSeF do faktur offline ważny do " +
                CDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).Format(true));
  // Kept for the demo environment only.
  KsefOfflineCertificate found;
  EXPECT_EQ(FindKsefOfflineCertificate("5260250274", 1, now, found), KsefCertificateLookup::Found);
  EXPECT_EQ(FindKsefOfflineCertificate("5260250274", 0, now, found), KsefCertificateLookup::None);
  box.Show("", false, false);
  EXPECT_TRUE(box.OfflineLabel()->text().isEmpty());
}

}  // namespace
