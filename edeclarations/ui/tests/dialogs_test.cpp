// The signing, authorisation, trusted-profile and attachment dialogs driven
// through the core calls that show them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "base/app/desktop.h"
#include "base/settings/profiles.h"
#include "base/text/utf8.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/testing/uiactions.h"
#include "edeclarations/attachments/justification.h"
#include "edeclarations/auth/authdata.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/signing/trustedprofile.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/ui/attachmentdlgs.h"
#include "edeclarations/ui/authdlg.h"
#include "edeclarations/ui/certdlg.h"
#include "edeclarations/ui/edekdlg.h"
#include "edeclarations/ui/epuapdlg.h"
#include "edeclarations/ui/justificationedit.h"
#include "edeclarations/ui/tests/edekuitest.h"
#include "platform/crypto/pkcs12.h"
#include "platform/win/fileupdate.h"
#include "shell/app/appstate.h"

namespace {

using kalder::testing::ScopedModalDriver;

class DialogsTest : public EdekUiTest {
 protected:
  void SetUp() override {
    GetProgramSettings().saveIncomes = 1;
    InstallSigningDialogs();
    InstallAuthorizationDialogs();
    InstallTrustedProfileDialogs();
    GetProgramSettings().cryptoki = 0;
  }
  void TearDown() override {
    SetCertificateChooser({});
    SetPinAsker({});
    SetAuthorizationAsker({});
    SetIncomesEditor({});
    SetSignatureTypeAsker({});
    SetTrustedProfileDialog({});
  }
  TestQualifiedPki pki;
};

TEST_F(DialogsTest, TheCertificateDialogChecksThePinBeforeItCloses) {
  pki.Store("jan.p12", "1234");
  struct Step {
    QString pin;
    const char* message;  // "" closes
  } steps[] = {
      {"123", "Jeśli pole PIN jest niepuste, to musi zawierać przynajmniej 4 znaki"},
      {"9999", "Błędny PIN"},
      {"1234", ""},
  };
  std::string pin;
  bool seenLabel = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz certyfikat do podpisania dokumentu"));
    seenLabel =
        FindCtrlAs<QLabel>(&d, 1227)->text() == QStringLiteral("&PIN (trzeba podać teraz):");
    auto* combo = FindCtrlAs<QComboBox>(&d, 1223);
    EXPECT_EQ(combo->count(), 1);
    // Nothing typed while the PIN is needed now.
    messages.clear();
    PressOk(d);
    EXPECT_EQ(LastMessage(), "Trzeba podać PIN teraz");
    for (const Step& s : steps) {
      messages.clear();
      SetText(d, 1228, s.pin);
      PressOk(d);
      if (*s.message) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(LastMessage(), s.message);
      }
    }
  }});
  const std::optional<SigningCertificate> cert = ChooseSigningCertificate(pin, true, true);
  ASSERT_TRUE(cert.has_value());
  EXPECT_TRUE(seenLabel);
  EXPECT_EQ(pin, "1234");
  EXPECT_EQ(cert->subject, "Jan Kowalski");
  EXPECT_EQ(GetUserIniString("Settings", "Cert", ""), CertificateSettingKey(*cert));
}

TEST_F(DialogsTest, ThePinDialogWarnsOfAnUnknownRootAndRetriesAWrongPin) {
  pki.Store("jan.p12", "1234");
  const std::vector<SigningCertificate> store = ListStoreCertificates();
  ASSERT_EQ(store.size(), 1u);
  for (bool qualified : {false, true}) {
    int checks = 0;
    std::string pin;
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(FindCtrl(&d, 1231)->isVisible(), !qualified);
      EXPECT_EQ(FindCtrlAs<QLabel>(&d, 1224)->text(), QStringLiteral("Jan Kowalski"));
      for (const char* typed : {"", "12", "0000", "4321"}) {
        SetText(d, 1228, QString::fromUtf8(typed));
        PressOk(d);
      }
    }});
    EXPECT_TRUE(AskPin(
        store[0], qualified,
        [&](const std::string& p) {
          ++checks;
          if (p == "4321") return true;
          MsgBox("Błędny PIN");
          return false;
        },
        pin));
    EXPECT_EQ(pin, "4321");
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Trzeba podać PIN", "PIN musi mieć przynajmniej 4 znaki",
                                        "Błędny PIN"}));
    messages.clear();
  }
}

