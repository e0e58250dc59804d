#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <functional>
#include <vector>

#include "base/app/appcontext.h"
#include "base/app/databaseid.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/backupdates.h"
#include "base/settings/machineini.h"
#include "base/settings/profiles.h"
#include "base/settings/registrystore.h"
#include "base/settings/settingsreport.h"
#include "base/settings/stalefiles.h"
#include "base/settings/windowplacement.h"
#include "platform/testing/tempdir.h"
#include "platform/testing/tempnames.h"
#include "platform/win/fileupdate.h"
#include "platform/win/profile.h"

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::ScopedSandbox;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

// A sandboxed configuration and a database folder with user 7 logged in.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDatabaseFolder(db_.path());
    SetCurrentUserId(7);
    SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
  }
  void TearDown() override {
    SetDatabaseFolder({});
    SetCurrentUserId(0);
    SetUserSettingsPath({});
    SetScreenSizeSource({});
  }

  ScopedSandbox sandbox_;
  TempDir db_;
};

}  // namespace

TEST_F(SettingsTest, MachineIniLivesInTheCommonDocumentsFolder) {
  EXPECT_EQ(GetMachineIniPath(), sandbox_.dataDir() + "/Kalder/Kalder.ini");
  EXPECT_EQ(GetMachineIniString("main", "database", "brak"), "brak");
  EXPECT_FALSE(fs::exists(sandbox_.dataDir() + "/Kalder")) << "reading creates nothing";

  ASSERT_TRUE(SetMachineIniString("main", "database", "/srv/dane"));
  EXPECT_EQ(GetMachineIniString("MAIN", "Database", ""), "/srv/dane");
}

TEST_F(SettingsTest, IntegerReadingOfProfileValues) {
  struct Case {
    const char* stored;  // null: key missing
    int expected;
  } cases[] = {
      // A value that is no whole number is the default, never its leading digits.
      {nullptr, 5}, {"", 5}, {"abc", 5}, {"12", 12}, {"-3", -3}, {"7x", 5}, {" 8 ", 8},
  };
  for (const Case& c : cases) {
    SetMachineIniString("main", "beta", c.stored);
    SetUserIniString("Settings", "Font Size", c.stored);
    EXPECT_EQ(GetMachineIniInt("main", "beta", 5), c.expected) << (c.stored ? c.stored : "null");
    EXPECT_EQ(GetUserIniInt("Settings", "Font Size", 5), c.expected);
  }
}

TEST_F(SettingsTest, UserAndFirmFilesHaveTheirFixedPlaces) {
  EXPECT_EQ(GetUserSettingsPath(), db_.path() + "/USER/7/settings.ini");
  EXPECT_TRUE(fs::is_directory(db_.path() + "/USER/7"));
  EXPECT_EQ(GetBusinessIniPath(12), db_.path() + "/BUSINESS/12/business.ini");

  fs::create_directories(db_.path() + "/BUSINESS/12");
  ASSERT_TRUE(SetIniInt(false, 12, "Faktury", "Seria", 3));
  ASSERT_TRUE(SetIniString(true, 12, "Faktury", "Seria", "user"));
  EXPECT_EQ(GetIniInt(false, 12, "Faktury", "Seria", 0), 3);
  EXPECT_EQ(GetIniString(true, 99, "Faktury", "Seria", ""), "user");
  EXPECT_NE(ReadFile(GetBusinessIniPath(12)).find("Seria=3"), std::string::npos);

  // A null key deletes the section.
  ASSERT_TRUE(SetIniString(false, 12, "Faktury", nullptr, nullptr));
  EXPECT_EQ(GetIniInt(false, 12, "Faktury", "Seria", -1), -1);
}

TEST_F(SettingsTest, ProfileStringsAreCutTo255Characters) {
  SetUserIniString("Settings", "UserName", std::string(300, 'x').c_str());
  EXPECT_EQ(GetUserIniString("Settings", "UserName", "").size(), 255u);
}

TEST_F(SettingsTest, PrintingFlagsAndTheirDefaults) {
  EXPECT_TRUE(IsPkprAccrual());
  EXPECT_TRUE(IsAlternateItems());
  EXPECT_FALSE(IsDuplex());
  EXPECT_FALSE(IsPkprLayout2());
  SetUserIniInt("PDF", "PKPR_Accr", 0);
  SetUserIniInt("PDF", "AlternateItems", 0);
  SetUserIniInt("PDF", "Duplex", 1);
  SetUserIniInt("PDF", "PKPR", 2);
  EXPECT_FALSE(IsPkprAccrual());
  EXPECT_FALSE(IsAlternateItems());
  EXPECT_TRUE(IsDuplex());
  EXPECT_TRUE(IsPkprLayout2());
}

