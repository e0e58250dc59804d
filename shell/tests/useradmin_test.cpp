#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "base/scrambler/scrambler.h"
#include "database/folder/supervisor.h"
#include "platform/testing/tempdir.h"
#include "shell/tests/shelltest.h"
#include "shell/users/useradmin.h"

namespace {

class UserAdminTest : public MainDbTest {
 protected:
  UserAdminTest() {
    Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'Jan Kowal', 12)");
    Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (8, 'EWA', 'Ewa Nowak', 0)");
    Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (2, 'KSIEGOWI', 'Księgowość')");
    Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (4, 'KADRY', NULL)");
  }
  ~UserAdminTest() override { LogIn(0); }

  std::string StoredPassword(int userId) {
    return Text("SELECT PASSWORD FROM Usr WHERE ID = " + std::to_string(userId));
  }
};

TEST_F(UserAdminTest, NamesAreCheckedAndKeptInCapitals) {
  struct Case {
    const char* name;
    SaveResult result;
    const char* message;
  };
  const Case cases[] = {
      {"jan", SaveResult::DuplicateName, "Powtórzona nazwa"},
      {"admin", SaveResult::Invalid,
       "Nazwa \"ADMIN\" jest zarezerwowana dla administratora. Proszę podać inną."},
      {"", SaveResult::Invalid, "To pole nie może być puste"},
      {"łucja", SaveResult::Saved, ""},
  };
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    UGItem user{0, c.name, "Opis", 5};
    EXPECT_EQ(c.result, SaveUser(user)) << c.name;
    EXPECT_EQ(c.message, answers.lastText()) << c.name;
  }
  EXPECT_EQ(3, Count("SELECT COUNT(*) FROM Usr"));
  EXPECT_EQ("ŁUCJA", Text("SELECT NAME FROM Usr WHERE SARNET = 5"));
  EXPECT_EQ("", StoredPassword(9)) << "a new user has no password";

  ScopedMsgBoxAnswers answers;
  UGItem renamed{8, "jan", "Ewa", 0};
  EXPECT_EQ(SaveResult::DuplicateName, SaveUser(renamed));
  EXPECT_EQ("EWA", Text("SELECT NAME FROM Usr WHERE ID = 8"));
  UGItem group{0, "kadry", "", 0};
  EXPECT_EQ(SaveResult::DuplicateName, SaveGroup(group));
  UGItem admins{0, "admin", "", 0};
  EXPECT_EQ(SaveResult::Saved, SaveGroup(admins)) << "only users may not be ADMIN";
  EXPECT_EQ("Powtórzona nazwa", answers.asked().at(0).text);

  std::vector<UGItem> users;
  ASSERT_TRUE(ReadUsers(users));
  ASSERT_EQ(3u, users.size());
  EXPECT_EQ("EWA", users[0].name);
  EXPECT_EQ("JAN", users[1].name);
  EXPECT_EQ(12, users[1].flag);
  EXPECT_EQ("ŁUCJA", users[2].name);
}

