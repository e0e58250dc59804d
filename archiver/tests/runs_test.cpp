#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <sstream>

#include "archiver/archive/archivelabel.h"
#include "archiver/objects/objinfo.h"
#include "archiver/run/archiving.h"
#include "archiver/run/restoring.h"
#include "archiver/tests/archivertest.h"
#include "base/settings/backupdates.h"
#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/folder/restorejournal.h"
#include "database/folder/upgradedriver.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "database/testing/olderfolder.h"
#include "platform/testing/childprocess.h"
#include "platform/win/fileupdate.h"
#include "platform/win/processspace.h"
#include "platform/win/profile.h"
#include "platform/win/replacingfile.h"
#include "platform/zip/testing/craftedzip.h"

namespace backup::testing {
namespace {

using kalder::testing::ChildProcess;
using kalder::testing::ReadFile;

ObjInfo Firm(int id, const std::string& name = "Alfa") {
  ObjInfo o;
  o.Set(id, "ALF", name, "5260250274");
  return o;
}

SavePathChooser Take(const std::string& path) {
  return [path](const std::string&) { return path; };
}

class ArchivingTest : public ArchiverTest {
 protected:
  void MakeFirm(int id) {
    MakeFirmDatabase(id);
    const std::string f = FirmFolderIn(folder.path(), id);
    Write(f + "/business.ini", "[Faktury]\nSeria=A\n");
    Write(f + "/BUSIDATA", std::string(2048, '\x01'));
    Write(f + "/LOGO.BMP", "BM");
    Write(f + "/NOTES.TXT", "notes");
    Write(f + "/empty.ini", "");
  }
};

TEST_F(ArchivingTest, FirmArchiveHoldsTheFilteredFilesAndItsDatabaseAsOuter) {
  MakeFirm(7);
  Write(FirmFolderIn(folder.path(), 7) + "/OUTER.MDB", "stray");
  const std::string full =
      platform::win::GetPrivateProfileString("backup", "full", "", GetDatabaseIniPath(folder.path()));
  std::string proposed;
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(7), [&](const std::string& p) {
    proposed = p;
    return p;
  }));
  EXPECT_EQ(proposed, archives.file("FRM0007_20200524_1946.kbak"));
  std::string comment;
  EXPECT_EQ(EntryNames(proposed, &comment),
            (std::vector<std::string>{"label", "BUSIDATA", "business.ini", "empty.ini", "OUTER.MDB"}));
  EXPECT_EQ(comment.substr(0, 10), "kbak" + std::to_string(kCurrentGeneration) + "\n1\n1");
  EXPECT_NE(Log().find("dodawanie BUSIDATA (2 kB)\ndodawanie business.ini (0 kB)\ndodawanie empty.ini (0 kB)\n"),
            std::string::npos)
      << Log();
  EXPECT_NE(Log().find("Pomyślne zakończenie archiwizacji"), std::string::npos);
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "full", "", GetDatabaseIniPath(folder.path())), full);
  EXPECT_NE(platform::win::GetPrivateProfileString("backup", "any", "", GetDatabaseIniPath(folder.path())), "");
  // Nothing left behind in the firm's folder or the database folder (but
  // the folder's run lock, as the databases' lock files stay).
  EXPECT_EQ(ReadFile(FirmFolderIn(folder.path(), 7) + "/OUTER.MDB"), "stray");
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().filename().string().find(".archiver-"), std::string::npos) << e.path();
  // Cancelled save dialog: nothing more.
  ClearLog();
  EXPECT_FALSE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(7), Take("")));
  EXPECT_EQ(Log(), "");
}

// A file and a folder whose names hold a tab or a line feed (no name this
// program gives) are left out, so the archive can be restored; a space is
// no control character.
TEST_F(ArchivingTest, NamesWithControlCharactersAreLeftOutAndTheArchiveRestores) {
  MakeFirm(7);
  const std::string f = FirmFolderIn(folder.path(), 7);
  Write(f + "/a\tb.ini", "tab");
  Write(f + "/x\ny/c.ini", "line feed");
  Write(f + "/a b.ini", "space");
  const std::string archive = archives.file("FRM0007.kbak");
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(7), Take(archive))) << Log();
  EXPECT_EQ(EntryNames(archive),
            (std::vector<std::string>{"label", "BUSIDATA", "a b.ini", "business.ini", "empty.ini", "OUTER.MDB"}));
  EXPECT_NE(Log().find("* Pominięto plik " + f + "/a?b.ini: nazwa zawiera znak sterujący"), std::string::npos) << Log();
  EXPECT_NE(Log().find("* Pominięto folder " + f + "/x?y: nazwa zawiera znak sterujący"), std::string::npos) << Log();
  MakeFirmDatabase(5);
  ASSERT_TRUE(RestoreArchive(folder.path(), 1, Firm(5), [&] { return archive; })) << Log();
  EXPECT_EQ(ReadFile(FirmFolderIn(folder.path(), 5) + "/business.ini"), "[Faktury]\nSeria=A\n");
  EXPECT_EQ(ReadFile(FirmFolderIn(folder.path(), 5) + "/a b.ini"), "space");
}

TEST_F(ArchivingTest, ADatabaseOpenElsewhereIsBusyAndNothingIsWritten) {
  MakeFirm(7);
  for (int kind : {0, 1}) {
    const std::string db = kind == 0 ? Db("MAIN.MDB") : FirmDatabasePathIn(folder.path(), 7);
    ChildProcess child = ChildProcess::Start([&](int toParent) {
      platform::dao::CdbDatabase d = GetDbEngine().OpenDatabase(db);
      kalder::testing::SignalParent(toParent);
      ::pause();
      return 0;
    });
    ASSERT_TRUE(child.AwaitSignal());
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(ArchiveDatabase(folder.path(), archives.path(), kind, Firm(7), Take(archives.file("a.kbak"))));
    EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "full", "", GetDatabaseIniPath(folder.path())), "")
        << "a refused archive leaves no date";
    EXPECT_EQ(box.lastText(), kind == 0 ? "Nie można zarchiwizować bazy danych, bo jest aktualnie używana.\nZamknij "
                                          "główną aplikację Kalderów i spróbuj ponownie.\nDane firm i właścicieli, "
                                          "których nikt teraz nie używa, można zarchiwizować pojedynczo: "
                                          "Archiwizuj ▸ Dane firmy... lub Dane właściciela..."
                                        : "Nie można zarchiwizować firmy, bo jej baza danych jest aktualnie używana.\nZamknij okna tej "
                                          "firmy w programie Kalder VX na wszystkich stanowiskach i "
                                          "spróbuj ponownie.");
    child.Kill();
    child.Wait();
    EXPECT_FALSE(std::filesystem::exists(archives.file("a.kbak")));
  }
}

TEST_F(ArchivingTest, AWriterKilledInATransactionIsArchivedRolledBack) {
  MakeFirm(7);
  const std::string db = FirmDatabasePathIn(folder.path(), 7);
  Exec(db, "CREATE TABLE T (A LONG)");
  Exec(db, "INSERT INTO T (A) VALUES (1)");
  ChildProcess child = ChildProcess::Start([&](int toParent) {
    platform::dao::CdbDatabase d = GetDbEngine().OpenDatabase(db);
    GetDbEngine().BeginTrans();
    d.Execute("INSERT INTO T (A) VALUES (2)", platform::dao::dbFailOnError);
    d.Execute("UPDATE T SET A = 3 WHERE A = 1", platform::dao::dbFailOnError);
    kalder::testing::SignalParent(toParent);
    ::pause();
    return 0;
  });
  ASSERT_TRUE(child.AwaitSignal());
  child.Kill();
  child.Wait();
  const std::string archive = archives.file("f.kbak");
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(7), Take(archive))) << Log();
  // Restored over another firm, the rows are those committed.
  MakeFirmDatabase(5);
  ASSERT_TRUE(RestoreArchive(folder.path(), 1, Firm(5), [&] { return archive; })) << Log();
  EXPECT_EQ(Rows(FirmDatabasePathIn(folder.path(), 5), "SELECT A FROM T ORDER BY A"),
            (std::vector<std::string>{"1|"}));
}

