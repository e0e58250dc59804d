#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <string>
#include <vector>

#include "base/msgbox/msgbox.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/restore/restoreinstall.h"
#include "exchange/tests/transferfixture.h"
#include "exchange/ui/exchangeui.h"
#include "exchange/ui/impfrmdlg.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "shell/app/appstate.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

// A firm exported from the firm list's command, with the archive's name
// typed into the Save As, and imported back as a new firm and over another
// one through the import dialog; an import over a firm in use is refused.
// An owner likewise through the owners window.

namespace kdx {
namespace {

using kalder::testing::ScopedModalDriver;

class FirmArchiveCommands : public TransferFixture {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    TransferFixture::SetUp();
    InstallTransferImport();
    InstallExchangeUi();
  }
  void TearDown() override {
    ClearFirmOperations();
    TransferFixture::TearDown();
  }

  FirmCall CallFor(std::int32_t id, int argument) {
    FirmRecord record;
    FirmCall call;
    if (id) {
      EXPECT_TRUE(record.Load(id));
      call.row.id = id;
      call.row.nip = record.Nip();
      call.row.shortName = record.ShortName();
    }
    call.argument = argument;
    return call;
  }

  // The archive's name typed key by key into Save As.
  static void TypeArchiveName(QDialog& d, const std::string& archive) {
    ASSERT_TRUE(dynamic_cast<QFileDialog*>(&d));
    auto* field = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    kalder::testing::FocusWidget(field);
    field->selectAll();
    kalder::testing::TypeText(field, QString::fromStdString(archive));
    kalder::testing::SendKey(field, Qt::Key_Return);
  }

  // The import dialog taken with Enter.
  static void Confirm(QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Import bazy danych firmy"));
    kalder::testing::SendKey(&d, Qt::Key_Return);
  }

  // The empty main database beside the program makes the fixture's folder.
  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};

  std::string ShortName(std::int32_t id) {
    FirmRecord record;
    return record.Load(id) ? record.ShortName() : std::string();
  }
};

TEST_F(FirmArchiveCommands, ExportedAndImportedAsNewAndOverAnother) {
  const std::int32_t alfa = AddFirm("Alfa", "111-222-33-44");
  const std::int32_t beta = AddFirm("Beta", "555-666-77-88");
  ASSERT_TRUE(IsFirmOperationRegistered(firmcmd::kExportFirm));
  ASSERT_TRUE(IsFirmOperationRegistered(firmop::kImportFirm));
  const std::string archive = out_ + "/alfa.kdx";
  {
    ScopedModalDriver driver({[&](QDialog& d) { TypeArchiveName(d, archive); }});
    FirmCall call = CallFor(alfa, 0);
    EXPECT_TRUE(CallFirmOperation(firmcmd::kExportFirm, call));
  }
  ASSERT_TRUE(std::filesystem::exists(archive));
  {
    ScopedModalDriver driver({Confirm});
    FirmCall call = CallFor(0, 0);
    ASSERT_TRUE(CallFirmOperation(firmop::kImportFirm, call));
    EXPECT_NE(call.resultId, alfa);
    EXPECT_NE(call.resultId, beta);
    EXPECT_EQ(ShortName(call.resultId), "Alfa");
  }
  {
    // Over Beta: the other NIP is asked about, Yes goes on.
    sandbox_.answers().Push(IDYES);
    ScopedModalDriver driver({Confirm});
    FirmCall call = CallFor(beta, 1);
    ASSERT_TRUE(CallFirmOperation(firmop::kImportFirm, call));
    EXPECT_EQ(call.resultId, beta);
    EXPECT_EQ(ShortName(beta), "Alfa");
  }
  {
    // Over Alfa while its database is open: refused at the swap, Alfa kept,
    // and the command fails with the log rather than a partial success.
    const std::string before = kalder::testing::ReadFile(GetFirmDatabasePath(alfa));
    DbRef held;
    OpenFirmDatabase(held, alfa);
    ScopedModalDriver driver({Confirm});
    FirmCall call = CallFor(alfa, 1);
    const std::size_t mark = sandbox_.answers().asked().size();
    EXPECT_FALSE(CallFirmOperation(firmop::kImportFirm, call));
    held.Release();
    EXPECT_EQ(call.resultId, 0);
    EXPECT_EQ(kalder::testing::ReadFile(GetFirmDatabasePath(alfa)), before);
    std::vector<std::string> told;
    for (std::size_t i = mark; i < sandbox_.answers().asked().size(); ++i)
      told.push_back(sandbox_.answers().asked()[i].text);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].rfind("Nie można nadpisać bazy danych firmy, bo jest ona aktualnie w użyciu.", 0), 0u);
    EXPECT_EQ(told[1], "Nie dokonano importu. Szczegółowy opis znajduje się w pliku " +
                           ImportLogPath(out_ + "/alfa.kdx") + ".");
  }
}

