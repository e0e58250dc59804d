/*
 * Exercises user and group rights against a seeded main database, from the check made before an
 * operation to the administration functions and the lists that display them. A right is a row of
 * class, option, object and holder, held by a user directly or through a group. Class 1 covers
 * general operations with object 0, class 2 firms and class 3 owners. Tests write rows with Grant,
 * choose the acting user with LogIn, then compare the tables and the messages shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/msgbox/msgbox_answers.h"
#include "platform/testing/tempdir.h"
#include "shell/tests/shelltest.h"
#include "shell/users/rights.h"
#include "shell/users/ritlists.h"
#include "shell/users/useradmin.h"
#include "shell/web/upload.h"

namespace {

// Firms 5 and 6, owner 3; user 7 (JAN) in groups 2 (KSIEGOWI) and 8 (INNI),
// group 4 (KADRY) without him.
class RightsTest : public MainDbTest {
 protected:
  RightsTest() {
    Run("INSERT INTO Firma (ID, NIP, NAZWA_SKROC) VALUES (5, '5260250274', 'Alfa')");
    Run("INSERT INTO Firma (ID, NIP, NAZWA_SKROC) VALUES (6, '1132853869', 'Beta')");
    Run("INSERT INTO Wsl (ID, NIP, IMIE1, NAZWISKO) VALUES (3, '7740001454', 'Jan', 'Nowak')");
    Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'Jan Kowal', 0)");
    Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (2, 'KSIEGOWI', NULL)");
    Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (4, 'KADRY', NULL)");
    Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (8, 'INNI', NULL)");
    Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (7, 2)");
    Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (7, 8)");
  }
  // The logged-in user outlasts the fixture, so user 0 is put back for the next test.
  ~RightsTest() override { LogIn(0); }

  // Inserts the row with plain SQL, past the administration functions and their check of who is
  // logged in. The holder is a user id for UsrXRit and a group id for GrpXRit.
  void Grant(const char* table, int rightClass, int option, int object, int holder) {
    Run(std::string("INSERT INTO ") + table + " VALUES (" + std::to_string(rightClass) + ", " +
        std::to_string(option) + ", " + std::to_string(object) + ", " + std::to_string(holder) +
        ")");
  }

  // Every row of the administered tables and the portal settings.
  std::string Dump() {
    // Joins everything into one string, so a single comparison shows whether anything changed.
    // ifnull is needed because joining text with NULL gives NULL, which group_concat skips; the
    // seeded groups have no description and would vanish from the dump.
    std::string out;
    for (const char* sql : {"SELECT group_concat(ID || NAME || DESCR || ifnull(PASSWORD, '') || "
                            "SARNET, ';') FROM Usr",
                            "SELECT group_concat(ID || NAME || ifnull(DESCR, ''), ';') FROM Grp",
                            "SELECT group_concat(USR_ID || '-' || GRP_ID, ';') FROM UsrXGrp",
                            "SELECT group_concat(RIT_CLASS || RIT_OPTION || '-' || RIT_OBJECT || "
                            "'-' || USR_ID, ';') FROM UsrXRit",
                            "SELECT group_concat(RIT_CLASS || RIT_OPTION || '-' || RIT_OBJECT || "
                            "'-' || GRP_ID, ';') FROM GrpXRit"})
      out += Text(sql) + "|";
    return out + kalder::testing::ReadFile(folder_.file("database.ini"));
  }
};

TEST_F(RightsTest, ARightIsHeldDirectlyOrThroughAGroupForItsOwnObject) {
  Grant("UsrXRit", 2, 1, 5, 7);
  Grant("GrpXRit", 1, 3, 0, 2);
  Grant("GrpXRit", 3, 2, 3, 8);
  LogIn(7);
  struct Case {
    const char* what;
    int rightClass, option, object;
    bool leaveGroups;
    const char* refusal;  // null: held
  };
  // Order matters: the memberships deleted for a leaveGroups case stay deleted, so these cases
  // stand last.
  const Case cases[] = {
      {"direct", 2, 1, 5, false, nullptr},
      {"another firm", 2, 1, 6, false,
       "Nie masz prawa wykonać operacji\n\"Wprowadzanie danych\"\nna rzecz firmy"},
      {"another option", 2, 2, 5, false,
       "Nie masz prawa wykonać operacji\n\"Sporządzanie deklaracji VAT-7\"\nna rzecz firmy"},
      {"through a group, class 1 object 0", 1, 3, 0, false, nullptr},
      {"class 1 with an object", 1, 3, 5, false,
       "Nie masz prawa wykonać operacji\n\"Edycja stawek przebiegu\""},
      {"through the second group", 3, 2, 3, false, nullptr},
      {"owner option not given", 3, 4, 3, false,
       "Nie masz prawa wykonać operacji\n\"Usunięcie danych właściciela\"\nna rzecz właściciela"},
      {"after leaving the groups", 1, 3, 0, true,
       "Nie masz prawa wykonać operacji\n\"Edycja stawek przebiegu\""},
      {"direct stays after leaving", 2, 1, 5, true, nullptr},
  };
  for (const Case& c : cases) {
    // User 7 stays logged in meanwhile, so the next check must notice the lost memberships without
    // a new login.
    if (c.leaveGroups) Run("DELETE FROM UsrXGrp");
    ScopedMsgBoxAnswers answers;
    const bool held = c.refusal == nullptr;
    // CheckUserRight shows the refusal itself, while HasRight with false as its last argument must
    // give the same answer without a message. That is why the count is still 1 after both calls.
    EXPECT_EQ(held, CheckUserRight(c.rightClass, c.option, c.object)) << c.what;
    EXPECT_EQ(held ? "" : c.refusal, answers.lastText()) << c.what;
    EXPECT_EQ(held,
              GetCurrentUser()->HasRight(static_cast<std::int16_t>(c.rightClass),
                                         static_cast<std::int16_t>(c.option), c.object, false))
        << c.what;
    EXPECT_EQ(held ? 0u : 1u, answers.asked().size()) << c.what << ": a silent check shows nothing";
  }
  LogIn(0);
  ScopedMsgBoxAnswers answers;
  // User 0 holds every right asked for, here one on object 77, which has neither a row nor an
  // owner.
  EXPECT_TRUE(CheckUserRight(3, 9, 77));
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RightsTest, ANonAdministratorChangesNothingHoweverTheAdministrationIsReached) {
  Grant("UsrXRit", 2, 1, 5, 7);
  Grant("UsrXRit", 2, 1, 99, 7);  // an orphan the purge would remove
  Grant("GrpXRit", 1, 3, 0, 2);
  LogIn(7);
  // The state every refused call must leave untouched; it is compared again after each one.
  const std::string before = Dump();
  UGItem newUser{0, "OLA", "Ola", 0};
  UGItem renamed{7, "JANEK", "Jan", 0};
  UGItem newGroup{0, "NOWA", "", 0};
  std::vector<UGItem> items, others;
  // Each entry returns true if the call succeeded, so all must give false. The password entry
  // names user 7, who is the one logged in, so this function refuses even one's own account.
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"add user", [&] { return SaveUser(newUser) == SaveResult::Saved; }},
      {"rename user", [&] { return SaveUser(renamed) == SaveResult::Saved; }},
      {"delete user", [] { return DeleteUser(7); }},
      {"add group", [&] { return SaveGroup(newGroup) == SaveResult::Saved; }},
      {"delete group", [] { return DeleteGroup(2); }},
      {"join", [] { return AddMembership(7, 4); }},
      {"leave", [] { return RemoveMembership(7, 2); }},
      {"another's password",
       [] { return SetUserPassword(7, "NOWEHASLO") == PasswordResult::Changed; }},
      {"grant", [] { return InsertUserRight(2, 3, 5, 7); }},
      {"revoke", [] { return DeleteUserRight(2, 1, 5, 7); }},
      {"grant to a group", [] { return InsertGroupRight(2, 3, 5, 2); }},
      {"revoke from a group", [] { return DeleteGroupRight(1, 3, 0, 2); }},
      {"flip",
       [] {
         // There is no result to test, so the lambda gives false and the refusal shows only in the
         // message and the unchanged dump.
         FlipUserRight(true, 2, 1, 5, 7);
         return false;
       }},
      {"revoke everywhere", [] { return DeleteRightForAllObjects(true, 7, 2, 1); }},
      {"grant everywhere", [] { return GrantRightForAllObjects(false, 2, 2, 4); }},
      {"leave granting groups", [] { return RemoveUserFromGroupsGranting(7, 1, 3, 0); }},
      {"purge",
       [] {
         // As with the flip above, only the message and the dump can tell; the orphan for object
         // 99 must still be there.
         PurgeOrphanRights();
         return false;
       }},
      {"list users", [&] { return ReadUsers(items); }},
      {"memberships", [&] { return ReadMembership(true, 7, items, others); }},
      {"operator field", [] { return EnsureSarnetField(); }},
      {"portal settings",
       [] {
         return WritePortalSettings({"portal.example.pl", "/w/", "0123abcd", true});
       }},
  };
  for (const auto& [what, call] : calls) {
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(call()) << what;
    // A fresh answer queue per call means the text can only come from this call.
    EXPECT_EQ(LoadStringId(11104), answers.lastText()) << what;
    EXPECT_EQ(before, Dump()) << what;
  }
  // The reading functions are refused too and must not have put any user in the caller's list.
  EXPECT_TRUE(items.empty());
}

TEST_F(RightsTest, GrantingEverywhereLeavesOneRowPerObjectInOneStep) {
  Grant("UsrXRit", 2, 3, 5, 7);
  Grant("UsrXRit", 2, 4, 6, 7);
  Grant("GrpXRit", 3, 1, 3, 2);
  ScopedMsgBoxAnswers answers;
  // User 7 already has option 3 for firm 5, so only firm 6 is added and firm 5 keeps a single row.
  // Option 4 for firm 6 is another right and stays.
  ASSERT_TRUE(GrantRightForAllObjects(true, 7, 2, 3));
  EXPECT_EQ(
      "23-5-7;23-6-7;24-6-7",
      Text(
          "SELECT group_concat(RIT_CLASS || RIT_OPTION || '-' || RIT_OBJECT || '-' || USR_ID, ';') "
          "FROM (SELECT * FROM UsrXRit ORDER BY RIT_OPTION, RIT_OBJECT)"));
  // Group 2 already holds this right for owner 3, the only owner, so the count remains 1.
  ASSERT_TRUE(GrantRightForAllObjects(false, 2, 3, 1));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM GrpXRit WHERE RIT_CLASS = 3 AND RIT_OPTION = 1"));
  // Removes option 3 for firms 5 and 6; the one row left is option 4.
  ASSERT_TRUE(DeleteRightForAllObjects(true, 7, 2, 3));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM UsrXRit"));
  EXPECT_FALSE(GrantRightForAllObjects(true, 7, 1, 3)) << "class 1 has no objects";
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RightsTest, TheListsShowWhichGroupsGiveARightAndLeavingThemTakesIt) {
  Grant("GrpXRit", 2, 5, 5, 2);
  Grant("GrpXRit", 2, 5, 5, 4);
  Grant("GrpXRit", 2, 5, 6, 8);
  Grant("UsrXRit", 2, 5, 5, 7);
  Run("INSERT INTO UsrXGrp (USR_ID, GRP_ID) VALUES (7, 4)");
  // A database made before the query existed gets it.
  db_->QueryDefs.Delete("GrpXRitN");
  ASSERT_TRUE(EnsureRightsQuery());
  ASSERT_TRUE(EnsureRightsQuery());

  C2RitLists lists(true, 7);
  // The lists are numbered one below the right class: 1 holds the firms of class 2, and 2 the
  // owners of class 3.
  ASSERT_EQ(2u, lists.Names(1).Items().size());
  EXPECT_EQ("1132853869\tBeta", lists.Names(1).Items()[0].name);  // by NIP
  EXPECT_EQ("7740001454\tJan Nowak", lists.Names(2).Items()[0].name);
  C2RitObjectList& firms = lists.View(1);
  // Sorted by NIP, Beta (113...) has index 0 and Alfa (526...) index 1. The argument is this
  // position, not the firm's id.
  ASSERT_EQ(1, firms.ShowObject(1));  // Alfa, firm 5
  const CRitOption* invoicing = nullptr;
  for (const CRitOption& o : firms.Display())
    if (o.option == 5) invoicing = &o;
  ASSERT_NE(nullptr, invoicing);
  EXPECT_TRUE(invoicing->granted);
  EXPECT_TRUE(invoicing->throughGroups);
  // The names are sorted in a copy, so the test does not depend on the order in which the groups
  // were read.
  EXPECT_EQ((std::vector<std::string>{"KADRY", "KSIEGOWI"}), [&] {
    auto names = invoicing->groupNames;
    std::sort(names.begin(), names.end());
    return names;
  }());
  // Counts firms, not rows: Alfa counts once despite three rows, and Beta comes through group 8.
  EXPECT_EQ(2, lists.Options(1).Find(5)->GrantedCount());
  // The last argument is the index after which the search begins, -1 for the start. Letter case is
  // ignored, and the text may match the name or the NIP: "113" finds Beta.
  EXPECT_EQ(1, lists.FindObject(1, "alf", -1));
  EXPECT_EQ(-1, lists.FindObject(1, "alf", 1));
  EXPECT_EQ(0, lists.FindObject(1, "113", -1));

  ScopedMsgBoxAnswers answers;
  // Groups 2 and 4 give option 5 for firm 5, so the user leaves both. Group 8 gives it only for
  // firm 6 and is kept.
  ASSERT_TRUE(RemoveUserFromGroupsGranting(7, 2, 5, 5));
  EXPECT_EQ("7-8", Text("SELECT group_concat(USR_ID || '-' || GRP_ID, ';') FROM UsrXGrp"));
  // The lists hold what was read earlier, so they are read again and the firm is chosen anew
  // before its options are checked.
  lists.Reload();
  firms.ShowObject(1);
  for (const CRitOption& o : firms.Display())
    if (o.option == 5) {
      EXPECT_TRUE(o.granted) << "the direct row stays";
      EXPECT_FALSE(o.throughGroups);
    }
  // The group's own view holds only its rows.
  C2RitLists group(false, 8);
  // Index 0 is Beta, firm 6, where group 8 has option 5 and nothing else.
  group.View(1).ShowObject(0);
  for (const CRitOption& o : group.View(1).Display()) EXPECT_EQ(o.option == 5, o.granted) << o.name;
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RightsTest, OrphanRightsOfDeletedFirmsAndOwnersGo) {
  Grant("UsrXRit", 2, 1, 5, 7);
  Grant("UsrXRit", 2, 1, 9, 7);
  Grant("UsrXRit", 1, 3, 0, 7);
  Grant("GrpXRit", 2, 4, 6, 2);
  Grant("GrpXRit", 3, 1, 3, 2);
  Grant("GrpXRit", 3, 1, 4, 2);
  Run("DELETE FROM Firma WHERE ID = 6");
  PurgeOrphanRights();
  // The row for firm 5 and the class 1 row with object 0 remain. Object 0 names no firm, so the
  // purge must not take it for an orphan.
  EXPECT_EQ(2, Count("SELECT COUNT(*) FROM UsrXRit"));
  EXPECT_EQ(0, Count("SELECT COUNT(*) FROM UsrXRit WHERE RIT_OBJECT = 9"));
  // Firm 6 was just deleted and owner 4 never existed, so only the row for owner 3 is left.
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM GrpXRit"));
  EXPECT_EQ(1, Count("SELECT COUNT(*) FROM GrpXRit WHERE RIT_CLASS = 3 AND RIT_OBJECT = 3"));
}

TEST(RightNamesTest, EveryOptionUpToTheCountOfItsClassHasAName) {
  for (int rightClass = 1; rightClass <= 3; ++rightClass) {
    // The count is itself a valid option number, and the number after it has no name.
    EXPECT_FALSE(GetRightName(rightClass, GetRightOptionCount(rightClass)).empty()) << rightClass;
    EXPECT_TRUE(GetRightName(rightClass, GetRightOptionCount(rightClass) + 1).empty())
        << rightClass;
  }
  // Option numbers have gaps: class 1 has a name for 3 but none for 2, so code walking through the
  // options must expect an empty name.
  EXPECT_TRUE(GetRightName(1, 2).empty());
  EXPECT_TRUE(GetRightName(3, 7).empty());
  // An unknown class has no options.
  EXPECT_EQ(0, GetRightOptionCount(4));
}

}  // namespace