TEST_F(ArchivingTest, AFailingRunKeepsTheOldArchive) {
  MakeFirm(7);
  const std::string archive = archives.file("f.kbak");
  Write(archive, "old archive");
  // A database of the folder that cannot be read fails the run.
  const std::string broken = FirmFolderIn(folder.path(), 7) + "/zz.mdb";
  Write(broken, "no database");
  ScopedMsgBoxAnswers box;
  EXPECT_FALSE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(7), Take(archive)));
  EXPECT_EQ(ReadFile(archive), "old archive");
  // Its own cause, not the device's.
  const std::string cause = "Nierozpoznany format bazy danych '" + broken + "'.";
  EXPECT_EQ(box.lastText(), "Błąd 3343 związany z bazą danych:\n" + cause);
  EXPECT_NE(Log().find("* Błąd odczytu pliku " + broken + "\n  Przyczyna: " + cause + "\n"), std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("Pomyślne"), std::string::npos);
  EXPECT_EQ(std::filesystem::directory_iterator(archives.path())->path().filename(), "f.kbak");
}

// A disk that fills while the archive is written, at its label or inside a
// file's entry: the run fails, the log's line of the failed step is followed
// by why, and the older archive stays.
TEST_F(ArchivingTest, AFullDiskIsLoggedWithItsCauseAndKeepsTheOldArchive) {
  MakeFirm(7);
  const std::string archive = archives.file("f.kbak");
  for (const int goodWrites : {1, 6}) {
    Write(archive, "old archive");
    int writes = 0;
    platform::win::SetReplaceHook([&](platform::win::ReplaceStep step, const std::string& target) {
      const bool ours = target.find("f.kbak") != std::string::npos;
      return ours && step == platform::win::ReplaceStep::kWrite && ++writes > goodWrites ? ENOSPC : 0;
    });
    ScopedMsgBoxAnswers box;
    const bool archived = ArchiveDatabase(folder.path(), archives.path(), 1, Firm(7), Take(archive));
    platform::win::SetReplaceHook({});
    EXPECT_FALSE(archived);
    EXPECT_EQ(ReadFile(archive), "old archive");
    const std::string log = Log();
    const std::size_t cause = log.find("\n  Przyczyna: brak miejsca na dysku\n");
    ASSERT_NE(cause, std::string::npos) << log;
    const std::size_t line = log.rfind('\n', cause - 1);
    EXPECT_EQ(log.compare(line + 1, 2, "* "), 0) << log;
    EXPECT_EQ(log.find("Pomyślne"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(archives.path()), {}), 1);
  }
}

// A whole archive over an older one, the run killed just before its rename
// (as a user ends a long run): the older archive stays whole, beside it
// one aside of the archive's name (the zip writer's own, no aside of an
// aside), which the next archive of that name removes once its run is
// gone, as the archiver's working folder in the database folder.
TEST_F(ArchivingTest, AWholeArchiveKilledBeforeItsRenameLeavesOneAsideTheNextRunRemoves) {
  const std::string archive = archives.file("Kopia całej bazy.kbak");
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{}, Take(archive))) << Log();
  const std::string older = ReadFile(archive);
  ChildProcess child = ChildProcess::Start([&](int) {
    platform::win::SetReplaceHook([](platform::win::ReplaceStep step, const std::string& target) {
      if (step == platform::win::ReplaceStep::kRename && target.find(".kbak") != std::string::npos)
        ::kill(::getpid(), SIGKILL);
      return 0;
    });
    ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{}, Take(archive));
    return 1;
  });
  const pid_t dead = child.pid();
  ASSERT_EQ(child.Wait(), -SIGKILL);
  EXPECT_EQ(ReadFile(archive), older);
  // The aside and its work lock, which no one holds now.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(archives.path()))
    if (e.path() != archive) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), 2u);
  const std::string prefix = ".Kopia całej bazy.kbak." + platform::win::ProcessSpaceTag() + "." +
                             std::to_string(dead) + ".";
  EXPECT_EQ(left[1].rfind(prefix, 0), 0u) << left[1];
  EXPECT_EQ(left[1].find(".tmp"), left[1].size() - 4) << left[1];
  EXPECT_EQ(left[0], "." + left[1] + ".held");
  // A minute later the killed run's files are no one's.
  const timespec aged[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const std::string& name : left) ASSERT_EQ(::utimensat(AT_FDCWD, archives.file(name).c_str(), aged, 0), 0);
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{}, Take(archive))) << Log();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(archives.path()), {}), 1);
  EXPECT_FALSE(EntryNames(archive).empty());
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(e.path().filename().string().rfind(".archiver-work-", 0), std::string::npos) << e.path();
}

class RestoringTest : public ArchivingTest {
 protected:
  // Another database folder as the wizard makes it, with a firm's file the
  // archive lacks; its main database closed.
  bool MakeOtherFolder(const kalder::testing::TempDir& other) {
    const bool made = OpenNewDatabaseFolder(other.path());
    CloseDatabasePool();
    CloseMainDatabase();
    Write(other.file("BUSINESS/9/business.ini"), "old firm");
    return made;
  }

  // A whole restore of the archive into the folder killed after its fourth
  // move, its journal and staging folder left as a killed run leaves them;
  // the child's status (0).
  int CutRestore(const std::string& archive, const std::string& target) {
    ChildProcess child = ChildProcess::Start([&](int) {
      SetRestoreMoveHook([](int index) {
        if (index == 3) ::_exit(0);
      });
      RestoreArchive(target, 0, ObjInfo{}, [&] { return archive; });
      return 1;
    });
    return child.Wait();
  }

  // Whole database with a firm, an owner and a name outside Windows-1250.
  std::string ArchiveWhole() {
    MakeFirm(3);
    platform::win::CreateDirectories(OwnerFolderIn(folder.path(), 4));
    schema::CreateDatabaseFile(OwnerDatabasePathIn(folder.path(), 4), schema::OwnerSchema());
    Write(OwnerFolderIn(folder.path(), 4) + "/数据.ini", "unicode");
    Exec(Db("MAIN.MDB"), "INSERT INTO Firma (ID, NIP, NAZWA_SKROC) VALUES (3, '5260250274', 'Alfa')");
    std::filesystem::create_directories(folder.path() + "/TEMPLATE/empty");
    const std::string archive = archives.file("FULLDB.kbak");
    EXPECT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{}, Take(archive))) << Log();
    return archive;
  }
};

TEST_F(RestoringTest, AWholeDatabaseComesBackInANewFolder) {
  const std::string archive = ArchiveWhole();
  EXPECT_NE(platform::win::GetPrivateProfileString("backup", "full", "", GetDatabaseIniPath(folder.path())), "");
  const auto before = Files(folder.path());
  kalder::testing::TempDir second;
  ASSERT_TRUE(OpenNewDatabaseFolder(second.path()));
  CloseDatabasePool();
  CloseMainDatabase();
  Write(second.file("extra.ini"), "stays");
  ASSERT_TRUE(RestoreArchive(second.path(), 0, ObjInfo{}, [&] { return archive; })) << Log();
  const auto after = Files(second.path());
  for (const auto& [name, bytes] : before) {
    if (!IsArchivedFileName(std::filesystem::path(name).filename().string())) continue;
    ASSERT_TRUE(after.count(name)) << name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".MDB") continue;
    if (name == "database.ini") continue;  // the [backup] dates written after the archive
    EXPECT_EQ(after.at(name), bytes) << name;
  }
  EXPECT_EQ(after.at("extra.ini"), "stays");
  EXPECT_EQ(after.at("PERSON/4/数据.ini"), "unicode");
  EXPECT_TRUE(std::filesystem::is_directory(second.path() + "/TEMPLATE/empty"));
  EXPECT_EQ(Rows(second.file("MAIN.MDB"), "SELECT ID, NAZWA_SKROC FROM Firma"),
            Rows(Db("MAIN.MDB"), "SELECT ID, NAZWA_SKROC FROM Firma"));
  EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(second.path())));
  EXPECT_NE(Log().find("Pomyślne zakończenie odtwarzania"), std::string::npos);
}

