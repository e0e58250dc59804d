// The older PIT-11 form on the fake gateway: a failed sending keeps the form
// modified, so closing still warns; its printout makes a sound PDF.
#include <gtest/gtest.h>

#include <filesystem>

#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/forms/makesth.h"
#include "docgen/pdf/pdfdocument.h"
#include "docgen/pdf/pdfpage.h"
#include "edeclarations/kit/edekkit.h"
#include "edeclarations/tests/fakegateway.h"
#include "employertax/pit11/pit11print.h"
#include "employertax/ui/pit11olddlg.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "shell/web/producedfiles.h"

namespace {

using kalder::testing::ScopedModalDriver;

class Pit11OldSendTest : public FakeGatewayTest {
 protected:
  Pit11OldSendTest() { kalder::testing::EnsureApplication(); }

  static Pit11OldData Form() {
    Pit11OldData d;
    d.firmId = 7;
    d.employeeId = 12;
    d.from = MakePackedDate(2016, 1, 1);
    d.to = MakePackedDate(2016, 12, 31);
    d.edition = 7;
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
    d.SetAmount(5813, CAmount::FromParts(1000, 0));
    return d;
  }
};

TEST_F(Pit11OldSendTest, AFailedSendingKeepsTheFormModifiedAndClosingWarns) {
  const struct {
    Pit11OldDlg::Mode mode;
    const char* warning;
  } cases[] = {
      {Pit11OldDlg::Mode::kNew, "Deklaracja nie będzie zapamiętana, gdyż nie została wysłana ani zarejestrowana"},
      {Pit11OldDlg::Mode::kFromRegister,
       "Wprowadzone zmiany nie będą zapamiętane ponieważ deklaracja nie została wysłana ani zarejestrowana"},
  };
  for (const auto& c : cases) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      replies = {{500, ""}};
      ops.clear();
    }
    messages.clear();
    answers = {IDOK, IDCANCEL};  // send; at closing stay
    bool modified = false;
    std::vector<std::string> sendMessages;
    Pit11OldDlg form(Form(), Pit11PeriodSums(), c.mode);
    ScopedModalDriver driver({[&](QDialog& dlg) {
      auto& f = dynamic_cast<Pit11OldDlg&>(dlg);
      QWidget* revenue = FindCtrl(&dlg, 5813);
      kalder::testing::FocusWidget(revenue);
      kalder::testing::TypeText(revenue, QStringLiteral("5"));
      kalder::testing::PressTab(&dlg);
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
      EXPECT_EQ(ops, std::vector<std::string>{"sendDocument"}) << ::testing::PrintToString(sendMessages);
    }
    ASSERT_FALSE(sendMessages.empty());
    EXPECT_EQ(sendMessages.back(), "Bramka Ministerstwa Finansów nie działa");
    EXPECT_TRUE(modified);
    EXPECT_TRUE(RegisterStatuses().empty());
    EXPECT_EQ(messages, std::vector<std::string>{c.warning});
  }
}

// The field names a printout writes, as the printed form names them.
class FieldRecorder : public CMakeSth {
 public:
  bool SetField(const std::string& name, const std::string& value) override {
    if (!value.empty()) names.push_back(!name.empty() && name[0] >= '0' && name[0] <= '9' ? "P" + name : name);
    return true;
  }
  bool SetCheckField(const std::string& name, const std::string& checks) override {
    for (std::size_t i = 1; i < checks.size(); ++i)
      if (checks[i] != '0') SetField(name + "_" + std::to_string(i), "X");
    return true;
  }
  std::vector<std::string> names;
};

TEST_F(Pit11OldSendTest, TheFilledFormIsASoundPdf) {
  const Pit11OldData d = Form();
  // A printed form with every field the printout writes, and its official PDF.
  FieldRecorder recorder;
  ASSERT_TRUE(WritePit11OldPositions(d, recorder, kPit11PrintForm, ""));
  std::string frm = "~10\r\n@normalny\t12\tL\t\t\r\n#1\t10\t5\r\n";
  int y = 30;
  for (const std::string& name : recorder.names) {
    frm += name + "\t0\t20\t" + std::to_string(y) + "\t100\r\n";
    y += 8;
  }
  kalder::testing::TempDir forms;
  kalder::testing::WriteFile(forms.file("PIT11_23.frm"), frm);
  {
    PdfDocument pdf("test", "", "", false);
    ASSERT_TRUE(pdf.Open("PIT11_23"));
    PdfPage page(1024);
    page.BeginText();
    page.SelectFont(PdfFont::Helvetica, 12);
    page.ShowText(50, 800, "PIT-11");
    page.EndText();
    const std::uint16_t s = pdf.AddPage(page);
    pdf.ComposePage(&s, 1);
    ASSERT_TRUE(pdf.Finish());
    std::filesystem::copy_file(pdf.GetPath(), forms.file("PIT11_23.PDF"));
  }
  TheProducedFiles().Clear();
  EdekEdition edition = Pit11OldKitEdition(7);
  edition.formFile = forms.file("PIT11_23.frm");
  EdekTarget target;
  target.id = 7;
  target.firstDay = d.from;
  target.lastDay = d.to;
  target.pdfPassword = "";
  ASSERT_TRUE(PrintEdekForm(edekcmd::kPrintFilledPdf, edition, target, [&d](CMakeSth& out) {
    return WritePit11OldPositions(d, out, kPit11PrintForm, "");
  })) << ::testing::PrintToString(messages);
  const auto& produced = TheProducedFiles().Files();
  ASSERT_EQ(produced.size(), 1u);
  EXPECT_EQ(kalder::testing::RunCommand("qpdf --check '" + produced[0].path + "' >/dev/null 2>&1; echo $?"), "0\n");
  const std::string text = kalder::testing::RunCommand("pdftotext '" + produced[0].path + "' -");
  EXPECT_NE(text.find("KOWALSKA"), std::string::npos) << text;
  EXPECT_NE(text.find("1000.00"), std::string::npos) << text;
}

}  // namespace
