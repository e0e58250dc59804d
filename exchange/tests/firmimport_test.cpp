#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/notes/notesfile.h"
#include "base/settings/stalefiles.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "exchange/tests/importfixture.h"
#include "firms/firmrecord.h"
#include "platform/testing/childprocess.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;

// The line with field i set to value (the line's fields padded as needed).
std::string WithField(const std::string& line, int i, const std::string& value) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  if (static_cast<int>(fields.size()) <= i) fields.resize(static_cast<std::size_t>(i) + 1);
  fields[static_cast<std::size_t>(i)] = value;
  std::string out;
  for (std::size_t k = 0; k < fields.size(); ++k) out += (k ? "\t" : "") + fields[k];
  return std::string(TrimTrailingTabs(out));
}

std::string FirstFields(const std::string& line, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count && at != std::string::npos; ++i) at = line.find('\t', at + (i ? 1 : 0));
  return at == std::string::npos ? line : line.substr(0, at);
}

FirmRecord Loaded(std::int32_t id) {
  FirmRecord record;
  EXPECT_TRUE(record.Load(id)) << id;
  return record;
}

// What the folder must never hold after an import ended: pending files,
// old files put aside, notes of a swap.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& [name, content] : FolderTree(folder)) {
    const std::string base = fs::path(name).filename().string();
    if (base.ends_with(".tmp") || base.ends_with(".kdxold") || base.ends_with(".kdxswap") ||
        (base.ends_with(".tmp.ldb")))
      found.push_back(name);
  }
  return found;
}

using FirmImport = ImportFixture;

// A firm whose archive folder holds nothing: its row, an empty database, its
// block and nothing more, in exactly 53 steps, with a log of two lines.
TEST_F(FirmImport, AnEmptyArchiveFirmGetsRowDatabaseAndBlockIn53Steps) {
  fs::create_directories(root_ + "/b/5");
  const Outcome out = Import(FirmLineText("5"), 0, true);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.id, 5);
  EXPECT_EQ(out.steps, kFirmImportSteps);
  const FirmRecord record = Loaded(5);
  EXPECT_EQ(record.ShortName(), "Alfa");
  EXPECT_EQ(record.fullName, "Alfa spółka cywilna");
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(FirmDatabasePathIn(folder_, 5));
    EXPECT_TRUE(schema::CompareWithSchema(db, schema::FirmSchema()).empty());
    db.Close();
  }
  EXPECT_EQ(ReadFile(folder_ + "/BUSINESS/5/busidata").size(), 2048u);
  EXPECT_FALSE(fs::exists(folder_ + "/BUSINESS/5/business.ini"));
  EXPECT_TRUE(Leftovers(folder_).empty());
  const std::string log = LogText();
  EXPECT_EQ(log, "\r\nImport firmy Alfa, NIP 111-222-33-44\r\nimport przebiegł prawidłowo\r\n");
}

TEST_F(FirmImport, TheFirmRecordComesFromItsLineAsThePartSays) {
  // Whole import: field 0 is the ID, field 2 cut only to its column, field 3 to 60,
  // missing field 85 the default title, an empty field 36 an empty title.
  const std::string longName(70, 'N');
  std::string line = FirmLineText("77", [&](FirmLine& l) {
    l.record.SetAlias("ABC");
    l.record.fullName = std::string(300, 'F');
    l.record.SetInvoiceTitle("");
  });
  line = WithField(line, 3, longName);
  line = WithField(line, 58, "1");  // bit 0
  line = WithField(line, 59, "0");  // bit 3 cleared
  line = WithField(line, 60, "");   // bit 4 cleared
  line = WithField(line, 62, "1");  // bit 11
  line = FirstFields(line, 85);     // ends after field 84
  fs::create_directories(root_ + "/b/77");
  const Outcome whole = Import(line, 0, true);
  ASSERT_TRUE(whole.ok) << sandbox_.answers().lastText();
  EXPECT_EQ(whole.id, 77);
  FirmRecord r = Loaded(77);
  EXPECT_EQ(r.ShortName(), longName.substr(0, 60));
  EXPECT_EQ(r.fullName, std::string(255, 'F'));  // what NAZWA_PELNA holds
  EXPECT_EQ(r.docNameRK, "RACHUNEK KORYGUJĄCY");
  EXPECT_EQ(r.InvoiceTitle(), "");
  EXPECT_EQ(r.Alias(), "ABC");
  EXPECT_TRUE(r.HasFlag(0x1));
  EXPECT_FALSE(r.HasFlag(0x8));
  EXPECT_FALSE(r.HasFlag(0x10));
  EXPECT_TRUE(r.HasFlag(0x800));
  EXPECT_TRUE(r.HasFlag(firmflag::kAliasInBlock));
  EXPECT_NE(
      LogText().find("Import firmy " + longName.substr(0, 60) + ", NIP 111-222-33-44, alias ABC"),
      std::string::npos);
  OpenJobLog(temp_.file("next.log"));

  // One firm as a new firm: the database gives the ID, whatever field 0 says.
  const Outcome fresh = Import(FirmLineText("77"), 0, false);
  ASSERT_TRUE(fresh.ok);
  EXPECT_NE(fresh.id, 77);
  EXPECT_GT(fresh.id, 0);
  EXPECT_TRUE(fs::exists(FirmDatabasePathIn(folder_, fresh.id)));
  // Over an existing firm: its ID stays.
  const Outcome over = Import(
      FirmLineText("77", [](FirmLine& l) { l.record.SetShortName("Beta"); }), fresh.id, false);
  ASSERT_TRUE(over.ok);
  EXPECT_EQ(over.id, fresh.id);
  EXPECT_EQ(Loaded(fresh.id).ShortName(), "Beta");
}