TEST_F(RestoringTest, AFirmArchiveGoesOntoAnotherFirm) {
  MakeFirm(3);
  Exec(FirmDatabasePathIn(folder.path(), 3), "CREATE TABLE T (A LONG)");
  const std::string archive = archives.file("FRM0003.kbak");
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(3), Take(archive)));
  MakeFirmDatabase(5);
  Write(FirmFolderIn(folder.path(), 5) + "/own.ini", "kept");
  ASSERT_TRUE(RestoreArchive(folder.path(), 1, Firm(5), [&] { return archive; })) << Log();
  EXPECT_EQ(ReadFile(FirmFolderIn(folder.path(), 5) + "/business.ini"), "[Faktury]\nSeria=A\n");
  EXPECT_EQ(ReadFile(FirmFolderIn(folder.path(), 5) + "/own.ini"), "kept");
  EXPECT_FALSE(std::filesystem::exists(FirmFolderIn(folder.path(), 5) + "/OUTER.MDB"));
  EXPECT_TRUE(Rows(FirmDatabasePathIn(folder.path(), 5), "SELECT A FROM T").empty());
  // Cancelled chooser.
  EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(5), [] { return std::string(); }));
  EXPECT_NE(Log().find("Nie wybrano archiwum\n"), std::string::npos);
}

struct HostileCase {
  const char* what;
  std::vector<platform::zip::testing::CraftedEntry> extra;
};

TEST_F(RestoringTest, HostileArchivesLeaveTheLiveFolderUnchanged) {
  MakeFirm(3);
  const std::string good = archives.file("good.kbak");
  ASSERT_TRUE(ArchiveDatabase(folder.path(), archives.path(), 1, Firm(3), Take(good)));
  const std::string outer = ReadFile(FirmDatabasePathIn(folder.path(), 3));
  // The entries of a good firm archive, then the hostile one.
  std::vector<platform::zip::testing::CraftedEntry> base = {
      {.name = "business.ini", .data = "[X]\n"},
      {.name = "OUTER.MDB", .data = outer},
  };
  using platform::zip::testing::CraftedEntry;
  const std::string bomb(8 << 20, '\0');
  const std::vector<HostileCase> cases = {
      {"dot-dot", {{.name = "..\\..\\evil.ini", .data = "x"}}},
      {"dot-dot slash", {{.name = "a/../../evil.ini", .data = "x"}}},
      {"absolute", {{.name = "/tmp/evil.ini", .data = "x"}}},
      {"absolute backslash", {{.name = "\\evil.ini", .data = "x"}}},
      {"drive", {{.name = "C:evil.ini", .data = "x"}}},
      {"NUL", {{.name = std::string("a\0b.ini", 7), .data = "x"}}},
      // A tab or a line feed would split the restore's journal line.
      {"tab", {{.name = "a\tb.ini", .data = "x"}}},
      {"line feed in a folder's name", {{.name = "SUB\nX\\b.ini", .data = "x"}}},
      {"escape", {{.name = "a\x1b" "b.ini", .data = "x"}}},
      {"delete", {{.name = "a\x7f" "b.ini", .data = "x"}}},
      {"empty", {{.name = "", .data = "x"}}},
      {"only separators and dots", {{.name = ".\\./", .data = "x"}}},
      {"twice", {{.name = "BUSINESS.INI", .data = "x"}}},
      {"link", {platform::zip::testing::SymbolicLinkEntry("l.ini", "/etc/passwd")}},
      {"longer than declared", {{.name = "big.ini", .data = std::string(5000, 'a'), .declaredSize = 10}}},
      {"ratio bomb", {{.name = "bomb.ini", .data = bomb}}},
      {"bad crc", {{.name = "crc.ini", .data = "abc", .declaredCrc = 1}}},
  };
  Limits().maxRatio = 100;
  for (const HostileCase& c : cases) {
    const auto before = Files(folder.path());
    std::vector<CraftedEntry> entries = base;
    entries.insert(entries.end(), c.extra.begin(), c.extra.end());
    const std::string path = archives.file("hostile.kbak");
    ASSERT_TRUE(platform::zip::testing::WriteCraftedZip(path, entries, Firm(3).name));
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return path; })) << c.what;
    EXPECT_EQ(Files(folder.path()), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/../evil.ini")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(folder.path()))) << c.what;
    EXPECT_NE(Log().find("* "), std::string::npos) << c.what;
  }
  Limits() = {};
  // A flipped byte and a cut archive.
  const std::string bytes = ReadFile(good);
  const auto before = Files(folder.path());
  std::string flipped = bytes;
  platform::zip::ZipReader r;
  ASSERT_TRUE(r.Open(good));
  const long at = platform::zip::testing::DataOffsetOf(good, "OUTER.MDB");
  ASSERT_GT(at, 0);
  flipped[static_cast<std::size_t>(at) + 10] ^= 0x55;
  for (const std::string& content : {flipped, bytes.substr(0, bytes.size() / 2)}) {
    Write(archives.file("bad.kbak"), content);
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return archives.file("bad.kbak"); }));
    EXPECT_EQ(Files(folder.path()), before);
  }
  // More bytes than the bound.
  Limits().maxBytes = 1;
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return good; }));
  }
  EXPECT_EQ(Files(folder.path()), before);
  // Too little space: the disk asked to keep more than it has free.
  Limits() = {};
  Limits().spareBytes = GetFreeDiskSpace(folder.path()) + (std::uint64_t(1) << 30);
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return good; }));
    EXPECT_EQ(box.lastText(), "Problem z plikiem: \"" + folder.path() + "\"\nPrzyczyna: brak miejsca na dysku");
    EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(folder.path())));
  }
  Limits() = {};
  EXPECT_EQ(Files(folder.path()), before);
}

// A restore into a folder the user may not write in says so, not that the
// disk is full (the free space of such a folder reads as none).
TEST_F(RestoringTest, AReadOnlyFolderIsToldAsSuch) {
  const std::string archive = ArchiveWhole();
  kalder::testing::TempDir target;
  for (const std::string& path : {archives.path(), target.path()})
    ASSERT_EQ(::chmod(path.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);
  ChildProcess child = ChildProcess::Start([&](int toParent) {
    if (!kalder::testing::DropRootPrivileges()) return 90;
    ScopedMsgBoxAnswers box;
    const bool restored = RestoreArchive(target.path(), 0, ObjInfo{}, [&] { return archive; });
    const std::string told = box.lastText();
    if (::write(toParent, told.data(), told.size()) != static_cast<ssize_t>(told.size())) return 91;
    return restored ? 1 : 0;
  });
  const std::string told = child.ReadAll();
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(told, "Problem z plikiem: \"" + target.path() + "\"\nPrzyczyna: plik jest niedostępny");
  ::chmod(archives.path().c_str(), 0700);
  ::chmod(target.path().c_str(), 0700);
}

// The bytes of a database file of the current schema of a kind with its
// version mark set to version (none: 0).
std::string FileWithMark(const std::string& folder, schema::DbKind kind, int version) {
  const std::string path = folder + "/marked.mdb";
  std::filesystem::remove(path);
  schema::CreateDatabaseFile(path, kind == schema::DbKind::Firm    ? schema::FirmSchema()
                                   : kind == schema::DbKind::Owner ? schema::OwnerSchema()
                                                                   : schema::MainSchema());
  platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(path);
  SetDbTag(db, HasDbTag(db), version);
  db.Close();
  const std::string bytes = ReadFile(path);
  std::filesystem::remove(path);
  return bytes;
}

struct CauseCase {
  const char* what;
  bool readOnly;  // else the disk is asked to keep more than it has free
  std::string cause;
};

// A whole restore refused before anything is unpacked names its cause in its
// first line (not that the archive could not be read) and in the message.
TEST_F(RestoringTest, ARefusedWholeRestoreNamesItsCauseFirst) {
  const std::string archive = ArchiveWhole();
  ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);
  const std::vector<CauseCase> cases = {
      {"read-only folder", true, "plik jest niedostępny"},
      {"full disk", false, "brak miejsca na dysku"},
  };
  for (const CauseCase& c : cases) {
    kalder::testing::TempDir target;
    if (c.readOnly) {
      for (const std::string& path : {archives.path(), target.path()}) ASSERT_EQ(::chmod(path.c_str(), 0555), 0);
    }
    ChildProcess child = ChildProcess::Start([&](int toParent) {
      if (c.readOnly && !kalder::testing::DropRootPrivileges()) return 90;
      if (!c.readOnly) Limits().spareBytes = GetFreeDiskSpace(target.path()) + (std::uint64_t(1) << 30);
      ScopedMsgBoxAnswers box;
      const bool restored = RestoreArchive(target.path(), 0, ObjInfo{}, [&] { return archive; });
      const std::string told = box.lastText() + "\n--\n" + HeadlessLog().Text();
      if (::write(toParent, told.data(), told.size()) != static_cast<ssize_t>(told.size())) return 91;
      return restored ? 1 : 0;
    });
    const std::string told = child.ReadAll();
    EXPECT_EQ(child.Wait(), 0) << c.what;
    const std::string box = told.substr(0, told.find("\n--\n"));
    std::string log = told.substr(told.find("\n--\n") + 4);
    EXPECT_EQ(box, "Problem z plikiem: \"" + target.path() + "\"\nPrzyczyna: " + c.cause) << c.what;
    // The first line after the run's own.
    log = log.substr(log.find('\n') + 1);
    EXPECT_EQ(log.substr(0, log.find('\n')),
              "* Nie można odtworzyć archiwum w katalogu " + target.path() + ": " + c.cause)
        << c.what << "\n" << log;
    EXPECT_EQ(log.find("wszystkich plików"), std::string::npos) << c.what << "\n" << log;
    ::chmod(archives.path().c_str(), 0700);
    ::chmod(target.path().c_str(), 0700);
  }
}

