// The invoice window's KSeF commands over a stand-in client (an invoice
// accepted at once, one still waiting for its number and fetched later, one
// rejected, one whose record could not be written) and through the
// program's client against the fake KSeF (lost answers, a sending killed
// while KSeF holds its answer, one that cannot be put on disk, offline
// issue and printouts).
#include <QApplication>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sstream>

#include "base/hash/base64.h"
#include "base/hash/sha256.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/text/identifiers.h"
#include "baseui/ui/testing/uiactions.h"
#include "docgen/pdf/pdfpage.h"
#include "invoicing/model/correction.h"
#include "invoicing/print/invoiceprint.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/ui/window/recoverydlg.h"
#include "invoicing/window/invoicecommandids.h"
#include "invoicing/window/ksefport.h"
#include "invoicing/window/ksefrecords.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/ksefhttp.h"
#include "ksef/net/kseftime.h"
#include "ksef/offline/ksefcert.h"
#include "ksef/offline/ksefoffline.h"
#include "ksef/testing/fakeksef.h"
#include "ksef/tests/kseftest.h"
#include "ksef/ui/ksefclient.h"
#include "platform/net/http.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::TypeInto;
using namespace invoicing_ui_test;
namespace dao = platform::dao;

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
  std::string SendInvoice(const std::string&, const std::string&, std::int64_t& timeSent, bool,
                          bool& answerLost, const SendKeeper& keeper) override {
    answerLost = false;
    if (!keeper(ReferenceNumber(), 1710928800)) return {};
    ++script_.sent;
    if (script_.onSend) script_.onSend();
    timeSent = 1710928800;  // 2024-03-20 10:00 UTC
    return "20240320-EE-" + std::to_string(script_.sent);
  }
  void InvoiceStatus(const std::string&, const std::string&,
                     KsefClientPort::InvoiceAnswer& answer) override {
    answer.ksefNumber = script_.ksefNumber;
    answer.timeAccepted = script_.ksefNumber.empty() ? 0 : 1710928805;
    answer.failure = script_.failure;
  }
  void SessionStatusAll(const std::string&, const std::string& element, const std::string& digest,
                        KsefClientPort::InvoiceAnswer& answer) override {
    InvoiceStatus(element, digest, answer);
  }
  int FindSentInvoice(const std::string&, const std::string&, std::string&) override { return 0; }
  int SessionStatusPage(const std::string&, const std::string&, std::string&, std::int64_t&,
                        bool&) override {
    return 0;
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
    previousCodes_ = SetInvoiceQrSource(nullptr);
    SetKsefPauseForTests([](int) {});
  }
  void TearDown() override {
    KsefConnectionManager::Instance().Close();
    platform::net::SetTrustedCaFile({});
    SetKsefClientPort(std::move(previous_));
    SetInvoiceQrSource(std::move(previousCodes_));
    if (clockSet_) SetKsefClock(oldKsefClock_);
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

  // A correction of the invoice lowering its first line's price, stored.
  CorrectionDoc StoreCorrectionOf(std::int32_t invoiceId) {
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
    EXPECT_TRUE(ReadCorrectedDocument(*db, correction, true));
    correction.items[0].after.price = A(750);
    correction.items[0].changed =
        CorrectionChangedFlags(correction.items[0].before, correction.items[0].after, false);
    CorrectionSaveRequest request;
    request.doc = &correction;
    request.isNew = true;
    EXPECT_EQ(SaveCorrection(*db, request).result, InvoiceSaveResult::kSaved);
    return correction;
  }

  // The window of 2024 through the program's client against the fake KSeF,
  // which knows the firm's invoicing token (the firm has its address).
  CInvoicesMDI* OpenWithProgramsClient(kalder::testing::FakeKsef& fake) {
    InstallKsefClientPort();
    fake.Install();
    CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
    if (!window) return nullptr;
    window->Context().firm.token2 = kToken;
    fake.AddAuthorisationToken(DigitsOnly(window->Context().firm.Nip()), kToken);
    return window;
  }
  // The invoices the fake was sent (POST .../invoices of an online session).
  static int InvoicesPosted(const kalder::testing::FakeKsef& fake) {
    int n = 0;
    for (const auto& r : fake.Requests("/v2/sessions/online/"))
      n += r.method == "POST" && r.target.size() > 9 &&
           r.target.compare(r.target.size() - 9, 9, "/invoices") == 0;
    return n;
  }
  std::string FullNumberOf(std::int32_t id) {
    ClipInvoice doc;
    EXPECT_TRUE(LoadInvoiceById(doc, *db, id, false));
    return doc.FullNumber();
  }

  // The program's client against the fake KSeF for a firm whose invoicing
  // token the fake knows and which has a KSeF certificate for invoices
  // issued offline (asked for in a signed session); the codes of every
  // printout recorded; the KSeF clock at now, which the test moves.
  void PrepareOfflineFirm(kalder::testing::FakeKsef& fake) {
    clockNow = std::time(nullptr);
    oldKsefClock_ = SetKsefClock({[this] { return clockNow.load(); }, {}, {}});
    fake.clock = [this] { return clockNow.load(); };
    clockSet_ = true;
    ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
    InstallKsefClientPort();
    fake.Install();
    fake.AddAuthorisationToken(kNip, kToken);
    ScopedMsgBoxAnswers box;
    ASSERT_TRUE(EnrollKsefOfflineCertificate(0, kNip)) << box.lastText();
    const InvoiceQrSource installed = SetInvoiceQrSource(nullptr);
    SetInvoiceQrSource(
        [this, installed](const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes) {
          const bool ok = installed(request, codes);
          printed.push_back(codes);
          return ok;
        });
  }
  // An invoice of today (the certificate is valid around it) and the window
  // of its year with the firm's token.
  std::int32_t StoreInvoiceOfToday(int number) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    today = CDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return Store(invoicing_test::Invoice(today, number,
                                         {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  }
  CInvoicesMDI* OpenWindowOfToday() {
    CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, today.year());
    if (window) window->Context().firm.token2 = kToken;
    return window;
  }

  std::atomic<std::int64_t> clockNow{0};  // read by the fake's thread too
  KsefClock oldKsefClock_;
  bool clockSet_ = false;
  static constexpr const char* kNip = "1234563218";  // the test firm's
  const std::string kToken = std::string(64, 'B');
  ScopedTestSigner signer;
  CDate today;
  std::vector<std::vector<InvoiceQrCode>> printed;
  ScriptedKsef* ksef_ = nullptr;
  std::unique_ptr<KsefClientPort> previous_;
  InvoiceQrSource previousCodes_;
};

// Base64URL without padding of the SHA-256 of the text (RFC 4648, 5).
std::string HashUrl(const std::string& text) {
  unsigned char digest[32];
  Sha256Digest(text.data(), text.size(), digest);
  std::string out = Base64Encode(digest, sizeof digest, false);
  for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

// "DD-MM-YYYY", as the verification link writes the issue date.
std::string LinkDate(const CDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", d.day(), d.month(), d.year());
  return text;
}

// True when the openssl tool verifies the link's last part as an RSASSA-PSS
// signature (SHA-256, MGF1 with SHA-256, 32 bytes of salt) by the
// certificate's key of the rest of the link without "https://".
bool OpensslVerifiesTheLink(const platform::crypto::Certificate& cert, const std::string& link) {
  const std::size_t last = link.rfind('/');
  std::string signature = link.substr(last + 1);
  for (char& c : signature) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (signature.size() % 4) signature += '=';
  platform::crypto::Bytes raw(signature.size());
  const long n = Base64Decode(signature.data(), signature.size(), raw.data());
  if (n <= 0 || link.rfind("https://", 0) != 0) return false;
  raw.resize(static_cast<std::size_t>(n));
  kalder::testing::TempDir dir;
  kalder::testing::WriteFile(dir.file("data"), link.substr(8, last - 8));
  kalder::testing::WriteFile(dir.file("signature"), std::string(raw.begin(), raw.end()));
  kalder::testing::WritePem(cert, dir.file("cert.pem"));
  const std::string out = kalder::testing::RunCommand(
      "openssl x509 -in " + dir.file("cert.pem") + " -pubkey -noout > " + dir.file("pub.pem") +
      " && openssl dgst -sha256 -verify " + dir.file("pub.pem") +
      " -sigopt rsa_padding_mode:pss -sigopt rsa_mgf1_md:sha256 -sigopt rsa_pss_saltlen:32" +
      " -signature " + dir.file("signature") + " " + dir.file("data") + " 2>&1");
  return out.find("Verified OK") != std::string::npos;
}

// The QR code's modules for the link, as the printout draws them.
std::string QrModules(const std::string& link) {
  PdfPage page;
  page.DrawQrCode(0, 0, 72, link);
  const std::string& content = page.Content();
  const std::size_t from = content.find(" cm") + 3;
  return content.substr(from, content.rfind("f Q") - from);
}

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

// KSeF took the invoice and its answer was lost: the connection dropped, or
// the answer came after the wait. The invoice is kept as one that may be in
// KSeF (its session and the hash of its file), and told so; the next send
// or fetch of its number finds it among the session's invoices and records
// its KSeF number without sending it again. When even that record is gone
// (a copy of the database from before the sending put back), the invoice
// goes again, KSeF refuses it as a duplicate of the firm's own invoice, and
// it is recorded as that one.
TEST_F(KsefWindowTest, AnInvoiceWhoseAnswerWasLostIsSentOnceAndEndsWithItsKsefNumber) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  kalder::testing::FakeKsef fake;
  const ScopedKsefAnswerWait wait(1000);
  struct Case {
    const char* what;
    int delayMs;       // 0: the connection drops
    bool forgotten;    // the record is gone before the next command
    int retry;         // the command that follows
    int posted;        // invoices that reached KSeF
  };
  const Case cases[] = {
      {"dropped, sent again", 0, false, invcmd::kKsefSend, 1},
      {"late, its number fetched", 4000, false, invcmd::kKsefFetchNumber, 1},
      {"dropped, its record gone", 0, true, invcmd::kKsefSend, 2},
  };
  std::vector<std::int32_t> ids;
  for (int i = 0; i < 3; ++i)
    ids.push_back(Store(invoicing_test::Invoice(
        CDate(2024, 3, 4 + i), i + 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)})));
  CInvoicesMDI* window = OpenWithProgramsClient(fake);
  ASSERT_NE(window, nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::int32_t id = ids[i];
    const int before = InvoicesPosted(fake);
    fake.LoseAnswers("POST", "/invoices", 1, c.delayMs);
    {
      ScopedMsgBoxAnswers box({IDOK});
      ASSERT_TRUE(window->Browser()->ShowDocument(id));
      window->OnCommand(invcmd::kKsefSend);
      EXPECT_NE(box.lastText().find("nie wiadomo, czy ją przyjął"), std::string::npos) << box.lastText();
    }
    const auto taken = fake.Invoices().back();
    ASSERT_EQ(taken.code, 200);
    EXPECT_EQ(Column(id, "sesh_no"), taken.sessionReference);
    EXPECT_EQ(Column(id, "ref"), "<null>");
    EXPECT_EQ(Column(id, "digest"), KsefDigestOf(taken.xml));
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    EXPECT_TRUE(window->Browser()->CurrentRow()->MayBeInKsef());
    if (c.forgotten) {
      Run("UPDATE Invoice SET sesh_no = NULL, full_no = NULL, digest = NULL, ref = NULL, "
          "time_sent = NULL, time_done = NULL WHERE ID = " +
          std::to_string(id));
      window->Browser()->RefillRows();
    }
    {
      ScopedMsgBoxAnswers box({IDOK});
      ASSERT_TRUE(window->Browser()->ShowDocument(id));
      window->OnCommand(c.retry);
      EXPECT_NE(
          box.lastText().find("pomyślnie zarejestrowana w KSeF\npod numerem " + taken.ksefNumber),
          std::string::npos)
          << box.lastText();
    }
    EXPECT_EQ(InvoicesPosted(fake) - before, c.posted);
    EXPECT_EQ(Column(id, "ref"), taken.ksefNumber);
    EXPECT_EQ(Column(id, "sesh_no"), taken.sessionReference);
    EXPECT_EQ(Column(id, "digest"), KsefDigestOf(taken.xml));
    EXPECT_EQ(Column(id, "failure"), "<null>");
  }
}

