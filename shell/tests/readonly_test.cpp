// Settings, user files and the database in folders the user cannot write:
// every write is told, and nothing changes. Run in a child process without
// root, so that permissions apply even where the tests run as root.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/notes/notesfile.h"
#include "base/settings/registrystore.h"
#include "base/settings/settingsreport.h"
#include "base/settings/windowplacement.h"
#include "baseui/display/displaysettings.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/pool/mainopen.h"
#include "database/setup/dbsetup.h"
#include "platform/testing/childprocess.h"
#include "shell/mainframe/defaultmonth.h"
#include "shell/tests/shelltest.h"
#include "shell/users/currentuser.h"
#include "shell/users/loginsecurity.h"

namespace {

namespace fs = std::filesystem;
using kalder::testing::ReadFile;

// Maps each relative path to the file's content, or to "/" for a folder, so a file added, removed
// or altered makes two snapshots differ. Permissions are not recorded.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    files[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? ReadFile(e.path()) : "/";
  return files;
}

// Folders readable and enterable by anyone but writable by nobody but root.
void MakeReadOnly(const std::string& folder) {
  // The iterator yields only what lies inside the folder, so the folder itself is changed
  // separately. Mode 0555 keeps it readable, which lets the walk below go on.
  fs::permissions(folder, fs::perms(0555));
  for (const auto& e : fs::recursive_directory_iterator(folder))
    fs::permissions(e.path(), e.is_directory() ? fs::perms(0555) : fs::perms(0444));
}