struct RefusedCase {
  const char* what;
  int kind;
  std::vector<platform::zip::testing::CraftedEntry> entries;
  std::string told;  // a line of the log
};

// Only what this program cannot take is refused, before anything is moved: a
// newer archive (saying so), a firm's or owner's file the steps cannot bring
// up (naming the way back), a whole database whose two marks disagree, an
// archive without what its kind needs.
TEST_F(RestoringTest, WhatCannotBeTakenIsRefusedWithNothingMoved) {
  MakeFirm(3);
  platform::win::CreateDirectories(OwnerFolderIn(folder.path(), 4));
  schema::CreateDatabaseFile(OwnerDatabasePathIn(folder.path(), 4), schema::OwnerSchema());
  kalder::testing::TempDir work;
  using schema::DbKind;
  // A version after the program's own.
  const int later = kCurrentGeneration + 1;
  const std::string newer = "* Baza danych%s w archiwum ma wersję " + std::to_string(later) +
                            ", nowszą niż obsługuje ta wersja programu (%s). Trzeba zainstalować nowszą wersję "
                            "programu.";
  const auto text = [](std::string pattern, const std::string& whose, int supported) {
    pattern.replace(pattern.find("%s"), 2, whose);
    pattern.replace(pattern.find("%s"), 2, std::to_string(supported));
    return pattern;
  };
  const auto wayBack = [](const std::string& whose) {
    return "  Można odtworzyć w pustym katalogu całą bazę danych z archiwum z tego samego czasu: przy "
           "uruchomieniu program zmodyfikuje ją do bieżącej wersji. Dane " +
           whose + " z tak odtworzonej bazy można potem zarchiwizować i odtworzyć tutaj.";
  };
  const std::vector<RefusedCase> cases = {
      {"newer firm", 1, {{.name = "OUTER.MDB", .data = FileWithMark(work.path(), DbKind::Firm, later)}},
       text(newer, " firmy", kFirmFileVersion)},
      {"newer owner", 2, {{.name = "OUTER.MDB", .data = FileWithMark(work.path(), DbKind::Owner, later)}},
       text(newer, " właściciela", kOwnerFileVersion)},
      {"newer whole", 0,
       {{.name = "MAIN.MDB", .data = FileWithMark(work.path(), DbKind::Main, later)},
        {.name = "database.ini", .data = "[database]\ngen=" + std::to_string(later) + "\n"}},
       text(newer, "", kCurrentGeneration)},
      {"newer whole without gen", 0,
       {{.name = "MAIN.MDB", .data = FileWithMark(work.path(), DbKind::Main, later)},
        {.name = "database.ini", .data = "[database]\n"}},
       text(newer, "", kCurrentGeneration)},
      {"owner file as a firm's", 1, {{.name = "OUTER.MDB", .data = FileWithMark(work.path(), DbKind::Owner, 56)}},
       "* Bazy danych firmy w archiwum (wersja 56) ta wersja programu nie potrafi zmodyfikować do wersji " +
           std::to_string(kFirmFileVersion) + "."},
      {"firm before the restructuring", 1,
       {{.name = "OUTER.MDB", .data = FileWithMark(work.path(), DbKind::Firm, 38)}}, wayBack("firmy")},
      {"owner before the restructuring", 2,
       {{.name = "OUTER.MDB", .data = FileWithMark(work.path(), DbKind::Owner, 19)}}, wayBack("właściciela")},
      {"firm without mark", 1, {{.name = "OUTER.MDB", .data = FileWithMark(work.path(), DbKind::Firm, 0)}},
       wayBack("firmy")},
      {"whole, marks disagree", 0,
       {{.name = "MAIN.MDB", .data = FileWithMark(work.path(), DbKind::Main, 65)},
        {.name = "database.ini", .data = "[database]\ngen=64\n"}},
       "* Wersja bazy danych w archiwum (65) jest inna niż wymagana (64)"},
      {"firm without its database", 1, {{.name = "business.ini", .data = "x"}},
       "* Nie odtworzono pliku " + FirmDatabasePathIn(folder.path(), 3)},
  };
  for (const RefusedCase& c : cases) {
    const auto before = Files(folder.path());
    const std::string path = archives.file("v.kbak");
    ASSERT_TRUE(platform::zip::testing::WriteCraftedZip(path, c.entries, "")) << c.what;
    const ObjInfo target = c.kind == 1 ? Firm(3) : c.kind == 2 ? Firm(4, "Kowalski Jan") : ObjInfo{};
    EXPECT_FALSE(RestoreArchive(folder.path(), c.kind, target, [&] { return path; })) << c.what;
    EXPECT_NE(Log().find(c.told + "\n"), std::string::npos) << c.what << "\n" << Log();
    EXPECT_EQ(Log().find("Pomyślne"), std::string::npos) << c.what;
    EXPECT_EQ(Files(folder.path()), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(folder.path()))) << c.what;
  }
}

// The archive's generation is not compared with the folder's: a whole
// database goes back over a folder of another generation, whose next start
// then sees the archive's generation.
TEST_F(RestoringTest, AWholeDatabaseGoesBackOverAFolderOfAnotherGeneration) {
  const std::string whole = ArchiveWhole();
  kalder::testing::TempDir second;
  ASSERT_TRUE(OpenNewDatabaseFolder(second.path()));
  CloseDatabasePool();
  CloseMainDatabase();
  ASSERT_TRUE(WriteDbGeneration(second.path(), 63));
  EXPECT_TRUE(RestoreArchive(second.path(), 0, ObjInfo{}, [&] { return whole; })) << Log();
  EXPECT_EQ(ReadDbGeneration(second.path()), kCurrentGeneration);
}

struct OlderFileCase {
  schema::DbKind kind;
  int generation;  // of the folder the archive was made in
};

