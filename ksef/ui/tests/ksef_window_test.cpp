// The invoice window's KSeF commands over a stand-in client: an invoice
// accepted at once, one still waiting for its number and fetched later, one
// rejected, and one whose record could not be written.
#include <QApplication>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/msgbox/msgbox_answers.h"
#include "base/text/identifiers.h"
#include "invoicing/model/correction.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"
#include "invoicing/window/ksefport.h"
#include "invoicing/window/ksefrecords.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/kseftime.h"
#include "ksef/testing/fakeksef.h"
#include "ksef/ui/ksefclient.h"
#include "platform/net/http.h"
#include "platform/win/shell.h"

using namespace invoicing_ui_test;

namespace {

// What the stand-in KSeF answers to the next status question.
struct KsefScript {
  std::string ksefNumber;
  std::string failure;
  std::function<void()> onSend;
  int sent = 0;
  int upoAsked = 0;
};

class ScriptedSession : public KsefClientPort::Session {
 public:
  explicit ScriptedSession(KsefScript& script) : script_(script) {}
  std::string ReferenceNumber() const override { return "20240320-SE-0000000001-00"; }
  std::string SendInvoice(const std::string&, const std::string&, std::int64_t& timeSent,
                          bool) override {
    ++script_.sent;
    if (script_.onSend) script_.onSend();
    timeSent = 1710928800;  // 2024-03-20 10:00 UTC
    return "20240320-EE-" + std::to_string(script_.sent);
  }
  void InvoiceStatus(const std::string&, std::string& ksefNumber, std::int64_t& timeAccepted,
                     std::string& failure) override {
    ksefNumber = script_.ksefNumber;
    timeAccepted = ksefNumber.empty() ? 0 : 1710928805;
    failure = script_.failure;
  }
  void SessionStatusAll(const std::string&, const std::string& element, std::string& ksefNumber,
                        std::int64_t& timeAccepted, std::string& failure) override {
    InvoiceStatus(element, ksefNumber, timeAccepted, failure);
  }
  bool SessionStatusPage(const std::string&, const std::string&, std::string&, std::int64_t&, bool&) override {
    return false;
  }
  std::string GetInvoice(const std::string&) override { return {}; }
  std::string InvoiceUpo(const std::string& session, const std::string& ksefNumber) override {
    ++script_.upoAsked;
    return "<Potwierdzenie><NumerReferencyjnySesji>" + session +
           "</NumerReferencyjnySesji><Dokument>"
           "<NumerKSeFDokumentu>" +
           ksefNumber + "</NumerKSeFDokumentu></Dokument></Potwierdzenie>";
  }

 private:
  KsefScript& script_;
};

class ScriptedKsef : public KsefClientPort {
 public:
  KsefScript script;
  std::unique_ptr<Session> AcquireSession(const std::string&, int, const std::string&) override {
    return std::make_unique<ScriptedSession>(script);
  }
  std::string OpenSessionReference(int, const std::string&, const std::string&) override { return {}; }
  bool EnvironmentChanged(std::int32_t, FirmRecord&) override { return false; }
  bool FetchMissingUpos(std::int32_t, const std::string&, int, const std::string&) override { return false; }
  bool ShowBatchStatus(std::int32_t, int, const std::string&) override { return false; }
  int SendBatch(int, std::int32_t, const FirmRecord&, std::vector<std::unique_ptr<ClipInvoice>>&) override {
    return 0;
  }
  std::string InvoiceXml(const ClipInvoice& invoice, std::int32_t, const FirmRecord&) override {
    return "<Faktura><P_2>" + invoice.FullNumber() + "</P_2></Faktura>";
  }
  std::string CorrectionXml(const CorrectionDoc&, std::int32_t, const FirmRecord&) override { return {}; }
  std::string IssuedFile(std::int32_t, std::int32_t, const std::string& written, bool&) override {
    return written;
  }
  void ShowInvoiceAsHtml(const std::string&) override {}
  void ShowXmlAsHtml(const std::string&, const std::string&) override {}
  std::string HostOf(int) override { return "ksef.example"; }
  std::int64_t ParseTimestamp(const std::string&) override { return 0; }
};

class KsefWindowTest : public InvUiTest {
 protected:
  void SetUp() override {
    auto port = std::make_unique<ScriptedKsef>();
    ksef_ = port.get();
    previous_ = SetKsefClientPort(std::move(port));
    SetKsefPauseForTests([](int) {});
  }
  void TearDown() override {
    SetKsefClientPort(std::move(previous_));
    SetKsefPauseForTests(nullptr);
  }
  std::string Column(std::int32_t id, const char* column) {
    auto rs = db->OpenRecordset(std::string("SELECT ") + column + " FROM Invoice WHERE ID = " + std::to_string(id),
                                platform::dao::dbOpenSnapshot);
    std::string value;
    if (!rs.GetEOF()) value = rs.FieldValue(0).IsNull() ? "<null>" : rs.FieldValue(0).bstrVal();
    return value;
  }