TEST_F(DialogsTest, AuthorisationDataAskTheMissingBirthDateAndAPositiveIncome) {
  PackedDate birth = 0;
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_TRUE(FindCtrl(&d, 2145)->isVisible());  // the date combo takes the text's place
    EXPECT_FALSE(FindCtrl(&d, 2144)->isVisible());
    EXPECT_TRUE(FindCtrl(&d, 2148)->isVisible());  // -1: "tzn. nieznany"
    auto* income = FindCtrlAs<CNumEdit>(&d, 2146);
    EXPECT_EQ(income->GetAmount(), CAmount::FromParts(-1, 0));
    PressOk(d);
    EXPECT_EQ(LastMessage(), "Niepoprawna data");
    FindCtrlAs<CDateCombo>(&d, 2145)->SetDate(CDate(MakePackedDate(1980, 1, 1)));
    PressOk(d);
    EXPECT_EQ(LastMessage(), "Przychód nie może być ujemny");
    income->SetAmount(CAmount::FromParts(12345, 6000));
    EXPECT_FALSE(FindCtrl(&d, 2148)->isVisible());
    PressOk(d);
  }});
  const CAmount amount =
      AskAuthorizationData(false, "", "80010112345", "Jan", "Kowalski", birth, 2022);
  EXPECT_EQ(amount, CAmount::FromParts(12345, 6000));
  EXPECT_EQ(birth, MakePackedDate(1980, 1, 1));
  // The amount entered is kept for the next time.
  EXPECT_EQ(LoadPriorYearIncomes("", "80010112345")[2022], CAmount::FromParts(12345, 6000));
}

TEST_F(DialogsTest, TheIncomesDialogOffersEveryYearFrom2010ToLastYear) {
  SavePriorYearIncome("5260250274", "80010112345", 2015, CAmount::FromParts(1000, 0));
  ScopedModalDriver driver({[&](QDialog& d) {
    const int years = LastIncomeYear() - kFirstIncomeYear + 1;
    for (int i = 0; i < years; ++i) ASSERT_NE(FindCtrlAs<CNumEdit>(&d, 1770 + i), nullptr) << i;
    EXPECT_EQ(FindCtrl(&d, 1770 + years), nullptr);
    auto* y2015 = FindCtrlAs<CNumEdit>(&d, 1775);
    EXPECT_EQ(y2015->GetAmount(), CAmount::FromParts(1000, 0));
    EXPECT_EQ(FindCtrlAs<CNumEdit>(&d, 1770)->GetAmount(), CAmount::FromParts(-1, 0));
    y2015->SetAmount(CAmount::FromParts(-1, 0));
    FindCtrlAs<CNumEdit>(&d, 1771)->SetAmount(CAmount::FromParts(500, 0));
    PressOk(d);
  }});
  EditPriorYearIncome("526-025-02-74", "80010112345");
  for (const char* nip : {"5260250274", ""}) {
    const std::map<int, CAmount> incomes = LoadPriorYearIncomes(nip, nip[0] ? "" : "80010112345");
    EXPECT_EQ(incomes.at(2015), CAmount::FromParts(-1, 0));
    EXPECT_EQ(incomes.at(2011), CAmount::FromParts(500, 0));
  }
}

TEST_F(DialogsTest, TheTrustedProfileDialogTakesBackTheSignedFileOnly) {
  kalder::testing::TempDir folders;
  setenv("XDG_DOCUMENTS_DIR", folders.file("Dokumenty").c_str(), 1);
  setenv("XDG_DOWNLOAD_DIR", folders.path().c_str(), 1);
  XmlElemRef doc = XmlElemRef::New("Deklaracja");
  doc.AddChildText("P_1", "Żółw");
  const std::string wrong = folders.file("inny.xml");
  kalder::testing::WriteFile(wrong,
                             "<Deklaracja><P_1>Żaba</P_1><ds:Signature "
                             "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"/></Deklaracja>");
  const std::string right = folders.file("podpisany.xml");
  const std::string signedBytes =
      "<?xml version=\"1.0\"?>\n<Deklaracja><P_1>Żółw</P_1><ds:Signature "
      "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignatureValue>AA==</ds:SignatureValue>"
      "</ds:Signature></Deklaracja>\n";
  kalder::testing::WriteFile(right, signedBytes);
  std::string written;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto* drag = FindCtrlAs<DragEdit>(&d, 7642);
    written = drag->text().toStdString();
    EXPECT_TRUE(std::filesystem::exists(written));
    std::unique_ptr<QMimeData> mime(drag->MakeMimeData());
    ASSERT_EQ(mime->urls().size(), 1);
    EXPECT_EQ(mime->urls()[0], QUrl::fromLocalFile(drag->text()));
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 7643)->text().toStdString(),
              folders.file("InitUpload.xml"));
    SetText(d, 7643, QString::fromStdString(wrong));
    PressOk(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(LastMessage(), "Wskazany plik nie zgadza się z tym, który miał być podpisany");
    SetText(d, 7643, QString::fromStdString(right));
    PressOk(d);
  }});
  EXPECT_EQ(SignWithTrustedProfile(doc, "InitUpload.xml"), signedBytes);
  EXPECT_FALSE(std::filesystem::exists(written));
  EXPECT_FALSE(std::filesystem::exists(right));
  unsetenv("XDG_DOCUMENTS_DIR");
  unsetenv("XDG_DOWNLOAD_DIR");
}

