#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "archiver/archive/archivelabel.h"
#include "archiver/choose/arcchoice.h"
#include "archiver/run/cleanup.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "base/settings/registrystore.h"
#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"
#include "platform/zip/zipwriter.h"

namespace backup {
namespace {

std::uint32_t Local(int y, int m, int d, int h, int min) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = min;
  t.tm_isdst = -1;
  return static_cast<std::uint32_t>(std::mktime(&t));
}

void WriteArchive(const std::string& path, const ArchiveLabel& label) {
  platform::zip::ZipWriter w;
  ASSERT_TRUE(w.Create(path));
  ASSERT_TRUE(w.OpenEntry({.name = "label"}));
  const auto bytes = label.ToBytes();
  ASSERT_TRUE(w.Write(bytes.data(), bytes.size()));
  ASSERT_TRUE(w.CloseEntry());
  ASSERT_TRUE(w.Commit(label.ToText()));
}

ArchiveLabel Label(int kind, const char* folder, const char* name, std::uint32_t created, int gen = 64,
                   int consistent = 1, const char* nip = "") {
  return {.generation = static_cast<std::uint8_t>(gen),
          .consistent = static_cast<std::uint8_t>(consistent),
          .created = created,
          .kind = static_cast<std::uint8_t>(kind),
          .name = std::string(name),
          .folder = std::string(folder),
          .alias = std::string(),
          .nip = std::string(nip)};
}

class RulesTest : public ::testing::Test {
 protected:
  RulesTest() {
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
  }
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  kalder::testing::TempDir dir;
  ScopedMsgBoxAnswers answers;
};

struct File {
  std::string name;
  std::optional<ArchiveLabel> label;  // none: a file of other bytes
};

struct CleanupCase {
  const char* what;
  std::vector<File> files;
  CleanupOptions options;
  std::vector<std::string> left;
};

TEST_F(RulesTest, CleanupRules) {
  const std::uint32_t d1 = Local(2020, 5, 1, 12, 0), d2 = Local(2020, 5, 2, 12, 0), d3 = Local(2020, 5, 3, 12, 0);
  const CleanupOptions grouped{.nonBackups = false, .oldDbVer = false, .group = true, .groupBy = 0, .preserve = 1};
  CleanupOptions byName = grouped;
  byName.groupBy = 2;
  const std::vector<CleanupCase> cases = {
      {"defaults",
       {{"notes.txt", {}},
        {"nolabel.zip", {}},
        {"cur.kbak", Label(1, "5", "A", d1)},
        {"older.kbak", Label(1, "5", "A", d1, 63)},
        {"zero.kbak", Label(1, "5", "A", d1, 0, 0)},
        {"broken.kbak", Label(1, "5", "A", d1, 64, 0)}},
       {},
       {"cur.kbak", "zero.kbak"}},
      {"date rule",
       {{"late.kbak", Label(1, "5", "A", Local(2020, 5, 24, 0, 5))},
        {"early.kbak", Label(1, "5", "A", Local(2020, 5, 23, 23, 55))}},
       {.nonBackups = false, .oldDbVer = false, .beforeDate = true, .cutoff = 2020 * 65536 + 5 * 256 + 24},
       {"late.kbak"}},
      {"group by folder, keep 1",
       {{"f1.kbak", Label(1, "12", "A", d1)},
        {"f2.zip", Label(1, "12", "A", d2)},
        {"f3.KBAK", Label(1, "12", "A", d3)},
        {"o1.kbak", Label(2, "12", "O", d1)},
        {"w1.kbak", Label(0, "DANE", "", d1)},
        {"w2.zip", Label(0, "INNE", "", d2)}},
       grouped,
       {"f3.KBAK", "o1.kbak", "w2.zip"}},
      {"group by name ignores case",
       {{"a.kbak", Label(1, "30", "Żółw", d1)}, {"b.kbak", Label(1, "31", "żÓŁW", d2)}},
       byName,
       {"b.kbak"}},
      {"group keeps two",
       {{"f1.kbak", Label(1, "12", "A", d1)}, {"f2.kbak", Label(1, "12", "A", d2)}, {"f3.kbak", Label(1, "12", "A", d3)}},
       {.nonBackups = false, .oldDbVer = false, .group = true, .preserve = 2},
       {"f2.kbak", "f3.kbak"}},
  };
  for (const CleanupCase& c : cases) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path() + "/sub");
    kalder::testing::WriteFile(dir.file("sub/old.kbak"), "x");
    for (const File& f : c.files) {
      if (f.label)
        WriteArchive(dir.file(f.name), *f.label);
      else
        kalder::testing::WriteFile(dir.file(f.name), "x");
    }
    ScopedMsgBoxAnswers box;
    const int deleted = CleanupArchiveFolder(dir.path(), c.options, 64);
    EXPECT_EQ(Left(), c.left) << c.what;
    EXPECT_EQ(deleted, static_cast<int>(c.files.size() - c.left.size())) << c.what;
    EXPECT_TRUE(std::filesystem::exists(dir.file("sub/old.kbak"))) << c.what;
    EXPECT_NE(HeadlessLog().Text().find("Czyszczenie zakończone. Usunięto " + std::to_string(deleted) + " plik(ów)."),
              std::string::npos)
        << c.what;
  }
}