TEST_F(SettingsTest, WindowPlacementIsKeptPerScreenSize) {
  SetScreenSizeSource([] { return ScreenSize{1920, 1080}; });
  EXPECT_EQ(InitWindowPlacementSection(), "Window Placement 1920x1080");
  const WindowPlacement saved{0, 3, -1, -1, -8, -8, 10, 20, 1010, 720};
  ASSERT_TRUE(SaveWindowPlacement(saved, "Frame"));
  EXPECT_EQ(GetUserIniString("Window Placement 1920x1080", "Frame", ""),
            "0,3,-1,-1,-8,-8,10,20,1010,720");

  WindowPlacement loaded;
  ASSERT_TRUE(LoadWindowPlacement(loaded, "Frame"));
  EXPECT_EQ(loaded.showCmd, 3u);
  EXPECT_EQ(loaded.minX, -1);
  EXPECT_EQ(loaded.bottom, 720);

  // Another screen size does not see the placement of the old one.
  SetScreenSizeSource([] { return ScreenSize{1280, 1024}; });
  WindowPlacement other;
  other.left = 99;
  EXPECT_FALSE(LoadWindowPlacement(other, "Frame"));
  EXPECT_EQ(other.left, 99);
}

TEST_F(SettingsTest, WindowPlacementNeedsAllTenNumbers) {
  SetScreenSizeSource([] { return ScreenSize{800, 600}; });
  SetUserIniString("Window Placement 800x600", "Frame", "0,1,0,0,0,0,1,2,3");
  WindowPlacement p;
  p.right = 5;
  EXPECT_FALSE(LoadWindowPlacement(p, "Frame"));
  EXPECT_EQ(p.right, 5);

  ASSERT_TRUE(WriteActivePlacement("Firmy"));
  EXPECT_EQ(ReadActivePlacement(), "Firmy");
  ASSERT_TRUE(ClearWindowPlacements());
  EXPECT_EQ(ReadActivePlacement(), "");
  EXPECT_EQ(GetUserIniString("Window Placement 800x600", "Frame", "none"), "none");
}

TEST_F(SettingsTest, OnlyAChangedWindowPlacementIsWrittenAndNothingElseOfItsSection) {
  SetScreenSizeSource([] { return ScreenSize{1920, 1080}; });
  const char* section = "Window Placement 1920x1080";
  SetUserIniString(section, "Frame", "0,1,0,0,0,0,10,10,810,610");
  SetUserIniString(section, "Active", "Firmy");
  WindowPlacement p;
  ASSERT_TRUE(LoadWindowPlacement(p, "Frame"));
  // Another program on the same file moves its window meanwhile.
  SetUserIniString(section, "Frame", "0,1,0,0,0,0,50,50,850,650");
  ASSERT_TRUE(SaveWindowPlacementChange(p, "Frame"));  // unchanged here: not written
  EXPECT_EQ(GetUserIniString(section, "Frame", ""), "0,1,0,0,0,0,50,50,850,650");
  p.left = 20;
  ASSERT_TRUE(SaveWindowPlacementChange(p, "Frame"));
  EXPECT_EQ(GetUserIniString(section, "Frame", ""), "0,1,0,0,0,0,20,10,810,610");
  EXPECT_EQ(ReadActivePlacement(), "Firmy");  // the section is never cleared
}

// A write that fails is told with the file and the system's reason, once
// until a write to that file succeeds again; each file on its own.
TEST_F(SettingsTest, AFailedWriteIsToldOncePerFileUntilOneSucceeds) {
  ForgetSettingsReports();
  ScopedMsgBoxAnswers answers;
  const std::string folder = db_.path() + "/USER/7";
  fs::remove_all(folder);
  const std::string file = folder + "/settings.ini";
  const std::string told = "Nie można zapisać ustawień w pliku " + file + ": folder nie istnieje";
  EXPECT_FALSE(SetUserIniString("Settings", "UserName", "Anna"));
  EXPECT_FALSE(SetUserIniInt("Settings", "DarkMode", 2));
  EXPECT_FALSE(SaveWindowPlacement(WindowPlacement{}, "Frame"));
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), told);
  // Another store fails on its own: the configuration folder cannot be made.
  ASSERT_TRUE(WriteFile(db_.path() + "/plik", "x"));
  {
    kalder::testing::ScopedEnv config("KALDER_CONFIG_DIR", db_.path() + "/plik/Kalder");
    SetRegistryDword("Settings", "DarkMode", 2);
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.lastText(), "Nie można zapisać ustawień w pliku " + db_.path() +
                                      "/plik/Kalder/registry.ini: zła ścieżka");
  }
  fs::create_directories(folder);
  EXPECT_TRUE(SetUserIniString("Settings", "UserName", "Anna"));
  fs::remove_all(folder);
  EXPECT_FALSE(SetUserIniString("Settings", "UserName", "Ewa"));
  ASSERT_EQ(answers.asked().size(), 3u);
  EXPECT_EQ(answers.lastText(), told);
}