// The program killed while KSeF holds its answer to the invoice, KSeF's
// duplicate check reporting nothing: started again, the invoice is one that
// may be in KSeF in the session it went in, and "Wyślij do KSeF" finds it
// there and records its KSeF number; KSeF holds it once. So too when its
// first request was refused for a session KSeF had ended and it went in a
// new one. Killed while its request had not reached KSeF, it is not found
// there and goes, once.
TEST_F(KsefWindowTest, AnInvoiceWhoseSendingWasKilledIsFoundAfterARestartAndNotSentAgain) {
  using kalder::testing::FakeKsef;
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  FakeKsef fake;
  fake.checkDuplicates = false;
  InstallKsefClientPort();
  fake.Install();
  fake.AddAuthorisationToken(kNip, kToken);
  const struct {
    const char* what;
    bool sessionEnded;  // the first request refused with 21180
    bool taken;         // KSeF did the work before the kill
  } cases[] = {
      {"killed while KSeF holds its answer", false, true},
      {"killed in a new session, KSeF ended the first", true, true},
      {"killed before KSeF had it", false, false},
  };
  int held = 0;
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++stored;
    const std::int32_t id = Store(invoicing_test::Invoice(
        CDate(2024, 3, 3 + stored), stored, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
    const std::string number = FullNumberOf(id);
    const auto inKsef = [&] {
      std::vector<FakeKsef::Invoice> found;
      for (const auto& invoice : fake.Invoices())
        if (invoice.invoiceNumber == number) found.push_back(invoice);
      return found;
    };
    bool refuse = c.sessionEnded;
    std::atomic<bool> arrived{false};  // the request not taken came
    fake.intercept = [&, taken = c.taken](const FakeKsef::Request& r) -> std::optional<FakeKsef::Response> {
      if (r.method != "POST" || r.target.find("/invoices") == std::string::npos) return std::nullopt;
      FakeKsef::Response answer;
      if (refuse) {
        refuse = false;
        answer.status = 400;
        answer.body =
            R"({"exception":{"exceptionDetailList":[{"exceptionCode":21180,)"
            R"("exceptionDescription":"Status sesji nie pozwala na wykonanie operacji"}]}})";
        return answer;
      }
      if (taken) return std::nullopt;
      // Unanswered, and nothing done, until the client goes.
      answer.status = 500;
      answer.delayMs = 60000;
      arrived = true;
      return answer;
    };
    if (c.taken) fake.HoldAnswers("POST", "/invoices", 1);
    kalder::testing::ChildProcess sending =
        kalder::testing::ChildProcess::Start([this, id](int) {
          CloseDatabasePool();  // the parent's connections were idle at the fork
          CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
          if (!window) return 2;
          window->Context().firm.token2 = kToken;
          ScopedMsgBoxAnswers box({IDOK});
          if (!window->Browser()->ShowDocument(id)) return 3;
          window->OnCommand(invcmd::kKsefSend);
          return 0;
        });
    bool waited = false;
    if (c.taken) {
      waited = fake.AwaitHeld(++held);
    } else {
      for (int i = 0; i < 3000 && !arrived; ++i) usleep(10000);
      waited = arrived;
    }
    sending.Kill();
    EXPECT_EQ(sending.Wait(), -SIGKILL);
    ASSERT_TRUE(waited);
    fake.intercept = nullptr;
    std::vector<FakeKsef::Invoice> before = inKsef();
    ASSERT_EQ(before.size(), c.taken ? 1u : 0u);
    // The session the request went in: the last one opened.
    const std::string session = fake.Sessions().back().referenceNumber;
    if (c.taken) {
      ASSERT_EQ(before[0].code, 200);
      EXPECT_EQ(before[0].sessionReference, session);
    }

    // The program started again on the folder.
    KsefConnectionManager::Instance().Close();
    ref.Release();
    CloseDatabasePool();
    OpenFirmDatabase(ref, firmId);
    db = ref.GetDatabase();
    EXPECT_EQ(Column(id, "sesh_no"), session);
    if (c.taken) {
      EXPECT_EQ(Column(id, "digest"), KsefDigestOf(before[0].xml));
    }
    EXPECT_EQ(Column(id, "ref"), "<null>");
    CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
    ASSERT_NE(window, nullptr);
    window->Context().firm.token2 = kToken;
    std::string told;
    {
      ScopedMsgBoxAnswers box({IDOK});
      ASSERT_TRUE(window->Browser()->ShowDocument(id));
      EXPECT_TRUE(window->Browser()->CurrentRow()->MayBeInKsef());
      window->OnCommand(invcmd::kKsefSend);
      told = box.lastText();
    }
    const std::vector<FakeKsef::Invoice> after = inKsef();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].code, 200);
    EXPECT_EQ(told, std::string(c.taken ? "KSeF ma już tę fakturę z wcześniejszej wysyłki, na którą "
                                          "nie dotarła jego odpowiedź; nie wysłano jej ponownie.\n\n"
                                        : "") +
                        "Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " +
                        after[0].ksefNumber);
    EXPECT_EQ(Column(id, "ref"), after[0].ksefNumber);
    EXPECT_EQ(Column(id, "sesh_no"), after[0].sessionReference);
    EXPECT_EQ(Column(id, "digest"), KsefDigestOf(after[0].xml));
    delete window;  // the next sending opens its own
  }
}