struct FilterCase {
  const char* what;
  int kind;
  int bits;
  std::vector<std::string> listed;  // names of the archives, in the list's order
  std::uint8_t generation = 64;      // the target folder's
};

TEST_F(RulesTest, ChooserFiltersSortsAndWarns) {
  const std::uint32_t d1 = Local(2020, 5, 1, 12, 0), d2 = Local(2020, 5, 2, 12, 0);
  WriteArchive(dir.file("own1.kbak"), Label(1, "7", "Alfa", d1, 64, 1, "111"));
  WriteArchive(dir.file("own2.zip"), Label(1, "7", "alfa", d2, 0, 1, "111"));
  WriteArchive(dir.file("other.kbak"), Label(1, "8", "Beta", d1, 64, 1, "222"));
  WriteArchive(dir.file("older.kbak"), Label(1, "7", "Alfa", d1 - 3600, 63, 1, "111"));
  WriteArchive(dir.file("failed.kbak"), Label(1, "7", "Alfa", d1, 5, 0, "111"));
  WriteArchive(dir.file("owner.kbak"), Label(2, "7", "Kowal", d1));
  WriteArchive(dir.file("whole.kbak"), Label(0, "DANE", "", d1));
  kalder::testing::WriteFile(dir.file("junk.kbak"), "x");
  ScopedMsgBoxAnswers box;
  const std::vector<ArcInfo> firms = ScanArchives(dir.path(), 1);
  EXPECT_EQ(box.asked().size(), 1u);  // junk.kbak
  ObjInfo target;
  target.Set(7, "A", "Alfa", "111");
  const std::vector<FilterCase> cases = {
      {"default", 1, 265, {"own2", "own1"}},
      {"folder off", 1, 264, {"own2", "own1", "other"}},
      {"or-empty off", 1, 9, {"own1"}},
      {"no generation", 1, 1, {"own2", "own1", "older"}},
      {"name and NIP agree", 1, 2 + 4 + 256, {"own2", "own1", "older"}},
      {"a target without a generation", 1, 265, {"own2", "own1", "older"}, 0},
  };
  for (const FilterCase& c : cases) {
    std::vector<ArcInfo> listed;
    for (const ArcInfo& a : firms)
      if (PassesFilter(a, c.kind, target, ArcFilter::FromBits(c.bits), c.generation)) listed.push_back(a);
    std::sort(listed.begin(), listed.end(),
              [&](const ArcInfo& a, const ArcInfo& b) { return ArcBefore(a, b, target.name); });
    std::vector<std::string> names;
    for (const ArcInfo& a : listed) names.push_back(std::filesystem::path(a.path).stem().string());
    EXPECT_EQ(names, c.listed) << c.what;
  }
  EXPECT_EQ(ArcFilter::FromBits(265).ToBits(), 265);
  EXPECT_EQ(ScanArchives(dir.path(), 2).size(), 1u);

  ObjInfo other;
  other.Set(8, "", "Beta", "222");
  const ArcInfo own(Label(1, "7", "Alfa", d1, 64, 1, "111"), "");
  const ArcInfo different(Label(1, "9", "Gamma", d1, 64, 1, "333"), "");
  const ArcInfo nipOnly(Label(1, "7", "Alfa", d1, 64, 1, "999"), "");
  EXPECT_EQ(RestoreQuestion(1, target, own), "Baza danych firmy Alfa zostanie nadpisana.\nKontynuować?");
  EXPECT_EQ(RestoreQuestion(1, target, different),
            "Baza danych firmy Alfa zostanie nadpisana bazą obiektu o innej nazwie, NIP i folderze.\nKontynuować?");
  EXPECT_EQ(RestoreQuestion(2, target, nipOnly),
            "Baza danych właściciela Alfa zostanie nadpisana bazą obiektu o innym NIP.\nKontynuować?");
  ObjInfo whole;
  whole.folder = "DANE";
  EXPECT_EQ(RestoreQuestion(0, whole, ArcInfo(Label(0, "INNE", "", d1), "")),
            "Baza danych zostanie nadpisana bazą obiektu o innym folderze.\nKontynuować?");
  EXPECT_EQ(ArchivePropertiesText(Label(1, "7", "Alfa", d1, 64, 0, "111")),
            "Archiwum firmy Alfa, NIP 111\nwersja bazy danych: 64, nieudana restrukturyzacja do nowszej "
            "wersji\ndata utworzenia: 01.05.2020 12:00:00");
  EXPECT_EQ(ArchivePropertiesText(Label(0, "D", "", d1, 0)),
            "Archiwum całej bazy danych\nnieokreślona wersja bazy danych\ndata utworzenia: 01.05.2020 12:00:00");
}