TEST_F(FirmImport, TheAccountSetFollowsTheKindOfImport) {
  // Whole import: a set the main database lacks is logged and dropped.
  fs::create_directories(root_ + "/b/3");
  ASSERT_TRUE(
      Import(FirmLineText("3", [](FirmLine& l) { l.record.SetAccountSetId(9); }), 0, true).ok);
  EXPECT_EQ(Loaded(3).AccountSetId(), 0);
  EXPECT_NE(
      LogText().find("Zestaw kont związany z odtwarzaną firmą nie istnieje w bazie docelowej"),
      std::string::npos);
  OpenJobLog(temp_.file("next.log"));
  // One firm: the set is copied (inside the swap) and the firm takes the copy.
  std::int32_t asked = 0;
  SetAccountSetCopy([&](const std::string&, std::int32_t set) -> AccountSetWriter {
    asked = set;
    return [](dao::CdbDatabase&) { return 12; };
  });
  const Outcome copied =
      Import(FirmLineText("3", [](FirmLine& l) { l.record.SetAccountSetId(5); }), 0, false);
  ASSERT_TRUE(copied.ok);
  EXPECT_EQ(asked, 5);
  EXPECT_EQ(Loaded(copied.id).AccountSetId(), 12);
  EXPECT_EQ(
      ReadFile(FirmFolderIn(folder_, copied.id) + "/busidata").substr(firmblock::kAccountSet, 4),
      std::string("\x0c\0\0\0", 4));
  SetAccountSetCopy(nullptr);
  const Outcome none =
      Import(FirmLineText("3", [](FirmLine& l) { l.record.SetAccountSetId(5); }), 0, false);
  EXPECT_EQ(Loaded(none.id).AccountSetId(), 0);
}