// A sending that cannot be put on disk goes nowhere: the database refuses
// the write (as a full disk does), or another workstation's sending of the
// invoice appeared since the list was read. Each is told and KSeF gets
// nothing; once the database takes the write, the invoice goes once. A
// request KSeF refused leaves the invoice as it was, not as one that may be
// in KSeF.
TEST_F(KsefWindowTest, AnInvoiceWhoseSendingCannotBePutOnDiskIsNotSent) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  kalder::testing::FakeKsef fake;
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  CInvoicesMDI* window = OpenWithProgramsClient(fake);
  ASSERT_NE(window, nullptr);
  // The last text told; meanwhile runs while the user reads the question
  // before the sending.
  const auto send = [&](const std::function<void()>& meanwhile = {}) {
    std::string told;
    const MsgBoxHandler previous = SetMsgBoxHandler([&](const MsgBoxRequest& r) {
      told = r.text;
      if (r.text.find("zostanie teraz wysłana") != std::string::npos && meanwhile) meanwhile();
      return IDOK;
    });
    EXPECT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kKsefSend);
    SetMsgBoxHandler(previous);
    return told;
  };

  Run("CREATE TRIGGER refuse BEFORE UPDATE OF sesh_no ON Invoice BEGIN SELECT RAISE(ABORT, "
      "'brak miejsca na dysku'); END");
  const std::string refused = send();
  EXPECT_EQ(refused.rfind("Nie udało się zapisać wysyłki faktury w bazie danych, więc faktury "
                          "nie wysłano do KSeF.\n",
                          0),
            0u)
      << refused;
  EXPECT_NE(refused.find("brak miejsca na dysku"), std::string::npos) << refused;
  EXPECT_EQ(InvoicesPosted(fake), 0);
  EXPECT_EQ(Column(id, "sesh_no"), "<null>");
  Run("DROP TRIGGER refuse");

  // KSeF refuses the request itself: the invoice is as it was.
  fake.intercept = [](const kalder::testing::FakeKsef::Request& r)
      -> std::optional<kalder::testing::FakeKsef::Response> {
    if (r.method != "POST" || r.target.find("/invoices") == std::string::npos) return std::nullopt;
    kalder::testing::FakeKsef::Response refusal;
    refusal.status = 400;
    refusal.body =
        R"({"exception":{"exceptionDetailList":[{"exceptionCode":21405,)"
        R"("exceptionDescription":"Błąd walidacji danych wejściowych."}]}})";
    return refusal;
  };
  EXPECT_EQ(send(),
            "KSeF nie przyjął faktury.\nPrzyczyna: Błąd walidacji danych wejściowych. (kod 21405).");
  fake.intercept = nullptr;
  EXPECT_EQ(Column(id, "sesh_no"), "<null>");
  EXPECT_EQ(Column(id, "time_sent"), "<null>");
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  EXPECT_FALSE(window->Browser()->CurrentRow()->AwaitingNumber());

  // Another workstation's sending, written while this one's user reads the
  // question.
  const std::string other = "20240320-SO-2000000000-ABCDEF0123-01";
  EXPECT_EQ(send([&] {
              Run("UPDATE Invoice SET sesh_no = ?, digest = 'aW5uZQ==', time_sent = "
                  "'2024-03-20 10:00:00' WHERE ID = ?",
                  {dao::Variant(other), dao::Variant(id)});
            }),
            "Stan wysyłki tej faktury do KSeF zmienił się w międzyczasie (mogła zostać wysłana z "
            "innego stanowiska), więc jej nie wysłano.\nSprawdź jej stan na odświeżonej liście.");
  EXPECT_EQ(InvoicesPosted(fake), 1);  // the one refused
  EXPECT_EQ(Column(id, "sesh_no"), other);
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  EXPECT_TRUE(window->Browser()->CurrentRow()->MayBeInKsef());

  Run("UPDATE Invoice SET sesh_no = NULL, digest = NULL, time_sent = NULL WHERE ID = ?",
      {dao::Variant(id)});
  window->Browser()->RefillRows();
  EXPECT_EQ(send().rfind("Faktura została pomyślnie zarejestrowana w KSeF", 0), 0u);
  ASSERT_EQ(fake.Invoices().size(), 1u);
  EXPECT_EQ(InvoicesPosted(fake), 2);
  EXPECT_EQ(Column(id, "ref"), fake.Invoices()[0].ksefNumber);
}

