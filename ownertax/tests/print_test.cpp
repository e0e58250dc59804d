// The printouts of the advances and of a source's income: valid PDF with
// their Polish texts, locked with the owner's text while "Chroń hasłami" is
// on and open without it.
#include <gtest/gtest.h>

#include "base/amount/numberformat_scope.h"
#include "base/app/appcontext.h"
#include "base/settings/profiles.h"
#include "docgen/callbacks.h"
#include "ownertax/advances/advanceprint.h"
#include "ownertax/advances/pit5calc.h"
#include "ownertax/advances/pit5lcalc.h"
#include "ownertax/sourcelists.h"
#include "ownertax/advances/simplified.h"
#include "ownertax/sourceincome.h"
#include "ownertax/tests/ownertaxtest.h"
#include "platform/testing/command.h"
#include "shell/web/producedfiles.h"

namespace {

using namespace ownertaxdata;

using kalder::testing::RunCommand;

class PrintTest : public OwnerTaxTest {
 protected:
  PrintTest() {
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    owner = MakeOwner("Żółkiewska", "Łucja", "5260250274", "75051712345");
  }
  ~PrintTest() override {
    quorin::SetOpenFileHandler(oldOpen_);
    SetUserSettingsPath({});
  }
  void Protect(bool on) {
    SetUserSettingsPath(folder.file("settings.ini"));
    ASSERT_TRUE(SetUserIniInt("Settings", "PwdPDF", on ? 1 : 0));
  }
  // The owner's last produced file: passes qpdf --check (with the password
  // when given) and gives its text.
  std::string Checked(const std::string& password) {
    const auto files = ProducedFilesOf(1, owner);
    EXPECT_FALSE(files.empty());
    if (files.empty()) return {};
    const std::string path = files.front().path;
    const std::string pw = password.empty() ? "" : " --password='" + password + "'";
    EXPECT_EQ(RunCommand("qpdf" + pw + " --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n") << path;
    const std::string encryption = RunCommand("qpdf" + pw + " --show-encryption '" + path + "' 2>&1");
    EXPECT_EQ(encryption.find("File is not encrypted") == std::string::npos, !password.empty()) << encryption;
    if (!password.empty()) {
      EXPECT_NE(RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?"), "0\n");
    }
    return RunCommand("pdftotext -layout" + (password.empty() ? "" : " -upw '" + password + "'") + " '" + path + "' -");
  }

  Pit5Computation Sheet() {
    Pit5Computation s(owner, 2024, 6, "Ł. Żółkiewska");
    s.advanceKind = 2;
    s.taxpayer.nip = "5260250274";
    s.taxpayer.surname = "Żółkiewska";
    s.taxpayer.firstName = "Łucja";
    s.taxpayer.address[7] = "Łódź";
    s.taxpayer.address[8] = "90-001";
    s.taxpayer.address[4] = "Piotrkowska";
    s.taxpayer.address[5] = "12";
    s.taxpayer.taxOffice = "PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY";
    s.businessIncome = s.totalIncome = Zloty(200000);
    s.entries.income[Pit5Computation::kSocial] = Zloty(2500);
    s.decisionNumber = "123/2024";
    s.decisionAmount = Zloty(500);
    s.limitationEntry = Zloty(100);
    s.workingPensionerRelief = s.returnRelief = true;
    s.interest = Zloty(14);
    s.previousAdvancesDue = Zloty(1200);
    s.Recalc();
    return s;
  }

  std::int32_t owner = 0;
  std::vector<std::string> opened;
  ScopedNumberFormat numbers_{ScopedNumberFormat::Polish()};

 private:
  quorin::OpenFileHandler oldOpen_;
};

TEST_F(PrintTest, AdvanceComputationOfAQuarter) {
  Protect(true);
  const Pit5Computation s = Sheet();
  ASSERT_TRUE(PrintAdvanceComputation(s));
  const std::string text = Checked("Żółkiewska Łucja");
  EXPECT_NE(text.find("Wyliczenie zaliczki na podatek dochodowy za 2. kwartał 2024 roku"), std::string::npos) << text;
  EXPECT_NE(text.find("PIERWSZY URZĄD SKARBOWY ŁÓDŹ-BAŁUTY"), std::string::npos);
  EXPECT_NE(text.find("90-001 Łódź, Piotrkowska 12"), std::string::npos);
  EXPECT_NE(text.find("Ulga na powrót do Polski i dla pracującego emeryta"), std::string::npos);
  EXPECT_NE(text.find("Suma należnych zaliczek za poprzednie kwartały"), std::string::npos);
  EXPECT_NE(text.find("kwota do zrealizowania w rozliczanym kwartale"), std::string::npos);
  EXPECT_NE(text.find("(decyzja nr 123/2024)"), std::string::npos) << text;
  EXPECT_NE(text.find("Odsetki wg art.22e ust.1 pkt 4 i ust.2 ustawy"), std::string::npos);
  const auto files = ProducedFilesOf(1, owner);
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front().name, "PIT5K");
}

TEST_F(PrintTest, DecemberWithTheTaxInsteadIsRefusedBefore2019) {
  Pit5Computation s(owner, 2015, 12, "Ł. Żółkiewska");
  s.paysTaxInstead = true;
  const std::size_t before = ProducedFilesOf(1, owner).size();
  EXPECT_FALSE(PrintAdvanceComputation(s));
  EXPECT_EQ(answers.lastText(), "Nie można wyliczyć zaliczki bo zaznaczono że podatnik zaliczki nie wpłaca");
  EXPECT_EQ(ProducedFilesOf(1, owner).size(), before);
}

TEST_F(PrintTest, YearsAdvancesUnlockedWhileProtectionIsOff) {
  Protect(false);
  answers.Push(IDYES);
  Pit5LComputation s(owner, 2024, 12, "Ł. Żółkiewska");
  s.taxpayer.surname = "Żółkiewska";
  s.taxpayer.firstName = "Łucja";
  CIncomeSrcList0 none;
  ASSERT_TRUE(s.Prepare(none, true));
  ASSERT_TRUE(PrintYearAdvances(s, true));
  const std::string text = Checked("");
  EXPECT_NE(text.find("Dane do deklaracji PIT-36L za rok 2024"), std::string::npos) << text;
  EXPECT_NE(text.find("Naliczone odsetki"), std::string::npos);
  EXPECT_NE(text.find("Razem"), std::string::npos);
}

TEST_F(PrintTest, SimplifiedAdvancesAndASourcesIncome) {
  Protect(true);
  SimplifiedAdvances a(owner, 2024);
  a.firstName = "Łucja";
  a.surname = "Żółkiewska";
  a.nip = "5260250274";
  a.record.SetSuspendedMonthsMask(0x0004);
  a.SetIncome(Zloty(120000));
  ASSERT_TRUE(PrintSimplifiedAdvances(a));
  std::string text = Checked("Żółkiewska Łucja");
  EXPECT_NE(text.find("Zaliczki 2024 w uproszczonej formie"), std::string::npos) << text;
  EXPECT_NE(text.find("* miesiąc zawieszenia (lub braku) działalności"), std::string::npos);
  EXPECT_EQ(ProducedFilesOf(1, owner).front().name, "PIT_upro");

  CAmount revenue[12], costs[12];
  for (int m = 0; m < 12; ++m) revenue[m] = Zloty(1000), costs[m] = Zloty(400);
  ASSERT_TRUE(PrintOwnerIncome(owner, 2024, "Najem lokalu", "5260250274", ComputeOwnerIncome(revenue, costs, nullptr)));
  text = Checked("Żółkiewska Łucja");
  EXPECT_NE(text.find("Dochód ze źródła Najem lokalu (NIP 5260250274)"), std::string::npos) << text;
  EXPECT_NE(text.find("Łucja Żółkiewska"), std::string::npos);
  EXPECT_EQ(ProducedFilesOf(1, owner).front().name, "Przych");
}

}  // namespace
