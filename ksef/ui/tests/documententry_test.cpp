// The KSeF number of document entry against the fake KSeF: the invoice shown
// and imported into the dialog, and the messages that stop the buttons.
#include <QLineEdit>
#include <QPushButton>

#include "baseui/ui/dialogs/ctrlid.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/window/docbrowser.h"
#include "ksef/net/ksefconnection.h"
#include "ksef/net/kseftime.h"
#include "ksef/testing/fakeksef.h"
#include "ksef/ui/ksefui.h"
#include "platform/net/http.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"

using kalder::testing::FakeKsef;
using kalder::testing::ScopedModalDriver;

namespace documententry_test {

// The digits of the NIP that MakeKsefFirm stores with dashes. The fake knows the token under this
// form, so the two must stay the same number.
constexpr const char* kFirmNip = "5260250274";
constexpr const char* kToken = "A1B2C3D4E5F60718293A4B5C6D7E8F90A1B2C3D4E5F60718293A4B5C6D7E8F90";
// The seller in the fixture invoice; the KSeF numbers made in the tests begin with it too.
constexpr const char* kSellerNip = "7740001454";

CAmount A(int zloty) { return CAmount::FromParts(zloty, 0); }

std::string Fixture(const std::string& name) {
  return kalder::testing::ReadFile(std::string(KALDER_SOURCE_DIR) + "/ksef/tests/data/" + name);
}

// QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the dialog
// take the number as typed by the user. A failed ASSERT here leaves only this helper, not the
// test.
void TypeKsefNumber(QWidget& d, const std::string& number) {
  auto* e = FindCtrlAs<QLineEdit>(&d, 8538);
  ASSERT_NE(e, nullptr);
  e->setText(QString::fromStdString(number));
  emit e->textEdited(e->text());
}

// A firm of NIP 526-025-02-74 keeping the tax book with VAT, its June 2023
// opened from the firm list, a fake KSeF for both environments, the files the
// program would open for the user recorded.
class KsefDocumentEntry : public DocUiTest {
 protected:
  KsefDocumentEntry() {
    InstallDocumentsUi();
    InstallKsefUi();
    fake_.Install();
    fake_.AddAuthorisationToken(kFirmNip, kToken);
    // 1709631667 is 2024-03-05 09:41:07 UTC. The client's clock below is set to the same second,
    // so the two must be changed together.
    fake_.clock = [] { return std::int64_t{1709631667}; };  // KSeF's clock agrees
    oldClock_ = SetKsefClock({[] { return std::int64_t{1709631667}; },
                              [] { return std::uint64_t{50'000'000}; }, [](int) {}});
    oldShell_ = platform::win::SetShellHandler(
        [this](const std::string&, const std::string& file, const std::string&, const std::string&) {
          // Keeps the content and not the path, read at once, so the checks do not depend on the
          // file still being there later.
          shown_.push_back(kalder::testing::ReadFile(file));
          return platform::win::kShellOk;
        });
  }
  ~KsefDocumentEntry() override {
    // Closed first, while the fake, a member destroyed after this body, still exists and the
    // test's clock is still set. The shell handler must go as well, because it captures this
    // fixture.
    KsefConnectionManager::Instance().Close();
    platform::win::SetShellHandler(oldShell_);
    SetKsefClock(oldClock_);
    platform::net::SetTrustedCaFile({});
  }

  std::int32_t MakeKsefFirm(const std::string& token) {
    const std::int32_t id = MakeFirm("Biuro Kappa", "526-025-02-74");
    // token1 is the accounting module's reading token, the one document entry uses; the invoicing
    // token is token2.
    SetFirm(id, [&](FirmRecord& f) { f.token1 = token; });
    return id;
  }
  // Changes the stored firm as another workstation would: no window hears of it.
  template <class F>
  void SetFirm(std::int32_t id, F change) {
    FirmRecord firm;
    ASSERT_TRUE(firm.Load(id));
    change(firm);
    ASSERT_TRUE(firm.Save());
  }

  CFrmDocuments* OpenJune(std::int32_t firmId) { return OpenThroughFirmList(firmId, 2023, 6); }

  FakeKsef fake_;
  std::vector<std::string> shown_;
  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};

 private:
  KsefClock oldClock_;
  platform::win::ShellHandler oldShell_;
};

