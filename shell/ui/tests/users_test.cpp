// The administrator's dialogs of users, groups, membership, rights and
// passwords, driven as the user would, and pictures of them for looking at
// without a display (gallery/ in the build folder).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/basecombo.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/smallctrls.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "database/folder/supervisor.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/dialogs/findobjdlg.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/tests/apptest.h"
#include "shell/ui/users/membershipdlg.h"
#include "shell/ui/users/passworddlgs.h"
#include "shell/ui/users/ritdlg.h"
#include "shell/ui/users/uglistbox.h"
#include "shell/ui/users/useredits.h"
#include "shell/ui/users/usersdlg.h"
#include "shell/users/loginsecurity.h"
#include "shell/users/useradmin.h"

namespace users_test {

using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;
using kalder::testing::TypeText;

QString GalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/shell-") + name + QStringLiteral(".png");
}

template <class T>
T& As(QDialog& d) {
  return dynamic_cast<T&>(d);
}

void SetEdit(QDialog& d, int id, const QString& text) {
  auto* edit = FindCtrlAs<QLineEdit>(&d, id);
  ASSERT_NE(nullptr, edit) << id;
  edit->clear();
  edit->setFocus();
  TypeText(edit, text);
}

// The program's own database, the administrator logged in with logins on.
class UsersUiTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    folder_ = MakeDatabase();
    SetDatabaseFolder(folder_);
    SetDatabaseIniPath(folder_);
    TheAppState().dataFolder = folder_;
    SetMainDatabase(GetDbEngine().OpenDatabase(folder_ + "/MAIN.MDB"));
    db_ = GetMainDatabase();
  }
  void TearDown() override {
    LogIn(0);
    CloseMainDatabase();
    AppTest::TearDown();
  }

  void Run(const std::string& sql) { db_->Execute(sql, platform::dao::dbFailOnError); }
  std::string Text(const std::string& sql) {
    platform::dao::CdbRecordset rs = db_->OpenRecordset(sql, platform::dao::dbOpenSnapshot);
    std::string text;
    if (!rs.GetEOF()) rs.GetField(0).ToText(text);
    return text;
  }
  static void LogIn(std::int32_t userId) {
    TheAppState().currentUser.userId = userId;
    SetCurrentUserId(userId);
  }
  static QPushButton* Button(QDialog& d, int id) { return FindCtrlAs<QPushButton>(&d, id); }

  std::string folder_;
  platform::dao::CdbDatabase* db_ = nullptr;
};

