// The web-portal upload and settings dialogs and the debt-exchange box, with
// pictures of them (gallery/ in the build folder).
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/editbtn.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "platform/net/http.h"
#include "platform/net/testing/localhttpsserver.h"
#include "platform/win/profile.h"
#include "platform/win/shell.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/tests/apptest.h"
#include "shell/ui/web/dubiexbox.h"
#include "shell/ui/web/uploaddlg.h"
#include "shell/users/loginsecurity.h"
#include "shell/web/dubiex.h"
#include "shell/web/producedfiles.h"

namespace {

using kalder::testing::LocalHttpsServer;
using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;
using kalder::testing::TypeText;

QString GalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/shell-") + name + QStringLiteral(".png");
}

class PortalUiTest : public AppTest {
 protected:
  // AppTest::SetUp comes first because it clears the data folder and sets loginSecurity to 1; the
  // lines after it point the program at the new database and turn logins off. The list of produced
  // files outlives a test, so it is emptied here and again in TearDown.
  void SetUp() override {
    AppTest::SetUp();
    folder_ = MakeDatabase();
    SetDatabaseFolder(folder_);
    SetDatabaseIniPath(folder_);
    TheAppState().dataFolder = folder_;
    TheAppState().loginSecurity = 0;
    TheProducedFiles().Clear();
  }
  void TearDown() override {
    TheProducedFiles().Clear();
    AppTest::TearDown();
  }

  // Reads back from the file what a dialog stored in the "upload" section. A missing key gives an
  // empty string, so a value that was never written fails the comparison.
  std::string Ini(const char* key) {
    return platform::win::GetPrivateProfileString("upload", key, "", folder_ + "/database.ini");
  }

  std::string folder_;
};

// Runs the whole upload against a local server: the dialog proposes a produced file, the user
// picks another from disk, gives a description and sends it. The checks after ShowUploadDialog
// look at the request the server received and at the reply shown to the user.
TEST_F(PortalUiTest, TheUploadOffersTheFirmsFilesAndSendsTheChosenOne) {
  LocalHttpsServer server([](const LocalHttpsServer::Request&) {
    LocalHttpsServer::Response r;
    r.body = "OK";
    return r;
  });
  // The upload goes over HTTPS to the local server, so that server's CA file must be in force
  // before the dialog sends anything. The earlier setting is put back at the end for the tests
  // that follow.
  const std::string previousCa = platform::net::SetTrustedCaFile(server.caFile());
  for (const auto& [key, value] : {std::pair<const char*, std::string>{"server", server.hostPort()},
                                   {"dir", "/portal/"},
                                   {"key", "0123abcd"}})
    platform::win::WritePrivateProfileString("upload", key, value.c_str(),
                                             folder_ + "/database.ini");
  // The name has a dot of its own, so only a split at the last dot gives "Deklaracja VAT.7" and
  // "pdf", as checked below.
  const std::string chosen = dir.file("Deklaracja VAT.7.pdf");
  kalder::testing::WriteFile(chosen, "%PDF");
  // Two files are added under 0 and one under 1, all with 12. The dialog is opened for 0 and 12,
  // so it lists two, with VAT-7, the last one added, selected.
  AddProducedFile(0, 12, dir.file("pit4r.pdf"), "PIT-4R (wypełniony formularz PDF)", "PIT4R");
  AddProducedFile(1, 12, dir.file("pit36.pdf"), "PIT-36 właściciela", "PIT36");
  AddProducedFile(0, 12, dir.file("vat7.pdf"), "VAT-7 za styczeń", "VAT7");

  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    auto& upload = dynamic_cast<CUploadDlg&>(d);
    EXPECT_EQ(QStringLiteral("Załaduj dokument do Witryny (NIP 526-025-02-74)"), d.windowTitle());
    ASSERT_EQ(2, upload.Description()->count()) << "the owner's file is not offered";
    EXPECT_EQ(QStringLiteral("VAT-7 za styczeń"), upload.Description()->currentText());
    EXPECT_EQ(QString::fromStdString(dir.file("vat7.pdf")), upload.FileButton()->text());
    RenderToPng(&d, GalleryPath(QStringLiteral("upload")));
    // The click opens the file dialog inside this one, and the second pushed step answers it. The
    // next line runs only once that inner dialog has closed with the chosen file.
    upload.FileButton()->click();  // another file
    EXPECT_EQ(QString::fromStdString(chosen), upload.FileButton()->text());
    EXPECT_EQ("Deklaracja VAT.7", upload.name);
    EXPECT_EQ("pdf", upload.extension);
    // With the description empty, accept shows a message and leaves the dialog open, which is why
    // it can be called again below.
    upload.Description()->setEditText(QString());
    d.accept();
    EXPECT_EQ("Trzeba podać opis dokumentu", answers.lastText());
    upload.Description()->setEditText(QStringLiteral("Deklaracja za styczeń"));
    d.accept();
  });
  driver.Push([&](QDialog& d) {
    auto& files = dynamic_cast<QFileDialog&>(d);
    files.selectFile(QString::fromStdString(chosen));
    // QFileDialog declares accept as protected; through the QDialog base the same virtual function
    // can be called.
    static_cast<QDialog&>(files).accept();
  });
  ShowUploadDialog(0, 12, "526-025-02-74");
  EXPECT_EQ(0, driver.unexpected());
  ASSERT_EQ(1u, server.requests().size());
  // Spaces become "+" and "ń" becomes %F1, one byte of a Central European code page; UTF-8 would
  // give %C5%84.
  EXPECT_NE(std::string::npos, server.requests()[0].target.find(
                                   "fname=Deklaracja+VAT.7&ext=pdf&descr=Deklaracja+za+stycze%F1"));
  EXPECT_EQ("\nOK\n", answers.lastText());
  platform::net::SetTrustedCaFile(previousCa);
}