// One dialog goes through two failed imports, the two views and a successful import, so the import
// that works also shows that the failures left nothing behind.
TEST_F(KsefDocumentEntry, ImportFillsTheDialogFromTheInvoiceAndAFailedOneChangesNothing) {
  const std::int32_t firm = MakeKsefFirm(kToken);
  const std::string june = FakeKsef::MakeKsefNumber(kSellerNip, "20230605", 1);
  const std::string july = FakeKsef::MakeKsefNumber(kSellerNip, "20230705", 2);
  const std::string unknown = FakeKsef::MakeKsefNumber(kSellerNip, "20230605", 3);
  const std::string xml = Fixture("fa1_purchase.xml");
  // The same XML is stored under both numbers, so only the number and its date set the July
  // invoice apart from the June one. The number ending the list above is never stored, which makes
  // KSeF refuse it.
  fake_.AddStoredInvoice(june, "2023-06-05", xml);
  fake_.AddStoredInvoice(july, "2023-07-05", xml);
  CFrmDocuments* window = OpenJune(firm);
  ASSERT_NE(window, nullptr);

  ScopedMsgBoxAnswers answers;
  // This body does not run here but inside OnCommand(40980) further down, while the modal dialog
  // is open.
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& d = dynamic_cast<DocDlg&>(q);
    auto* name = FindCtrlAs<QLineEdit>(&d, 1709);
    name->setText(QStringLiteral("Wpisany kontrahent"));
    emit name->textEdited(name->text());

    // An invoice KSeF does not give, and one of another month whose
    // question is cancelled: the dialog keeps what was typed.
    struct Failure {
      std::string number;
      // 0 when the message expects no choice, so no answer is queued; a queued answer that nobody
      // took would be left for a later message.
      int answer;
      std::string message;
    };
    for (const Failure& f :
         {Failure{unknown, 0,
                  "KSeF nie udostępnił faktury.\nPrzyczyna: Faktura o podanym identyfikatorze nie "
                  "istnieje (kod 21164)."},
          Failure{july, IDCANCEL, "Faktura powinna być zarejestrowana w "}}) {
      if (f.answer) answers.Push(f.answer);
      TypeKsefNumber(d, f.number);
      d.OnCommand(8541);
      // Only the beginning is compared, since the question about the month goes on after the
      // expected text.
      EXPECT_EQ(answers.lastText().substr(0, f.message.size()), f.message);
      EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 1709)->text(), QStringLiteral("Wpisany kontrahent"));
      EXPECT_TRUE(FindCtrlAs<QLineEdit>(&d, 1134)->text().isEmpty());
      EXPECT_TRUE(FindCtrlAs<QLineEdit>(&d, 1033)->text().isEmpty());
      EXPECT_TRUE(d.Data().payments.empty());
      EXPECT_EQ(d.Data().rows[vatrow::kBasic].net, CAmount());
    }

    // The invoice's page and its XML.
    TypeKsefNumber(d, june);
    // 8539 shows the invoice as a page and 8540 its XML, so the order of the two commands fixes
    // the order in shown_. The XML must come through byte for byte.
    d.OnCommand(8539);
    d.OnCommand(8540);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_NE(shown_[0].find("Hurtownia Papieru Sp. z o.o."), std::string::npos) << shown_[0];
    EXPECT_EQ(shown_[1], xml);

    d.OnCommand(8541);
    const EntryData& e = d.Data();
    EXPECT_EQ(e.nip, kSellerNip);
    EXPECT_EQ(e.name, "Hurtownia Papieru Sp. z o.o.");
    EXPECT_EQ(e.address, "09-400 Płock, Długa 5 m.3");
    EXPECT_EQ(e.number, "FV 77/06/2023");
    EXPECT_EQ(e.ksefNumber, june);
    EXPECT_EQ(e.eventDay, 5);
    EXPECT_EQ(e.paymentTerm.date, MakePackedDate(2023, 6, 19));
    EXPECT_EQ(e.currency, "PLN");
    // Purchase of other expenses, in the book and the VAT register.
    EXPECT_TRUE(e.p.toBook && e.p.toVat);
    EXPECT_EQ(e.p.group, 4);
    struct Row {
      int row;
      int net, vat, gross;
    };
    // Each row must add up: 200 + 46 (23%) = 246 and 50 + 4 (8%) = 54. Together they give the 300
    // expected below as the stored document's gross total.
    for (const Row& r : {Row{vatrow::kBasic, 200, 46, 246}, Row{vatrow::kReduced, 50, 4, 54}}) {
      EXPECT_EQ(e.rows[r.row].net, A(r.net)) << r.row;
      EXPECT_EQ(e.rows[r.row].vat, A(r.vat)) << r.row;
      EXPECT_EQ(e.rows[r.row].gross, A(r.gross)) << r.row;
    }
    ASSERT_EQ(e.payments.size(), 2u);
    EXPECT_EQ(e.payments[0].amount, A(100));
    EXPECT_EQ(e.payments[1].date, MakePackedDate(2023, 6, 20));
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 1709)->text(), QStringLiteral("Hurtownia Papieru Sp. z o.o."));
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 8538)->text().toStdString(), june);
    EXPECT_TRUE(d.IsModified());

    // OK stores the document and the series counts it; Cancel then ends the dialog, so that the
    // command which opened it can return.
    d.OnCommand(IDOK);
    EXPECT_EQ(d.Series()->Count(), 1) << answers.lastText();
    d.OnCommand(IDCANCEL);
  }});
  window->OnCommand(40980);
  // Without this check the test could pass its dialog part unseen if the dialog never opened,
  // since the expectations above live in the driver's body.
  EXPECT_EQ(driver.runs().size(), 1u);

  window->Browser()->ShowFirst();
  ASSERT_TRUE(window->Browser()->HasRows());
  const DocRecord& stored = window->Browser()->Current();
  EXPECT_EQ(stored.ref, june);
  EXPECT_EQ(stored.GetNumber(), "FV 77/06/2023");
  EXPECT_EQ(stored.GrossTotal(), A(300));
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM doc_pay"), 2);
  // One session served every download; the token was never shown.
  EXPECT_EQ(fake_.Count("/v2/auth/ksef-token"), 1);
  // One download per command: the unknown number, the July invoice, the page, the XML and the
  // import make 5. The June invoice is thus fetched three times, once for each use.
  EXPECT_EQ(fake_.Count("/v2/invoices/ksef/"), 5);
  for (const MsgBoxRequest& m : answers.asked()) EXPECT_EQ(m.text.find(kToken), std::string::npos);
}