// The list of the session that may hold an invoice whose answer was lost
// cannot be read (a page that is no JSON, a continuation token that
// repeats): sending it again sends nothing and fetching its number records
// nothing. The list's failure is told once, and the send says why it did
// not go; once the list reads, the number is found.
TEST_F(KsefWindowTest, AnInvoiceWhoseSessionListCannotBeReadIsNotSentAgain) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  kalder::testing::FakeKsef fake;
  const ScopedKsefAnswerWait wait(1000);
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  CInvoicesMDI* window = OpenWithProgramsClient(fake);
  ASSERT_NE(window, nullptr);
  fake.LoseAnswers("POST", "/invoices", 1);
  {
    ScopedMsgBoxAnswers box({IDOK});
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kKsefSend);
  }
  const auto taken = fake.Invoices().back();
  const std::string session = taken.sessionReference;
  ASSERT_EQ(Column(id, "sesh_no"), session);
  const std::string digest = Column(id, "digest");
  const std::string lead = "Nie udało się odczytać z KSeF listy faktur sesji " + session + ": ";
  const std::string notSent =
      "Nie wysłano faktury: nie udało się sprawdzić, czy KSeF ma ją już z wcześniejszej wysyłki "
      "(sesja " +
      session + ").";
  const std::string notJson =
      lead +
      "odpowiedź na pytanie o stronę 2 nie jest obiektem JSON.\nOdpowiedział "
      "tak:\n<html>Bramka</html>";
  const std::string repeated =
      lead + "token kontynuacji podany na stronie 2 wskazuje stronę już odczytaną.";
  const std::string first = R"({"continuationToken":"a","invoices":[]})";
  struct Case {
    const char* what;
    std::vector<std::string> pages;  // the list's pages in turn, then its end
    int command;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"no JSON, sent again",
       {first, "<html>Bramka</html>"},
       invcmd::kKsefSend,
       {notJson, notSent}},
      {"no JSON, number fetched",
       {first, "<html>Bramka</html>"},
       invcmd::kKsefFetchNumber,
       {notJson}},
      {"token repeated, sent again", {first, first}, invcmd::kKsefSend, {repeated, notSent}},
      {"token repeated, number fetched", {first, first}, invcmd::kKsefFetchNumber, {repeated}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t asked = 0;
    fake.ScriptSessionList(session, [&] {
      kalder::testing::FakeKsef::Response page;
      page.body = asked < c.pages.size() ? c.pages[asked++] : R"({"invoices":[]})";
      return page;
    });
    ScopedMsgBoxAnswers box({IDOK});
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(c.command);
    std::vector<std::string> told;
    for (const MsgBoxRequest& m : box.asked()) told.push_back(m.text);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(InvoicesPosted(fake), 1);
    EXPECT_EQ(Column(id, "sesh_no"), session);
    EXPECT_EQ(Column(id, "ref"), "<null>");
    EXPECT_EQ(Column(id, "digest"), digest);
    EXPECT_EQ(Column(id, "failure"), "<null>");
  }
  fake.intercept = nullptr;
  ScopedMsgBoxAnswers box({IDOK});
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  window->OnCommand(invcmd::kKsefFetchNumber);
  EXPECT_EQ(box.lastText(),
            "Faktura została pomyślnie zarejestrowana w KSeF\npod numerem " + taken.ksefNumber);
  EXPECT_EQ(Column(id, "ref"), taken.ksefNumber);
  EXPECT_EQ(InvoicesPosted(fake), 1);
}

