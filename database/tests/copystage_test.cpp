// The copy of a generation-38 folder offered before the restructuring: why it
// is offered, the proposed folder, what is copied, and a failed copy.
#include "database/restructure/copystage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "database/folder/stepprogress.h"
#include "database/testing/legacyfiles.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

namespace {

// Every file and folder under a folder, relative, sorted (the settings
// writer's lock files left out).
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().extension() != ".lock")
      names.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

class CopyStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src = dir.file("Dane/BAZA");
    for (const char* f :
         {"MAIN.MDB", "wsl.mdb", "parms.tsu", "Waluty.TSU", "a.pal", "NOTES", "notes.txt",
          "TEMPLATE/f.rtf", "USER/1/settings.ini", "OTHER/x", "WSL0007.MDB",
          "PERSON/7/ASSOC/3/x.tsu", "PERSON/9/y", "FRM12345.MDB",
          "BUSINESS/12345/EMPLOYEE/1/ee.tsu", "BUSINESS/12345/business.ini", "BUSINESS/4/z"}) {
      fs::create_directories(fs::path(src + "/" + f).parent_path());
      ASSERT_TRUE(WriteFile(src + "/" + f, f));
    }
    ASSERT_TRUE(WriteFile(src + "/database.ini", "[database]\ngen=38\nmod=1\n"));
  }

  // Runs the stage with a dialog that answers result with the folder given.
  bool Run(int result, const std::string& target, std::string* proposed = nullptr) {
    SetCopyDialogRunner([&](const std::string& text, std::string& folder) {
      shownText = text;
      if (proposed) *proposed = folder;
      if (!target.empty()) folder = target;
      return result;
    });
    const bool ok = RunCopyStage(src, firms, owners, progress);
    SetCopyDialogRunner({});
    return ok;
  }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  std::string src;
  std::vector<int> firms{12345};
  std::vector<int> owners{7};
  RecordingProgress progress;
  std::string shownText;
};

TEST_F(CopyStageTest, CopiesTheDesignedSetAndMarksTheCopy) {
  const std::string before = ReadFile(src + "/database.ini");
  const std::string dst = dir.file("kopia");
  fs::create_directory(dst);
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(Run(1, dst));
  EXPECT_EQ(Listing(dst), (std::vector<std::string>{"BUSINESS/",
                                                    "BUSINESS/12345/",
                                                    "BUSINESS/12345/EMPLOYEE/",
                                                    "BUSINESS/12345/EMPLOYEE/1/",
                                                    "BUSINESS/12345/EMPLOYEE/1/ee.tsu",
                                                    "BUSINESS/12345/business.ini",
                                                    "FRM12345.MDB",
                                                    "MAIN.MDB",
                                                    "NOTES",
                                                    "PERSON/",
                                                    "PERSON/7/",
                                                    "PERSON/7/ASSOC/",
                                                    "PERSON/7/ASSOC/3/",
                                                    "PERSON/7/ASSOC/3/x.tsu",
                                                    "TEMPLATE/",
                                                    "TEMPLATE/f.rtf",
                                                    "USER/",
                                                    "USER/1/",
                                                    "USER/1/settings.ini",
                                                    "WSL0007.MDB",
                                                    "Waluty.TSU",
                                                    "a.pal",
                                                    "database.ini",
                                                    "parms.tsu",
                                                    "wsl.mdb"}));
  const std::string ini = dst + "/database.ini";
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "gen", "", ini), "38");
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "mod", "", ini), "0");
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "type", "", ini), "1");
  EXPECT_EQ(ReadFile(src + "/database.ini"), before);
  EXPECT_EQ(progress.range, 3);
  EXPECT_EQ(progress.pos, 3);
  EXPECT_EQ(progress.texts, std::vector<std::string>{"Kopiowanie bazy danych do " + dst + "..."});
  // A copy for the legacy folders is not reported and changes no setting.
  EXPECT_TRUE(answers.asked().empty());
  EXPECT_EQ(GetInstallMapPath("database"), "");
}

