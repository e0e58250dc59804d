#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/scrambler/scrambler.h"
#include "database/folder/supervisor.h"
#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"
#include "platform/win/profile.h"
#include "shell/tests/shelltest.h"
#include "shell/users/loginsecurity.h"

namespace {

namespace dao = platform::dao;

class LoginTest : public ::testing::Test {
 protected:
  LoginTest() {
    SetDatabaseIniPath(box_.dbDir.path());
    SetLoginDialogHandler([this](std::string& name, std::string& password) {
      name = typedName_;
      password = typedPassword_;
      return !cancel_;
    });
    SetLoginFailureSound([this] { ++beeps_; });
  }
  ~LoginTest() override {
    SetLoginDialogHandler(nullptr);
    SetLoginFailureSound(nullptr);
    CloseMainDatabase();
  }

  std::string StoredPassword() {
    dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset("SELECT PASSWORD FROM Usr WHERE ID = 5",
                                                            dao::dbOpenSnapshot);
    std::string text;
    rs.GetField(0).ToText(text);
    return text;
  }

  // A main database with the users table and one user of id 5.
  void MakeUsers(const std::string& password) {
    dao::CdbDatabase db = GetDbEngine().CreateDatabase(box_.dbDir.file("MAIN.MDB"));
    db.Execute(
        "CREATE TABLE Usr (ID COUNTER PRIMARY KEY, NAME TEXT(10), DESCR TEXT(50), PASSWORD "
        "TEXT(255), "
        "SARNET LONG)");
    db.Execute("CREATE UNIQUE INDEX NAME ON Usr (NAME)");
    db.Execute(
        "INSERT INTO Usr (ID, NAME, DESCR, PASSWORD, SARNET) VALUES (5, 'JAN', 'Jan Kowal', ?, 12)",
        0, {dao::Variant(ScrambleString(5, password))});
    SetMainDatabase(db);
  }

