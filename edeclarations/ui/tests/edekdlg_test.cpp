// The declaration forms' base driven as a user drives it: the office, the
// correction, registering and sending, printing and closing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <filesystem>

#include "baseui/ui/helpers/menuresources.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbpool.h"
#include "docgen/callbacks.h"
#include "docgen/forms/makesth.h"
#include "docgen/pdf/pdfdocument.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/signing/certstore.h"
#include "edeclarations/tests/signingfixture.h"
#include "edeclarations/ui/edekdlg.h"
#include "edeclarations/ui/tests/edekuitest.h"
#include "edeclarations/ui/tests/sampleform.h"
#include "platform/dao/dao.h"
#include "platform/win/fileupdate.h"
#include "shell/app/appstate.h"
#include "shell/web/producedfiles.h"

namespace {

using kalder::testing::ScopedModalDriver;

class EdekDlgTest : public EdekUiTest {
 public:
  TestQualifiedPki pki;

 protected:
  void SetUp() override {
    oldOpen_ = quorin::SetOpenFileHandler([this](const std::string& path) {
      opened.push_back(path);
      return true;
    });
    oldLibraryMessages_ = quorin::SetMessageHandler([this](const std::string& text, unsigned) {
      messages.push_back(text);
      return IDOK;
    });
    oldPicker_ = SetTaxOfficePicker([this](QWidget*, std::string& code, std::string& name) {
      ++picks;
      if (pickedCode.empty()) return false;
      code = pickedCode;
      name = pickedName;
      return true;
    });
    GetProgramSettings().remindAppendix = 1;
  }
  void TearDown() override {
    quorin::SetOpenFileHandler(oldOpen_);
    quorin::SetMessageHandler(oldLibraryMessages_);
    SetTaxOfficePicker(oldPicker_);
  }

  // Runs the form; each step is given the running form; the dialogs it
  // opens take the further drivers in turn.
  static int Run(SampleForm& form, std::function<void(SampleForm&)> steps,
                 std::deque<ScopedModalDriver::Driver> more = {}) {
    ScopedModalDriver driver({[&](QDialog& d) {
      steps(dynamic_cast<SampleForm&>(d));
      if (d.isVisible()) d.done(IDABORT);
    }});
    for (auto& next : more) driver.Push(std::move(next));
    return form.DoModal();
  }

  std::vector<std::string> opened;
  std::string pickedCode, pickedName;
  int picks = 0;

 private:
  quorin::OpenFileHandler oldOpen_;
  quorin::MessageHandler oldLibraryMessages_;
  TaxOfficePicker oldPicker_;
};

TEST_F(EdekDlgTest, TheOfficeButtonShowsTheChosenOfficeAndMarksTheFormChanged) {
  struct Case {
    bool withName;
    std::string code, name;  // picked; empty code: cancelled
    bool modified;
  } cases[] = {
      {true, "1435", "Urząd Skarbowy Warszawa-Śródmieście", true},
      {false, "1435", "Urząd Skarbowy Warszawa-Śródmieście", true},  // the code alone shows it
      {true, "0271", "Urząd Skarbowy w Bolesławcu", false},          // the same office
      {true, "", "", false},                                         // cancelled
  };
  for (const Case& c : cases) {
    SampleForm form(c.withName);
    form.m_officeCode = "0271";
    form.m_officeName = "Urząd Skarbowy w Bolesławcu";
    pickedCode = c.code;
    pickedName = c.name;
    Run(form, [&](SampleForm& f) {
      auto* button = FindCtrlAs<QAbstractButton>(&f, 4323);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), QStringLiteral("0271"));
      button->click();
      const std::string shown = c.code.empty() ? "0271" : c.code;
      EXPECT_EQ(button->text().toStdString(), shown);
      if (auto* name = FindCtrlAs<QLabel>(&f, 2542))
        EXPECT_EQ(name->text().toStdString(),
                  c.code.empty() ? "Urząd Skarbowy w Bolesławcu" : c.name);
      else
        EXPECT_FALSE(c.withName);
    });
    EXPECT_EQ(form.m_modified, c.modified) << c.code << c.withName;
  }
  EXPECT_EQ(picks, 4);
}