// A firm's or owner's archive made in a folder of an older generation goes
// onto a current folder: its database, brought up by the steps of its kind
// where it is staged, lands with the current mark and the current shape.
TEST_F(RestoringTest, AFileOfAnOlderVersionIsBroughtUpBeforeItIsMoved) {
  using schema::DbKind;
  MakeFirm(3);
  platform::win::CreateDirectories(OwnerFolderIn(folder.path(), 4));
  schema::CreateDatabaseFile(OwnerDatabasePathIn(folder.path(), 4), schema::OwnerSchema());
  const std::vector<OlderFileCase> cases = {
      {DbKind::Firm, 40},  {DbKind::Firm, 47},  {DbKind::Firm, 57},  {DbKind::Firm, 63},
      {DbKind::Firm, 65},  {DbKind::Owner, 40}, {DbKind::Owner, 47}, {DbKind::Owner, 55},
  };
  for (const OlderFileCase& c : cases) {
    const bool firm = c.kind == DbKind::Firm;
    const std::string what = (firm ? "firm of " : "owner of ") + std::to_string(c.generation);
    kalder::testing::TempDir old;
    MakeFolderAtGeneration(old.path(), c.generation, 1, 1);
    const std::string archive = archives.file("older.kbak");
    std::filesystem::remove(archive);
    ObjInfo source;
    source.Set(1, "", firm ? "Alfa" : "Kowalski Jan", "");
    ASSERT_TRUE(ArchiveDatabase(old.path(), archives.path(), firm ? 1 : 2, source, Take(archive))) << what << Log();
    const std::string live = firm ? FirmDatabasePathIn(folder.path(), 3) : OwnerDatabasePathIn(folder.path(), 4);
    ASSERT_TRUE(RestoreArchive(folder.path(), firm ? 1 : 2, firm ? Firm(3) : Firm(4, "Kowalski Jan"),
                               [&] { return archive; }))
        << what << "\n" << Log();
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(live, false, true);
    EXPECT_EQ(GetDbTag(db), firm ? kFirmFileVersion : kOwnerFileVersion) << what;
    for (const std::string& difference : schema::CompareWithSchema(db, schema::SchemaOf(c.kind)))
      ADD_FAILURE() << what << ": " << difference;
    db.Close();
    EXPECT_NE(Log().find("Modyfikacja bazy danych " + live + " z wersji "), std::string::npos) << what << Log();
    EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(folder.path()))) << what;
  }
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
}

// A file the steps fail on (its payroll table gone) is shown and refused;
// the live firm keeps its own file.
TEST_F(RestoringTest, AFileTheStepsFailOnIsRefusedWithNothingMoved) {
  MakeFirm(3);
  kalder::testing::TempDir old;
  MakeFolderAtGeneration(old.path(), 64, 1, 0);
  Exec(FirmDatabasePathIn(old.path(), 1), "DROP TABLE payroll");
  const std::string archive = archives.file("broken.kbak");
  ObjInfo source;
  source.Set(1, "", "Alfa", "");
  ASSERT_TRUE(ArchiveDatabase(old.path(), archives.path(), 1, source, Take(archive))) << Log();
  const auto before = Files(folder.path());
  EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return archive; }));
  EXPECT_NE(Log().find("* Nie odtworzono pliku " + FirmDatabasePathIn(folder.path(), 3) +
                       "\n* Nie udało się zmodyfikować bazy danych z archiwum\n"),
            std::string::npos)
      << Log();
  EXPECT_NE(answers.lastText().find("payroll"), std::string::npos) << answers.lastText();
  EXPECT_EQ(Files(folder.path()), before);
  EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(folder.path())));
}

TEST_F(RestoringTest, ARunKilledDuringTheMovesIsUndoneAtTheNextStart) {
  const std::string archive = ArchiveWhole();
  kalder::testing::TempDir second;
  ASSERT_TRUE(MakeOtherFolder(second));
  const auto before = Files(second.path());
  EXPECT_EQ(CutRestore(archive, second.path()), 0);
  ASSERT_TRUE(HasUnfinishedRestore(second.path()));
  EXPECT_NE(Files(second.path()), before);
  // The main program refuses the folder meanwhile.
  {
    ScopedMsgBoxAnswers box;
    std::string f = second.path();
    EXPECT_FALSE(UpgradeDatabase(f, false));
    EXPECT_EQ(box.lastText(), "W katalogu bazy danych jest niedokończone odtwarzanie archiwum. Uruchom Archiwizator.");
  }
  EXPECT_TRUE(RecoverUnfinishedRestore(second.path()));
  EXPECT_EQ(Files(second.path()), before);
  EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(second.path())));
  EXPECT_FALSE(std::filesystem::exists(second.path() + "/PERSON/4"));
}

// Every entry under a folder, hidden names too, but the restore's journal
// and the run lock (whose holder writes its name there): a folder as "/", a
// link as "-> target", a file as its size and a hash of its bytes.
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string rel = e.path().lexically_relative(folder).string();
    if (e.path() == RestoreJournalPath(folder) || e.path() == ArchiverLockPath(folder)) continue;
    if (e.is_symlink()) {
      out[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      out[rel] = "/";
    } else {
      const std::string bytes = ReadFile(e.path().string());
      out[rel] = std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>()(bytes));
    }
  }
  return out;
}

// The journal of a cut restore is a file of the shared folder that another
// account of the group may write: a line the run cannot have written (a
// path out of the folder, through a link put into it, a file that is none
// of the staging folder's) refuses the whole undo before anything moves;
// the journal stays, the folder and the files outside it are as they were,
// and the message names the journal's line. The journal as the run wrote
// it then undoes the restore.
TEST_F(RestoringTest, AJournalLineTheRunCannotHaveWrittenMovesNothing) {
  const std::string archive = ArchiveWhole();
  kalder::testing::TempDir second, home;
  ASSERT_TRUE(MakeOtherFolder(second));
  const auto before = Files(second.path());
  ASSERT_EQ(CutRestore(archive, second.path()), 0);
  const std::string journal = RestoreJournalPath(second.path());
  const std::string written = ReadFile(journal);
  ASSERT_NE(written.find("\nF\t"), std::string::npos);
  // What another account put beside the journal: its own file, a link to
  // its home folder; there a file and an empty folder.
  Write(second.file("planted.txt"), "planted");
  ASSERT_EQ(::symlink(home.path().c_str(), second.file("escape").c_str()), 0);
  Write(home.file("victim.txt"), "victim");
  std::filesystem::create_directories(home.file("emptydir"));
  const std::string up = std::filesystem::relative(home.path(), second.path()).string() + "/";
  ASSERT_EQ(up.rfind("../", 0), 0u) << up;
  const auto outside = Tree(home.path());
  const auto mixed = Tree(second.path());
  const struct {
    std::string line;
    std::string why;
  } cases[] = {
      // A file of the home folder moved into the shared folder.
      {"F\t" + up + "victim.txt\tgrabbed\tx\t0", "\"" + up + "victim.txt\" nie wskazuje pliku"},
      // An empty folder of the home folder removed.
      {"D\t" + up + "emptydir", "\"" + up + "emptydir\" nie wskazuje pliku ani katalogu"},
      // A file of the home folder replaced by one of the shared folder.
      {"F\t" + up + "victim.txt\t.archiver-restore/0\tplanted.txt\t1", "\"" + up + "victim.txt\" nie wskazuje"},
      // A file of the home folder taken away as if it were a file aside.
      {"F\tgrabbed.txt\t.archiver-restore/0\t" + up + "victim.txt\t1",
       "\"" + up + "victim.txt\" nie wskazuje pliku katalogu roboczego"},
      // The same through the link, which no ".." shows.
      {"F\tescape/victim.txt\t.archiver-restore/0\t.archiver-restore/aside0\t0",
       "prowadzi przez \"" + second.file("escape") + "\", który jest dowiązaniem symbolicznym"},
      {"D\tescape/emptydir", "prowadzi przez \"" + second.file("escape") + "\", który jest dowiązaniem"},
      // A file of the staging folder by another name than the run gives.
      {"F\tMAIN.MDB\t.archiver-restore/../planted.txt\t.archiver-restore/aside0\t0",
       "nie wskazuje pliku katalogu roboczego"},
      {"F\tMAIN.MDB\t.archiver-restore/0\t.archiver-restore/aside0\tyes", "nie jest wiersz"},
  };
  for (const auto& c : cases) {
    // First, so that an undo that went line by line would have moved the
    // run's own files back before it came to it.
    ASSERT_TRUE(kalder::testing::WriteFile(journal, c.line + "\n" + written));
    ClearLog();
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RecoverUnfinishedRestore(second.path())) << c.line;
    EXPECT_NE(box.lastText().find("dziennik odtwarzania \"" + journal + "\" jest uszkodzony (wiersz 1)"),
              std::string::npos)
        << c.line << "\n" << box.lastText();
    EXPECT_NE(box.lastText().find(c.why), std::string::npos) << c.line << "\n" << box.lastText();
    EXPECT_NE(Log().find("dziennik odtwarzania " + journal + " jest uszkodzony (wiersz 1)"), std::string::npos)
        << Log();
    EXPECT_EQ(ReadFile(journal), c.line + "\n" + written) << c.line;
    EXPECT_EQ(Tree(home.path()), outside) << c.line;
    EXPECT_EQ(Tree(second.path()), mixed) << c.line;
  }
  // A journal that is a link to a file outside the folder is none the run
  // wrote, whatever it holds.
  Write(home.file("journal"), written);
  ASSERT_EQ(::unlink(journal.c_str()), 0);
  ASSERT_EQ(::symlink(home.file("journal").c_str(), journal.c_str()), 0);
  const auto linked = Tree(second.path());
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RecoverUnfinishedRestore(second.path()));
    EXPECT_NE(box.lastText().find("Plik " + journal + " jest dowiązaniem symbolicznym"), std::string::npos)
        << box.lastText();
  }
  EXPECT_EQ(Tree(second.path()), linked);
  ASSERT_EQ(::unlink(journal.c_str()), 0);
  std::filesystem::remove(home.file("journal"));
  ASSERT_TRUE(kalder::testing::WriteFile(journal, written));
  EXPECT_TRUE(RecoverUnfinishedRestore(second.path())) << Log();
  EXPECT_TRUE(std::filesystem::remove(second.file("planted.txt")));
  EXPECT_TRUE(std::filesystem::remove(second.file("escape")));
  EXPECT_EQ(Files(second.path()), before);
  EXPECT_EQ(Tree(home.path()), outside);
}