// The reason a failed write of settings gives: the platform's one sorting
// of errno values, told in words that fit a write, Polish throughout.
TEST(SettingsWriteReason, EachErrnoIsToldInPolish) {
  struct Case {
    int error;
    std::string reason;
  } cases[] = {
      {EACCES, "brak uprawnień do zapisu"},
      {EPERM, "brak uprawnień do zapisu"},
      {EROFS, "system plików jest tylko do odczytu"},
      {ENOSPC, "brak miejsca na dysku"},
      {EDQUOT, "brak miejsca na dysku"},
      {EFBIG, "plik jest za duży"},
      {ENOENT, "folder nie istnieje"},
      {ENOTDIR, "zła ścieżka"},
      {ENAMETOOLONG, "zła ścieżka"},
      {EIO, "błąd odczytu lub zapisu na dysku"},
      {EMFILE, "zbyt wiele otwartych plików"},
      {EBADF, "nieprawidłowy uchwyt pliku"},
      {EINVAL, "błąd systemu nr " + std::to_string(EINVAL)},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemErrorReason(c.error), c.reason) << c.error;
}

TEST_F(SettingsTest, AnOversizeSettingsFileIsToldOnceAndReadsAsDefaults) {
  ForgetSettingsReports();
  InstallSettingsFileReports();
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(SetUserIniString("Settings", "UserName", "Anna"));
  ASSERT_EQ(::truncate(GetUserSettingsPath().c_str(), 2 << 20), 0);
  EXPECT_EQ(GetUserIniString("Settings", "UserName", ""), "");
  EXPECT_EQ(GetUserIniInt("Settings", "DarkMode", 1), 1);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText().rfind(
                "Plik ustawień " + GetUserSettingsPath() + " jest za duży (2097152 bajtów", 0),
            0u)
      << answers.lastText();
  platform::win::SetOversizeFileHandler(nullptr);
}

// A value of a settings file that is no whole number reads as the default
// and is told once per key, all of them in one message when the scheduler
// runs it (the UI's event loop); without one, at once.
TEST_F(SettingsTest, ASettingThatIsNoWholeNumberIsToldOnceAndReadsAsItsDefault) {
  ForgetSettingsReports();
  InstallSettingsFileReports();
  std::vector<std::function<void()>> scheduled;
  SetSettingsReportScheduler([&](std::function<void()> show) { scheduled.push_back(std::move(show)); });
  ScopedMsgBoxAnswers answers;
  const std::string ini = GetUserSettingsPath();
  fs::create_directories(fs::path(ini).parent_path());
  ASSERT_TRUE(WriteFile(ini, "[Settings]\nDarkMode=1x\nLines= 12 \nWidth=0x10\nMarks=\n"));
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"DarkMode", 5}, {"Lines", 12}, {"Width", 5}, {"Marks", 5}, {"DarkMode", 5}};
  for (const Case& c : cases) EXPECT_EQ(GetUserIniInt("Settings", c.key, 5), c.expected) << c.key;
  EXPECT_TRUE(answers.asked().empty()) << "nothing is shown inside the reads";
  ASSERT_EQ(scheduled.size(), 1u);
  scheduled[0]();
  ASSERT_EQ(answers.asked().size(), 1u);
  const std::string& text = answers.lastText();
  EXPECT_NE(text.find(ini + ", sekcja [Settings], klucz DarkMode: „1x” – to nie jest liczba całkowita"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("klucz Width: „0x10”"), std::string::npos) << text;
  EXPECT_EQ(text.find("Lines"), std::string::npos) << text;
  EXPECT_EQ(text.find("DarkMode", text.find("DarkMode") + 1), std::string::npos) << "told once";

  SetSettingsReportScheduler(nullptr);
  EXPECT_EQ(GetUserIniInt("Settings", "Width", 5), 5);
  EXPECT_EQ(answers.asked().size(), 1u) << "a key told before is not told again";
  ASSERT_TRUE(SetUserIniString("Settings", "Height", "99999999999"));
  EXPECT_EQ(GetUserIniInt("Settings", "Height", 5), 5);
  ASSERT_EQ(answers.asked().size(), 2u);
  EXPECT_NE(answers.lastText().find("klucz Height: „99999999999” – liczba poza zakresem"), std::string::npos)
      << answers.lastText();
  platform::win::SetUnreadProfileValueHandler(nullptr);
  platform::win::SetOversizeFileHandler(nullptr);
  ForgetSettingsReports();
}