// Each case presses "zob. HTML" and then "Import" and compares the messages in that order: a firm
// without a token, one switched to demo before the dialog opens, and one switched while it is
// open.
TEST_F(KsefDocumentEntry, TheButtonsStopWithTheirMessagesBeforeAnyRequest) {
  const std::string designed =
      "Nie można wykonać operacji, bo ktoś zmienił w danych firmy środowisko KSeF na przedprodukcyjne "
      "(tj. demo).\nPozamykaj (i otwórz ponownie jeśli potrzeba) okna-tabele dokumentów tej firmy.";
  // Told when the change is first noticed by re-reading the firm. That reading also gives the
  // record the stored flag, so in the last case the second button already meets a record set to
  // demo and tells the other text.
  const std::string client =
      "Ktoś inny zmienił środowisko KSeF dla modułu księgowego na demo.\nTrzeba odświeżyć okno-tabelę "
      "dokumentów zanim wykona się w nim jakąkolwiek operację związaną z KSeF.";
  const std::string noToken = "Firma nie ma przypisanego tokena do przeglądania faktur\nToken wpisuje się w danych firmy: Firmy ▸ Edycja... ▸ Identyfikacja ▸ KSeF: token księgowości ▸ Token.";
  enum class Switch { Never, BeforeTheDialog, WhileItIsOpen };
  struct Case {
    const char* token;
    Switch toDemo;
    std::vector<std::string> messages;  // of "zob. HTML", then "Import"
  };
  // Well formed but never stored in the fake: the buttons have to stop before KSeF is asked, so it
  // must not matter whether the invoice exists.
  const std::string number = FakeKsef::MakeKsefNumber(kSellerNip, "20230605", 1);
  for (const Case& c : {Case{"", Switch::Never, {noToken, noToken}},
                        Case{kToken, Switch::BeforeTheDialog, {designed, designed}},
                        Case{kToken, Switch::WhileItIsOpen, {client, designed}}}) {
    // A new firm for each case, so the demo flag set in one case does not carry over to the next.
    const std::int32_t firm = MakeKsefFirm(c.token);
    CFrmDocuments* window = OpenJune(firm);
    ASSERT_NE(window, nullptr);
    // The window is already open with the production flag, and the change goes straight to the
    // database, so the window still holds the old environment when the dialog starts.
    if (c.toDemo == Switch::BeforeTheDialog) SetFirm(firm, [](FirmRecord& f) { f.demo1 = 1; });
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& d = dynamic_cast<DocDlg&>(q);
      if (c.toDemo == Switch::WhileItIsOpen) SetFirm(firm, [](FirmRecord& f) { f.demo1 = 1; });
      TypeKsefNumber(d, number);
      d.OnCommand(8539);
      d.OnCommand(8541);
      EXPECT_TRUE(FindCtrlAs<QLineEdit>(&d, 1709)->text().isEmpty());
      EXPECT_TRUE(d.Data().payments.empty());
      d.OnCommand(IDCANCEL);
    }});
    window->OnCommand(40980);
    std::vector<std::string> told;
    // Messages unrelated to KSeF are dropped, so the comparison covers the order and number of the
    // KSeF ones without depending on what else the dialog may ask.
    for (const MsgBoxRequest& m : answers.asked())
      if (m.text.find("KSeF") != std::string::npos || m.text == noToken) told.push_back(m.text);
    EXPECT_EQ(told, c.messages) << c.token << static_cast<int>(c.toDemo);
  }
  // Counted over the three cases together. The prefix is the root of the fake's paths, so even
  // signing in to a session would be noticed, not just the download of an invoice.
  EXPECT_EQ(fake_.Count("/v2"), 0);
  EXPECT_TRUE(shown_.empty());
}

}  // namespace documententry_test
