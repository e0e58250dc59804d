// Sending the yearly PIT-4R and PIT-8AR on the fake gateway: the attachments
// reminder, then the box "Pouczenia" (Cancel sends nothing), and a failed
// sending that leaves the form modified with no register row.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "employertax/tests/yearlytest.h"
#include "employertax/ui/pit4rdlg.h"
#include "employertax/ui/pit8ardlg.h"
#include "shell/app/appstate.h"

namespace {

using kalder::testing::ScopedModalDriver;

class YearlySendTest : public FakeGatewayTest {
 protected:
  YearlySendTest() { kalder::testing::EnsureApplication(); }
  ~YearlySendTest() override {
    GetProgramSettings().instructions = instructions_;
    GetProgramSettings().remindAppendix = remind_;
  }

  static Pit4rData Pit4r() {
    Pit4rData d;
    d.firmId = 7;
    d.year = 2024;
    d.variant = Pit4rRequiredVariant(2024);
    FillYearlyPayer(d);
    for (int m = 0; m < 12; ++m) {
      d.counts[static_cast<std::size_t>(m)] = 2;
      d.At(kWageAdvances, m) = d.At(kAdvanceSum, m) = d.At(kTaxCollected, m) = A("600");
      d.At(kToTransfer, m) = d.At(kToPay, m) = A("600");
    }
    return d;
  }
  static Pit8arData Pit8ar() {
    Pit8arData d;
    d.firmId = 7;
    d.year = 2024;
    d.variant = Pit8arRequiredVariant(2024);
    FillYearlyPayer(d);
    d.ClearRows();
    d.At(Pit8arVariantAt(d.variant).nonResidentRow, 2) = A("200");
    d.Recalc(2);
    return d;
  }

 private:
  std::uint8_t instructions_ = GetProgramSettings().instructions;
  std::uint8_t remind_ = GetProgramSettings().remindAppendix;
};

TEST_F(YearlySendTest, ThePouczeniaBoxComesBeforeSendingAndAFailureKeepsTheForm) {
  struct Case {
    const char* form;
    std::function<std::unique_ptr<EdekDlg>()> make;
    std::string instructions;
  };
  const Case cases[] = {
      {"PIT-4R",
       [] {
         Pit4rData d = Pit4r();
         d.correctionKind = 1;
         d.justification = "Błędna kwota w marcu";
         return std::make_unique<PIT4RDlg>(d, true);
       },
       Pit4rSendingInstructions(Pit4rRequiredVariant(2024))},
      {"PIT-8AR",
       [] {
         Pit8arData d = Pit8ar();
         d.correctionKind = 1;
         d.justification = "Błędna kwota w marcu";
         return std::make_unique<PIT8ARDlg>(d, true);
       },
       Pit8arSendingInstructions(Pit8arRequiredVariant(2024))},
  };
  GetProgramSettings().instructions = 1;
  GetProgramSettings().remindAppendix = 1;
  const std::string reminder = LoadStringId(65367);
  for (const Case& c : cases) {
    ASSERT_FALSE(c.instructions.empty()) << c.form;
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, SendReply("", 401, "Weryfikacja negatywna")}};
      ops.clear();
    }
    messages.clear();
    // The reminder: no; the box: Cancel. Then again the box: OK, and a
    // correction of a declaration never filed: go on.
    answers = {IDNO, IDCANCEL, IDNO, IDOK, IDYES};
    std::vector<std::string> cancelled, failed;
    bool modified = false;
    std::size_t opsAfterCancel = 99;
    std::unique_ptr<EdekDlg> form = c.make();
    ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<EdekDlg&>(dlg);
      f.m_modified = true;  // as after an edit
      f.OnCommand(edekcmd::kSendSigned);
      cancelled = messages;
      {
        std::lock_guard<std::mutex> lock(mutex);
        opsAfterCancel = ops.size();
      }
      messages.clear();
      f.OnCommand(edekcmd::kSendSigned);
      failed = messages;
      modified = f.m_modified;
      dlg.done(IDABORT);
    }});
    form->DoModal();
    EXPECT_EQ(cancelled, (std::vector<std::string>{reminder, c.instructions})) << c.form;
    EXPECT_EQ(opsAfterCancel, 0u) << c.form;
    ASSERT_GE(failed.size(), 3u) << c.form;
    EXPECT_EQ(failed[1], c.instructions) << c.form;
    EXPECT_EQ(failed.back(), "Odpowiedź z Ministerstwa Finansów (kod 401):\nWeryfikacja negatywna.") << c.form;
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, std::vector<std::string>{"sendDocument"}) << c.form;
    }
    EXPECT_TRUE(modified) << c.form;
    EXPECT_TRUE(RegisterStatuses().empty()) << c.form;
  }
}

// Without the option the box is not shown; registering never shows it.
TEST_F(YearlySendTest, ThePouczeniaBoxFollowsTheOption) {
  GetProgramSettings().remindAppendix = 0;
  for (const auto& [option, command, shown] :
       {std::tuple{0, edekcmd::kSendSigned, false}, std::tuple{1, edekcmd::kRegisterSigned, false},
        std::tuple{1, edekcmd::kSendAuthData, true}}) {
    GetProgramSettings().instructions = static_cast<std::uint8_t>(option);
    messages.clear();
    answers = {IDCANCEL};
    PIT8ARDlg form(Pit8ar(), true);
    ScopedModalDriver driver({[&, cmd = command](QDialog& dlg) {
      dynamic_cast<EdekDlg&>(dlg).OnCommand(cmd);
      dlg.done(IDABORT);
    }});
    form.DoModal();
    const std::string instructions = Pit8arSendingInstructions(Pit8arRequiredVariant(2024));
    EXPECT_EQ(!messages.empty() && messages.front() == instructions, shown) << option << " " << command;
  }
}

}  // namespace