  // The files opened for the user go to shown; the old handler back.
  static platform::win::ShellHandler RecordShownFiles(std::vector<std::string>& shown) {
    return platform::win::SetShellHandler([&shown](const std::string&, const std::string& file,
                                                   const std::string&, const std::string&) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      shown.push_back(text.str());
      return platform::win::kShellOk;
    });
  }

  // The seller's address an FA document needs.
  void GiveTheFirmAnAddress() {
    FirmRecord firm;
    ASSERT_TRUE(firm.Load(firmId));
    firm.SetStreet("ul. Prosta");
    firm.SetHouseNumber("1");
    firm.postalCode = "00-001";
    firm.SetTown("Warszawa");
    ASSERT_TRUE(firm.Save());
  }

  ScriptedKsef* ksef_ = nullptr;
  std::unique_ptr<KsefClientPort> previous_;
};

TEST_F(KsefWindowTest, EveryAnswerOfKsefIsRecordedAndTold) {
  struct Case {
    const char* name;
    std::string ksefNumber;
    std::string failure;
    bool breakRecord;
    std::string ref;      // Invoice.ref afterwards
    std::string message;  // a part of the last message
  };
  const std::vector<Case> cases = {
      {"accepted", "1234563218-20240320-ABCDEF-01", "", false, "1234563218-20240320-ABCDEF-01",
       "pomyślnie zarejestrowana w KSeF\npod numerem 1234563218-20240320-ABCDEF-01"},
      {"waiting", "", "", false, "20240320-EE-2", "nie nadano jej tam jeszcze numeru"},
      {"rejected", "", "Błąd weryfikacji semantyki dokumentu", false, "20240320-EE-3",
       "odrzucona przez KSeF.\nPrzyczyna: Błąd weryfikacji semantyki dokumentu"},
      {"not recorded", "1234563218-20240320-ABCDEF-04", "", true, "<null>",
       "ale nie udało się zapisać informacji o wysyłce"},
  };
  std::vector<std::int32_t> ids;
  for (std::size_t i = 0; i < cases.size(); ++i)
    ids.push_back(Store(invoicing_test::Invoice(CDate(2024, 3, 4 + static_cast<int>(i)), static_cast<int>(i) + 1,
                                                {invoicing_test::Line("", "Usługa", 1, 100, 0)})));
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  window->Context().firm.token2 = "token-do-wystawiania";

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    ScopedMsgBoxAnswers box;
    ksef_->script.ksefNumber = c.ksefNumber;
    ksef_->script.failure = c.failure;
    ksef_->script.onSend = nullptr;
    if (c.breakRecord)
      ksef_->script.onSend = [&] { db->Execute("DELETE FROM Invoice WHERE ID = " + std::to_string(ids[i])); };
    ASSERT_TRUE(window->Browser()->ShowDocument(ids[i]));
    window->OnCommand(invcmd::kKsefSend);
    ASSERT_FALSE(box.asked().empty());
    EXPECT_NE(box.lastText().find(c.message), std::string::npos) << box.lastText();
    for (const auto& asked : box.asked()) {
      if (c.breakRecord) {
        EXPECT_EQ(asked.text.find("pomyślnie"), std::string::npos) << asked.text;
      }
    }
    if (!c.breakRecord) {
      EXPECT_EQ(Column(ids[i], "ref"), c.ref);
      EXPECT_EQ(Column(ids[i], "sesh_no"), "20240320-SE-0000000001-00");
      EXPECT_EQ(Column(ids[i], "failure"), c.failure.empty() ? "<null>" : c.failure);
    }
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sesh"), 1);

  // The waiting invoice gets its number later.
  {
    ScopedMsgBoxAnswers box;
    ksef_->script.ksefNumber = "1234563218-20240320-ABCDEF-02";
    ksef_->script.failure.clear();
    ASSERT_TRUE(window->Browser()->ShowDocument(ids[1]));
    ASSERT_TRUE(window->Browser()->CurrentRow()->AwaitingNumber());
    window->OnCommand(invcmd::kKsefFetchNumber);
    EXPECT_EQ(Column(ids[1], "ref"), "1234563218-20240320-ABCDEF-02");
    EXPECT_NE(box.lastText().find("pomyślnie zarejestrowana"), std::string::npos) << box.lastText();
    EXPECT_FALSE(window->Browser()->CurrentRow()->AwaitingNumber());
  }
}