TEST_F(UsersUiTest, TheAdministratorKeepsUsersGroupsAndMembership) {
  Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (2, 'KSIEGOWI', 'Dział księgowości')");
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  std::int32_t added = 0;
  // The users command opens the users dialog; in it a user is added, a
  // second one refused, a password set and the membership edited.
  driver.Push([&](QDialog& d) {
    auto& users = As<UsersDlg>(d);
    EXPECT_EQ(0, users.List()->count());
    EXPECT_FALSE(users.Button(7433)->isEnabled());
    EXPECT_TRUE(users.Button(7432)->isEnabled());
    users.Button(7432)->click();  // "&Dopisz"
    ASSERT_EQ(1, users.List()->count());
    added = users.List()->GetItem(0)->id;
    EXPECT_EQ("NOWAK", users.List()->GetItem(0)->name);
    EXPECT_TRUE(users.Button(7435)->isEnabled());
    users.Button(7432)->click();  // a second one named like the first
    EXPECT_EQ(1, users.List()->count());
    users.Button(7435)->click();  // "&Hasło"
    users.Button(7437)->click();  // "Przy&należność"
    RenderToPng(&d, GalleryPath(QStringLiteral("users")));
    d.reject();
  });
  driver.Push([&](QDialog& d) {
    EXPECT_EQ(QStringLiteral("Użytkownik"), d.windowTitle());
    EXPECT_TRUE(FindCtrl(&d, 7335)->isHidden()) << "a new user has no folder yet";
    SetEdit(d, 7331, QStringLiteral("admin"));
    SetEdit(d, 7332, QStringLiteral("Jan Nowak"));
    SetEdit(d, 7334, QStringLiteral("12"));
    EXPECT_EQ(QStringLiteral("ADMIN"), FindCtrlAs<QLineEdit>(&d, 7331)->text());
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "the reserved name is refused";
    SetEdit(d, 7331, QStringLiteral("nowak"));
    RenderToPng(&d, GalleryPath(QStringLiteral("user")));
    d.accept();
  });
  driver.Push([&](QDialog& d) {
    SetEdit(d, 7331, QStringLiteral("NOWAK"));
    d.accept();
  });
  driver.Push([&](QDialog& d) {
    auto& pwd = As<SetPwdDlg>(d);
    EXPECT_EQ(QStringLiteral("NOWAK"), FindCtrlAs<QLineEdit>(&d, 7401)->text());
    TypeText(pwd.Password().Visible(), QStringLiteral("tajn"));
    d.accept();
    EXPECT_TRUE(d.isVisible());
    TypeText(pwd.Password().Visible(), QStringLiteral("e"));
    FindCtrlAs<QCheckBox>(&d, 7407)->setChecked(true);
    EXPECT_EQ(QStringLiteral("TAJNE"), FindCtrlAs<QLineEdit>(&d, 7409)->text());
    EXPECT_EQ(7409, GetCtrlId(pwd.Password().Visible()));
    RenderToPng(&d, GalleryPath(QStringLiteral("setpwd")));
    d.accept();
  });
  driver.Push([&](QDialog& d) {
    auto& membership = As<CUGDlg>(d);
    EXPECT_EQ(QStringLiteral("Przynależność użytkownika NOWAK"), d.windowTitle());
    EXPECT_EQ(0, membership.Members()->count());
    ASSERT_EQ(1, membership.Others()->count());
    EXPECT_FALSE(membership.RemoveButton()->isEnabled());
    membership.AddButton()->click();
    EXPECT_EQ(1, membership.Members()->count());
    EXPECT_EQ(0, membership.Others()->count());
    EXPECT_FALSE(membership.AddButton()->isEnabled());
    RenderToPng(&d, GalleryPath(QStringLiteral("membership")));
    d.reject();
  });
  frame.OnCommand(cmd::kUsers);
  EXPECT_EQ(0, driver.unexpected());
  EXPECT_EQ(0, driver.timeouts());
  ASSERT_GE(answers.asked().size(), 3u);
  EXPECT_EQ("Nazwa \"ADMIN\" jest zarezerwowana dla administratora. Proszę podać inną.",
            answers.asked()[0].text);
  EXPECT_EQ("Powtórzona nazwa", answers.asked()[1].text);
  EXPECT_EQ("Hasło musi mieć co najmniej 5 znaków", answers.asked()[2].text);
  EXPECT_EQ("12", Text("SELECT SARNET FROM Usr WHERE NAME = 'NOWAK'"));
  EXPECT_TRUE(VerifyStoredPassword(Text("SELECT PASSWORD FROM Usr"), "TAJNE",
                                   static_cast<std::uint32_t>(added)));
  EXPECT_EQ(std::to_string(added) + "-2", Text("SELECT USR_ID || '-' || GRP_ID FROM UsrXGrp"));

  // The groups command: the group's members, then the user goes.
  driver.Push([&](QDialog& d) {
    auto& groups = As<GroupsDlg>(d);
    ASSERT_EQ(1, groups.List()->count());
    groups.Button(7392)->click();  // "&Członkowie"
    groups.Button(7339)->click();  // "&Dopisz"
    EXPECT_EQ(2, groups.List()->count());
    RenderToPng(&d, GalleryPath(QStringLiteral("groups")));
    d.reject();
  });
  driver.Push([&](QDialog& d) {
    EXPECT_EQ(QStringLiteral("Członkowie grupy KSIEGOWI"), d.windowTitle());
    EXPECT_EQ(1, As<CGUDlg>(d).Members()->count());
    d.reject();
  });
  driver.Push([&](QDialog& d) {
    SetEdit(d, 7336, QStringLiteral("kadry"));
    RenderToPng(&d, GalleryPath(QStringLiteral("group")));
    d.accept();
  });
  frame.OnCommand(cmd::kGroups);
  EXPECT_EQ("KADRY", Text("SELECT NAME FROM Grp WHERE ID <> 2"));

  const std::string folder = GetUserFolder(added);
  std::filesystem::create_directories(folder);
  answers.Push(IDOK);
  driver.Push([&](QDialog& d) {
    auto& users = As<UsersDlg>(d);
    users.Button(7434)->click();  // "&Usuń"
    EXPECT_EQ(0, users.List()->count());
    for (int id : {7433, 7434, 7435, 7436, 7437}) EXPECT_FALSE(users.Button(id)->isEnabled()) << id;
    EXPECT_TRUE(users.Button(7432)->isEnabled());
    d.reject();
  });
  frame.OnCommand(cmd::kUsers);
  EXPECT_EQ("Wskazany użytkownik zostanie usunięty...", answers.lastText());
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ("0", Text("SELECT COUNT(*) FROM UsrXGrp"));
  EXPECT_EQ(0, driver.unexpected());
}