TEST_F(UserAdminTest, DeletingAUserOrGroupTakesItsMembershipsRightsAndFolder) {
  Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (7, 2)");
  Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (8, 2)");
  Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (8, 4)");
  Run("INSERT INTO UsrXRit VALUES (2, 1, 5, 7)");
  Run("INSERT INTO UsrXRit VALUES (2, 1, 5, 8)");
  Run("INSERT INTO GrpXRit VALUES (1, 3, 0, 2)");
  Run("INSERT INTO GrpXRit VALUES (1, 3, 0, 4)");
  const std::string folder = GetUserFolder(7);
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(kalder::testing::WriteFile(folder + "/settings.ini", "[Settings]\nUserName=Jan\n"));
  std::filesystem::create_directories(GetUserFolder(8));

  std::vector<UGItem> in, out;
  ASSERT_TRUE(ReadMembership(true, 8, in, out));
  ASSERT_EQ(2u, in.size());
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(ReadMembership(false, 4, in, out));
  ASSERT_EQ(1u, in.size());
  EXPECT_EQ("EWA", in[0].name);
  ASSERT_EQ(1u, out.size());
  EXPECT_EQ(7, out[0].id);

  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(DeleteUser(7));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(GetUserFolder(8)));
  EXPECT_EQ(0, Count("SELECT COUNT(*) FROM Usr WHERE ID = 7"));
  EXPECT_EQ("8-2;8-4", Text("SELECT group_concat(USR_ID || '-' || GRP_ID, ';') FROM UsrXGrp"));
  EXPECT_EQ("8", Text("SELECT group_concat(USR_ID, ';') FROM UsrXRit"));

  ASSERT_TRUE(DeleteGroup(2));
  EXPECT_EQ("8-4", Text("SELECT group_concat(USR_ID || '-' || GRP_ID, ';') FROM UsrXGrp"));
  EXPECT_EQ("4", Text("SELECT group_concat(GRP_ID, ';') FROM GrpXRit"));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM Grp"));
  EXPECT_FALSE(DeleteUser(0)) << "user 0 is the administrator";
  ASSERT_TRUE(RemoveMembership(8, 4));
  ASSERT_TRUE(AddMembership(8, 4));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM UsrXGrp"));
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(UserAdminTest, PasswordsAreStoredOnlyInTheSaltedOneWayForm) {
  ScopedMsgBoxAnswers answers;
  ASSERT_EQ(PasswordResult::Changed, SetUserPassword(7, "TAJNE1"));
  ASSERT_EQ(PasswordResult::Changed, SetUserPassword(8, "TAJNE1"));
  const std::string jan = StoredPassword(7);
  EXPECT_TRUE(IsHashedPassword(jan));
  EXPECT_NE(jan, StoredPassword(8)) << "equal passwords are stored differently";
  EXPECT_TRUE(VerifyStoredPassword(jan, "TAJNE1", 7));

  LogIn(7);
  ASSERT_EQ(PasswordResult::WrongOldPassword, ChangeOwnPassword("ZLE123", "NOWE22"));
  EXPECT_EQ("Stare hasło jest niepoprawne", answers.lastText());
  EXPECT_EQ(jan, StoredPassword(7));
  ASSERT_EQ(PasswordResult::Changed, ChangeOwnPassword("TAJNE1", "NOWE22"));

  LogIn(0);
  ASSERT_TRUE(WriteSupervisorPassword("TRZOP"));
  ASSERT_TRUE(SetLoginSecurity(false));
  ASSERT_FALSE(IsLoginRequired());
  ASSERT_EQ(PasswordResult::Changed, ChangeOwnPassword("TRZOP", "NOWEADM"));
  EXPECT_TRUE(IsLoginRequired()) << "the check value no longer matches";
  EXPECT_TRUE(IsSupervisorPassword("NOWEADM"));

  // No stored value holds the text or its scrambled form.
  const struct {
    std::string stored;
    const char* text;
    std::uint32_t seed;
  } stored[] = {{StoredPassword(7), "NOWE22", 7},
                {StoredPassword(8), "TAJNE1", 8},
                {ReadSupervisorPassword(), "NOWEADM", 0}};
  const std::string ini = kalder::testing::ReadFile(folder_.file("database.ini"));
  for (const auto& s : stored) {
    EXPECT_TRUE(IsHashedPassword(s.stored)) << s.text;
    EXPECT_EQ(std::string::npos, s.stored.find(s.text)) << s.text;
    EXPECT_EQ(std::string::npos, ini.find(s.text)) << s.text;
    EXPECT_EQ(std::string::npos, ini.find(ScrambleString(s.seed, s.text))) << s.text;
    EXPECT_NE(ScrambleString(s.seed, s.text), s.stored) << s.text;
  }
  EXPECT_EQ(1u, answers.asked().size());
}

TEST_F(UserAdminTest, RefusedPasswordChangesTellWhy) {
  struct Case {
    std::int32_t user;  // -1: the administrator sets user 99's
    const char* oldPassword;
    const char* newPassword;
    PasswordResult result;
    const char* message;
  };
  const Case cases[] = {
      {-1, "", "ABCD", PasswordResult::TooShort, "Hasło musi mieć co najmniej 5 znaków"},
      {-1, "", "ABCDE", PasswordResult::NoSuchUser, "Nie ma takiego użytkownika"},
      {0, "TRZOP", "ABCD", PasswordResult::TooShort, "Nowe hasło musi mieć min. 5 znaków"},
      {99, "TRZOP", "ABCDE", PasswordResult::NoSuchUser, "Nieznany użytkownik"},
      {0, "ZLE", "ABCDE", PasswordResult::WrongOldPassword, "Stare hasło jest niepoprawne"},
  };
  ASSERT_TRUE(WriteSupervisorPassword("TRZOP"));
  const std::string admin = ReadSupervisorPassword();
  for (const Case& c : cases) {
    ScopedMsgBoxAnswers answers;
    LogIn(c.user < 0 ? 0 : c.user);
    EXPECT_EQ(c.result, c.user < 0 ? SetUserPassword(99, c.newPassword)
                                   : ChangeOwnPassword(c.oldPassword, c.newPassword))
        << c.message;
    EXPECT_EQ(c.message, answers.lastText());
  }
  EXPECT_EQ(admin, ReadSupervisorPassword());
}

}  // namespace