TEST_F(EdekDlgTest, RegisteringClearsTheModifiedFlagAndAFailedSendingKeepsIt) {
  pki.Store("jan.p12", "1234");
  SampleForm form;
  form.m_officeCode = "1435";
  std::string chooserCalled;
  const CertificateChooser old =
      SetCertificateChooser([&](const std::vector<SigningCertificate>&, bool, int&, std::string&) {
        chooserCalled = "yes";
        return false;  // the user cancels the certificate
      });
  Run(form, [&](SampleForm& f) {
    auto* edit = FindCtrlAs<QLineEdit>(&f, 5000);
    edit->setText("2000");
    emit edit->textEdited("2000");
    EXPECT_TRUE(f.m_modified);
    // Sending stops at the signature: no row, the form still modified.
    f.OnCommand(edekcmd::kSendSigned);
    EXPECT_TRUE(RegisterStatuses().empty());
    EXPECT_TRUE(f.m_modified);
    // Registering as ready writes the row and the form is saved.
    f.OnCommand(edekcmd::kRegisterReady);
    EXPECT_EQ(RegisterStatuses(), std::vector<int>{16});
    EXPECT_FALSE(f.m_modified);
    // A document that cannot be built registers nothing.
    f.buildFails = true;
    f.m_modified = true;
    f.OnCommand(edekcmd::kRegisterPreparing);
    EXPECT_EQ(RegisterStatuses(), std::vector<int>{16});
    EXPECT_TRUE(f.m_modified);
  });
  SetCertificateChooser(old);
  EXPECT_EQ(chooserCalled, "yes");
  DbRef ref;
  OpenFirmDatabase(ref, 7);
  auto rs = ref.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
  rs.MoveFirst();
  std::string doc, symbol, name;
  ReadFieldString(rs, "doc", &doc);
  ReadFieldString(rs, "symbol", &symbol);
  ReadFieldString(rs, "name", &name);
  EXPECT_EQ(symbol, "VAT-12");
  EXPECT_EQ(name, "VAT-12(2)");
  EXPECT_NE(doc.find("<KodFormularza kodSystemowy=\"VAT-12 (2)\" wersjaSchemy=\"1-0E\">VAT-12"
                     "</KodFormularza><WariantFormularza>2</WariantFormularza>"),
            std::string::npos);
  EXPECT_NE(doc.find("<P_10>2000</P_10>"), std::string::npos);
}