// "Pokaż UPO": the session's receipt once it is stored, before that the
// receipt of the accepted invoice itself, asked of KSeF.
TEST_F(KsefWindowTest, AnAcceptedInvoiceShowsItsOwnReceiptUntilTheSessionsComes) {
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa", 1, 100, 0)}));
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  window->Context().firm.token2 = "token-do-wystawiania";
  std::vector<std::string> shown;
  const auto oldShell = RecordShownFiles(shown);
  {
    ScopedMsgBoxAnswers box;
    ksef_->script.ksefNumber = "1234563218-20240320-ABCDEF-01";
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kKsefSend);
    window->OnCommand(invcmd::kUpoShowXml);
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("<NumerKSeFDokumentu>1234563218-20240320-ABCDEF-01<"), std::string::npos)
      << shown[0];
  EXPECT_EQ(ksef_->script.upoAsked, 1);
  db->Execute("UPDATE sesh SET UPO = '<Potwierdzenie>sesji</Potwierdzenie>'");
  {
    ScopedMsgBoxAnswers box;
    window->OnCommand(invcmd::kUpoShowXml);
  }
  platform::win::SetShellHandler(oldShell);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find("sesji"), std::string::npos);
  EXPECT_EQ(ksef_->script.upoAsked, 1);
}

// "Wyślij do KSeF" through the program's client, against the fake KSeF: the
// invoice written as FA, sent encrypted in the firm's online session, and
// recorded with its KSeF number and the hash of exactly the file KSeF took.
TEST_F(KsefWindowTest, AnInvoiceSentThroughTheProgramsClientIsRecordedWithItsNumberAndHash) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  InstallKsefClientPort();
  kalder::testing::FakeKsef fake;
  fake.Install();
  const std::string token(64, 'A');
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  window->Context().firm.token2 = token;
  fake.AddAuthorisationToken(DigitsOnly(window->Context().firm.Nip()), token);
  {
    ScopedMsgBoxAnswers box;
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kKsefSend);
    const auto invoices = fake.Invoices();
    ASSERT_EQ(invoices.size(), 1u) << box.lastText();
    EXPECT_EQ(box.lastText(), "Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " +
                                  invoices[0].ksefNumber);
    EXPECT_EQ(Column(id, "ref"), invoices[0].ksefNumber);
    EXPECT_EQ(Column(id, "digest"), KsefDigestOf(invoices[0].xml));
    EXPECT_EQ(Column(id, "sesh_no"), fake.Sessions()[0].referenceNumber);
  }
  KsefConnectionManager::Instance().Close();
  platform::net::SetTrustedCaFile({});
}

// "Pokaż XML" of an invoice and of its correction, through the program's
// client: both are FA documents valid against their schema, in the edition
// KSeF takes on the day they are shown: FA (2) on 31 January 2026, FA (3)
// from 1 February.
TEST_F(KsefWindowTest, TheShownXmlOfAnInvoiceAndItsCorrectionIsValidFa) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  InstallKsefClientPort();
  const std::int32_t invoiceId = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1,
      {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0), invoicing_test::Line("", "Segregator", 3, 12, 5000)}));
  CorrectionDoc correction;
  correction.type = 2;
  correction.applyToId = invoiceId;
  correction.applyDate = CDate(2024, 3, 4);
  correction.applyNumber = 1;
  correction.issueDate = CDate(2024, 3, 18);
  correction.number = 1;
  correction.nip = "5260250995";
  correction.name = "Nabywca sp. z o.o.";
  correction.reason = "błędna cena";
  ASSERT_TRUE(ReadCorrectedDocument(*db, correction, true));
  correction.items[0].after.price = A(750);
  correction.items[0].changed = CorrectionChangedFlags(correction.items[0].before, correction.items[0].after, false);
  CorrectionSaveRequest request;
  request.doc = &correction;
  request.isNew = true;
  ASSERT_EQ(SaveCorrection(*db, request).result, InvoiceSaveResult::kSaved);

  std::vector<std::string> shown;
  const auto oldShell = RecordShownFiles(shown);
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  std::int64_t now = 0;
  const KsefClock oldClock = SetKsefClock({[&now] { return now; }, {}, {}});
  for (const int day : {31, 1}) {
    std::tm noon{};
    noon.tm_year = 2026 - 1900;
    noon.tm_mon = day == 31 ? 0 : 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    now = std::mktime(&noon);
    for (std::int32_t id : {invoiceId, correction.id}) {
      ASSERT_TRUE(window->Browser()->ShowDocument(id));
      window->OnCommand(invcmd::kKsefShowXml);
    }
  }
  SetKsefClock(oldClock);
  platform::win::SetShellHandler(oldShell);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(kalder::testing::ValidateFaDocument(shown[i])) << shown[i];
    EXPECT_NE(shown[i].find(i < 2 ? "kodSystemowy=\"FA (2)\"" : "kodSystemowy=\"FA (3)\""),
              std::string::npos)
        << shown[i];
  }
  EXPECT_NE(shown[1].find("błędna cena"), std::string::npos);
  EXPECT_NE(shown[3].find("<RodzajFaktury>KOR</RodzajFaktury>"), std::string::npos);
}

}  // namespace