TEST(ReadOnlyFolders, EveryWriteIsToldAndNothingChanges) {
  ShellSandbox box;
  kalder::testing::ScopedEnv programDir("KALDER_PROGRAM_DIR",
                                        std::string(KALDER_BINARY_DIR) + "/bin");
  // A database as a first start leaves it, with settings of user 0.
  const std::string folder = box.dbDir.file("Dane");
  DbSetupState state;
  state.mode = DbSetupState::kNewEmpty;
  state.newFolder = folder;
  {
    // The setup asks a question, which IDYES answers; without a database the remaining steps have
    // nothing to work on, hence the ASSERT.
    ScopedMsgBoxAnswers answers({IDYES});
    ASSERT_TRUE(FinishDbSetup(state));
  }
  SetDatabaseFolder(folder);
  // The path is built after the database folder is set, since the user's file lies under that
  // folder.
  SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
  ASSERT_TRUE(SetUserIniString("Settings", "UserName", "Anna"));
  ASSERT_EQ(SetRegistryDword("Settings", "DarkMode", 0), 0);
  // Opened and closed once while still writable, so anything a first opening writes is already in
  // the snapshot.
  ASSERT_TRUE(OpenMainDatabaseForRun(folder + "/MAIN.MDB"));
  CloseMainDatabase();
  // The child runs under another account and must be able to pass through these parent folders to
  // reach the files.
  for (const std::string& dir : {box.dbDir.path(), box.sandbox.dataDir()})
    fs::permissions(dir, fs::perms(0755));
  MakeReadOnly(folder);
  MakeReadOnly(box.sandbox.configDir());
  // Taken after the setup and before the child starts, so any difference found later comes from
  // the child's steps.
  const auto before = Snapshot(folder);
  const auto configBefore = Snapshot(box.sandbox.configDir());

  // Each step's messages, as "step" lines followed by the texts shown.
  kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int out) {
    // Exit code 90 means root could not be given up. The parent turns it into a skip, since root
    // would write despite the permissions.
    if (!kalder::testing::DropRootPrivileges()) return 90;
    auto send = [out](const std::string& line) {
      // Messages may contain line breaks, as the database error does, so each record ends with the
      // control character 0x1e instead.
      const std::string record = line + '\x1e';
      return ::write(out, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    };
    // Replaces the message boxes for the whole child: each text goes to the parent, and OK is the
    // answer.
    SetMsgBoxHandler([&](const MsgBoxRequest& r) {
      send(r.text);
      return IDOK;
    });
    auto step = [&](const char* name) {
      // Several steps fail on the same settings.ini. Clearing the reports already made lets each
      // step tell its own failure.
      ForgetSettingsReports();
      send(std::string("step ") + name);
    };
    step("open");
    // Opening must succeed even in a read-only folder, with a message. Code 91 makes the parent's
    // status check fail.
    if (!OpenMainDatabaseForRun(folder + "/MAIN.MDB")) return 91;
    step("database");
    try {
      // The insert is expected to throw; the exception is then shown the way a user would see it.
      GetMainDatabase()->Execute("INSERT INTO Firma (ID, NAZWA_SKROC) VALUES (5, 'Alfa')");
    } catch (const platform::dao::CdbException& e) {
      ShowDaoError(e);
    }
    step("options");
    ProgramSettings settings;
    settings.Load();
    // Flipped rather than set, so the value differs from the loaded one and Save has a change to
    // write.
    settings.confirmExit = settings.confirmExit ? 0 : 1;
    settings.Save();
    step("registry");
    SetColorScheme(2);
    // Display settings go to registry.ini in the configuration folder, a different file from the
    // one Save uses.
    settings.SaveDisplayToRegistry();
    step("user name");
    // Stands in for the dialog: the new name is put into the argument, and true means it was
    // accepted.
    SetUserNameDialogHandler([](std::string& name) {
      name = "Ewa";
      return true;
    });
    TheAppState().currentUser.EditDisplayName();
    step("working month");
    SetWorkMonth(2024, 5);
    SaveDefaultMonth();
    step("placement");
    SaveWindowPlacementChange(WindowPlacement{0, 1, 0, 0, 0, 0, 10, 20, 810, 620}, "Frame");
    step("security");
    SetDatabaseIniPath(folder);
    SetLoginSecurity(true);
    step("notes");
    // Acts as a user who typed a note and confirmed it, so the write to the read-only folder is
    // really attempted.
    SetNoteEditor([](const std::string&, std::string& text) {
      text = "Zadzwonić do klienta";
      return true;
    });
    EditNotesFile(folder + "/BUSINESS", "Alfa");
    CloseMainDatabase();
    return 0;
  });
  // Read to the end before waiting: a child blocked on writing its output would otherwise never
  // exit.
  const std::string records = child.ReadAll();
  const int status = child.Wait();
  if (status == 90) GTEST_SKIP() << "cannot give up root here";
  ASSERT_EQ(status, 0);
  std::map<std::string, std::vector<std::string>> told;
  std::string current;
  // Cuts the stream at each 0x1e. The record "step options" makes "options" current, and the texts
  // after it are collected under that name until the next step record.
  for (std::size_t start = 0, end; (end = records.find('\x1e', start)) != std::string::npos;
       start = end + 1) {
    const std::string record = records.substr(start, end - start);
    if (record.rfind("step ", 0) == 0)
      current = record.substr(5);
    else
      told[current].push_back(record);
  }
  const std::string settingsIni = folder + "/USER/0/settings.ini";
  const std::string noRight = ": brak uprawnień do zapisu";
  // Beginnings of the messages by step name; the map's alphabetical order does not matter, because
  // each step is looked up by name.
  const std::map<std::string, std::string> expected = {
      {"open", "Katalog bazy danych " + folder +
                   " jest tylko do odczytu, więc baza danych została "
                   "otwarta tylko do odczytu"},
      {"database", "Błąd 3027 związany z bazą danych:\nNie można zapisać zmian"},
      {"options", "Nie można zapisać ustawień w pliku " + settingsIni + noRight},
      {"registry",
       "Nie można zapisać ustawień w pliku " + box.sandbox.configDir() + "/registry.ini" + noRight},
      {"user name", "Nie można zapisać ustawień w pliku " + settingsIni + noRight},
      {"working month", "Nie można zapisać ustawień w pliku " + settingsIni + noRight},
      {"placement", "Nie można zapisać ustawień w pliku " + settingsIni + noRight},
      {"security", "Nie można zapisać ustawień w pliku " + folder + "/database.ini" + noRight},
      {"notes", "Problem z plikiem"},
  };
  for (const auto& [step, text] : expected) {
    SCOPED_TRACE(step);
    // Exactly one message per step. A step that told nothing gets an empty list from operator[]
    // and fails here, before element 0 is read.
    ASSERT_EQ(told[step].size(), 1u);
    // Only the start is compared, so a message may go on with further detail.
    EXPECT_EQ(told[step][0].rfind(text, 0), 0u) << told[step][0];
  }
  EXPECT_TRUE(Snapshot(folder) == before);
  EXPECT_TRUE(Snapshot(box.sandbox.configDir()) == configBefore);
  // The folders go back to their owner's rights for the clean-up.
  for (const std::string& dir : {folder, box.sandbox.configDir()}) {
    // The top folder comes first, then those below it. Deleting an entry needs write permission on
    // its folder, not on the file, so files stay as they are.
    fs::permissions(dir, fs::perms(0755));
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms(0755));
  }
}

}  // namespace