TEST_F(PortalUiTest, ThePortalSettingsAreCheckedAndAlwaysSecure) {
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    // The secure box is checked and disabled, so the user cannot turn it off, and "1" is stored
    // for it although this test never touches it.
    auto* secure = FindCtrlAs<QCheckBox>(&d, 7445);
    EXPECT_TRUE(secure->isChecked());
    EXPECT_FALSE(secure->isEnabled());
    EXPECT_TRUE(FindCtrlAs<QCheckBox>(&d, 7444)->isChecked()) << "chunked when not set";
    auto* key = FindCtrlAs<QLineEdit>(&d, 7441);
    auto* server = FindCtrlAs<QLineEdit>(&d, 7442);
    server->setText(QStringLiteral("witryna.example.pl"));
    // Entered without slashes, the folder is stored as "/portal/".
    FindCtrlAs<QLineEdit>(&d, 7443)->setText(QStringLiteral("portal"));
    key->setFocus();
    // The key is typed as keystrokes. Seven characters are refused and the dialog stays open; the
    // added "d" makes eight, and the capitals ABC arrive as abc.
    TypeText(key, QStringLiteral("0123ABC"));
    d.accept();
    EXPECT_EQ("Trzeba podać 8-znakowy klucz", answers.lastText());
    EXPECT_TRUE(d.isVisible());
    TypeText(key, QStringLiteral("d"));
    EXPECT_EQ(QStringLiteral("0123abcd"), key->text());
    RenderToPng(&d, GalleryPath(QStringLiteral("witryna")));
    d.accept();
  });
  frame.OnCommand(cmd::kPortal);
  ASSERT_EQ(1u, driver.runs().size());
  EXPECT_EQ(IDOK, driver.runs()[0].result);
  EXPECT_EQ("/portal/", Ini("dir"));
  EXPECT_EQ("0123abcd", Ini("key"));
  EXPECT_EQ("1", Ini("secure"));
  EXPECT_EQ("1", Ini("chunked"));
}

TEST_F(PortalUiTest, TheDebtBoxAsksOnlyWhenAnInvoiceIsSaved) {
  std::vector<std::string> opened;
  // Catches the addresses the box would open, so the test starts no browser and can count them.
  auto previousShell = platform::win::SetShellHandler(
      [&](const std::string&, const std::string& file, const std::string&, const std::string&) {
        opened.push_back(file);
        return platform::win::kShellOk;
      });
  const QString message = QStringLiteral(
      "Firma ma dług wartości 1 234,56 zł wystawiony na sprzedaż na Dubiex.\n2 wierzytelności");
  for (bool forInvoice : {false, true}) {
    DubiexMsgBox box(message, QStringLiteral("https://dubiex.example/d/1"), forInvoice);
    // The box is prepared but not run, so it is never on screen. The checks therefore ask
    // isHidden, which tells of a control's own state; isVisible would be false for all of them.
    ASSERT_TRUE(box.PrepareDialog());
    EXPECT_EQ(forInvoice, !box.Button(IDOK)->isHidden());
    EXPECT_EQ(forInvoice, !FindCtrl(&box, 6413)->isHidden());
    EXPECT_EQ(forInvoice ? QStringLiteral("&Nie") : QStringLiteral("OK"),
              box.Button(IDCANCEL)->text());
    EXPECT_EQ(message, FindCtrlAs<QLabel>(&box, 6412)->text());
    // One click in each of the two passes, hence the same address twice in opened.
    box.Button(6414)->click();
    RenderToPng(&box, GalleryPath(forInvoice ? QStringLiteral("dubiex-invoice")
                                             : QStringLiteral("dubiex")));
  }
  EXPECT_EQ((std::vector<std::string>{"https://dubiex.example/d/1", "https://dubiex.example/d/1"}),
            opened);
  // The lookup reaches the box through its seam.
  ScopedModalDriver driver(
      {[](QDialog& d) { dynamic_cast<DubiexMsgBox&>(d).Button(IDOK)->click(); }});
  LocalHttpsServer server([](const LocalHttpsServer::Request&) {
    LocalHttpsServer::Response r;
    r.body =
        "<env:Envelope "
        "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><item><status>2</status>"
        "<suma>10 zł</suma></item></env:Body></env:Envelope>";
    return r;
  });
  const std::string previousCa = platform::net::SetTrustedCaFile(server.caFile());
  SetMachineIniString(kDubiexSection, kDubiexHostKey, server.hostPort().c_str());
  SetMachineIniString(kDubiexSection, kDubiexApiKey, "TestKey1");
  // The pushed step presses IDOK, the button present only for an invoice, and the lookup then
  // returns false to its caller.
  EXPECT_FALSE(CheckDebtorNip("5260250274", true)) << "\"&Tak\": the payment form is to change";
  EXPECT_EQ(1u, driver.runs().size());
  platform::net::SetTrustedCaFile(previousCa);
  platform::win::SetShellHandler(previousShell);
}

}  // namespace