// At start the temporary files of settings writers killed mid-write go, in
// every folder of settings; those of a running program (of this pid space)
// stay.
TEST_F(SettingsTest, StaleWriterFilesGoFromEveryFolderOfSettingsAtStart) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string folders[] = {sandbox_.configDir(), sandbox_.dataDir() + "/Kalder", db_.path(),
                                 db_.path() + "/USER/7", db_.path() + "/BUSINESS/12"};
  std::vector<std::pair<std::string, bool>> files;  // path, stays
  for (const std::string& folder : folders) {
    fs::create_directories(folder);
    files.emplace_back(folder + "/.settings.ini." + std::to_string(gone) + ".0.tmp", false);
    files.emplace_back(folder + "/" + kalder::testing::AsideName("settings.ini", getpid(), 0), true);
  }
  for (const auto& [path, stays] : files) {
    ASSERT_TRUE(WriteFile(path, "[Settings]\n"));
    const timespec old[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  }
  RemoveStaleSettingsFiles(db_.path());
  for (const auto& [path, stays] : files) EXPECT_EQ(fs::exists(path), stays) << path;
}

TEST_F(SettingsTest, BackupDatesFromDatabaseIni) {
  const std::string ini = db_.file("database.ini");
  struct Case {
    const char* full;
    const char* kdx;
    PackedDate fullDate;
    PackedDate transferDate;
  } cases[] = {
      {"2024,3,7", "2024-03-08", MakePackedDate(2024, 3, 7), MakePackedDate(2024, 3, 8)},
      {"2024,3", "2024-02-30", 0, 0},
      {"2024;3;7", "", 0, 0},
      {"2024,13,40", "x", 0, 0},
  };
  for (const Case& c : cases) {
    WriteFile(ini, std::string("[backup]\nfull=") + c.full + "\nkdx=" + c.kdx + "\n");
    PackedDate full = 1, transfer = 1;
    ReadBackupDates(full, transfer);
    EXPECT_EQ(full, c.fullDate) << c.full;
    EXPECT_EQ(transfer, c.transferDate) << c.kdx;
  }
}

// Each archive date is read whole as its writer writes it; a value that is
// no such date is 0 and told once as a setting not read, and the dates are
// then not known. The first case is the writers' own.
TEST_F(SettingsTest, BackupDatesAreReadWholeOrToldOnce) {
  const std::string ini = db_.file("database.ini");
  const struct {
    const char* full;
    const char* kdx;
    PackedDate fullDate, transferDate;
    const char* told;  // the value told, nullptr for none
  } cases[] = {
      {"2026,12,30", "2026-12-29", MakePackedDate(2026, 12, 30), MakePackedDate(2026, 12, 29), nullptr},
      {" 2026,12,3 ", "", MakePackedDate(2026, 12, 3), 0, nullptr},
      {"", "", 0, 0, nullptr},
      {"2026,12,3 0", "", 0, 0, "2026,12,3 0"},
      {"2026,12,30x", "", 0, 0, "2026,12,30x"},
      {"2026, 12, 30", "", 0, 0, "2026, 12, 30"},
      {"+2026,12,30", "", 0, 0, "+2026,12,30"},
      {"", "2026-12-29T25:99", 0, 0, "2026-12-29T25:99"},
      {"", "+2026-12-29", 0, 0, "+2026-12-29"},
      {"", "2026-12-29x", 0, 0, "2026-12-29x"},
  };
  SetSettingsReportScheduler(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.full) + " " + c.kdx);
    ForgetSettingsReports();
    WriteFile(ini, std::string("[backup]\nfull=") + c.full + "\nkdx=" + c.kdx + "\n");
    ScopedMsgBoxAnswers answers;
    PackedDate full = 1, transfer = 1;
    EXPECT_EQ(ReadBackupDates(full, transfer), c.told == nullptr);
    EXPECT_EQ(full, c.fullDate);
    EXPECT_EQ(transfer, c.transferDate);
    if (!c.told) {
      EXPECT_TRUE(answers.asked().empty());
      continue;
    }
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_NE(answers.lastText().find(std::string("„") + c.told + "” – to nie jest data"), std::string::npos)
        << answers.lastText();
    EXPECT_EQ(answers.lastText().rfind("Niektórych ustawień nie można odczytać", 0), 0u);
    (void)ReadBackupDates(full, transfer);
    EXPECT_EQ(answers.asked().size(), 1u) << "told once";
  }
  ForgetSettingsReports();
}

TEST_F(SettingsTest, DatabaseIdIsTheCrcOfTheIdText) {
  WriteFile(db_.file("database.ini"), "[database]\nid=123456789\n");
  EXPECT_EQ(InitDatabaseId(), 0xCBF43926u);
  WriteFile(db_.file("database.ini"), "[database]\nid=other\n");
  EXPECT_EQ(GetDatabaseId(), 0xCBF43926u) << "kept from start-up";
}
