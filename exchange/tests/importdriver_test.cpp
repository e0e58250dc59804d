/*
 * Runs archive imports from an ImportRequest to the message the user sees. Pack zips root_ into an
 * archive, Request describes it and ImportDatabaseArchive does the work, calling the conversions,
 * general data steps and owner import that a test has registered. The tests then read the return
 * value, the request's objectId, the texts recorded by the sandbox, the job log and the tree of
 * folder_. Registrations outlive a test's body, so ImportFixture::TearDown drops them before the
 * next test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/settings/machineini.h"
#include "database/folder/databaseini.h"
#include "exchange/kdx/container.h"
#include "exchange/tests/importfixture.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"
#include "platform/zip/testing/craftedzip.h"

namespace kdx {
namespace {

namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;
using platform::zip::testing::CraftedEntry;
using platform::zip::testing::WriteCraftedZip;

TEST(ImportDriver, TheProgressRangeAndTheLogPathAreThePartsOnes) {
  struct Case {
    int kind, firms, owners, version, range;
  };
  // A single firm takes 54 steps at version 33 and one more for each version below that: 33 - 32 =
  // 1 gives 55, and 33 - 1 = 32 gives 86.
  const Case cases[] = {
      {kWholeDatabase, 3, 2, 33, 194}, {kWholeDatabase, 10, 0, 33, 559}, {kOneFirm, 0, 0, 33, 54},
      {kOneOwner, 0, 0, 33, 6},        {kOneFirm, 0, 0, 32, 55},         {kOneFirm, 0, 0, 1, 86},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ImportProgressRange(c.kind, c.firms, c.owners, static_cast<std::uint16_t>(c.version)),
              c.range);

  // TMPDIR has to name the fresh folder before ImportLogPath is called, since the mode of the
  // log's folder is read right after.
  kalder::testing::TempDir temp;
  kalder::testing::ScopedEnv tmpdir("TMPDIR", temp.path());
  const std::string log = ImportLogPath("/home/jan/firma 2024.kdx");
  EXPECT_EQ(fs::path(log).filename().string(), "import firma 2024.log");
  struct stat st {};
  ASSERT_EQ(::stat(fs::path(log).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);  // a name anyone could guess, in a folder only we can enter
  EXPECT_EQ(fs::path(ImportLogPath("")).filename().string(), "import.log");
  EXPECT_EQ(fs::path(ImportLogPath("archiwum")).filename().string(), "import.log");
}

// Points TMPDIR at tmp_, a folder apart from temp_, which holds the target, the archives and the
// files to pack. What an import leaves behind can then be listed without the test's own files. The
// tmpdir_ here hides the one of ImportFixture and, being declared after tmp_, is destroyed before
// the folder it names.
class Driver : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    ScopedTemp();
  }
  void ScopedTemp() {
    tmpdir_ = std::make_unique<kalder::testing::ScopedEnv>("TMPDIR", tmp_.path());
  }

  // Packs root_ with a label into an archive.
  std::string Pack(const std::string& label) {
    const std::string path = temp_.file("archiwum.kdx");
    WriteFile(root_ + "/label.txt", label);
    EXPECT_TRUE(ZipFolderToArchive(path, root_, "KDX" + label));
    return path;
  }

  ImportRequest Request(const std::string& archive, int kind) {
    ImportRequest r;
    r.archivePath = archive;
    r.databaseFolder = folder_;
    r.kind = kind;
    r.archiveSealed = true;
    r.archiveUtf8 = true;
    return r;
  }

  kalder::testing::TempDir tmp_;
  std::unique_ptr<kalder::testing::ScopedEnv> tmpdir_;
};

// The conversions of older archives run in version order, each kind leaving
// out those it does not need; version 0 converts nothing and stops.
TEST_F(Driver, ConversionsRunByVersionAndKind) {
  std::vector<int> ran;
  // The second number is the kind that skips the conversion; -1 skips it for none. From version 1
  // an owner therefore gets 2, 23 and 24, while a firm gets 2, 8, 11 and 31.
  const std::pair<int, int> table[] = {{2, -1},        {8, kOneOwner}, {11, kOneOwner},
                                       {23, kOneFirm}, {24, kOneFirm}, {31, kOneOwner}};
  for (const auto& [version, skipped] : table)
    RegisterArchiveConversion(version, skipped,
                              [&ran, version](const std::string&, const std::string&) {
                                ran.push_back(version);
                                return true;
                              });
  fs::create_directories(root_ + "/b/1");
  const std::string archive = Pack("F\n1");
  ImportRequest owner = Request(archive, kOneOwner);
  owner.version = 1;
  // The result is left unread: this test registers no owner import, and only the conversions that
  // ran matter here.
  ImportDatabaseArchive(owner);
  EXPECT_EQ(ran, (std::vector<int>{2, 23, 24}));
  ran.clear();
  ImportRequest firm = Request(archive, kOneFirm);
  firm.version = 1;
  firm.objectLine = FirmLineText("1");
  EXPECT_TRUE(ImportDatabaseArchive(firm));
  EXPECT_EQ(ran, (std::vector<int>{2, 8, 11, 31}));
  EXPECT_GT(firm.objectId, 0);
  ran.clear();
  ImportRequest zero = Request(archive, kOneFirm);
  zero.version = 0;
  zero.objectLine = FirmLineText("1");
  // Taken after the firm above has come in, so the comparison at the end shows what the version 0
  // request alone did. The archive is the same one, whose label says 1: the version acted on is
  // the request's.
  const auto before = FolderTree(folder_);
  EXPECT_FALSE(ImportDatabaseArchive(zero));
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(sandbox_.answers().lastText(),
            "Nie dokonano importu, bo nie udało się przekształcić pliku KDX do postaci zgodnej z "
            "aktualną wersją "
            "programu");
  EXPECT_EQ(FolderTree(folder_), before);
}

// Archives made to harm: the user hears why, nothing is written outside the
// work folder, the work folder goes and the target is as it was.
TEST_F(Driver, HostileArchivesChangeNothing) {
  // 8 << 20 is 8388608 bytes of one value, which pack down to a tiny share of their size; the
  // ratio case needs that gap.
  const std::string zeros(8u << 20, '\0');
  const std::string line = FirmLineText("1");
  // message is a piece of the first text the import shows; when it is empty no text is looked for
  // and only the outcome counts.
  struct Case {
    const char* what;
    std::vector<CraftedEntry> entries;
    const char* message;
    std::string objectLine;
  };
  const std::vector<Case> cases = {
      {"parent folder", {{.name = "..\\x", .data = "x"}}, "niedozwoloną nazwę", line},
      {"absolute", {{.name = "/etc/x", .data = "x"}}, "niedozwoloną nazwę", line},
      {"drive letter", {{.name = "C:\\x", .data = "x"}}, "niedozwoloną nazwę", line},
      {"symbolic link",
       {platform::zip::testing::SymbolicLinkEntry("b\\1", "/")},
       "dowiązanie",
       line},
      {"a name twice",
       {{.name = "frm.tsv", .data = "1"}, {.name = "frm.tsv", .data = "2"}},
       "dwukrotnie",
       line},
      {"ratio bomb", {{.name = "b\\1\\ledger3.tsv", .data = zeros}}, "[Import]", line},
      {"longer than declared",
       {{.name = "b\\1\\kt.tsv", .data = std::string(9000, 'k'), .declaredSize = 9}},
       "Błąd rozpakowywania pliku",
       line},
      {"bad CRC",
       {{.name = "b\\1\\kt.tsv", .data = "abc", .declaredCrc = 5}},
       "Błąd rozpakowywania pliku",
       line},
      {"field 0 leaving the folder",
       {{.name = "b\\1\\kt.tsv", .data = "x"}},
       "",
       FirmLineText("..\\..\\x")},
  };
  const std::string sentinel = temp_.file("outside");
  fs::create_directories(sentinel);
  const auto before = FolderTree(folder_);
  for (const Case& c : cases) {
    const std::string archive = temp_.file("h.kdx");
    ASSERT_TRUE(WriteCraftedZip(archive, c.entries, "KDXF\n33")) << c.what;
    ImportRequest r = Request(archive, kOneFirm);
    r.objectLine = c.objectLine;
    // The sandbox keeps the texts of all cases in one list. Its length before the import is the
    // index of the first text this import adds, and the ASSERT_GT below keeps that index within
    // the list.
    const std::size_t asked = sandbox_.answers().asked().size();
    ImportDatabaseArchive(r);
    EXPECT_EQ(r.objectId, 0) << c.what;
    if (*c.message) {
      ASSERT_GT(sandbox_.answers().asked().size(), asked) << c.what;
      EXPECT_NE(sandbox_.answers().asked()[asked].text.find(c.message), std::string::npos)
          << c.what << ": " << sandbox_.answers().asked()[asked].text;
    }
    EXPECT_EQ(FolderTree(folder_), before) << c.what;
    EXPECT_TRUE(FolderTree(sentinel).empty()) << c.what;
    // The import's log folder and this process's own (empty) temporary folder
    // with its work lock.
    const std::string own = std::filesystem::path(platform::win::ProgramTempDir()).filename().string();
    // A Kalder- name is matched by its beginning, which lets the log inside that folder pass too.
    // The process's own folder is matched whole: a file in it would be listed as own/name and
    // fail, so the folder has to be empty.
    for (const auto& [name, content] : FolderTree(tmp_.path()))
      EXPECT_TRUE(name.rfind("Kalder-", 0) == 0 || name == own || name == "." + own + ".held")
          << c.what << ": left in the temporary folder: " << name;
  }
  // Too many entries, and a cut archive.
  ASSERT_TRUE(SetMachineIniString("Import", "MaxEntries", "2"));
  ASSERT_TRUE(WriteCraftedZip(
      temp_.file("m.kdx"),
      {{.name = "a", .data = ""}, {.name = "b", .data = ""}, {.name = "c", .data = ""}}));
  ImportRequest many = Request(temp_.file("m.kdx"), kOneFirm);
  EXPECT_FALSE(ImportDatabaseArchive(many));
  EXPECT_NE(sandbox_.answers().lastText().find("MaxEntries"), std::string::npos);
  // A zip keeps its directory at the end, so the first half alone cannot be opened. The path is
  // unchanged, which lets the same request serve again.
  const std::string bytes = ReadFile(temp_.file("m.kdx"));
  ASSERT_TRUE(WriteFile(temp_.file("m.kdx"), bytes.substr(0, bytes.size() / 2)));
  EXPECT_FALSE(ImportDatabaseArchive(many));
  EXPECT_EQ(sandbox_.answers().lastText(), "Błąd otwierania " + temp_.file("m.kdx"));
  EXPECT_EQ(FolderTree(folder_), before);
}

// A whole archive into a new folder: firms, owners, then the general data in
// their order, built aside and moved in; the folder's marks written.
TEST_F(Driver, AWholeArchiveIsBuiltAsideAndMovedIn) {
  std::vector<std::string> calls;
  for (int s = 0; s < static_cast<int>(GeneralImport::kCount); ++s)
    RegisterGeneralImport(static_cast<GeneralImport>(s), [&calls, s](RestoreContext& run) {
      calls.push_back(std::to_string(s));
      // Written under run.databaseFolder, the folder being built; finding paleta.dat in folder_
      // afterwards shows that the move took place.
      if (s == static_cast<int>(GeneralImport::Palettes))
        WriteFile(run.databaseFolder + "/paleta.dat", "P");
    });
  SetOwnerImport([&](OwnerImportCall& call) {
    calls.push_back("owner");
    call.progress->Step(kOwnerImportSteps);
    call.ownerId = 1;
    return true;
  });
  fs::create_directories(root_ + "/b/3");
  fs::create_directories(root_ + "/b/4");
  WriteFile(root_ + "/frm.tsv", FirmLineText("3") + "\r\n" + FirmLineText("4") + "\r\n");
  WriteFile(root_ + "/wsl25.tsv", "1\tKowalski\r\n");
  const std::string archive = Pack("A\n33\nJet\nid\n2\n1");
  ImportRequest r = Request(archive, kWholeDatabase);
  // The counts repeat the 2 and 1 that end the label, and the progress range checked below is
  // built on them.
  r.firmCount = 2;
  r.ownerCount = 1;
  ASSERT_TRUE(ImportDatabaseArchive(r));
  // Step 0, the owner and the other 21 steps make 23 calls. The test stops here if the number
  // differs, because calls[0] and calls[1] are read next.
  ASSERT_EQ(calls.size(), 1u + 1u + 21u);
  EXPECT_EQ(calls[0], "0");  // the account sets before the firms
  EXPECT_EQ(calls[1], "owner");
  // The firms keep their numbers from the archive: key 3 is padded to 0003 in the file name, key 4
  // stays a plain 4 in its folder.
  EXPECT_TRUE(fs::exists(folder_ + "/FRM0003.MDB"));
  EXPECT_TRUE(fs::exists(folder_ + "/BUSINESS/4/busidata"));
  EXPECT_EQ(ReadFile(folder_ + "/paleta.dat"), "P");
  for (const auto& [name, content] : FolderTree(folder_))
    EXPECT_FALSE(name.find(".tmp") != std::string::npos || name.find("kdx") != std::string::npos)
        << name;
  const std::string ini = folder_ + "/database.ini";
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "type", "", ini), "1");
  EXPECT_EQ(platform::win::GetPrivateProfileString("database", "gen", "", ini), std::to_string(kCurrentGeneration));
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "full", "", ini), "")
      << "an import is no archive";
  // Two firms of 53 steps, one owner of 5 and 25 for the rest: 106 + 5 + 25 = 136.
  EXPECT_EQ(sandbox_.progress().range, 2 * 53 + 5 + 24 + 1);
  EXPECT_EQ(sandbox_.progress().pos, sandbox_.progress().range);
  EXPECT_EQ(sandbox_.answers().lastText(), "Import bazy danych zakończył się pomyślnie");
  const std::string log = ReadFile(GetJobLogName());
  EXPECT_NE(log.find("Import danych ogólnych\r\nimport przebiegł prawidłowo"), std::string::npos)
      << log;
  EXPECT_EQ(fs::path(GetJobLogName()).filename().string(), "import archiwum.log");
}

// Counted errors end with the log opened and the warning naming it.
TEST_F(Driver, ErrorsEndWithTheLogAndTheWarning) {
  RegisterGeneralImport(GeneralImport::Banks,
                        [](RestoreContext&) { JobLogProblem("Nie odtworzono banków"); });
  const std::string archive = Pack("A\n33");
  ImportRequest r = Request(archive, kWholeDatabase);
  // A counted problem does not make the import fail: it still returns true, and the closing
  // message tells of the problem.
  ASSERT_TRUE(ImportDatabaseArchive(r));
  ASSERT_EQ(sandbox_.opened().size(), 1u);
  EXPECT_EQ(sandbox_.opened()[0], GetJobLogName());
  EXPECT_EQ(sandbox_.answers().lastText().find(
                "Nie wszystkie dane udało się zaimportować. Szczegółowy opis "
                "znajduje się w pliku " +
                GetJobLogName()),
            0u);
  EXPECT_EQ(ReadFile(GetJobLogName()).find("import przebiegł prawidłowo"), std::string::npos);
}

// A reader and its file's declaration that differ outside a table's step
// end the import with its message; nothing of the archive is moved in and
// nothing escapes.
TEST_F(Driver, AReaderAndADeclarationThatDifferEndTheImportWithItsMessage) {
  RegisterGeneralImport(GeneralImport::Banks, [](RestoreContext&) {
    // none describes no columns, so field 0 of this one-field line has no declaration to match.
    // The message counts fields from 1 and calls it pole 1.
    const FileColumns none;
    TsvFields fields("1", 1);
    fields.SetDeclared(&none);
    fields.Column(0);
  });
  RegisterGeneralImport(GeneralImport::Palettes, [](RestoreContext& run) {
    WriteFile(run.databaseFolder + "/paleta.dat", "P");
  });
  const std::string archive = Pack("A\n33");
  ImportRequest r = Request(archive, kWholeDatabase);
  // Starts as true, so an exception that skips the assignment fails the check below as well.
  bool imported = true;
  EXPECT_NO_THROW(imported = ImportDatabaseArchive(r));
  EXPECT_FALSE(imported);
  EXPECT_EQ(sandbox_.answers().lastText(),
            "Nie dokonano importu, bo kolumny pliku nie zgadzają się z jego opisem: pole 1 bez "
            "opisanej kolumny");
  EXPECT_FALSE(fs::exists(folder_ + "/paleta.dat"));
  for (const auto& [name, content] : FolderTree(folder_))
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

}  // namespace
}  // namespace kdx