// The main window's export of all databases is the administrator's: another
// user is refused with 11104 and nothing is asked or written; the
// administrator names the archive and gets it.
TEST_F(FirmArchiveCommands, OnlyTheAdministratorExportsAllDatabases) {
  AddFirm("Alfa", "111-222-33-44");
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  struct Restore {
    ~Restore() {
      TheAppState().loginSecurity = 0;
      TheAppState().currentUser.userId = 0;
    }
  } restore;
  TheAppState().loginSecurity = 1;
  TheAppState().currentUser.userId = 7;
  const std::string archive = out_ + "/wszystko.kdx";
  {
    ScopedModalDriver driver;
    const std::size_t mark = sandbox_.answers().asked().size();
    frame.OnCommand(cmd::kExportDatabase);
    EXPECT_TRUE(driver.runs().empty());
    ASSERT_EQ(sandbox_.answers().asked().size(), mark + 1);
    EXPECT_EQ(sandbox_.answers().lastText(), LoadStringId(11104));
  }
  EXPECT_FALSE(std::filesystem::exists(archive));
  TheAppState().currentUser.userId = 0;
  {
    ScopedModalDriver driver({[&](QDialog& d) { TypeArchiveName(d, archive); }});
    frame.OnCommand(cmd::kExportDatabase);
  }
  EXPECT_TRUE(std::filesystem::exists(archive));
}

// The owners window's commands: an owner exported, imported as a new owner
// and over another one (the NIP question answered Yes), refused over an
// owner whose database is in use.
TEST_F(FirmArchiveCommands, OwnerExportedAndImportedFromTheOwnersWindow) {
  const std::int32_t nowak = AddOwner("Jan", "Nowak", "526-025-02-74");
  const std::int32_t lis = AddOwner("Ewa", "Lis", "111-111-11-11");
  const std::string archive = out_ + "/nowak.kdx";
  QMdiArea area;
  SetMdiArea(&area);
  struct Unset {
    ~Unset() { SetMdiArea(nullptr); }
  } unset;
  CWslBroMDI* window = OpenOwnersWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->SelectOwner(nowak));
  for (int command : {kCmdExportOwnerDb, kCmdImportNewOwner, kCmdImportOverOwner})
    EXPECT_TRUE(window->IsCommandEnabled(command)) << command;
  {
    ScopedModalDriver driver({[&](QDialog& d) { TypeArchiveName(d, archive); }});
    window->OnCommand(kCmdExportOwnerDb);
  }
  ASSERT_TRUE(std::filesystem::exists(archive));
  auto surname = [](std::int32_t id) {
    OwnerRecord owner;
    return owner.Load(id) ? owner.Surname() : std::string();
  };
  auto confirm = [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Import bazy danych właściciela"));
    kalder::testing::SendKey(&d, Qt::Key_Return);
  };
  {
    ScopedModalDriver driver({confirm});
    window->OnCommand(kCmdImportNewOwner);
    EXPECT_EQ(driver.runs().size(), 1u);
    EXPECT_EQ(surname(lis + 1), "Nowak");
  }
  {
    sandbox_.answers().Push(IDYES);
    ASSERT_TRUE(window->Browser()->SelectOwner(lis));
    ScopedModalDriver driver({confirm});
    window->OnCommand(kCmdImportOverOwner);
    EXPECT_EQ(surname(lis), "Nowak");
  }
  {
    // Over Lis's row while its database is open: refused before the dialog,
    // the database kept.
    const std::string before = kalder::testing::ReadFile(GetOwnerDatabasePath(lis));
    DbRef held;
    OpenOwnerDatabase(held, lis);
    ScopedModalDriver driver;
    const std::size_t mark = sandbox_.answers().asked().size();
    window->OnCommand(kCmdImportOverOwner);
    held.Release();
    EXPECT_TRUE(driver.runs().empty());
    EXPECT_EQ(kalder::testing::ReadFile(GetOwnerDatabasePath(lis)), before);
    ASSERT_EQ(sandbox_.answers().asked().size(), mark + 1);
    EXPECT_EQ(sandbox_.answers().lastText(),
              "Nie można nadpisać bazy danych właściciela, bo jest ona aktualnie w użyciu.\n"
              "Pozamykaj wszystkie okna związane z tym właścicielem na wszystkich komputerach.");
  }
  area.closeAllSubWindows();
}

}  // namespace
}  // namespace kdx
