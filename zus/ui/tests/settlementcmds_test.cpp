#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <deque>
#include <filesystem>

#include "base/app/workmonth.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "docgen/callbacks.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "payroll/ui/employees/employeecommands.h"
#include "platform/testing/command.h"
#include "platform/win/fileupdate.h"
#include "platform/win/registry.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/web/producedfiles.h"
#include "zus/kedu/keduxml.h"
#include "zus/tests/dratest.h"
#include "zus/ui/kedufolder.h"
#include "zus/ui/settlementcmds.h"

namespace pw = platform::win;

namespace {

using kalder::testing::ScopedModalDriver;

class SettlementCommandsTest : public ZusDraTest {
 public:
  SettlementCommandsTest() {
    kalder::testing::EnsureApplication();
    oldOpen_ = quorin::SetOpenFileHandler([](const std::string&) { return true; });
    InstallZusSettlementCommands();
  }
  ~SettlementCommandsTest() override {
    quorin::SetOpenFileHandler(oldOpen_);
    for (int id : {firmcmd::kDraPrint, firmcmd::kDraExport, firmcmd::kZpaZfaExport}) UnregisterFirmOperation(id);
    for (int id : {42251, 42252}) SetOwnerCommandHandler(id, {});
    SetEmployeeCommandHandler(eecmd::kZuaExport, {});
  }
  // Answers the save dialog with the file, checking the name it proposed.
  ScopedModalDriver::Driver Save(const std::string& proposed, const std::string& file) {
    return [proposed, file](QDialog& d) {
      auto* files = dynamic_cast<QFileDialog*>(&d);
      ASSERT_NE(files, nullptr);
      EXPECT_EQ(files->selectedFiles().value(0).section(QLatin1Char('/'), -1).toStdString(), proposed);
      files->selectFile(QString::fromStdString(file));
      d.accept();
    };
  }
  kalder::testing::TempDir out;