TEST_F(CopyStageTest, AFailedCopyLeavesTheSourceAndNoTarget) {
  const struct {
    const char* what;
    const char* removed;  // from the source
    const char* named;    // in the message
  } cases[] = {
      {"no USER folder", "USER", "USER"},
      {"an owner without its folder", "PERSON/7", "PERSON/7"},
      {"a firm without its database", "FRM12345.MDB", "frm12345.mdb"},
      {"no database.ini", "database.ini", "database.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fs::remove_all(src + "/" + c.removed);
    const auto listing = Listing(src);
    const std::string dst = dir.file("kopia");
    fs::create_directories(dst);
    ScopedMsgBoxAnswers answers;
    EXPECT_FALSE(Run(1, dst));
    EXPECT_EQ(answers.lastText(), "Nie udało się przekopiować pliku " + src + "/" + c.named +
                                      "\nNie doszło do restrukturyzacji.");
    EXPECT_FALSE(fs::exists(dst));
    EXPECT_EQ(Listing(src), listing);
  }
}

TEST_F(CopyStageTest, TheReasonDecidesWhetherACopyIsOffered) {
  const struct {
    const char* what;
    std::vector<const char*> removed;
    const char* installMap;
    CopyReason reason;
  } cases[] = {
      {"employee folders", {}, "", CopyReason::LegacyFolders},
      {"a person's folder only", {"BUSINESS/12345/EMPLOYEE"}, "", CopyReason::LegacyFolders},
      {"no legacy folders", {"BUSINESS/12345/EMPLOYEE", "PERSON/7/ASSOC"}, "", CopyReason::None},
      {"the install map's folder", {}, "DANE/baza//", CopyReason::InstallMap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const char* r : c.removed) fs::remove_all(src + "/" + r);
    StoreValueWithWinda("Adres bazy danych", 1, "database",
                        *c.installMap ? (dir.path() + "/" + c.installMap).c_str() : "", 0);
    EXPECT_EQ(FindCopyReason(src, firms, owners), c.reason);
  }
  // No reason: no dialog, nothing made.
  StoreValueWithWinda("Adres bazy danych", 1, "database", "", 0);
  fs::remove_all(src + "/BUSINESS/12345/EMPLOYEE");
  fs::remove_all(src + "/PERSON/7/ASSOC");
  shownText = "none";
  EXPECT_TRUE(Run(1, dir.file("kopia")));
  EXPECT_EQ(shownText, "none");
  EXPECT_FALSE(fs::exists(dir.file("Dane/EksBaza")));
}

TEST_F(CopyStageTest, TheProposedFolderGoesUnlessTheCopyTookIt) {
  fs::create_directory(dir.file("Dane/EksBaza"));
  const struct {
    int result;
    bool ok;
    bool chooseOther;
    bool proposedStays;
  } cases[] = {
      {1, true, false, true},    // copied into the proposed folder
      {1, true, true, false},    // copied elsewhere
      {7, true, false, false},   // skipped
      {2, false, false, false},  // stopped
  };
  for (const auto& c : cases) {
    const std::string other = dir.file("inna");
    fs::remove_all(other);
    fs::remove_all(dir.file("Dane/EksBaza2"));
    fs::create_directory(other);
    std::string proposed;
    ScopedMsgBoxAnswers answers;
    EXPECT_EQ(Run(c.result, c.chooseOther ? other : std::string(), &proposed), c.ok);
    EXPECT_EQ(proposed, dir.file("Dane/EksBaza2"));
    EXPECT_EQ(fs::exists(proposed), c.proposedStays) << c.result;
    EXPECT_EQ(shownText,
              "Ze względu na zasadniczą zmianę struktury bazy danych proponujemy przekopiowanie "
              "zawartości "
              "folderu bazy danych przed zmianami do innego folderu, żeby zachować ewentualne "
              "pliki zapisane "
              "nie przez Kalder w folderach pracowników i osób współpracujących.\n");
  }
  EXPECT_EQ(ProposeCopyFolder("/baza"), "");
}

TEST_F(CopyStageTest, ACopyOfTheInstallMapsFolderIsRegisteredForOlderVersions) {
  StoreValueWithWinda("Adres bazy danych", 1, "database", src.c_str(), 0);
  const std::string dst = dir.file("kopia");
  fs::create_directory(dst);
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(Run(1, dst));
  EXPECT_NE(
      shownText.find("Kalder 2009+ i starsze mogły korzystać z bazy w tym innym folderze, i by "),
      std::string::npos);
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(),
            "Bazę danych przekopiowano do " + dst +
                "\nJeśli pozwolisz, to ten folder zostanie zarejestrowany jako baza "
                "danych Kalderów 2009+ i starszych.");
  EXPECT_EQ(GetMachineIniString("main", "database", ""), src);
  EXPECT_EQ(GetInstallMapPath("database"), dst);
}

}  // namespace