TEST_F(UsersUiTest, OnlyTheAdministratorReachesTheAdministration) {
  LogIn(7);
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  ScopedModalDriver driver;
  for (int id : {cmd::kUsers, cmd::kGroups, cmd::kPortal}) {
    ScopedMsgBoxAnswers answers;
    frame.OnCommand(id);
    EXPECT_EQ(LoadStringId(11104), answers.lastText()) << id;
  }
  EXPECT_TRUE(driver.runs().empty());
}

TEST_F(UsersUiTest, TheRightsDialogGivesAndTakesRights) {
  Run("INSERT INTO Firma (ID, NIP, NAZWA_SKROC) VALUES (5, '5260250274', 'Alfa')");
  Run("INSERT INTO Firma (ID, NIP, NAZWA_SKROC) VALUES (6, '1132853869', 'Beta')");
  Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'Jan Kowal', 0)");
  Run("INSERT INTO Grp (ID, NAME, DESCR) VALUES (2, 'KSIEGOWI', NULL)");
  Run("INSERT INTO UsrXGrp VALUES (7, 2)");
  Run("INSERT INTO GrpXRit VALUES (2, 5, 5, 2)");
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  CRitDlg dlg(true, 7, QStringLiteral("Prawa użytkownika JAN"));
  ASSERT_TRUE(dlg.PrepareDialog());
  dlg.show();
  auto button = [&](int id) { return dlg.Button(id); };

  // General rights: no objects, nothing for all objects.
  EXPECT_TRUE(dlg.ObjectBox()->isHidden());
  for (int id : {7414, 7415, 7417, 7418}) EXPECT_TRUE(button(id)->isHidden()) << id;
  emit dlg.ClassBox()->activated(2);
  EXPECT_EQ("Brak właścicieli", answers.lastText());
  EXPECT_EQ(0, dlg.ClassBox()->currentIndex());

  dlg.ClassBox()->setCurrentIndex(1);
  emit dlg.ClassBox()->activated(1);
  EXPECT_FALSE(dlg.ObjectBox()->isHidden());
  ASSERT_EQ(2, dlg.ObjectBox()->count());
  EXPECT_EQ(QStringLiteral("1132853869\tBeta"), dlg.ObjectBox()->itemText(0));

  // Search by a part of the name, whatever its case.
  driver.Push([](QDialog& d) {
    EXPECT_EQ(QStringLiteral("Szukaj firmy"), d.windowTitle());
    SetEdit(d, 7451, QStringLiteral("alf"));
    RenderToPng(&d, GalleryPath(QStringLiteral("findobj")));
    d.accept();
  });
  button(7414)->click();
  EXPECT_EQ(1, dlg.ObjectBox()->currentIndex());
  EXPECT_TRUE(button(7415)->isEnabled());
  button(7415)->click();  // nothing after Alfa
  EXPECT_FALSE(button(7415)->isEnabled());

  // Invoicing of Alfa comes from the group.
  int invoicing = -1;
  for (int row = 0; row < dlg.Rights()->count(); ++row)
    if (dlg.Rights()->OptionAt(row)->option == 5) invoicing = row;
  ASSERT_GE(invoicing, 0);
  dlg.Rights()->setCurrentRow(invoicing);
  EXPECT_FALSE(button(7419)->isHidden());
  EXPECT_FALSE(dlg.Rights()->GroupButtonRect(invoicing).isEmpty());
  EXPECT_EQ(QStringLiteral("Odbierz p&rawo"), button(7416)->text());
  RenderToPng(&dlg, GalleryPath(QStringLiteral("rights")));
  button(7419)->click();
  EXPECT_EQ("Prawo wynika z przynależności do grup:\nKSIEGOWI", answers.lastText());

  // Taking it takes the user out of the group.
  answers.Push(IDYES);
  button(7416)->click();
  EXPECT_EQ(LoadStringId(61264), answers.lastText());
  EXPECT_EQ("0", Text("SELECT COUNT(*) FROM UsrXGrp"));
  EXPECT_EQ(QStringLiteral("Nadaj p&rawo"), button(7416)->text());
  EXPECT_TRUE(button(7419)->isHidden());
  EXPECT_EQ(invoicing, dlg.Rights()->currentRow());
  EXPECT_EQ(1, dlg.ObjectBox()->currentIndex()) << "the same firm stays chosen";
  button(7416)->click();
  EXPECT_EQ("2-5-5-7", Text("SELECT RIT_CLASS || '-' || RIT_OPTION || '-' || RIT_OBJECT || '-' || "
                            "USR_ID FROM UsrXRit"));
  EXPECT_EQ(QStringLiteral("Odbierz p&rawo"), button(7416)->text());

  // For all firms: one row per firm.
  answers.Push(IDOK);
  button(7417)->click();
  EXPECT_EQ("5,6", Text("SELECT group_concat(RIT_OBJECT, ',') FROM (SELECT RIT_OBJECT FROM UsrXRit "
                        "WHERE RIT_OPTION = 5 ORDER BY RIT_OBJECT)"));
  dlg.ObjectBox()->setCurrentIndex(0);
  emit dlg.ObjectBox()->activated(0);
  EXPECT_TRUE(dlg.Rights()->SelectedOption()->granted) << "Beta has it now";
  answers.Push(IDOK);
  button(7418)->click();
  EXPECT_EQ("0", Text("SELECT COUNT(*) FROM UsrXRit"));

  // A search that finds nothing.
  driver.Push([](QDialog& d) {
    SetEdit(d, 7451, QStringLiteral("zzz"));
    d.accept();
  });
  button(7414)->click();
  EXPECT_EQ("Nie znaleziono zadanego tekstu", answers.lastText());
  EXPECT_EQ(1200u, answers.asked().back().timeoutMs);
  EXPECT_FALSE(button(7415)->isEnabled());

  dlg.ClassBox()->setCurrentIndex(0);
  emit dlg.ClassBox()->activated(0);
  EXPECT_TRUE(dlg.ObjectBox()->isHidden());
  EXPECT_EQ(0, driver.unexpected());
  dlg.close();
}