 private:
  quorin::OpenFileHandler oldOpen_;
};

TEST_F(SettlementCommandsTest, EveryCommandIsRegistered) {
  EXPECT_TRUE(HasOwnerCommandHandler(42251));
  EXPECT_TRUE(HasOwnerCommandHandler(42252));
  EXPECT_TRUE(IsFirmOperationRegistered(firmcmd::kDraPrint));
  EXPECT_TRUE(IsFirmOperationRegistered(firmcmd::kDraExport));
  EXPECT_TRUE(IsFirmOperationRegistered(firmcmd::kZpaZfaExport));
  EXPECT_TRUE(HasEmployeeCommandHandler(eecmd::kZuaExport));
}

TEST_F(SettlementCommandsTest, OwnersExportWritesTheFileChosenAndRemembersItsFolder) {
  const std::string file = out.path() + "/DRA.xml";
  ScopedModalDriver driver({Save("DRA Zielinska_Maria 2024-06.xml", file)});
  answers.Push(IDNO);
  ExportOwnerDraKedu(nullptr, owner, 2024, 6, "Zielińska Maria");
  ASSERT_TRUE(std::filesystem::exists(file)) << answers.lastText();
  EXPECT_EQ(answers.lastText(), "Plik XML został utworzony. Czy chcesz obejrzeć jego zawartość?");
  EXPECT_EQ(KeduInitialFolder(0, ""), out.path());
}

TEST_F(SettlementCommandsTest, TheSaveDialogStartsInTheStoredThenPlatniksThenTheDocumentsFolder) {
  kalder::testing::ScopedEnv home{"HOME", out.path()};
  kalder::testing::ScopedEnv documents{"XDG_DOCUMENTS_DIR", out.path() + "/Dokumenty"};
  // A fresh home without its documents folder: the home itself.
  EXPECT_EQ(KeduInitialFolder(firm, "Piekarnia"), out.path());
  EXPECT_EQ(KeduInitialFolder(0, "Piekarnia"), out.path());
  std::filesystem::create_directory(out.path() + "/Dokumenty");
  EXPECT_EQ(KeduInitialFolder(firm, "Piekarnia"), out.path() + "/Dokumenty");
  EXPECT_EQ(KeduInitialFolder(0, "Piekarnia"), out.path() + "/Dokumenty");

  // Płatnik's registered command: a folder below its own, named safely.
  pw::RegSetValue(pw::RegRoot::ClassesRoot, "Platnik.RejestrPlatnikow\\shell\\open\\command", "",
                  pw::RegValue::String("\"" + out.path() + "/Platnik/Platnik.exe\" \"%1\""));
  EXPECT_EQ(KeduInitialFolder(firm, "../../Piekarnia Zielińska"), out.path() + "/Platnik/______Piekarnia_Zielinska");
  EXPECT_TRUE(std::filesystem::is_directory(out.path() + "/Platnik/______Piekarnia_Zielinska"));

  RememberKeduFolder(firm, out.path() + "/wybrany/DRA 20240601.xml");
  EXPECT_EQ(KeduInitialFolder(firm, "Piekarnia"), out.path() + "/wybrany");
  RememberKeduFolder(0, out.path() + "/wlasciciel/DRA.xml");
  EXPECT_EQ(KeduInitialFolder(0, ""), out.path() + "/Dokumenty");  // gone since
  std::filesystem::create_directory(out.path() + "/wlasciciel");
  EXPECT_EQ(KeduInitialFolder(0, ""), out.path() + "/wlasciciel");
}

// The owners window's items run the whole way: the window asks the month
// (Enter takes the working month), then the printout or the KEDU file.
TEST_F(SettlementCommandsTest, TheOwnersWindowPrintsAndExportsTheMonthAsked) {
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  SetMdiArea(&area);
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->SelectOwner(owner));
  const auto enter = [](QDialog& d) {
    ASSERT_NE(dynamic_cast<CMonthSel*>(&d), nullptr);
    QWidget* focused = QApplication::focusWidget();
    kalder::testing::SendKey(focused && d.isAncestorOf(focused) ? focused : &d, Qt::Key_Return);
  };
  struct Case {
    int command, year, month;
    const char* told;  // the last message
    bool made;         // a printout or file made
  } cases[] = {
      {kCmdOwnerDraReport, 2024, 6, nullptr, true},
      {kCmdOwnerDraExport, 2024, 6, "Plik XML został utworzony. Czy chcesz obejrzeć jego zawartość?", true},
      {kCmdOwnerDraExport, 2021, 12, "Tej operacji nie można wykonać dla roku wcześniejszego niż 2022", false},
  };
  const std::string xml = out.path() + "/DRA.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.year));
    EXPECT_TRUE(window->IsCommandEnabled(c.command));
    SetWorkMonth(c.year, c.month);
    const std::size_t produced = ProducedFilesOf(1, owner).size();
    std::filesystem::remove(xml);
    std::deque<ScopedModalDriver::Driver> drivers = {enter};
    if (c.command == kCmdOwnerDraExport && c.made) {
      drivers.push_back(Save("DRA Zielinska_Maria 2024-06.xml", xml));
      answers.Push(IDNO);
    }
    ScopedModalDriver driver(drivers);
    window->OnCommand(c.command);
    EXPECT_EQ(driver.runs().size(), drivers.size());
    EXPECT_EQ(driver.unexpected(), 0);
    if (c.told) {
      EXPECT_EQ(answers.lastText(), c.told);
    }
    if (c.command == kCmdOwnerDraReport) {
      ASSERT_EQ(ProducedFilesOf(1, owner).size(), produced + 1) << answers.lastText();
      EXPECT_EQ(ProducedFilesOf(1, owner).front().title, "ZUS DRA za CZE.2024 (raport)");
      EXPECT_EQ(kalder::testing::RunCommand("qpdf --check '" + ProducedFilesOf(1, owner).front().path +
                                            "' >/dev/null 2>&1; echo $?"),
                "0\n");
    } else {
      EXPECT_EQ(std::filesystem::exists(xml), c.made) << answers.lastText();
    }
  }
  area.closeAllSubWindows();
  for (QMdiSubWindow* w : area.subWindowList()) delete w;
  SetMdiArea(nullptr);
}