// A first start without settings: the database folder of the registry's
// "database", else of Kalder.ini [main], else of the install map; the archive
// folder "Archiwum" of the common documents folder, made when missing. A
// remembered folder and one of the command line come before them all.
TEST(ArchiverSettings, AFirstStartFindsTheFoldersOfTheMachine) {
  namespace pw = platform::win;
  kalder::testing::ScopedSandbox sandbox;
  const std::string archive = sandbox.dataDir() + "/Archiwum";
  ASSERT_FALSE(std::filesystem::exists(archive));
  LoadSettings({});
  EXPECT_EQ(DatabaseFolderText(), "");
  EXPECT_EQ(ArchiveFolderText(), archive);
  EXPECT_TRUE(std::filesystem::is_directory(archive));
  const std::vector<std::pair<std::function<void()>, std::string>> layers = {
      {[] { pw::RegSetValue(pw::RegRoot::ClassesRoot, kInstallMapKey, "database", pw::RegValue::String("/mapa")); },
       "/mapa"},
      {[] { SetMachineIniString("main", "database", "/wspolne"); }, "/wspolne"},
      {[] { SetRegistryString("", "database", "/rejestr"); }, "/rejestr"},
      {[] { WriteProfileString("Konfiguracja", "Położenie bazy", "/pamietany"); }, "/pamietany"},
  };
  for (const auto& [add, folder] : layers) {
    add();
    LoadSettings({});
    EXPECT_EQ(DatabaseFolderText(), folder);
  }
  LoadSettings("/polecenie");
  EXPECT_EQ(DatabaseFolderText(), "/polecenie");
  SetDatabaseFolder({});
  SetArchiveFolder({});
}

}  // namespace
}  // namespace backup
