#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/scrambler/scrambler.h"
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
  }
  ~LoginTest() override {
    SetLoginDialogHandler(nullptr);
    CloseMainDatabase();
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

  typedPassword_ = "TRZOP";
  EXPECT_TRUE(user.Login());
  EXPECT_EQ(0, user.userId);
  EXPECT_EQ(1u, answers.asked().size());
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

TEST_F(LoginTest, CancelEndsSilentlyAndAnEmptyPasswordIsWarnedAbout) {
  ScopedMsgBoxAnswers answers;
  cancel_ = true;
  CurrentUser user;
  EXPECT_FALSE(user.Login());
  EXPECT_TRUE(answers.asked().empty());

  cancel_ = false;
  MakeUsers("");
  typedName_ = "JAN";
  typedPassword_ = "";
  EXPECT_TRUE(user.Login());
  EXPECT_EQ(LoadStringId(65126), answers.lastText());
}

}  // namespace