// An invoice sent by another application is recorded from the session the
// user names: without the session's receipt, by its list. A list that
// cannot be read is told once, not as a number the session lacks, and
// records nothing; once it reads, the invoice is recorded from it.
TEST_F(KsefWindowTest, AnInvoiceSentElsewhereIsRecordedOnlyFromASessionListThatReads) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  kalder::testing::FakeKsef fake;
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  CInvoicesMDI* window = OpenWithProgramsClient(fake);
  ASSERT_NE(window, nullptr);
  // The file KSeF holds, as this program writes it.
  {
    ScopedMsgBoxAnswers box({IDOK});
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kKsefSend);
  }
  const auto taken = fake.Invoices().back();
  ASSERT_EQ(Column(id, "ref"), taken.ksefNumber);
  fake.AddStoredInvoice(taken.ksefNumber, "2024-03-04", taken.xml);
  Run("UPDATE Invoice SET sesh_no = NULL, full_no = NULL, digest = NULL, ref = NULL, "
      "time_sent = NULL, time_done = NULL WHERE ID = " +
      std::to_string(id));
  window->Browser()->RefillRows();
  // The other application's session, which this program never saw.
  const std::string session = "20240307-SE-1A2B3C4D5E-0F1E2D3C4B-AA";
  bool readable = false;
  fake.ScriptSessionList(session, [&] {
    kalder::testing::FakeKsef::Response page;
    page.body = !readable
                    ? "<html>Bramka</html>"
                    : R"({"invoices":[{"invoiceNumber":")" + FullNumberOf(id) +
                          R"(","ksefNumber":")" + taken.ksefNumber + R"(","acquisitionDate":")" +
                          taken.acquiredAt + R"(","status":{"code":200,"description":"Sukces"}}]})";
    return page;
  });
  std::vector<std::string> told;
  std::string recordedMeanwhile;
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& d = dynamic_cast<RecoveryDlg&>(q);
    TypeInto(d, 8538, taken.ksefNumber.c_str());
    kalder::testing::ClickWidget(d.SessionEdit());
    kalder::testing::SendKey(d.SessionEdit(), Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(d.SessionEdit(), QString::fromStdString(session));
    {
      ScopedMsgBoxAnswers box;
      d.OnCommand(IDOK);
      for (const MsgBoxRequest& m : box.asked()) told.push_back(m.text);
    }
    recordedMeanwhile = Column(id, "sesh_no");
    readable = true;
    d.OnCommand(IDOK);
  }});
  ScopedMsgBoxAnswers box({IDYES});
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  window->OnCommand(invcmd::kKsefRecord);
  EXPECT_EQ(told, std::vector<std::string>{
                      "Nie udało się odczytać z KSeF listy faktur sesji " + session +
                      ": odpowiedź na pytanie o stronę 1 nie jest obiektem JSON.\nOdpowiedział "
                      "tak:\n<html>Bramka</html>"});
  EXPECT_EQ(recordedMeanwhile, "<null>");
  EXPECT_EQ(box.lastText(), "Pomyślnie dopisano informacje o wysyłce faktury");
  EXPECT_EQ(Column(id, "ref"), taken.ksefNumber);
  EXPECT_EQ(Column(id, "sesh_no"), session);
}

