#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "database/folder/dbsetupstate.h"
#include "database/pool/dbpool.h"
#include "database/setup/dbsetup.h"
#include "platform/dao/dao.h"
#include "shell/tests/shelltest.h"
#include "shell/users/rights.h"

namespace {

namespace dao = platform::dao;

// A new main database (made as the install wizard makes it) with firms 5 and 6,
// owner 3, user 7 in group 2.
class RightsTest : public ::testing::Test {
 protected:
  RightsTest() {
    DbSetupState state;
    state.mode = DbSetupState::kNewEmpty;
    state.newFolder = folder_.path();
    EXPECT_TRUE(FinishDbSetup(state));
    SetMainDatabase(GetDbEngine().OpenDatabase(folder_.file("MAIN.MDB")));
    db_ = GetMainDatabase();
    Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (5, 'Alfa')");
    Run("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (6, 'Beta')");
    Run("INSERT INTO Wsl (ID, NAZWISKO) VALUES (3, 'Nowak')");
    Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (7, 2)");
    TheAppState().currentUser.userId = 7;
  }
  ~RightsTest() override {
    TheAppState().currentUser = CurrentUser{};
    CloseMainDatabase();
  }

  void Run(const std::string& sql) { db_->Execute(sql, dao::dbFailOnError); }
  long Count(const std::string& sql) {
    dao::CdbRecordset rs = db_->OpenRecordset(sql, dao::dbOpenSnapshot);
    std::int64_t n = 0;
    rs.GetField(0).ToInt64(n);
    return static_cast<long>(n);
  }

  kalder::testing::ScopedEnv programDir_{"KALDER_PROGRAM_DIR",
                                         std::string(KALDER_BINARY_DIR) + "/bin"};
  ShellSandbox box_;
  kalder::testing::TempDir folder_;
  dao::CdbDatabase* db_ = nullptr;
};

TEST_F(RightsTest, ARightHeldDirectlyOrThroughAGroupPassesForItsObjectOnly) {
  Run("INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (2, 1, 5, 7)");
  Run("INSERT INTO GrpXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, GRP_ID) VALUES (1, 3, 0, 2)");
  ScopedMsgBoxAnswers answers;
  const CurrentUser& user = TheAppState().currentUser;
  EXPECT_TRUE(user.HasRight(2, 1, 5, true));
  EXPECT_TRUE(user.HasRight(1, 3, 0, true));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_FALSE(user.HasRight(2, 1, 6, false));
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_FALSE(CheckUserRight(2, 2, 5));
  EXPECT_EQ("Nie masz prawa wykonać operacji\n\"Sporządzanie deklaracji VAT-7\"\nna rzecz firmy",
            answers.lastText());
  EXPECT_FALSE(CheckUserRight(1, 4, 0));
  EXPECT_EQ("Nie masz prawa wykonać operacji\n\"Administrowanie planami kont\"",
            answers.lastText());
  Run("DELETE FROM UsrXGrp");
  EXPECT_FALSE(user.HasRight(1, 3, 0, false));

  TheAppState().currentUser.userId = 0;
  EXPECT_TRUE(TheAppState().currentUser.HasRight(3, 9, 77, true));
}

TEST_F(RightsTest, OrphanRightsOfDeletedFirmsAndOwnersGo) {
  Run("INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (2, 1, 5, 7)");
  Run("INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (2, 1, 9, 7)");
  Run("INSERT INTO UsrXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, USR_ID) VALUES (1, 3, 0, 7)");
  Run("INSERT INTO GrpXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, GRP_ID) VALUES (2, 4, 6, 2)");
  Run("INSERT INTO GrpXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, GRP_ID) VALUES (3, 1, 3, 2)");
  Run("INSERT INTO GrpXRit (RIT_CLASS, RIT_OPTION, RIT_OBJECT, GRP_ID) VALUES (3, 1, 4, 2)");
  Run("DELETE FROM Firma WHERE ID = 6");
  PurgeOrphanRights();
  EXPECT_EQ(2, Count("SELECT COUNT(*) FROM UsrXRit"));
  EXPECT_EQ(0, Count("SELECT COUNT(*) FROM UsrXRit WHERE RIT_OBJECT = 9"));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM GrpXRit"));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM GrpXRit WHERE RIT_CLASS = 3 AND RIT_OBJECT = 3"));
}

}  // namespace
