#include "base/app/vendorserver.h"

#include <gtest/gtest.h>

#include "base/app/appcontext.h"
#include "base/app/desktop.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"

using kalder::testing::LocalHttpsServer;
using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;

namespace {

// The maker's server faked on 127.0.0.1: answers /AvgPay.php with an amount
// and everything else with 404; the desktop seams record what they were asked.
class VendorServerTest : public ::testing::Test {
 protected:
  VendorServerTest()
      : server_([](const LocalHttpsServer::Request& r) {
          LocalHttpsServer::Response out;
          if (r.target.rfind("/AvgPay.php", 0) == 0)
            out.body = "7155,48";
          else
            out.status = 404;
          return out;
        }),
        noProxy_("no_proxy", "127.0.0.1"),
        noProxyUpper_("NO_PROXY", "127.0.0.1") {
    SetMachineIniString(kVendorHostSection, kVendorHostKey, server_.hostPort().c_str());
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
    previousClipboard_ = SetClipboardHandler([this](const std::string& t) { clipboard_ = t; });
    previousWait_ = SetWaitCursorHandler([this](bool on) { waits_.push_back(on); });
  }
  ~VendorServerTest() override {
    platform::net::SetTrustedCaFile(previousCa_);
    SetClipboardHandler(previousClipboard_);
    SetWaitCursorHandler(previousWait_);
    SetTestGateway(false);
  }

  ScopedSandbox sandbox_;
  LocalHttpsServer server_;
  ScopedEnv noProxy_;
  ScopedEnv noProxyUpper_;
  std::string previousCa_;
  ClipboardHandler previousClipboard_;
  WaitCursorHandler previousWait_;
  std::string clipboard_;
  std::vector<bool> waits_;
};

}  // namespace

TEST_F(VendorServerTest, AnswerGoesBackAndOntoTheClipboard) {
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(HttpGetFromVendorServer("/AvgPay.php?year=%d", 2024), "7155,48");
  EXPECT_EQ(clipboard_, "7155,48");
  EXPECT_EQ(waits_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(answers.asked().empty());
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].target, "/AvgPay.php?year=2024");
  EXPECT_EQ(server_.requests()[0].Header("User-Agent"), "Kalder");
}

TEST_F(VendorServerTest, OtherStatusMeansTheServerDoesNotAnswer) {
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(HttpGetFromVendorServer("/brak"), "");
  EXPECT_EQ(answers.lastText(), "Serwer Orvik nie odpowiada");
  EXPECT_EQ(clipboard_, "");
}

TEST_F(VendorServerTest, UntrustedServerGetsTheCertificateMessage) {
  platform::net::SetTrustedCaFile(server_.foreignCaFile());
  SetTestGateway(true);
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(HttpGetFromVendorServer("/AvgPay.php?year=%d", 2024), "");
  EXPECT_EQ(answers.lastText(),
            "Nie można połączyć się z serwerem Ministerstwa Finansów bo nie zainstalowano "
            "certyfikatu SSL testowego systemu e-dokumenty");
  EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONWARNING);
}

TEST_F(VendorServerTest, FailedConnectionShowsTheStepAndText) {
  SetMachineIniString(kVendorHostSection, kVendorHostKey, "127.0.0.1:1");
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(HttpGetFromVendorServer("/AvgPay.php?year=%d", 2024), "");
  EXPECT_EQ(answers.lastText().rfind("Błąd HTTP nr 7/4:\n", 0), 0u) << answers.lastText();
}

TEST(HttpStepError, AnUntrustedServerIsAPlainStepErrorForTheLookups) {
  platform::net::HttpResponse failure;
  failure.failure = platform::net::HttpFailure::Certificate;
  failure.code = 60;
  failure.errorText = "SSL peer certificate or SSH remote key was not OK";
  ScopedMsgBoxAnswers answers;
  ShowHttpStepError(2, failure);
  EXPECT_EQ(answers.lastText(),
            "Błąd HTTP nr 60/2:\nSSL peer certificate or SSH remote key was not OK");
  EXPECT_EQ(answers.asked()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
}