// KSeF's texts written with JSON's \u escapes are read as the characters
// they are: the refusal is shown and stored in Polish letters.
TEST_F(KsefWindowTest, ARefusalWrittenInEscapesIsShownAndStoredAsItsCharacters) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  kalder::testing::FakeKsef fake;
  fake.escapeNonAscii = true;
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  fake.rejectInvoiceNumber[FullNumberOf(id)] = {450, "Błąd weryfikacji"};
  CInvoicesMDI* window = OpenWithProgramsClient(fake);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers box({IDOK});
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  window->OnCommand(invcmd::kKsefSend);
  ASSERT_EQ(fake.Invoices().size(), 1u);
  EXPECT_EQ(box.lastText(),
            "Faktura została odrzucona przez KSeF.\nPrzyczyna: Błąd weryfikacji (kod 450)");
  EXPECT_EQ(Column(id, "failure"), "Błąd weryfikacji (kod 450)");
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
  const CorrectionDoc correction = StoreCorrectionOf(invoiceId);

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

// Printed before it is sent, an invoice is issued offline when the user says
// so: its FA file is kept, the printout carries KOD I captioned "OFFLINE"
// and KOD II captioned "CERTYFIKAT", signed with the firm's certificate (the
// openssl tool verifies it) and drawn as the codes of exactly those links;
// printed again it has the same file; sent, KSeF gets that file byte for
// byte, declared offline, and the receipt (UPO v4-3) shows it so; printed
// after, KOD I has the KSeF number and KOD II stays.
TEST_F(KsefWindowTest, AnInvoicePrintedBeforeItIsSentIsIssuedOfflineAndSentAsPrinted) {
  kalder::testing::FakeKsef fake;
  ASSERT_NO_FATAL_FAILURE(PrepareOfflineFirm(fake));
  const auto enrolled = fake.Enrollments();
  ASSERT_EQ(enrolled.size(), 1u);
  const std::int32_t id = StoreInvoiceOfToday(1);
  CInvoicesMDI* window = OpenWindowOfToday();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  {
    ScopedMsgBoxAnswers box({IDYES});
    window->OnCommand(invcmd::kPrintCurrent);
    ASSERT_EQ(box.asked().size(), 1u);
    EXPECT_NE(
        box.asked()[0].text.find("Czy wystawić ją w trybie offline24, z kodami QR na wydruku?"),
        std::string::npos);
    EXPECT_NE(box.asked()[0].text.find("najpóźniej " + KsefOffline24Deadline(today).Format(true)),
              std::string::npos)
        << box.asked()[0].text;
  }
  const std::string issued = Column(id, "fa_off");
  ASSERT_TRUE(kalder::testing::ValidateFaDocument(issued)) << issued;
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0].size(), 2u);
  const InvoiceQrCode kod1 = printed[0][0], kod2 = printed[0][1];
  const std::string hash = HashUrl(issued);
  EXPECT_EQ(kod1.link,
            "https://qr.ksef.mf.gov.pl/invoice/1234563218/" + LinkDate(today) + "/" + hash);
  EXPECT_EQ(kod1.caption, "OFFLINE");
  const std::string prefix = "https://qr.ksef.mf.gov.pl/certificate/Nip/1234563218/1234563218/" +
                             enrolled[0].serial + "/" + hash + "/";
  EXPECT_EQ(kod2.link.rfind(prefix, 0), 0u) << kod2.link;
  EXPECT_EQ(kod2.caption, "CERTYFIKAT");
  EXPECT_TRUE(OpensslVerifiesTheLink(enrolled[0].certificate, kod2.link)) << kod2.link;
  // The printout draws exactly these links, captioned.
  ASSERT_EQ(opened_.size(), 1u);
  const std::string pdf =
      kalder::testing::RunCommand("qpdf --qdf --object-streams=disable '" + opened_[0] + "' -");
  EXPECT_NE(pdf.find(QrModules(kod1.link)), std::string::npos);
  EXPECT_NE(pdf.find(QrModules(kod2.link)), std::string::npos);
  const std::string text = kalder::testing::RunCommand("pdftotext -layout '" + opened_[0] + "' -");
  EXPECT_NE(text.find("OFFLINE"), std::string::npos);
  EXPECT_NE(text.find("CERTYFIKAT"), std::string::npos);

  // Printed again: no question, the same file and KOD I.
  {
    ScopedMsgBoxAnswers box;
    window->OnCommand(invcmd::kPrintCurrent);
    for (const auto& r : box.asked()) ADD_FAILURE() << r.text;
  }
  EXPECT_EQ(Column(id, "fa_off"), issued);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[1][0].link, kod1.link);

  // Sent an hour later: a file written now would carry another time.
  clockNow += 3600;
  {
    ScopedMsgBoxAnswers box({IDOK});
    window->OnCommand(invcmd::kKsefSend);
    EXPECT_EQ(box.lastText().rfind("Faktura została pomyślnie zarejestrowana w KSeF", 0), 0u)
        << box.lastText();
  }
  const auto invoices = fake.Invoices();
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(invoices[0].xml, issued);
  EXPECT_TRUE(invoices[0].offline);
  const auto sent = fake.Requests("/v2/sessions/online/");
  ASSERT_FALSE(sent.empty());
  EXPECT_NE(sent.back().body.find("\"offlineMode\":true"), std::string::npos);
  EXPECT_EQ(Column(id, "digest"), KsefDigestOf(issued));
  EXPECT_EQ(Column(id, "ref"), invoices[0].ksefNumber);

  std::vector<std::string> shown;
  const auto oldShell = RecordShownFiles(shown);
  {
    ScopedMsgBoxAnswers box;
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kUpoShowHtml);
    window->OnCommand(invcmd::kPrintCurrent);
    for (const auto& r : box.asked()) ADD_FAILURE() << r.text;
  }
  platform::win::SetShellHandler(oldShell);
  ASSERT_EQ(shown.size(), 1u);
  for (const char* part :
       {"Urzędowe Poświadczenie Odbioru dokumentów elektronicznych", "<th>Kontekst: NIP</th>",
        "<td>1234563218</td>", "Przyjęte dokumenty (1)", "<td>offline</td>", "<td>02.02.2026</td>"})
    EXPECT_NE(shown[0].find(part), std::string::npos) << part << "\n" << shown[0];
  EXPECT_NE(shown[0].find("<td>" + invoices[0].ksefNumber + "</td>"), std::string::npos);
  ASSERT_EQ(printed.size(), 3u);
  ASSERT_EQ(printed[2].size(), 2u);
  EXPECT_EQ(printed[2][0].link, kod1.link);
  EXPECT_EQ(printed[2][0].caption, invoices[0].ksefNumber);
  EXPECT_EQ(printed[2][1].link.rfind(prefix, 0), 0u);
  KsefConnectionManager::Instance().Close();
  platform::net::SetTrustedCaFile({});
}