TEST_F(UsersUiTest, ThePasswordCommandChangesTheUsersOwnPassword) {
  Run("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'Jan Kowal', 0)");
  ASSERT_EQ(PasswordResult::Changed, SetUserPassword(7, "STARE"));
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  EXPECT_TRUE(CMainFrame::IsCommandRegistered(cmd::kChangePassword));
  LogIn(7);
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    auto& pwd = As<ChngPwdDlg>(d);
    TypeText(pwd.Old().Visible(), QStringLiteral("stare"));
    TypeText(pwd.New().Visible(), QStringLiteral("nowe1"));
    TypeText(pwd.Repeated().Visible(), QStringLiteral("nowe2"));
    FindCtrlAs<QCheckBox>(&d, 1250)->setChecked(true);
    // Only what was typed is shown.
    EXPECT_EQ(QStringLiteral("STARE"), FindCtrlAs<QLineEdit>(&d, 1254)->text());
    EXPECT_EQ(QStringLiteral("NOWE1"), FindCtrlAs<QLineEdit>(&d, 1255)->text());
    RenderToPng(&d, GalleryPath(QStringLiteral("chngpwd")));
    d.accept();
    EXPECT_EQ("Nowe hasło powtórzono błędnie", answers.lastText());
    FindCtrlAs<QCheckBox>(&d, 1250)->setChecked(false);
    EXPECT_EQ(QStringLiteral("NOWE2"), FindCtrlAs<QLineEdit>(&d, 1253)->text());
    pwd.Repeated().Visible()->clear();
    TypeText(pwd.Repeated().Visible(), QStringLiteral("nowe1"));
    d.accept();
  });
  frame.OnCommand(cmd::kChangePassword);
  ASSERT_EQ(1u, driver.runs().size());
  EXPECT_EQ(IDOK, driver.runs()[0].result);
  EXPECT_TRUE(VerifyStoredPassword(Text("SELECT PASSWORD FROM Usr"), "NOWE1", 7));
}

TEST_F(UsersUiTest, ARefusedLoginBeeps) {
  int beeps = 0;
  BeepHandler previous = SetBeepHandler([&] { ++beeps; });
  ASSERT_TRUE(WriteSupervisorPassword("TRZOP"));
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[](QDialog& d) {
    SetEdit(d, 1351, QStringLiteral("admin"));
    SetEdit(d, 1352, QStringLiteral("zle"));
    d.accept();
  }});
  CurrentUser user;
  EXPECT_FALSE(user.Login());
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(LoadStringId(65127), answers.lastText());
  SetBeepHandler(previous);
}

}  // namespace users_test