struct InTheWayCase {
  const char* what;
  std::string name;  // in the firm's folder
  bool link;         // else a regular file
  std::string cause;
};

// What stands in the live folder where the archive has a folder (or on the
// way to it) is neither a file nor a link the run could make a folder of or
// pass through; where it has a file, no link and no folder. The restore is
// refused before its journal, naming it and why; the folder and the folder
// a link leads to are as they were.
TEST_F(RestoringTest, AFileOrALinkWhereTheArchiveHasAFolderRefusesTheRestore) {
  MakeFirm(3);
  const std::string firm = FirmFolderIn(folder.path(), 3);
  const std::string archive = archives.file("sub.kbak");
  ASSERT_TRUE(platform::zip::testing::WriteCraftedZip(
      archive,
      {{.name = "business.ini", .data = "[X]\n"},
       {.name = "OUTER.MDB", .data = ReadFile(FirmDatabasePathIn(folder.path(), 3))},
       {.name = "SUB\\deeper\\a.ini", .data = "new"}},
      Firm(3).name));
  kalder::testing::TempDir elsewhere;
  Write(elsewhere.file("deeper/a.ini"), "outside");
  const auto outside = Tree(elsewhere.path());
  const std::string folderThere = ", a archiwum ma w tym miejscu katalog; niczego nie przeniesiono.";
  const std::vector<InTheWayCase> cases = {
      {"a file", "SUB", false, "jest zwykłym plikiem" + folderThere},
      {"a link", "SUB", true, "jest dowiązaniem symbolicznym (do " + elsewhere.path() + ")" + folderThere},
      {"a file on the way", "SUB/deeper", false, "jest zwykłym plikiem" + folderThere},
      {"a link on the way", "SUB/deeper", true,
       "jest dowiązaniem symbolicznym (do " + elsewhere.path() + ")" + folderThere},
      {"a link where the archive has a file", "business.ini", true,
       "jest dowiązaniem symbolicznym (do " + elsewhere.path() +
           "), a archiwum ma w tym miejscu plik; niczego nie przeniesiono."},
  };
  for (const InTheWayCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = firm + "/" + c.name;
    std::filesystem::remove_all(firm + "/SUB");
    std::filesystem::remove(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (c.link)
      ASSERT_EQ(::symlink(elsewhere.path().c_str(), path.c_str()), 0);
    else
      Write(path, "in the way");
    const auto before = Files(folder.path());
    ClearLog();
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return archive; }));
    const std::string line = c.name == "business.ini" ? "pliku" : "katalogu";
    EXPECT_NE(Log().find("* Nie udało się utworzyć " + line + " " + path + "\n  Przyczyna: Plik " + path + " " +
                         c.cause + "\n"),
              std::string::npos)
        << Log();
    EXPECT_EQ(box.lastText(), "Problem z plikiem: \"" + path + "\"\nPrzyczyna: Plik " + path + " " + c.cause);
    EXPECT_FALSE(HasUnfinishedRestore(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(folder.path())));
    EXPECT_EQ(Files(folder.path()), before);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), c.link);
    if (c.link) {
      EXPECT_EQ(std::filesystem::read_symlink(path).string(), elsewhere.path());
    }
    EXPECT_EQ(Tree(elsewhere.path()), outside);
    std::filesystem::remove(path);
  }
  Write(firm + "/business.ini", "[Faktury]\nSeria=A\n");
  // With the way clear the same archive goes in.
  std::filesystem::remove_all(firm + "/SUB");
  ASSERT_TRUE(RestoreArchive(folder.path(), 1, Firm(3), [&] { return archive; })) << Log();
  EXPECT_EQ(ReadFile(firm + "/SUB/deeper/a.ini"), "new");
}

// An archive holding a file and a folder of one name (in any letter case) is
// refused before anything is written, as a name given twice is: the run,
// cut after its first move, would leave a journal whose file stands where it
// made that folder, and no start could put it back.
TEST_F(RestoringTest, AFileAndAFolderOfOneNameAreRefusedBeforeAnythingMoves) {
  MakeFirm(3);
  using platform::zip::testing::CraftedEntry;
  const std::vector<CraftedEntry> base = {
      {.name = "business.ini", .data = "[X]\n"},
      {.name = "OUTER.MDB", .data = ReadFile(FirmDatabasePathIn(folder.path(), 3))},
  };
  const std::vector<std::vector<CraftedEntry>> cases = {
      {{.name = "SUB\\a.ini", .data = "in the folder"}, {.name = "SUB", .data = "the file"}},
      {{.name = "sub", .data = "the file"}, {.name = "SUB\\a.ini", .data = "in the folder"}},
  };
  const auto before = Files(folder.path());
  for (const auto& extra : cases) {
    SCOPED_TRACE(extra[0].name);
    std::vector<CraftedEntry> entries = base;
    entries.insert(entries.end(), extra.begin(), extra.end());
    const std::string archive = archives.file("both.kbak");
    ASSERT_TRUE(platform::zip::testing::WriteCraftedZip(archive, entries, Firm(3).name));
    ChildProcess child = ChildProcess::Start([&](int) {
      SetRestoreMoveHook([](int) { ::_exit(0); });
      return RestoreArchive(folder.path(), 1, Firm(3), [&] { return archive; }) ? 2 : 1;
    });
    EXPECT_EQ(child.Wait(), 1);
    EXPECT_FALSE(HasUnfinishedRestore(folder.path()));
    EXPECT_TRUE(RecoverUnfinishedRestore(folder.path()));
    EXPECT_EQ(Files(folder.path()), before);
  }
}

// Archiving a folder a killed restore left mixed takes the old folder back
// first: the archive never holds half of each.
TEST_F(RestoringTest, ArchivingAfterARunKilledDuringTheMovesTakesTheOldFolder) {
  const std::string archive = ArchiveWhole();
  kalder::testing::TempDir second;
  ASSERT_TRUE(MakeOtherFolder(second));
  EXPECT_EQ(CutRestore(archive, second.path()), 0);
  ASSERT_TRUE(HasUnfinishedRestore(second.path()));
  const std::string again = archives.file("again.kbak");
  ASSERT_TRUE(ArchiveDatabase(second.path(), archives.path(), 0, ObjInfo{}, Take(again))) << Log();
  EXPECT_FALSE(HasUnfinishedRestore(second.path()));
  const std::vector<std::string> names = EntryNames(again);
  EXPECT_NE(std::find(names.begin(), names.end(), "BUSINESS\\9\\business.ini"), names.end());
  for (const std::string& name : names) EXPECT_EQ(name.rfind("PERSON\\4", 0), std::string::npos) << name;
}

