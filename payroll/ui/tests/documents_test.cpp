// The documents from templates as the employee and contracts windows make
// them: each command enabled once installed, its document written and opened,
// the template of one's choice typed into "Wybierz szablon".
#include "payroll/ui/documents/documentcommands.h"

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>

#include "base/app/appfiles.h"
#include "baseui/ui/browser/browsercommands.h"
#include "payroll/records/employment.h"
#include "payroll/ui/contracts/contractsmdi.h"
#include "payroll/ui/employees/employeecommands.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace {

using kalder::testing::ScopedModalDriver;

// The employee and the TMPDIR override are member initialisers. They run after the base class is
// ready and before the constructor's body, which is why the body can already save an employment
// for ann.
class DocumentCommandsTest : public PayrollUiTest {
 protected:
  DocumentCommandsTest() {
    InstallEmployeeDocumentsUi();
    EmploymentRec e;
    e.SetDefaults();
    e.from_date = MakePackedDate(2024, 3, 1);
    e.stanowisko = "Piekarz";
    EXPECT_TRUE(SaveEmployments(kFirm, ann, {e}));
  }
  // The registry lives as long as the test program.
  ~DocumentCommandsTest() override {
    // Empty handlers take the commands out of the registry again, so a later test of the process
    // doesn't find them installed.
    for (int id : kCommands) SetEmployeeCommandHandler(id, {});
  }
  // Gives the part of the file name before the first underscore, so "zarobki_x.doc" becomes
  // "zarobki". A name without an underscore comes back whole, extension included, because substr
  // then gets npos.
  static std::string Stem(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.substr(0, name.find('_'));
  }
  static constexpr int kCommands[] = {eecmd::kWorkCertificate, eecmd::kEarningsCertificate,
                                      eecmd::kQuestionnaire, eecmd::kContractorStatement,
                                      eecmd::kAnyTemplate};
  std::int32_t ann = AddEmployee("Nowak", "Anna", "85030512345");
  // What is written to the temporary directory lands in the test's own folder as long as the
  // fixture lives.
  kalder::testing::ScopedEnv tmp{"TMPDIR", folder.path()};
};

}  // namespace

TEST_F(DocumentCommandsTest, TheEmployeeWindowsDocuments) {
  CEmployeeMDI* w = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
  ASSERT_NE(w, nullptr);
  // The commands act on the current row, so the employee has to be selected before they are asked
  // about or run.
  w->Browser()->Rows().SelectId(ann);
  for (int id : kCommands) EXPECT_TRUE(w->IsCommandEnabled(id)) << id;
  // The command for any template is left out of this round because it opens a file dialog, which
  // needs a driver to answer it.
  for (int id : {eecmd::kWorkCertificate, eecmd::kEarningsCertificate, eecmd::kQuestionnaire,
                 eecmd::kContractorStatement})
    w->OnCommand(id);
  // On a failure the text of the last message box is printed, as a command that gave up may have
  // said why there. The ASSERT also guards the comparison of names below.
  ASSERT_EQ(opened.size(), 4u) << answers.lastText();
  std::vector<std::string> stems;
  for (const std::string& path : opened) stems.push_back(Stem(path));
  EXPECT_EQ(stems, (std::vector<std::string>{"SwiaPrac6", "zarobki", "KwstOsob", "OswZlecb"}));

  // Any template: cancelled, nothing; a file typed, that one filled.
  ScopedModalDriver cancelled({[](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz szablon"));
    kalder::testing::SendKey(&d, Qt::Key_Escape);
  }});
  // Escape must leave the count at the four documents already opened.
  w->OnCommand(eecmd::kAnyTemplate);
  EXPECT_EQ(opened.size(), 4u);
  // An installed template stands in for a file of one's own, so the document made from it must
  // carry the same stem.
  const std::string own = GetTemplatePath("KwstOsob");
  ScopedModalDriver typed({[&](QDialog& d) {
    // "fileNameEdit" is the object name of the name field in Qt's own file dialog. A native dialog
    // of the system would have no such child, and the assertion would stop here.
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    kalder::testing::FocusWidget(name);
    kalder::testing::TypeText(name, QString::fromStdString(own));
    kalder::testing::SendKey(name, Qt::Key_Return);
  }});
  w->OnCommand(eecmd::kAnyTemplate);
  ASSERT_EQ(opened.size(), 5u);
  EXPECT_EQ(Stem(opened.back()), "KwstOsob");
}

TEST_F(DocumentCommandsTest, TheContractsWindowsContractAndBill) {
  InstallContractsUi();
  CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
  ASSERT_NE(employees, nullptr);
  employees->Browser()->Rows().SelectId(ann);
  employees->OnCommand(eecmd::kContracts);
  // The handler has done its work once the window is open. It is taken out at once because the
  // registry outlives this test.
  SetEmployeeCommandHandler(eecmd::kContracts, nullptr);
  // The cast gives null both when no window has this key and when the window is of another class,
  // so one check covers both.
  auto* w = dynamic_cast<CContractMDI*>(
      FindChildFrame(CChildFrame::kContracts, ContractsWindowKey(kFirm, ann)));
  ASSERT_NE(w, nullptr);
  // The employee has no contract yet, so there is nothing to make a document from. The same
  // command is enabled once the new contract below is saved.
  EXPECT_FALSE(w->IsCommandEnabled(CContractMDI::kTemplateCommand));
  ScopedModalDriver driver({[&](QDialog& d) {
    // The date typed here decides which bill template is expected at the end: 2025 is past the
    // 2022 border.
    Type(d, 2322, "14.03.2025");
    Type(d, 2329, "800,00");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  ASSERT_TRUE(w->IsCommandEnabled(CContractMDI::kTemplateCommand));
  w->OnCommand(CContractMDI::kTemplateCommand);
  // One command makes two documents, first the contract and then its bill. The checks below rely
  // on that order.
  ASSERT_EQ(opened.size(), 2u) << answers.lastText();
  EXPECT_EQ(Stem(opened[0]), "zlecenie");
  EXPECT_EQ(Stem(opened[1]), "RkZlec3");  // a bill from 2022 on
}