TEST_F(EdekDlgTest, ClosingAChangedFormAsksAndOnlyOkCloses) {
  struct Case {
    bool fromRegister;
    int answer;
    const char* question;
    bool closes;
  } cases[] = {
      {false, IDCANCEL,
       "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani "
       "zarejestrowana",
       false},
      {false, IDOK,
       "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani "
       "zarejestrowana",
       true},
      {true, IDOK,
       "Wprowadzone zmiany nie będą zapamiętane ponieważ deklaracja nie została "
       "wysłana ani zarejestrowana",
       true},
  };
  for (const Case& c : cases) {
    SampleForm form;
    form.m_fromRegister = c.fromRegister;
    messages.clear();
    answers = {c.answer};
    const int result = Run(form, [](SampleForm& f) {
      f.m_modified = true;
      f.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(result, c.closes ? IDCANCEL : IDABORT) << c.question;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.question);
    EXPECT_EQ(types[0], static_cast<unsigned>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
  }
  // An unchanged form closes without asking.
  SampleForm form;
  messages.clear();
  EXPECT_EQ(Run(form, [](SampleForm& f) { f.OnCommand(IDCANCEL); }), IDCANCEL);
  EXPECT_TRUE(messages.empty());
}

TEST_F(EdekDlgTest, TheCorrectionShowsItsJustificationAndIsOfferedForReviewBeforeSigning) {
  SampleForm form;
  int chooser = 0;
  const CertificateChooser old = SetCertificateChooser(
      [&chooser](const std::vector<SigningCertificate>&, bool, int&, std::string&) {
        ++chooser;
        return false;
      });
  pki.Store("jan.p12", "1234");
  Run(form,
      [&](SampleForm& f) {
        QWidget* button = FindCtrl(&f, 5734);
        EXPECT_FALSE(button->isVisible());
        FindCtrlAs<QAbstractButton>(&f, 4317)->click();
        EXPECT_TRUE(f.m_correction);
        EXPECT_TRUE(button->isVisible());
        dynamic_cast<QAbstractButton*>(button)->click();  // the ORD-ZU editor
        EXPECT_EQ(f.m_justification, "Pomyłka w kwocie.");
        // Before signing a correction with a justification the user may review it.
        messages.clear();
        answers = {IDCANCEL};
        f.OnCommand(edekcmd::kSendSigned);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(chooser, 0);
        answers = {IDNO, IDYES};  // no review; a correction of a period never filed
        f.OnCommand(edekcmd::kRegisterSigned);
        EXPECT_EQ(chooser, 1);
        EXPECT_TRUE(f.m_modified);
      },
      {[](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Uzasadnienie korekty deklaracji (ORD-ZU)"));
        PressOk(d);  // empty: refused, the editor stays
        SetText(d, 5733, QStringLiteral("Pomyłka w kwocie."));
        PressOk(d);
      }});
  EXPECT_EQ(messages.front().substr(0, 40),
            std::string("Ta deklaracja ma załączniki, które są j").substr(0, 40));
  SetCertificateChooser(old);
}

TEST_F(EdekDlgTest, PrintCommandsWriteThePositionsThroughTheDocumentLibrary) {
  // The printed form: a form file with two fields and its official PDF.
  kalder::testing::TempDir forms;
  kalder::testing::WriteFile(forms.file("VAT12_2.frm"),
                             "~10\r\n@normalny\t12\tL\t\t\r\n#1\t10\t5\r\nP10\t0\t20\t30\t100\r\n"
                             "KodUrzedu\t0000\t20\t50\t100\r\n");
  {
    PdfDocument pdf("test", "", "", false);
    ASSERT_TRUE(pdf.Open("VAT12_2"));
    PdfPage page(1024);
    page.BeginText();
    page.SelectFont(PdfFont::Helvetica, 12);
    page.ShowText(50, 800, "VAT-12");
    page.EndText();
    const std::uint16_t s = pdf.AddPage(page);
    pdf.ComposePage(&s, 1);
    ASSERT_TRUE(pdf.Finish());
    std::filesystem::copy_file(pdf.GetPath(), forms.file("VAT12_2.PDF"));
  }
  TheProducedFiles().Clear();
  SampleForm form;
  form.m_officeCode = "1435";
  EdekEdition edition = kEdition;
  Run(form, [&](SampleForm& f) {
    QMenu* print = f.GetCmdBar().GetPrintMenu();
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(FindMenuCommand(print, edekcmd::kPrintFormsProgram)->isEnabled());
    opened.clear();
    f.OnCommand(edekcmd::kPrintPositions);
    ASSERT_EQ(opened.size(), 1u);
    const std::string list = *platform::win::ReadWholeFile(opened[0]);
    EXPECT_NE(list.find("poz.10\t1500"), std::string::npos) << list;
    EXPECT_NE(list.find("KodUrzedu\t1435"), std::string::npos) << list;
  });
  // The filled official form, from the form file given by its path.
  edition.formFile = forms.file("VAT12_2.frm");
  EdekTarget target;
  target.id = 7;
  target.firstDay = MakePackedDate(2024, 3, 1);
  target.lastDay = MakePackedDate(2024, 3, 31);
  opened.clear();
  messages.clear();
  ASSERT_TRUE(PrintEdekForm(edekcmd::kPrintFilledPdf, edition, target, [](CMakeSth& out) {
    return out.SetField("10", "1500") && out.SetField("KodUrzedu", "1435");
  })) << ::testing::PrintToString(messages);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(RunCommand("qpdf --check '" + opened[0] + "' >/dev/null 2>&1; echo $?"), "0\n");
  EXPECT_NE(RunCommand("pdftotext '" + opened[0] + "' -").find("1500"), std::string::npos);
  const auto& produced = TheProducedFiles().Files();  // newest first
  ASSERT_EQ(produced.size(), 2u);
  EXPECT_EQ(produced[1].title, "VAT-12(2) za MAR.2024 (lista pozycji)");
  EXPECT_EQ(produced[1].subjectId, 7);
  EXPECT_EQ(produced[0].title, "VAT-12(2) za MAR.2024 (wypełniony formularz PDF)");
}

TEST_F(EdekDlgTest, TheEdeclarationMenusOfProductionAndTestMode) {
  RegisterEdekMenus();
  struct Case {
    bool test, authData;
    unsigned menu;
    QString title, firstItem;
  } cases[] = {
      {false, false, 153, "e-deklaracja", "&Wyślij deklarację z podpisem kwalifikowanym do MF..."},
      {false, true, 154, "e-deklaracja", "&Wyślij deklarację do MF"},
      {true, false, 155, "e-deklaracja na niby",
       "&Wyślij na niby deklarację z podpisem kwalifikowanym do MF..."},
      {true, true, 156, "e-deklaracja na niby", "&Wyślij na niby deklarację do MF"},
  };
  for (const Case& c : cases) {
    SetTestGateway(c.test);
    EXPECT_EQ(EdekMenuId(c.authData), static_cast<int>(c.menu));
    std::unique_ptr<QMenu> menu(LoadMenuResource(c.menu));
    ASSERT_NE(menu, nullptr);
    QMenu* popup = menu->actions().front()->menu();
    EXPECT_EQ(menu->actions().front()->text(), c.title);
    EXPECT_EQ(popup->actions().front()->text(), c.firstItem);
    for (int id = edekcmd::kSendSigned; id <= edekcmd::kRegisterFiledOutside; ++id) {
      const bool authItem = id == edekcmd::kSendAuthData || id == edekcmd::kRegisterAuthData;
      EXPECT_EQ(FindMenuCommand(menu.get(), id) != nullptr, !authItem || c.authData) << id;
    }
  }
  SetTestGateway(false);
}

}  // namespace
