#include "zus/health/averagewage.h"

#include <gtest/gtest.h>

#include <string>

#include "base/app/vendorserver.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/testing/tempdir.h"

namespace {

using kalder::testing::LocalHttpsServer;

// The maker's server faked on 127.0.0.1, answering every request with body_.
class AverageWageTest : public ::testing::Test {
 protected:
  AverageWageTest()
      : server_([this](const LocalHttpsServer::Request&) {
          LocalHttpsServer::Response out;
          out.body = body_;
          return out;
        }),
        noProxy_("no_proxy", "127.0.0.1"),
        noProxyUpper_("NO_PROXY", "127.0.0.1") {
    SetMachineIniString(kVendorHostSection, kVendorHostKey, server_.hostPort().c_str());
    previousCa_ = platform::net::SetTrustedCaFile(server_.caFile());
    ResetAverageWageTable();
  }
  ~AverageWageTest() override {
    platform::net::SetTrustedCaFile(previousCa_);
    ResetAverageWageTable();
  }

  kalder::testing::ScopedSandbox sandbox_;
  std::string body_;
  LocalHttpsServer server_;
  kalder::testing::ScopedEnv noProxy_;
  kalder::testing::ScopedEnv noProxyUpper_;
  std::string previousCa_;
};

TEST_F(AverageWageTest, KnownQuartersNeedNoServer) {
  ScopedMsgBoxAnswers answers;
  bool known = false;
  EXPECT_EQ(GetAverageWageQ4(2024, known), CAmount::FromParts(8549, 1800));
  EXPECT_TRUE(known);
  EXPECT_EQ(GetAverageWageQ4(2021, known), CAmount::FromParts(6221, 400));
  EXPECT_TRUE(known);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(AverageWageTest, OnlyAPositiveCountOfGroszeIsTaken) {
  const struct {
    std::string answer;
    bool taken;
    std::int64_t raw;
  } cases[] = {
      {"915748", true, 91574800},
      {"915748\r\n", true, 91574800},
      {"999999999", true, 99999999900},
      {"", false, 0},
      {"12a", false, 0},
      {"-5", false, 0},
      {"0", false, 0},
      {"9157,48", false, 0},
      {std::string(30, '9'), false, 0},
      {"<html><body>915748</body></html>", false, 0},
      {std::string(2 << 20, '1'), false, 0},  // past the answer limit: the transfer fails
  };
  for (const auto& c : cases) {
    ResetAverageWageTable();
    body_ = c.answer;
    ScopedMsgBoxAnswers answers;
    bool known = !c.taken;
    const CAmount pay = GetAverageWageQ4(2025, known);
    const std::string what = c.answer.substr(0, 40);
    EXPECT_EQ(known, c.taken) << what;
    if (c.taken) {
      EXPECT_EQ(pay.GetRaw(), c.raw) << what;
      EXPECT_TRUE(answers.asked().empty()) << what;
      // Kept for the rest of the run: no second request.
      const std::size_t asked = server_.requests().size();
      EXPECT_EQ(GetAverageWageQ4(2025, known), pay) << what;
      EXPECT_EQ(server_.requests().size(), asked) << what;
    } else {
      // The latest quarter before stands in, with the warning.
      EXPECT_EQ(pay, CAmount::FromParts(8549, 1800)) << what;
      ASSERT_FALSE(answers.asked().empty()) << what;
      EXPECT_EQ(answers.lastText(),
                "Ta wersja programu nie zna przeciętnego wynagrodzenia w 4. kwartale 2025 r. (użyj nowszej).\n"
                "W obliczeniach przyjęte będzie przeciętne wynagrodzenie w 4. kwartale 2024 r.")
          << what;
      EXPECT_EQ(answers.asked().back().type & MB_ICONMASK, MB_ICONWARNING) << what;
    }
  }
  EXPECT_EQ(server_.requests().front().target, "/AvgPay.php?year=2025");
}

TEST_F(AverageWageTest, YearsPastTheTableAreNotAskedAndFallBack) {
  body_ = "1000000";
  ScopedMsgBoxAnswers answers;
  bool known = true;
  EXPECT_EQ(GetAverageWageQ4(2030, known), CAmount::FromParts(8549, 1800));
  EXPECT_FALSE(known);
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_NE(answers.lastText().find("4. kwartale 2030 r."), std::string::npos);
  EXPECT_NE(answers.lastText().find("4. kwartale 2024 r."), std::string::npos);
}

}  // namespace