TEST_F(FirmImport, FolderFilesAndSuspensionsAreRestored) {
  ArchiveFile("7", "notes.txt",
              "Notatka \xB3\xF3"
              "d\x9F");
  ArchiveFile("7", "Prds_PIT", std::string("\x01\x02\x00\x03", 4));
  ArchiveFile("7", "profile.tsv", "Faktury\r\n\tSeria\tA\r\n");
  ArchiveFile("7", "logo.jpg", "JPEG");
  ArchiveFile("7", "suspens.tsv", "2021-03-01\t2021-05-31\r\n2022-01-01\r\n");
  ASSERT_TRUE(Import(FirmLineText("7"), 0, true).ok);
  const std::string dir = folder_ + "/BUSINESS/7";
  EXPECT_EQ(ReadFile(dir + "/Prds_PIT"), std::string("\x01\x02\x00\x03", 4));
  EXPECT_EQ(platform::win::GetPrivateProfileString("Faktury", "Seria", "", dir + "/business.ini"),
            "A");
  EXPECT_EQ(ReadNotesFile(dir).text, "Notatka łódź");
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(FirmDatabasePathIn(folder_, 7));
    dao::CdbRecordset rs = db.OpenRecordset(
        "SELECT from_date, thru_date FROM suspens ORDER BY from_date", dao::dbOpenSnapshot);
    std::vector<std::string> rows;
    for (; !rs.GetEOF(); rs.MoveNext())
      rows.push_back(DateFromVariant(rs.GetField(0)).ToIsoString() + ".." +
                     DateFromVariant(rs.GetField(1)).ToIsoString());
    rs.Close();
    db.Close();
    EXPECT_EQ(rows, (std::vector<std::string>{"2021-03-01..2021-05-31", "2022-01-01..2200-12-31"}));
  }
  // Notes are read up to 65535 bytes.
  ArchiveFile("6", "notes.txt", std::string(70000, 'n'));
  ASSERT_TRUE(Import(FirmLineText("6"), 0, true).ok);
  EXPECT_EQ(ReadNotesFile(folder_ + "/BUSINESS/6").text, std::string(65535, 'n'));
  // A firm of ID 12345, and a template missing from the folder.
  fs::remove(folder_ + "/FRM.MDB");
  fs::create_directories(root_ + "/b/12345");
  ASSERT_TRUE(Import(FirmLineText("12345"), 0, true).ok);
  EXPECT_TRUE(fs::exists(folder_ + "/FRM12345.MDB"));
  // A suspension without a date it can be kept under: the file's rows go
  // together or not at all, with the table's line.
  ArchiveFile("8", "suspens.tsv", "2021-03-01\r\n\r\n");
  ASSERT_TRUE(Import(FirmLineText("8"), 0, true).ok);
  {
    dao::CdbDatabase db = GetDbEngine().OpenDatabase(FirmDatabasePathIn(folder_, 8));
    dao::CdbRecordset rs = db.OpenRecordset("suspens", dao::dbOpenTable);
    EXPECT_EQ(rs.GetRecordCount(), 0);
    rs.Close();
    db.Close();
  }
  EXPECT_NE(LogText().find("Nie odtworzono okresów zawieszenia działalności"), std::string::npos);
}

// The firm's own line is one row: a value of it that does not read, or
// fields past its 86, leave the firm out, named; the firm it was to replace
// stays as it was.
TEST_F(FirmImport, AFirmLineThatDoesNotReadWholeLeavesTheFirmOut) {
  struct Case {
    const char* what;
    int field;
    std::string value;
    std::string report;
  };
  const Case cases[] = {
      {"a registration date of 30 February", 24, "2024-02-30", "kolumna 25: „2024-02-30” – nie ma takiego dnia"},
      {"an inventory tax in words", 33, "dziesięć zł", "kolumna 34: „dziesięć zł” – to nie jest kwota"},
      {"days due past a 16-bit member", 35, "70000", "kolumna 36: „70000” – liczba poza zakresem"},
      {"a flag of 2", 39, "2", "kolumna 40: „2”"},
      {"fields past its 86", 90, "x", "frm.tsv – pól 91, tabela ma ich 86"},
  };
  fs::create_directories(root_ + "/b/9");
  const Outcome kept = Import(FirmLineText("9", [](FirmLine& l) { l.record.SetShortName("Stara"); }), 0, false);
  ASSERT_TRUE(kept.ok);
  const std::string before = FirmaRow(kept.id);
  for (const Case& c : cases) {
    OpenJobLog(temp_.file("case.log"));
    const std::string line = WithField(FirmLineText("9"), c.field, c.value);
    EXPECT_FALSE(Import(line, 0, true).ok) << c.what;
    EXPECT_EQ(FirmaRow(9), "") << c.what;
    EXPECT_FALSE(Import(line, kept.id, false).ok) << c.what;
    EXPECT_EQ(FirmaRow(kept.id), before) << c.what;
    const std::string log = LogText();
    EXPECT_NE(log.find("Nie odtworzono firmy Alfa, bo "), std::string::npos) << c.what << "\n" << log;
    EXPECT_NE(log.find(c.report), std::string::npos) << c.what << "\n" << log;
  }
}

