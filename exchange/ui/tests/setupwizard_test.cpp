#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/radiobtn.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/folder/archiveservice.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/ui/dbsetuppages.h"
#include "database/ui/dbsetupwizard.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/restore/restoreinstall.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/win/shell.h"
#include "shell/users/loginsecurity.h"

// The install wizard with the data exchange installed: a new database folder
// from the sample archive beside the program and one from a chosen archive,
// the folder typed key by key as the user does.

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ClickButton;
using kalder::testing::ScopedModalDriver;

std::vector<std::string> Column(const std::string& database, const std::string& sql) {
  dao::CdbDatabase db = GetDbEngine().OpenDatabase(database);
  dao::CdbRecordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
  std::vector<std::string> out;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string text = rs.GetField(0).Describe();
    out.push_back(text.substr(text.find(':') + 1));
  }
  rs.Close();
  db.Close();
  return out;
}

// The periods of the table the sample archive's parameters come from.
std::vector<std::string> SamplePeriods() {
  return {"2020-01-01", "2021-01-01", "2022-01-01", "2022-07-01", "2023-01-01",
          "2023-07-01", "2024-01-01", "2024-07-01", "2025-01-01", "2026-01-01"};
}

class SetupWizardImport : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    // The log a failed import offers is not opened.
    platform::win::SetShellHandler([](const std::string&, const std::string&, const std::string&,
                                      const std::string&) { return std::intptr_t{42}; });
    previous_ = SetArchiveService({});
    InstallTransferImport();
  }
  void TearDown() override {
    ClearImportRegistrations();
    SetArchiveService(previous_);
    platform::win::SetShellHandler(nullptr);
  }

  Base0Sheet& Sheet(QDialog& d) { return dynamic_cast<Base0Sheet&>(d); }
  unsigned ActiveTemplate(QDialog& d) { return Sheet(d).GetActivePage()->GetTemplateId(); }

  // The folder page: the folder typed into its field, then Finish.
  void TypeFolderAndFinish(QDialog& d, const std::string& folder) {
    EXPECT_EQ(ActiveTemplate(d), PgDir::kTemplateId);
    auto* edit = FindCtrlAs<QLineEdit>(&d, 1141);
    kalder::testing::FocusWidget(edit);
    edit->selectAll();
    kalder::testing::SendKey(edit, Qt::Key_Delete);
    kalder::testing::TypeText(edit, QString::fromStdString(folder));
    EXPECT_TRUE(ClickButton(&d, "&Zakończ"));
  }

  kalder::testing::ScopedSandbox sandbox_;
  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::TempDir dir_;
  kalder::testing::ScopedEnv tmpdir_{"TMPDIR", dir_.path()};  // the import's log apart from other tests'
  ArchiveService previous_;
};

// The sample mode imports demo.kdx: its firms, owner, invoices, employees and
// the payroll parameters of every period of the table.
TEST_F(SetupWizardImport, ANewFolderWithTheSampleData) {
  DbSetupState state;
  const std::string folder = dir_.file("przyklad");
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  ScopedModalDriver driver({[&](QDialog& d) {
    EXPECT_EQ(ActiveTemplate(d), PgMode::kTemplateId);
    auto* sample = FindCtrlAs<RadioBtn>(&d, 1311);
    EXPECT_TRUE(sample->isVisible());
    EXPECT_TRUE(FindCtrlAs<RadioBtn>(&d, 1312)->isVisible());
    sample->click();
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    TypeFolderAndFinish(d, folder);
  }});
  ASSERT_TRUE(RunDbSetupWizard(state));
  EXPECT_EQ(state.mode, DbSetupState::kNewSample);
  EXPECT_EQ(answers.lastText(), "Import bazy danych zakończył się pomyślnie");
  const std::string main = folder + "/MAIN.MDB";
  EXPECT_EQ(Column(main, "SELECT ID FROM Firma ORDER BY ID"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(main, "SELECT ID FROM Wsl"), std::vector<std::string>{"1"});
  EXPECT_EQ(Column(main, "SELECT from_date FROM parms ORDER BY from_date"), SamplePeriods());
  EXPECT_EQ(Column(main, "SELECT placa_min FROM parms ORDER BY from_date DESC LIMIT 1"),
            std::vector<std::string>{"4806"});
  const std::string firm = FirmDatabasePathIn(folder, 1);
  EXPECT_EQ(Column(firm, "SELECT count(*) || ' ' || sum(BlockSize > 0) FROM Invoice"),
            std::vector<std::string>{"2 2"});
  EXPECT_EQ(Column(firm, "SELECT nazwisko FROM ee"), std::vector<std::string>{"Kowalska"});
  EXPECT_EQ(Column(FirmDatabasePathIn(folder, 2), "SELECT count(*) FROM Ledger"), std::vector<std::string>{"1"});
  // The sample has no users: it opens without a login, as an empty database.
  SetDatabaseIniPath(folder);
  EXPECT_FALSE(IsLoginRequired());

  // A folder made before the sample's periods has its parameters brought up.
  const std::string empty = dir_.file("pusta");
  fs::create_directories(empty);
  fs::copy_file(std::string(KALDER_BINARY_DIR) + "/bin/main0.mdb", empty + "/MAIN.MDB");
  GetArchiveService().refreshParms(empty);
  EXPECT_EQ(Column(empty + "/MAIN.MDB", "SELECT from_date FROM parms ORDER BY from_date"), SamplePeriods());
}

// The import mode reads the chosen archive's label onto its page and imports
// it into the folder typed.
TEST_F(SetupWizardImport, ANewFolderFromAnArchive) {
  const std::string archive = dir_.file("eksport.kdx");
  fs::copy_file(std::string(KALDER_BINARY_DIR) + "/bin/demo.kdx", archive);
  DbSetupState state;
  state.archivePath = archive;
  const std::string folder = dir_.file("z archiwum");
  ScopedMsgBoxAnswers answers({IDYES, IDOK});
  ScopedModalDriver driver({[&](QDialog& d) {
    FindCtrlAs<RadioBtn>(&d, 1312)->click();
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    EXPECT_EQ(ActiveTemplate(d), PgImport::kTemplateId);
    EXPECT_EQ(Sheet(d).WizardButtons(), PSWIZB_BACK | PSWIZB_NEXT);
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 1317)->text().toStdString(), archive);
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 1920)->text(), "2026-01-01 00:00:00");
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 1351)->text(), "Kalder");
    EXPECT_EQ(FindCtrlAs<QLineEdit>(&d, 1359)->text(), "MS Access");
    EXPECT_TRUE(ClickButton(&d, "&Dalej >"));
    TypeFolderAndFinish(d, folder);
  }});
  ASSERT_TRUE(RunDbSetupWizard(state));
  EXPECT_EQ(state.mode, DbSetupState::kNewFromArchive);
  EXPECT_EQ(answers.lastText(), "Import bazy danych zakończył się pomyślnie")
      << kalder::testing::ReadFile(ImportLogPath(archive));
  EXPECT_EQ(Column(folder + "/MAIN.MDB", "SELECT count(*) FROM Firma"), std::vector<std::string>{"2"});
  EXPECT_TRUE(fs::exists(FirmDatabasePathIn(folder, 1)));
  SetDatabaseIniPath(folder);
  EXPECT_FALSE(IsLoginRequired());
}

}  // namespace
}  // namespace kdx