// An invoice changed after its offline printout is not sent: told, KSeF
// gets nothing. Printed again it is issued anew when the user says so (no:
// nothing printed), and then KSeF gets the new file. One printed from its
// dialog with changes not saved is told and not printed; unchanged, it is
// printed with the kept file's codes.
TEST_F(KsefWindowTest, AnInvoiceChangedAfterItsOfflinePrintoutIsToldAndSentOnlyWhenIssuedAnew) {
  kalder::testing::FakeKsef fake;
  ASSERT_NO_FATAL_FAILURE(PrepareOfflineFirm(fake));
  const std::int32_t id = StoreInvoiceOfToday(2);
  CInvoicesMDI* window = OpenWindowOfToday();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  {
    ScopedMsgBoxAnswers box({IDYES});
    window->OnCommand(invcmd::kPrintCurrent);
  }
  const std::string first = Column(id, "fa_off");
  ASSERT_FALSE(first.empty());
  Run("UPDATE Invoice SET Name = 'Inny Nabywca S.A.' WHERE ID = ?", {dao::Variant(id)});
  {
    ScopedMsgBoxAnswers box({IDOK});
    window->OnCommand(invcmd::kKsefSend);
    EXPECT_EQ(
        box.lastText().rfind("Faktura została zmieniona po wydrukowaniu w trybie offline24", 0), 0u)
        << box.lastText();
  }
  EXPECT_TRUE(fake.Invoices().empty());
  EXPECT_EQ(Column(id, "sesh_no"), "<null>");

  {
    ScopedMsgBoxAnswers box({IDNO});
    window->OnCommand(invcmd::kPrintCurrent);
    ASSERT_EQ(box.asked().size(), 1u);
    EXPECT_NE(box.asked()[0].text.find("Czy wystawić ją na nowo, z nowymi kodami?"),
              std::string::npos);
  }
  EXPECT_EQ(opened_.size(), 1u) << "no printout";
  EXPECT_EQ(Column(id, "fa_off"), first);
  {
    ScopedMsgBoxAnswers box({IDYES});
    window->OnCommand(invcmd::kPrintCurrent);
  }
  const std::string anew = Column(id, "fa_off");
  clockNow += 3600;
  EXPECT_NE(anew, first);
  EXPECT_NE(anew.find("Inny Nabywca S.A."), std::string::npos);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back()[0].link.substr(printed.back()[0].link.rfind('/') + 1), HashUrl(anew));

  // The invoice's dialog prints what is saved, and nothing unsaved.
  const std::size_t beforeDialog = printed.size();
  ScopedModalDriver driver(
      {[&](QDialog& q) {
        ScopedMsgBoxAnswers box;
        auto& d = dynamic_cast<CFakDlg&>(q);
        d.OnCommand(21);
        for (const auto& r : box.asked()) ADD_FAILURE() << r.text;
        TypeInto(d, 4804, " i Syn");
        const std::size_t before = printed.size();
        d.OnCommand(21);
        EXPECT_EQ(box.lastText().rfind("Faktura ma zmiany, których jeszcze nie zapisano.", 0), 0u)
            << box.lastText();
        EXPECT_EQ(printed.size(), before + 1);
        EXPECT_TRUE(printed.back().empty());
        d.EndDialog(IDCANCEL);
      }},
      5000);
  {
    ScopedMsgBoxAnswers box;
    window->OnCommand(invcmd::kEdit);
  }
  EXPECT_EQ(driver.timeouts(), 0);
  ASSERT_EQ(printed.size(), beforeDialog + 2);
  ASSERT_EQ(printed[beforeDialog].size(), 2u);
  EXPECT_EQ(printed[beforeDialog][0].link, printed[beforeDialog - 1][0].link);
  EXPECT_EQ(Column(id, "fa_off"), anew);

  {
    ScopedMsgBoxAnswers box({IDOK});
    ASSERT_TRUE(window->Browser()->ShowDocument(id));
    window->OnCommand(invcmd::kKsefSend);
  }
  const auto invoices = fake.Invoices();
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_EQ(invoices[0].xml, anew);
  KsefConnectionManager::Instance().Close();
  platform::net::SetTrustedCaFile({});
}

