#pragma once

// The employees' forms on the fake gateway: a form edited, sent while the
// gateway fails, then closed with the user staying.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/ui/edekdlg.h"

class EmployerSendTest : public FakeGatewayTest {
 protected:
  EmployerSendTest() { kalder::testing::EnsureApplication(); }

  // The payer (a person), the taxpayer and the office of a form of firm 7.
  template <class Form>
  static void FillIdentity(Form& d) {
    d.firmId = 7;
    d.employeeId = 12;
    d.officeCode = "1435";
    d.officeName = "Urząd Skarbowy";
    d.payer.natural = true;
    d.payer.nip = "5260250274";
    d.payer.firstName = "JAN";
    d.payer.surname = "NOWAK";
    d.payer.birth = MakePackedDate(1970, 1, 1);
    d.taxpayer.pesel = "44051401458";
    d.taxpayer.firstName = "ANNA";
    d.taxpayer.surname = "KOWALSKA";
    d.taxpayer.birth = MakePackedDate(1944, 5, 14);
    d.taxpayer.countryCode = "PL";
    d.taxpayer.town = "Warszawa";
  }

  // Sends the form after edit with the gateway refusing it at once (no
  // reference), then closes it (the user stays): the sending told the
  // refusal, the form stayed modified, no register row was written, and
  // closing warned as given.
  void ExpectFailedSending(EdekDlg& form, const std::function<void(QDialog&)>& edit, const char* warning) {
    ExpectSending(form, edit, {200, SendReply("", 401, "Weryfikacja negatywna")}, {"sendDocument"},
                  "Odpowiedź z Ministerstwa Finansów (kod 401):\nWeryfikacja negatywna.", warning);
  }

  // Sends a form of an edition whose namespace is not known, then closes it
  // (the user stays): the sending was refused with the message naming the
  // form and edition before anything reached the gateway, the form stayed
  // modified, no register row was written, and closing warned as given.
  void ExpectRefusedSending(EdekDlg& form, const std::string& refusal, const char* warning) {
    ExpectSending(
        form, [](QDialog& dlg) { dynamic_cast<EdekDlg&>(dlg).m_modified = true; },
        {200, SendReply(kRef, 300, "Dokument w trakcie przetwarzania")}, {}, refusal, warning);
  }

 private:
  // Sends after edit with the gateway giving reply, then closes with the
  // user staying: the gateway saw the operations given, the sending ended
  // with the message given, the form stayed modified, no row was written.
  void ExpectSending(EdekDlg& form, const std::function<void(QDialog&)>& edit,
                     const std::pair<int, std::string>& reply, const std::vector<std::string>& expectedOps,
                     const std::string& lastSendMessage, const char* warning) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {reply};
      ops.clear();
    }
    messages.clear();
    answers = {IDOK, IDCANCEL};  // send (or the refusal); at closing stay
    bool modified = false;
    std::vector<std::string> sendMessages;
    kalder::testing::ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<EdekDlg&>(dlg);
      edit(dlg);
      f.OnCommand(edekcmd::kSendSigned);
      modified = f.m_modified;
      sendMessages = messages;
      messages.clear();
      f.OnCommand(IDCANCEL);
      dlg.done(IDABORT);
    }});
    form.DoModal();
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(ops, expectedOps) << ::testing::PrintToString(sendMessages);
    }
    ASSERT_FALSE(sendMessages.empty());
    EXPECT_EQ(sendMessages.back(), lastSendMessage);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(RegisterStatuses().empty());
    EXPECT_EQ(messages, std::vector<std::string>{warning});
  }
};