TEST_F(DialogsTest, TheSignatureKindDialogShowsThePromptAndTheLastChoice) {
  for (int pick : {7640, 1223}) {
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_EQ(FindCtrlAs<QLabel>(&d, 7654)->text(), QStringLiteral("Trzeba podpisać JPK_V7M."));
      FindCtrlAs<RadioBtn>(&d, pick)->setChecked(true);
      PressOk(d);
    }});
    EXPECT_EQ(ChooseSignatureType("Trzeba podpisać JPK_V7M."),
              pick == 7640 ? kSignTrustedProfile : kSignQualified);
  }
}

TEST_F(DialogsTest, TheJustificationEditorShowsTheLinesThePrintoutPrints) {
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "Korekta wynika z błędnie zaksięgowanej faktury nr " + std::to_string(i) + "/2024. ";
  text += "\nDrugi akapit.";
  ORD_ZU dlg(text);
  dlg.required = true;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto* edit = FindCtrlAs<JustificationEdit>(&d, 5733);
    std::vector<std::string> printed = WrapJustification(text, kOrdZuBox);
    QStringList shown = edit->ShownLines();
    ASSERT_EQ(static_cast<std::size_t>(shown.size()), printed.size());
    for (int i = 0; i < shown.size(); ++i)
      EXPECT_EQ(shown[i].trimmed().toStdString(), printed[static_cast<std::size_t>(i)]);
    EXPECT_EQ(edit->textCursor().position(), edit->document()->characterCount() - 1);
    EXPECT_FALSE(edit->textCursor().hasSelection());
    // Typing in the middle re-wraps and the text stays the user's.
    QTextCursor c = edit->textCursor();
    c.setPosition(0);
    edit->setTextCursor(c);
    kalder::testing::TypeText(edit, QStringLiteral("Uwaga: "));
    EXPECT_EQ(edit->Text(), "Uwaga: " + text);
    edit->SetText(std::string(4000, 'x'));
    EXPECT_EQ(edit->Text().size(), kMaxJustificationLength);
    edit->SetText("");
    PressOk(d);
    EXPECT_EQ(LastMessage(), "Brak uzasadnienia");
    edit->SetText("Nowe uzasadnienie.");
    PressOk(d);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(text, "Nowe uzasadnienie.");
}

TEST_F(DialogsTest, RefundRequestsNeedAPositiveAmountAndAJustification) {
  int reason = 2;
  CAmount amount;
  std::string justification;
  AttachmentIdentity identity{7, "", "5260250274", "Żuraw Sp. z o.o.", "", 0, "012345678"};
  VAT_ZZ dlg(reason, amount, justification, identity);
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_TRUE(FindCtrlAs<RadioBtn>(&d, 5736)->isChecked());
    PressOk(d);
    EXPECT_EQ(LastMessage(), "Trzeba podać dodatnią kwotę");
    FindCtrlAs<CNumEdit>(&d, 5741)->SetAmount(CAmount::FromParts(800, 0));
    PressOk(d);
    EXPECT_EQ(LastMessage(), "Brak uzasadnienia");
    SetText(d, 5742, QStringLiteral("Nadwyżka podatku naliczonego."));
    FindCtrlAs<RadioBtn>(&d, 5738)->setChecked(true);
    PressOk(d);
  }});
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(reason, 4);
  EXPECT_EQ(amount, CAmount::FromParts(800, 0));
  EXPECT_EQ(justification, "Nadwyżka podatku naliczonego.");
}

TEST_F(DialogsTest, TheOrdZuPageTellsThatItPrintsOnlyAsAFilledPdf) {
  ORD_ZU_Pg page;
  page.justification = "Uzasadnienie ze strony, której nie pokazano.";
  page.OnPrintCommand(41985);
  EXPECT_EQ(LastMessage(), "ORD-ZU można wydrukować tylko jako wypełniony formularz PDF");
}

TEST_F(DialogsTest, AnXmlTextIsSavedWhereTheUserChooses) {
  const std::string target = dir.file("zapisane.xml");
  ScopedModalDriver driver({[&](QDialog& d) {
    auto* files = dynamic_cast<QFileDialog*>(&d);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->selectedFiles().value(0).section(QLatin1Char('/'), -1),
              QStringLiteral("upo.xml"));
    files->selectFile(QString::fromStdString(target));
    static_cast<QDialog*>(files)->accept();
  }});
  SaveXmlAs("<UPO>żółw</UPO>", "upo");
  EXPECT_EQ(platform::win::ReadWholeFile(target).value_or(""), "<UPO>żółw</UPO>");
}

}  // namespace