TEST_F(FirmImport, AnArchiveKeyThatIsNoPlainNumberRefusesTheFirm) {
  for (const std::string key : {"..\\..\\x", "../x", "-1", "0", "1e3", "", "12345678901"}) {
    std::int32_t before = 0;
    const Outcome out = Import(FirmLineText(key), 0, false);
    EXPECT_FALSE(out.ok) << key;
    EXPECT_EQ(out.id, before);
  }
  EXPECT_EQ(FolderTree(folder_ + "/BUSINESS").size(), 0u);
  EXPECT_NE(LogText().find("nie jest liczbą"), std::string::npos);
}

// The logo picture: an archive without one keeps the firm's old one.
TEST_F(FirmImport, AnArchiveWithoutLogoKeepsTheOldPicture) {
  ArchiveFile("4", "logo.jpg", "OLDPIC");
  ASSERT_TRUE(Import(FirmLineText("4"), 0, true).ok);
  fs::remove(root_ + "/b/4/logo.jpg");
  ASSERT_TRUE(
      Import(FirmLineText("4", [](FirmLine& l) { l.record.SetPrintLogo(1); }), 4, false).ok);
  const std::string row = FirmaRow(4);
  EXPECT_NE(row.find("OLDPIC"), std::string::npos) << row;
  EXPECT_EQ(Loaded(4).PrintLogo(), 1);
}

// Main-database rows of a one-firm import wait for the swap, and keep only
// the tokens of the firm's NIP.
TEST_F(FirmImport, TokensOfOtherFirmsAreLeftOutOfAOneFirmImport) {
  TableLayout tokens;
  tokens.file = "tokens.tsv";
  tokens.table = "tokens";
  tokens.database = TargetDb::Main;
  tokens.noun = "tokenów KSeF";
  tokens.columns = {
      {"NIP", ColumnKind::Text, 10}, {"prod", ColumnKind::Flag}, {"token", ColumnKind::Text, 255}};
  tokens.keep = [](const TsvFields& f, RestoreContext& run) {
    return RowOfImportedFirm(f.Raw(0), run);
  };
  tokens.skipDuplicates = true;
  RegisterFirmTable(FirmStage::Ksef, tokens);
  ArchiveFile("2", "tokens.tsv", "1112223344\t1\tA\r\n9998887766\t1\tB\r\n1112223344\t1\tA\r\n");
  const std::string line = FirmLineText("2", [](FirmLine& l) { l.record.SetNip("111-222-33-44"); });
  ASSERT_TRUE(Import(line, 0, false).ok);
  dao::CdbRecordset rs =
      GetMainDatabase()->OpenRecordset("SELECT NIP FROM tokens", dao::dbOpenSnapshot);
  std::vector<std::string> nips;
  for (; !rs.GetEOF(); rs.MoveNext()) nips.push_back(rs.GetField(0).Describe());
  rs.Close();
  ASSERT_EQ(nips.size(), 1u);
  EXPECT_NE(nips[0].find("1112223344"), std::string::npos);
}

// A firm replaced by an import: every way the import can fail, and the
// user's No, leave its row, database and folder byte for byte; a new firm
// that fails leaves nothing.
class FirmSwap : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    ArchiveFile("7", "suspens.tsv", "2020-01-01\t2020-02-01\r\n");
    ArchiveFile("7", "notes.txt", "stara notatka");
    ASSERT_TRUE(
        Import(FirmLineText("7", [](FirmLine& l) { l.record.SetShortName("Stara"); }), 0, true).ok);
    fs::remove_all(root_ + "/b/7");
    ArchiveFile("7", "suspens.tsv", "2023-05-01\r\n");
    line_ = FirmLineText("7", [](FirmLine& l) { l.record.SetShortName("Nowa"); });
    Snap(old_);
  }

  struct Snapshot {
    std::string row;
    std::string database;
    std::map<std::string, std::string> folder;
    int firms = 0;
  };

  void Snap(Snapshot& s) {
    s.row = FirmaRow(7);
    s.database = ReadFile(FirmDatabasePathIn(folder_, 7));
    s.folder = FolderTree(FirmFolderIn(folder_, 7));
    dao::CdbRecordset rs = GetMainDatabase()->OpenRecordset("Firma", dao::dbOpenTable);
    s.firms = static_cast<int>(rs.GetRecordCount());
    rs.Close();
  }

  void ExpectOld(const char* what) {
    Snapshot now;
    Snap(now);
    EXPECT_EQ(now.row, old_.row) << what;
    EXPECT_TRUE(now.database == old_.database) << what;
    EXPECT_EQ(now.folder, old_.folder) << what;
    EXPECT_EQ(now.firms, old_.firms) << what;
    EXPECT_TRUE(Leftovers(folder_).empty())
        << what << ": " << (Leftovers(folder_).empty() ? "" : Leftovers(folder_)[0]);
  }

  std::string line_;
  Snapshot old_;
};