// The number of moves a restore's journal names.
int JournalMoves(const std::string& db) {
  std::istringstream in(ReadFile(RestoreJournalPath(db)));
  int moves = 0;
  for (std::string line; std::getline(in, line);) moves += line.rfind("F\t", 0) == 0 ? 1 : 0;
  return moves;
}

// "stanowisko <host>, konto <account>", as a run names itself to others.
std::string ThisWorkstation() {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const passwd* pw = ::getpwuid(::geteuid());
  return std::string("stanowisko ") + host + ", konto " + (pw ? pw->pw_name : "?");
}

// A restore paused after its last move, its journal not yet gone, in another
// process: another archiver's start, an archiving and a restore there each
// leave it alone and say what runs, where; it then ends whole.
TEST_F(RestoringTest, ARestorePausedAfterItsLastMoveIsLeftToEndWhole) {
  const std::string archive = ArchiveWhole();
  kalder::testing::TempDir second;
  ASSERT_TRUE(MakeOtherFolder(second));
  kalder::testing::Gate go;
  ChildProcess restore = ChildProcess::Start([&](int toParent) {
    SetRestoreMoveHook([&](int index) {
      if (index + 1 != JournalMoves(second.path())) return;
      kalder::testing::SignalParent(toParent);
      go.Wait();
    });
    const bool ok = RestoreArchive(second.path(), 0, ObjInfo{}, [&] { return archive; });
    return ok && Log().find("Pomyślne zakończenie odtwarzania") != std::string::npos ? 0 : 1;
  });
  ASSERT_TRUE(restore.AwaitSignal());
  ASSERT_TRUE(HasUnfinishedRestore(second.path()));
  const auto restored = Files(second.path());
  EXPECT_FALSE(RecoverUnfinishedRestore(second.path()));
  const std::string running = "trwa odtwarzanie archiwum (" + ThisWorkstation() +
                              ").\nPoczekaj na jego zakończenie i spróbuj ponownie.";
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(ArchiveDatabase(second.path(), archives.path(), 0, ObjInfo{}, Take(archives.file("other.kbak"))));
    EXPECT_EQ(box.lastText(), "Nie można zarchiwizować bazy danych, bo w jej katalogu " + running);
    EXPECT_FALSE(RestoreArchive(second.path(), 0, ObjInfo{}, [&] { return archive; }));
    EXPECT_EQ(box.lastText(), "Nie można odtworzyć archiwum, bo w katalogu bazy danych " + running);
  }
  EXPECT_FALSE(std::filesystem::exists(archives.file("other.kbak")));
  EXPECT_TRUE(HasUnfinishedRestore(second.path()));
  EXPECT_EQ(Files(second.path()), restored);
  go.Open();
  EXPECT_EQ(restore.Wait(), 0);
  EXPECT_FALSE(HasUnfinishedRestore(second.path()));
  EXPECT_EQ(Files(second.path()), restored);
  EXPECT_EQ(Rows(second.file("MAIN.MDB"), "SELECT ID, NAZWA_SKROC FROM Firma"),
            Rows(Db("MAIN.MDB"), "SELECT ID, NAZWA_SKROC FROM Firma"));
  EXPECT_FALSE(std::filesystem::exists(RestoreStagingPath(second.path())));
}

// A folder of an office's group (chmod 2770), where any account of the group
// may put a link under one of the folder's own names.
void ShareWithTheGroup(const kalder::testing::TempDir& dir) {
  ASSERT_EQ(::chmod(dir.path().c_str(), 02770), 0);
}

// A link put as the run lock or as database.ini of a shared folder, to
// another file of the account: an archiving, a restore and the main
// program's start are refused naming the link, the archiver's start
// touches nothing, and the file it leads to keeps every byte.
TEST_F(RestoringTest, ALinkAsTheRunLockOrTheSettingsIsRefusedAndItsTargetKept) {
  const std::string archive = ArchiveWhole();
  ShareWithTheGroup(folder);
  kalder::testing::TempDir elsewhere;
  const std::string target = elsewhere.file("notatki.txt");
  const std::string content = "[database]\ngen=12\nczyjeś notatki\n";
  for (const std::string& name : {std::string(".archiver.lock"), std::string("database.ini")}) {
    SCOPED_TRACE(name);
    const std::string link = folder.file(name);
    const std::string kept = folder.file(".kept");
    std::filesystem::remove(kept);
    if (std::filesystem::exists(link)) std::filesystem::rename(link, kept);
    ASSERT_TRUE(kalder::testing::WriteFile(target, content));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string named = "Plik " + link + " jest dowiązaniem symbolicznym (do " + target + ")";
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{},
                                 Take(archives.file("other.kbak"))));
    EXPECT_NE(box.lastText().find(named), std::string::npos) << box.lastText();
    EXPECT_FALSE(std::filesystem::exists(archives.file("other.kbak")));
    const std::size_t told = box.asked().size();
    EXPECT_FALSE(RestoreArchive(folder.path(), 0, ObjInfo{}, [&] { return archive; }));
    if (name == ".archiver.lock") {
      EXPECT_GT(box.asked().size(), told);
      EXPECT_NE(box.lastText().find(named), std::string::npos) << box.lastText();
      RecoverUnfinishedRestore(folder.path());
    } else {
      std::string f = folder.path();
      EXPECT_FALSE(UpgradeDatabase(f, false));
      EXPECT_NE(box.lastText().find(named), std::string::npos) << box.lastText();
    }
    EXPECT_EQ(ReadFile(target), content);
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::filesystem::remove(link);
    if (std::filesystem::exists(kept)) std::filesystem::rename(kept, link);
  }
}

// The lock files of the main and a firm's database turned into folders
// while a writer has both open and saves (its locks on the files they
// replaced): neither a whole nor a firm's restore takes the databases for
// free, each names the lock file; every row the writer saved is kept.
TEST_F(RestoringTest, LockFilesThatAreFoldersStopARestoreWhileAWriterSaves) {
  const std::string archive = ArchiveWhole();
  const std::string firm = FirmDatabasePathIn(folder.path(), 3);
  constexpr int kRows = 200;
  kalder::testing::Gate go;
  ChildProcess writer = ChildProcess::Start([&](int toParent) {
    platform::dao::CdbDBEngine engine;
    platform::dao::CdbDatabase main = engine.OpenDatabase(Db("MAIN.MDB"));
    platform::dao::CdbDatabase books = engine.OpenDatabase(firm);
    for (int i = 1; i <= kRows; ++i) {
      books.Execute("INSERT INTO Kontrahent (NAZWA) VALUES ('Zapisany " + std::to_string(i) + "')",
                    platform::dao::dbFailOnError);
      if (i == kRows / 2) {
        kalder::testing::SignalParent(toParent);
        if (!go.Wait()) return 1;
      }
    }
    return 0;
  });
  ASSERT_TRUE(writer.AwaitSignal());
  const std::vector<std::string> locks = {folder.file(".MAIN.MDB.ldb"),
                                          folder.file(".FRM0003.MDB.ldb")};
  for (const std::string& lock : locks) {
    ASSERT_EQ(::rename(lock.c_str(), (lock + ".held").c_str()), 0);
    ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0);
  }
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 0, ObjInfo{}, [&] { return archive; }));
    EXPECT_NE(box.lastText().find("Plik " + locks[0] + " jest katalogiem"), std::string::npos)
        << box.lastText();
    EXPECT_FALSE(
        RestoreArchive(folder.path(), 1, Firm(3), [&] { return archives.file("FRM0003.kbak"); }));
    EXPECT_NE(box.lastText().find("Plik " + locks[1] + " jest katalogiem"), std::string::npos)
        << box.lastText();
  }
  EXPECT_FALSE(HasUnfinishedRestore(folder.path()));
  go.Open();
  EXPECT_EQ(writer.Wait(), 0);
  for (const std::string& lock : locks) {
    ASSERT_EQ(::rmdir(lock.c_str()), 0);
    ASSERT_EQ(::rename((lock + ".held").c_str(), lock.c_str()), 0);
  }
  EXPECT_EQ(Rows(firm, "SELECT COUNT(*) FROM Kontrahent WHERE NAZWA LIKE 'Zapisany %'"),
            std::vector<std::string>{std::to_string(kRows) + "|"});
}