// A correction in KSeF carries on its printout the verification code of its
// file with its KSeF number under it.
TEST_F(KsefWindowTest, TheCorrectionPrintoutCarriesTheVerificationCodeOfItsNumber) {
  ASSERT_NO_FATAL_FAILURE(GiveTheFirmAnAddress());
  InstallKsefClientPort();
  const InvoiceQrSource installed = SetInvoiceQrSource(nullptr);
  SetInvoiceQrSource([&](const InvoiceQrRequest& request, std::vector<InvoiceQrCode>& codes) {
    const bool ok = installed(request, codes);
    printed.push_back(codes);
    return ok;
  });
  const std::int32_t invoiceId = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa księgowa", 1, 800, 0)}));
  const CorrectionDoc correction = StoreCorrectionOf(invoiceId);
  const std::string number = "1234563218-20240318-0100001AF629-5E";
  const std::string digest = "UtQp9Gpc51y+u3xApZjIjgkpZ01js+J8KflSPW8WzIE=";
  Run("UPDATE Invoice SET ref = ?, sesh_no = '20240318-SO-0000000001-00', digest = ?, "
      "time_sent = '2024-03-18 10:00:00', time_done = '2024-03-18 10:00:05' WHERE ID = ?",
      {dao::Variant(number), dao::Variant(digest), dao::Variant(correction.id)});
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  {
    ScopedMsgBoxAnswers box;
    ASSERT_TRUE(window->Browser()->ShowDocument(correction.id));
    window->OnCommand(invcmd::kPrintCurrent);
    for (const auto& r : box.asked()) ADD_FAILURE() << r.text;
  }
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_EQ(printed[0].size(), 1u);
  EXPECT_EQ(printed[0][0].link,
            "https://qr.ksef.mf.gov.pl/invoice/1234563218/18-03-2024/"
            "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE");
  EXPECT_EQ(printed[0][0].caption, number);
  ASSERT_EQ(opened_.size(), 1u);
  const std::string text = kalder::testing::RunCommand("pdftotext -layout '" + opened_[0] + "' -");
  EXPECT_NE(text.find(number), std::string::npos) << text;
}

}  // namespace

namespace ksef_window_token_test {

// Sending without the firm's invoicing token says where it is set.
TEST_F(KsefWindowTest, SendingWithoutATokenSaysWhereItIsSet) {
  const std::int32_t id =
      Store(invoicing_test::Invoice(CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa", 1, 100, 0)}));
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  window->Context().firm.token2.clear();
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  ScopedMsgBoxAnswers box;
  window->OnCommand(invcmd::kKsefSend);
  EXPECT_EQ(box.lastText(),
            "Firma nie ma przypisanego tokena do wystawiania faktur\nToken wpisuje się w danych firmy: Firmy ▸ "
            "Edycja... ▸ Fakturowanie ▸ KSeF: token fakturowania ▸ Token.");
  EXPECT_EQ(Column(id, "sesh_no"), "<null>");
}

}  // namespace ksef_window_token_test