  ShellSandbox box_;
  std::string typedName_;
  std::string typedPassword_;
  bool cancel_ = false;
  int beeps_ = 0;
};

TEST_F(LoginTest, LoginsAreRequiredUnlessTheCheckValueMatchesThePassword) {
  EXPECT_TRUE(IsLoginRequired());  // no database.ini
  ASSERT_TRUE(WriteSupervisorPassword("TAJNE"));
  EXPECT_TRUE(IsLoginRequired());  // no "s"
  ASSERT_TRUE(SetLoginSecurity(false));
  EXPECT_FALSE(IsLoginRequired());
  ASSERT_TRUE(WriteSupervisorPassword("INNE"));
  EXPECT_TRUE(IsLoginRequired());  // "s" no longer matches
  ASSERT_TRUE(SetLoginSecurity(false));
  ASSERT_TRUE(SetLoginSecurity(true));
  EXPECT_TRUE(IsLoginRequired());
  EXPECT_EQ("", platform::win::GetPrivateProfileString("supervisor", "s", "", box_.DatabaseIni()));
}

TEST_F(LoginTest, TheAdministratorLogsInWithThePasswordOfDatabaseIni) {
  WriteSupervisorPassword("TRZOP");
  ScopedMsgBoxAnswers answers;
  typedName_ = "ADMIN";
  typedPassword_ = "ZLE";
  CurrentUser user;
  EXPECT_FALSE(user.Login());
  EXPECT_EQ(LoadStringId(65127), answers.lastText());
  EXPECT_EQ(1, beeps_);

  typedPassword_ = "TRZOP";
  EXPECT_TRUE(user.Login());
  EXPECT_EQ(0, user.userId);
  EXPECT_EQ(1u, answers.asked().size());
}

// Logins on and no administrator's password stored (a folder an older wizard
// imported the sample into): the initial password lets the administrator in,
// and is stored, so that he may switch logins off or change it.
TEST_F(LoginTest, WithNoPasswordStoredTheAdministratorComesInWithTheInitialOne) {
  ASSERT_TRUE(IsLoginRequired());
  ScopedMsgBoxAnswers answers;
  typedName_ = "ADMIN";
  typedPassword_ = "ZLE";
  CurrentUser user;
  EXPECT_FALSE(user.Login());
  EXPECT_EQ("", ReadSupervisorPassword());

  typedPassword_ = GetInitialAdminPassword();
  ASSERT_EQ("TRZOP", typedPassword_);
  EXPECT_TRUE(user.Login());
  EXPECT_EQ(0, user.userId);
  EXPECT_TRUE(IsSupervisorPassword("TRZOP"));
  ASSERT_TRUE(SetLoginSecurity(false));
  EXPECT_FALSE(IsLoginRequired());
}

TEST_F(LoginTest, ScrambledPasswordsLogInOnceMoreAndComeBackHashed) {
  // The forms older data kept: the administrator's with seed 0, a user's
  // with his ID.
  ASSERT_TRUE(platform::win::WritePrivateProfileString(
      "supervisor", "pwd", ScrambleString(0, "TRZOP").c_str(), box_.DatabaseIni()));
  MakeUsers("HASLO1");
  ScopedMsgBoxAnswers answers;
  CurrentUser user;
  typedName_ = "ADMIN";
  typedPassword_ = "TRZOP1";
  EXPECT_FALSE(user.Login());
  EXPECT_EQ(ScrambleString(0, "TRZOP"), ReadSupervisorPassword())
      << "a wrong password keeps the form";
  typedName_ = "JAN";
  typedPassword_ = "HASLO2";
  EXPECT_FALSE(user.Login());
  EXPECT_EQ(ScrambleString(5, "HASLO1"), StoredPassword());
  EXPECT_EQ(2, beeps_);

  for (int round = 0; round < 2; ++round) {
    typedName_ = "ADMIN";
    typedPassword_ = "TRZOP";
    EXPECT_TRUE(user.Login()) << round;
    EXPECT_TRUE(IsHashedPassword(ReadSupervisorPassword()));
    typedName_ = "JAN";
    typedPassword_ = "HASLO1";
    EXPECT_TRUE(user.Login()) << round;
    EXPECT_TRUE(IsHashedPassword(StoredPassword()));
    EXPECT_TRUE(VerifyStoredPassword(StoredPassword(), "HASLO1", 5));
  }
  EXPECT_EQ(2u, answers.asked().size());
}

TEST_F(LoginTest, AFailedRewriteDoesNotRefuseTheLogin) {
  MakeUsers("HASLO1");
  CloseMainDatabase();
  SetMainDatabase(GetDbEngine().OpenDatabase(box_.dbDir.file("MAIN.MDB"), false, true));
  ScopedMsgBoxAnswers answers;
  CurrentUser user;
  typedName_ = "JAN";
  typedPassword_ = "HASLO1";
  EXPECT_TRUE(user.Login());
  EXPECT_EQ(ScrambleString(5, "HASLO1"), StoredPassword()) << "kept for the next login";
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(LoginTest, AUserLogsInWithHisOwnPasswordOnly) {
  MakeUsers("HASLO1");
  ScopedMsgBoxAnswers answers;
  CurrentUser user;
  typedName_ = "JAN";
  typedPassword_ = "HASLO1";
  ASSERT_TRUE(user.Login());
  EXPECT_EQ(5, user.userId);
  EXPECT_EQ(12, user.operatorId);
  EXPECT_EQ("Jan Kowal", user.displayName);
  EXPECT_TRUE(answers.asked().empty());

  CurrentUser other;
  for (const char* name : {"JAN", "OLA"}) {
    typedName_ = name;
    typedPassword_ = "HASLO2";
    EXPECT_FALSE(other.Login()) << name;
    EXPECT_EQ(LoadStringId(65127), answers.lastText());
  }
  EXPECT_EQ(0, other.userId);
}

TEST_F(LoginTest, CancelEndsSilentlyAndAnEmptyPasswordNeverLogsIn) {
  ScopedMsgBoxAnswers answers;
  cancel_ = true;
  CurrentUser user;
  EXPECT_FALSE(user.Login());
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_EQ(0, beeps_);

  // Data stored with an empty password, and an empty stored value.
  cancel_ = false;
  MakeUsers("");
  ASSERT_TRUE(WriteSupervisorPassword(""));
  typedPassword_ = "";
  for (const char* name : {"JAN", "ADMIN"}) {
    typedName_ = name;
    EXPECT_FALSE(user.Login()) << name;
    EXPECT_EQ(LoadStringId(65127), answers.lastText());
  }
  GetMainDatabase()->Execute("UPDATE Usr SET PASSWORD = ''");
  platform::win::WritePrivateProfileString("supervisor", "pwd", "", box_.DatabaseIni());
  for (const char* name : {"JAN", "ADMIN"}) {
    typedName_ = name;
    typedPassword_ = "COKOLWIEK";
    EXPECT_FALSE(user.Login()) << name;
  }
  EXPECT_EQ(4, beeps_);
  EXPECT_EQ(0, user.userId);
}

}  // namespace