// A firm without its short name for ZUS and without an owner holding it
// whole names no payer: its DRA printout and KEDU file are warned of before
// they are written, the field to fill in named. No writes nothing, Yes goes
// on; once an owner holds the firm nothing is asked.
TEST_F(SettlementCommandsTest, TheDraAndKeduOfAnUnnamedPayerAreWarnedOf) {
  FirmRecord f;
  ASSERT_TRUE(f.Load(firm));
  f.zusShortName.clear();
  ASSERT_TRUE(f.Save());
  FirmCall call;
  call.row.id = firm;
  call.year = 2024;
  call.month = 6;
  call.shortName = "Piekarnia";
  const std::string warning =
      "Płatnik nie ma nazwy: w danych firmy (strona „Kadry i płace”) pole „Nazwa skrócona dla ZUS” jest puste, a "
      "firma nie ma przypisanego jedynego właściciela.\nUzupełnij to pole, zanim DRA trafi do ZUS.\nCzy mimo to "
      "kontynuować?";
  const std::size_t produced = ProducedFilesOf(0, firm).size();
  answers.Push(IDNO);
  EXPECT_FALSE(FindFirmOperation(firmcmd::kDraPrint)(call));
  EXPECT_EQ(answers.lastText(), warning);
  EXPECT_EQ(ProducedFilesOf(0, firm).size(), produced);
  const std::string xml = out.path() + "/firma.xml";
  {
    ScopedModalDriver driver({Save("DRA 20240601.xml", xml)});
    answers.Push(IDNO);
    FindFirmOperation(firmcmd::kDraExport)(call);
  }
  EXPECT_EQ(answers.lastText(), warning);
  EXPECT_FALSE(std::filesystem::exists(xml));

  answers.Push(IDYES);
  EXPECT_TRUE(FindFirmOperation(firmcmd::kDraPrint)(call));
  EXPECT_EQ(ProducedFilesOf(0, firm).size(), produced + 1);
  {
    ScopedModalDriver driver({Save("DRA 20240601.xml", xml)});
    answers.Push(IDYES);
    answers.Push(IDNO);
    FindFirmOperation(firmcmd::kDraExport)(call);
  }
  EXPECT_TRUE(std::filesystem::exists(xml));

  OwnFirm();
  const std::size_t asked = answers.asked().size();
  EXPECT_TRUE(FindFirmOperation(firmcmd::kDraPrint)(call));
  EXPECT_EQ(answers.asked().size(), asked) << answers.lastText();
}

TEST_F(SettlementCommandsTest, FirmListOperationsPrintAndExport) {
  FirmCall call;
  call.row.id = firm;
  call.year = 2024;
  call.month = 6;
  call.shortName = "Piekarnia";
  const std::int32_t id = Employee("Nowak", "Anna", "80010112345");
  PayrollRow(2024, 6, id, "80010112345", "Nowak", "Anna", "5000,00");

  ASSERT_TRUE(FindFirmOperation(firmcmd::kDraPrint)(call)) << answers.lastText();
  const auto printed = ProducedFilesOf(0, firm);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(kalder::testing::RunCommand("qpdf --check '" + printed.front().path + "' >/dev/null 2>&1; echo $?"),
            "0\n");

  const std::string xml = out.path() + "/firma.xml";
  {
    ScopedModalDriver driver({Save("DRA 20240601.xml", xml)});
    answers.Push(IDNO);
    FindFirmOperation(firmcmd::kDraExport)(call);
  }
  EXPECT_TRUE(std::filesystem::exists(xml)) << answers.lastText();

  const std::string kdu = out.path() + "/platnik.kdu";
  {
    ScopedModalDriver driver({Save("ZPA.kdu", kdu)});
    FindFirmOperation(firmcmd::kZpaZfaExport)(call);
  }
  EXPECT_TRUE(std::filesystem::exists(kdu)) << answers.lastText();
  EXPECT_EQ(ProducedFilesOf(0, firm).front().title, "ZUS ZPA");

  // A cancelled dialog computes and writes nothing.
  const std::size_t produced = ProducedFilesOf(0, firm).size();
  {
    ScopedModalDriver driver({[](QDialog& d) { d.reject(); }});
    EmployeeCommandArgs args;
    args.firmId = firm;
    args.employeeId = id;
    args.firmAlias = "PIEK";
    RunEmployeeCommand(eecmd::kZuaExport, args);
  }
  EXPECT_EQ(ProducedFilesOf(0, firm).size(), produced);
}

}  // namespace
