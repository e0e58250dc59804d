// A sending outlives the process that made it: the declaration's register row
// is on disk before the request goes, so a program killed at any step of a
// sending, started again on the same folder, asks before the declaration
// goes a second time; and a second process sending the same declaration at
// once meets the first one's row under the register's lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/dates/calendar.h"
#include "base/text/datetext.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "edeclarations/sending/sendedek.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/upo/fetchupo.h"
#include "platform/testing/childprocess.h"

namespace killedsending_test {

using kalder::testing::ChildProcess;

const PackedDate kFirst = MakePackedDate(2024, 5, 1);
const PackedDate kLast = MakePackedDate(2024, 5, 31);

class KilledSendingTest : public FakeGatewayTest {
 protected:
  // Firm 7's VAT-7 of May 2024, sent as a user would; true when a row was written.
  static bool SendVat7() {
    XmlElemRef doc = XmlElemRef::New("Deklaracja");
    doc.SetAttribute("xmlns", "http://crd.gov.pl/wzor/2019/11/08/8836/");
    doc.AddChildText("Pole", "wartość");
    EdekFillerData filler;
    filler.last_name = "Kowalski";
    std::string ref;
    return SendEdekDeclaration("Firma 7", 0, 7, "", doc, filler, nullptr, "VAT-7", "VAT-7(20)",
                               kFirst, kLast, 0, 0, &ref);
  }

  // The sending in a process of its own: the test's database folder, the
  // parent's connections left to it.
  static ChildProcess StartSending(const std::function<void(int toParent)>& before = {}) {
    return ChildProcess::Start([before](int toParent) {
      CloseDatabasePool();
      if (before) before(toParent);
      return SendVat7() ? 1 : 0;
    });
  }

  // Firm 7's register as a program started anew reads it.
  std::vector<RegisterRow> Rows() {
    CloseDatabasePool();
    return RegisterRows();
  }

  static std::string LostQuestionStart() {
    return "Wcześniejsza wysyłka deklaracji VAT-7 za ten okres (";
  }
  static std::string LostQuestionEnd() {
    return ") nie doczekała się odpowiedzi bramki: nie wiadomo, czy bramka przyjęła "
           "deklarację.\nDeklaracja mogła już zostać złożona - wysłanie jej ponownie złoży ją po "
           "raz drugi.\nCzy mimo to kontynuować?";
  }
  static bool IsLostQuestion(const std::string& text) {
    const std::string end = LostQuestionEnd();
    return text.rfind(LostQuestionStart(), 0) == 0 && text.size() > end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
};

// Killed while the gateway holds its answer to the sending, or after the
// answer while it holds the receipt: started again, the register holds the
// sending (as unknown, or with the gateway's reference), the next sending
// of the declaration asks, and No files nothing more: one filing, one
// question. The receipt is then fetched by the reference the row kept.
TEST_F(KilledSendingTest, AKilledSendingIsAskedAboutAfterARestart) {
  const struct {
    const char* what;
    std::string holdAt;
    std::deque<std::pair<int, std::string>> replies;
    int status;  // of the row after the kill
    std::string ref, info;
    bool lostQuestion;  // else "filed already"
  } cases[] = {
      {"killed while the gateway holds its answer", "sendDocument",
       {{200, SendReply(kRef, 300, "Brak dokumentu")}}, 3000, "",
       "nie wiadomo, czy bramka przyjęła deklarację", true},
      {"killed while the gateway holds the receipt", "requestUPO",
       {{200, SendReply(kRef, 300, "Brak dokumentu")},
        {200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}},
       3300, kRef, "Brak dokumentu", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFirmDatabase();
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = c.replies;
      ops.clear();
      holdOp = c.holdAt;
      held = 0;
    }
    ChildProcess sending = StartSending();
    ASSERT_TRUE(AwaitHeld());
    sending.Kill();
    EXPECT_EQ(sending.Wait(), -SIGKILL);
    EXPECT_EQ(Calls("sendDocument"), 1);

    // The program started again on the folder.
    holdOp.clear();
    const std::vector<RegisterRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, c.status);
    EXPECT_EQ(rows[0].ref, c.ref);
    EXPECT_EQ(rows[0].info, c.info);
    messages.clear();
    answers.clear();
    EXPECT_FALSE(SendVat7());
    ASSERT_EQ(messages.size(), 1u);
    if (c.lostQuestion)
      EXPECT_TRUE(IsLostQuestion(messages[0])) << messages[0];
    else
      EXPECT_EQ(messages[0], "Złożono już deklarację VAT-7 za ten okres.\nCzy mimo to kontynuować?");
    EXPECT_EQ(Calls("sendDocument"), 1);
    if (c.ref.empty()) continue;

    // What the row kept is what the receipt is asked by.
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{200, UpoReply(200, "Przetwarzanie zakończone", kUpo)}};
    }
    EXPECT_TRUE(RefreshWaitingRowsOfRegister("Firma 7", 0, 7, 0));
    const std::vector<RegisterRow> fetched = Rows();
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].status, 2200);
    EXPECT_EQ(fetched[0].upo, kUpo);
    EXPECT_EQ(Calls("sendDocument"), 1);
  }
}

// Two processes on one folder send the same declaration at once: the second
// passed its question before the first registered its sending, and meets
// the first one's row under the register's lock when it writes its own. It
// is asked as after a lost answer and, on No, sends nothing: one filing.
TEST_F(KilledSendingTest, TwoProcessesSendingOneDeclarationAtOnceFileItOnce) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    replies = {{200, SendReply(kRef, 300, "Brak dokumentu")}};
    ops.clear();
    holdOp = "sendDocument";
    held = 0;
  }
  const kalder::testing::Gate goOn;
  // The second workstation stops at its confirmation, its question behind
  // it, and tells the parent what it was asked afterwards.
  ChildProcess second = StartSending([&goOn](int toParent) {
    SetMsgBoxHandler([toParent, &goOn](const MsgBoxRequest& r) {
      if (r.text.find("zostanie teraz wysłana") != std::string::npos) {
        kalder::testing::SignalParent(toParent);
        return goOn.Wait() ? IDOK : IDCANCEL;
      }
      const std::string line = r.text + '\x1e';
      if (::write(toParent, line.data(), line.size()) < 0) return IDCANCEL;
      return MsgBoxButtonsOf(r.type).code[MsgBoxDefaultPosition(r.type)];
    });
  });
  ASSERT_TRUE(second.AwaitSignal());
  ChildProcess first = StartSending();
  ASSERT_TRUE(AwaitHeld());
  goOn.Open();
  const std::string told = second.ReadAll();
  EXPECT_EQ(second.Wait(), 0);
  first.Kill();
  first.Wait();
  EXPECT_EQ(Calls("sendDocument"), 1);
  const std::size_t end = told.find('\x1e');
  ASSERT_NE(end, std::string::npos) << told;
  EXPECT_TRUE(IsLostQuestion(told.substr(0, end))) << told;
  EXPECT_EQ(told.size(), end + 1) << told;
  const std::vector<RegisterRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].status, 3000);
}

}  // namespace killedsending_test
