#include <gtest/gtest.h>

#include "base/app/desktop.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "shell/app/supportmail.h"

namespace {

TEST(SupportMailTest, LinkEncodesLineFeedsAndBlanksOnly) {
  EXPECT_EQ(
      "mailto:pomoc@example.com?subject=Test%20podpisu&body=Linia%201%0ALinia%202%0ALinia%203",
      BuildSupportMailLink("pomoc@example.com", "Test podpisu", "Linia 1\nLinia 2\nLinia 3"));
  // An ampersand of the subject stays as it is, so the mail program reads it
  // as the start of another parameter.
  EXPECT_EQ("mailto:a@b?subject=A&B&body=x", BuildSupportMailLink("a@b", "A&B", "x"));
}

class MailToSupportTest : public ::testing::Test {
 protected:
  MailToSupportTest() {
    SetMachineIniString("links", "SupportMail", "pomoc@example.com");
    previousShell_ =
        platform::win::SetShellHandler([this](const std::string& verb, const std::string& file,
                                              const std::string&, const std::string&) {
          opened_.push_back(verb + " " + file);
          return shellResult_;
        });
  }
  ~MailToSupportTest() override {
    platform::win::SetShellHandler(previousShell_);
    SetClipboardHandler(nullptr);
  }

  kalder::testing::ScopedSandbox sandbox_;
  platform::win::ShellHandler previousShell_;
  std::vector<std::string> opened_;
  std::intptr_t shellResult_ = platform::win::kShellOk;
};

TEST_F(MailToSupportTest, OpensTheMailProgramAndPutsTheBodyOnTheClipboard) {
  std::string clipboard;
  SetClipboardHandler([&](const std::string& text) { clipboard = text; });
  ScopedMsgBoxAnswers answers;
  MailToSupport("Raport", "a b\nc\nd");
  ASSERT_EQ(1u, opened_.size());
  EXPECT_EQ("open mailto:pomoc@example.com?subject=Raport&body=a%20b%0Ac%0Ad", opened_[0]);
  EXPECT_EQ("a b\r\nc\r\nd", clipboard);
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(MailToSupportTest, WithoutAMailProgramTheUserLearnsWhereTheTextIs) {
  shellResult_ = platform::win::kShellNoAssociation;
  ScopedMsgBoxAnswers answers;
  MailToSupport("Raport", "x");
  EXPECT_EQ("Nie udało się przygotować wiadomości ani zapamiętać w schowku", answers.lastText());

  SetClipboardHandler([](const std::string&) {});
  MailToSupport("Raport", "x");
  EXPECT_EQ("Informacje dla hotline'u zapisano do schowka - można je wkleić w edytorze tekstu",
            answers.lastText());
  EXPECT_EQ(MB_ICONINFORMATION, answers.asked().back().type & MB_ICONMASK);
}

}  // namespace