// A link put as the restore's staging folder, to another folder of the
// account: a restore refuses it, naming it, and stages nothing there; a cut
// restore whose staging folder was swapped for such a link is not undone
// through it (the journal stays, the user is told) until the folder is back.
TEST_F(RestoringTest, AStagingFolderThatIsALinkIsNeverUsed) {
  const std::string archive = ArchiveWhole();
  kalder::testing::TempDir elsewhere;
  ASSERT_TRUE(kalder::testing::WriteFile(elsewhere.file("x"), "x"));
  const auto outside = Files(elsewhere.path());
  const std::string staging = RestoreStagingPath(folder.path());
  const std::string named =
      "Plik " + staging + " jest dowiązaniem symbolicznym (do " + elsewhere.path() + ")";
  const auto before = Files(folder.path());
  ASSERT_EQ(::symlink(elsewhere.path().c_str(), staging.c_str()), 0);
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 0, ObjInfo{}, [&] { return archive; }));
    EXPECT_NE(box.lastText().find(named), std::string::npos) << box.lastText();
  }
  EXPECT_EQ(Files(folder.path()), before);
  EXPECT_EQ(Files(elsewhere.path()), outside);
  ASSERT_EQ(::unlink(staging.c_str()), 0);

  ASSERT_EQ(CutRestore(archive, folder.path()), 0);
  ASSERT_TRUE(HasUnfinishedRestore(folder.path()));
  ASSERT_EQ(::rename(staging.c_str(), (staging + "-moved").c_str()), 0);
  ASSERT_EQ(::symlink(elsewhere.path().c_str(), staging.c_str()), 0);
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RecoverUnfinishedRestore(folder.path()));
    EXPECT_NE(box.lastText().find(named), std::string::npos) << box.lastText();
  }
  EXPECT_TRUE(HasUnfinishedRestore(folder.path()));
  EXPECT_EQ(Files(elsewhere.path()), outside);
  ASSERT_EQ(::unlink(staging.c_str()), 0);
  ASSERT_EQ(::rename((staging + "-moved").c_str(), staging.c_str()), 0);
  EXPECT_TRUE(RecoverUnfinishedRestore(folder.path()));
  EXPECT_EQ(Files(folder.path()), before);
}

// A settings lock file that is a folder: the archiving's last step, the
// archive dates, says so, not that the account may not write.
TEST_F(ArchivingTest, ASettingsLockFileThatIsAFolderIsNamedAsTheCause) {
  const std::string lock = folder.file(".database.ini.lock");
  std::filesystem::remove(lock);
  ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0);
  ScopedMsgBoxAnswers box;
  EXPECT_FALSE(ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{},
                               Take(archives.file("FULLDB.kbak"))));
  EXPECT_FALSE(EntryNames(archives.file("FULLDB.kbak")).empty());
  EXPECT_EQ(box.lastText().rfind("Nie można zapisać ustawień w pliku " +
                                     GetDatabaseIniPath(folder.path()) + ": Plik " + lock +
                                     " jest katalogiem",
                                 0),
            0u)
      << box.lastText();
  EXPECT_EQ(box.lastText().find("brak uprawnień"), std::string::npos);
}

// Sets a file's or a whole folder's times an hour back.
void AgeTree(const std::string& path) {
  const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  if (std::filesystem::is_directory(path))
    for (const auto& e : std::filesystem::recursive_directory_iterator(path))
      ::utimensat(AT_FDCWD, e.path().c_str(), old, AT_SYMLINK_NOFOLLOW);
  ::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW);
}

// An archiving of another workstation (a pid this machine does not know),
// paused after its first database copy, its working folder and archive
// aside aged past any rule: this machine's archiver start and the main
// program's sweeps take neither, a restore meanwhile is refused and touches
// nothing; the archiving then ends whole.
TEST_F(ArchivingTest, AnotherWorkstationsArchivingKeepsItsWorkingFolder) {
  MakeFirm(7);
  const std::string archive = archives.file("FULLDB_20261231_1200.kbak");
  kalder::testing::Gate go;
  ChildProcess other = ChildProcess::Start([&](int toParent) {
    return kalder::testing::RunAsOnAnotherMachine([&] {
      bool paused = false;
      SetArchiveCopyHook([&](const std::string&) {
        if (paused) return;
        paused = true;
        kalder::testing::SignalParent(toParent);
        go.Wait();
      });
      return ArchiveDatabase(folder.path(), archives.path(), 0, ObjInfo{}, Take(archive)) ? 0 : 1;
    });
  });
  if (!other.AwaitSignal()) {
    const int status = other.Wait();
    if (status == kalder::testing::kNoOtherMachine) GTEST_SKIP() << "no pid namespace of its own here";
    FAIL() << "the archiving ended with " << status;
  }
  std::vector<std::string> left;
  for (const std::string& dir : {folder.path(), archives.path()})
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind(kWorkFolderPrefix, 0) == 0 || dir == archives.path()) {
        left.push_back(e.path().string());
        AgeTree(e.path().string());
      }
  ASSERT_FALSE(left.empty());
  EXPECT_TRUE(RecoverUnfinishedRestore(folder.path()));
  platform::win::RemoveStaleTemporaryFiles(folder.path());
  platform::win::RemoveStaleAsides(archives.path());
  {
    ScopedMsgBoxAnswers box;
    EXPECT_FALSE(RestoreArchive(folder.path(), 0, ObjInfo{}, [&] { return archive; }));
    EXPECT_EQ(box.lastText(),
              "Nie można odtworzyć archiwum, bo w katalogu bazy danych trwa archiwizacja.\nPoczekaj na jej "
              "zakończenie i spróbuj ponownie.");
  }
  for (const std::string& path : left) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  go.Open();
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_FALSE(EntryNames(archive).empty());
  for (const std::string& path : left) EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

TEST_F(ArchiverTest, ObjectsComeFromTheMainDatabase) {
  {
    platform::dao::CdbDatabase d = GetDbEngine().OpenDatabase(Db("MAIN.MDB"));
    d.Execute("INSERT INTO Firma (ID, NIP, NAZWA_SKROC, CODE) VALUES (3, '5260250274', 'Alfa', 'COL')",
              platform::dao::dbFailOnError);
    d.Execute("INSERT INTO Firma (ID, NIP, NAZWA_SKROC, CODE) VALUES (5, '1132853869', 'Beta', 'B')",
              platform::dao::dbFailOnError);
    d.Execute("INSERT INTO Wsl (ID, NIP, NAZWISKO, IMIE1, CODE) VALUES (4, '123', 'Kowalski', 'Jan', 'KJ')",
              platform::dao::dbFailOnError);
    d.Close();
  }
  std::string block(2048, '\0');
  block[787] = 0x40;
  block.replace(1062, 5, "\xAF\xD3\xA3W\0", 5);
  Write(FirmFolderIn(folder.path(), 3) + "/BUSIDATA", block);
  Write(FirmFolderIn(folder.path(), 5) + "/BUSIDATA", "short");
  const auto firms = LoadObjects(1, folder.path());
  ASSERT_EQ(firms.size(), 2u);
  EXPECT_EQ(firms[0].folder, "3");
  EXPECT_EQ(firms[0].alias, "ŻÓŁW");
  EXPECT_EQ(firms[0].nip, "5260250274");
  EXPECT_EQ(firms[1].alias, "B");
  const auto owners = LoadObjects(2, folder.path());
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0].name, "Kowalski Jan");
  EXPECT_EQ(owners[0].alias, "KJ");
}

}  // namespace
}  // namespace backup::testing