TEST_F(FirmSwap, AFailureAtAnyStepOrTheUsersNoLeavesTheOldFirm) {
  for (const char* point :
       {"files", "block", "database", "rows", "note", "noted", "aside", "renamed"}) {
    SetImportPointHook([point](const char* at) { return std::string(at) != point; });
    const int counted = JobLogProblemCount();
    EXPECT_FALSE(Import(line_, 7, false).ok) << point;
    EXPECT_GT(JobLogProblemCount(), counted) << point << ": the summary would call it a success";
    ExpectOld(point);
    // A new firm failing there leaves no row and no file.
    EXPECT_FALSE(Import(line_, 0, false).ok) << point;
    ExpectOld(point);
    EXPECT_EQ(FolderTree(folder_ + "/BUSINESS").count("8"), 0u) << point;
  }
  SetImportPointHook(nullptr);
  // Errors counted, and the user answers No to keeping the data.
  ArchiveFile("7", "suspens.tsv", "x\r\n");
  sandbox_.answers().Push(IDNO);
  const Outcome no = Import(line_, 7, false);
  EXPECT_FALSE(no.ok);
  EXPECT_TRUE(no.asked);
  EXPECT_NE(sandbox_.answers().lastText().find("Czy mimo to zachować zaimportowane dane?"),
            std::string::npos);
  ExpectOld("answered No");
  // Answered Yes, the firm is replaced.
  sandbox_.answers().Push(IDYES);
  ASSERT_TRUE(Import(line_, 7, false).ok);
  EXPECT_EQ(Loaded(7).ShortName(), "Nowa");
  EXPECT_TRUE(Leftovers(folder_).empty());
}

TEST_F(FirmSwap, AFirmInUseIsNotReplaced) {
  DbRef ref;
  OpenFirmDatabase(ref, 7);
  EXPECT_FALSE(Import(line_, 7, false).ok);
  EXPECT_NE(sandbox_.answers().lastText().find("bo jest ona aktualnie w użyciu"),
            std::string::npos);
  EXPECT_NE(LogText().find("bo jest ona aktualnie w użyciu"),
            std::string::npos);  // counted: no success
  OpenJobLog(temp_.file("next.log"));
  ref.Release();
  CloseDatabasePool();
  ExpectOld("in use");
}

// Killed at chosen points, the next start leaves the old firm (or, killed
// after the commit, the new one) whole, and nothing else behind.
TEST_F(FirmSwap, AnImportKilledAnywhereIsSettledAtTheNextStart) {
  RegisterFirmStep(FirmStage::Documents, [](RestoreContext&) { PassImportPoint("tables"); });
  for (const char* point : {"tables", "noted", "aside", "renamed", "committed"}) {
    CloseDatabasePool();
    kalder::testing::ChildProcess child = kalder::testing::ChildProcess::Start([&](int toParent) {
      SetImportPointHook([&](const char* at) {
        if (std::string(at) == point) {
          kalder::testing::SignalParent(toParent);
          for (;;) ::pause();
        }
        return true;
      });
      return Import(line_, 7, false).ok ? 0 : 1;
    });
    ASSERT_TRUE(child.AwaitSignal()) << point;
    child.Kill();
    child.Wait();
    EXPECT_FALSE(Leftovers(folder_).empty()) << point << ": killed midway, something is left";
    // The next start: the swap settled, then what the killed run left.
    for (const auto& [name, content] : FolderTree(folder_)) {
      const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      utimensat(AT_FDCWD, (folder_ + "/" + name).c_str(), old, AT_SYMLINK_NOFOLLOW);
    }
    RecoverInterruptedSwaps(folder_);
    RemoveStaleSettingsFiles(folder_);
    if (std::string(point) == "committed") {
      EXPECT_EQ(Loaded(7).ShortName(), "Nowa") << point;
      EXPECT_TRUE(Leftovers(folder_).empty()) << point;
      break;
    }
    ExpectOld(point);
  }
}

}  // namespace
}  // namespace kdx
