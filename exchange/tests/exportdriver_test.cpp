/*
 * Runs ExportDatabases against stub writers and checks what surrounds them: the save question, the
 * archive and its label, the remembered paths, the log, the messages and the progress bar. The
 * fixture registers the stubs, which note their calls in written_, and a save dialog that answers
 * with chosen_. A test sets chosen_, exports, then reads the results from the sandbox, the ini
 * values and the target folder. Tests that need a failure register their own writer over a stub.
 * Runs that switch to unattended mode or get killed happen in a child process, so this process
 * keeps its state.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dates/clock.h"
#include "base/dates/date.h"
#include "base/settings/machineini.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/exportdriver.h"
#include "exchange/kdx/label.h"
#include "exchange/tests/importfixture.h"
#include "firms/firmrecord.h"
#include "platform/testing/childprocess.h"
#include "platform/win/processspace.h"
#include "platform/win/profile.h"
#include "platform/win/replacingfile.h"
#include "platform/zip/zipreader.h"

namespace kdx {
namespace {

namespace dao = platform::dao;
namespace fs = std::filesystem;
using kalder::testing::ReadFile;
using kalder::testing::WriteFile;

// The names of an archive's entries.
std::vector<std::string> EntryNames(const std::string& path) {
  std::vector<std::string> names;
  platform::zip::ZipReader reader;
  if (!reader.Open(path)) return names;
  // The loop ends at the first status other than Ok, whether that is the end of the archive or an
  // entry that cannot be read; the names found so far are kept.
  for (auto s = reader.First(); s == platform::zip::ZipStatus::Ok; s = reader.Next())
    names.push_back(reader.Entry().name);
  return names;
}

// The interactive run's log of that name: in the user's own folder of the
// temporary folder, where the import's log is too.
std::string PrivateLog(const std::string& name) {
  // An unset and an empty TMPDIR both fall back to /tmp: for user 1000, e.log becomes
  // /tmp/Kalder-1000/e.log.
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/Kalder-" + std::to_string(::getuid()) + "/" + name;
}

class Export : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    for (const char* name : {"Alfa", "Beta"}) {
      FirmRecord r;
      r.SetShortName(name);
      ASSERT_TRUE(r.Save());
      firms_.push_back(r.id);
    }
    target_ = temp_.file("eksport");
    fs::create_directories(target_);
    SetSaveArchiveDialog([this](const SaveArchiveQuestion& q, std::string& path) {
      // The question is kept before the answer is decided, so a test can read asked_ after a
      // cancelled dialog too; an empty chosen_ plays the cancel.
      asked_ = q;
      if (chosen_.empty()) return false;
      path = chosen_;
      return true;
    });
    // Takes the place of a firm's writer: one row in the firm list, a folder under b named by the
    // id, and 53 steps, one firm's share of the progress range.
    SetFirmExport([this](ExportContext& ctx, std::int32_t id, dao::CdbRecordset&, TsvWriter& frm) {
      written_.push_back("firm " + std::to_string(id));
      frm.Write(TsvLine().Number(id).Text("firma"));
      fs::create_directories(ctx.folder + "/b/" + std::to_string(id));
      ctx.progress->Step(53);
    });
    SetOwnerExport([this](ExportContext& ctx, std::int32_t id, dao::CdbRecordset&, TsvWriter&) {
      written_.push_back("owner " + std::to_string(id));
      ctx.progress->Step(5);
    });
    // s is captured by value since the stubs run after the loop has ended. These general stubs
    // take no progress step.
    for (int s = 0; s < static_cast<int>(GeneralExport::kCount); ++s)
      RegisterGeneralExport(static_cast<GeneralExport>(s), [this, s](ExportContext& ctx) {
        written_.push_back("general " + std::to_string(s));
        if (s == static_cast<int>(GeneralExport::Users)) {
          EXPECT_EQ(ctx.firmIds, firms_);
        }
      });
  }
  // The callbacks point at this fixture, so they are dropped before the base is torn down; left
  // registered, they could be called by a later export on a destroyed object.
  void TearDown() override {
    SetSaveArchiveDialog(nullptr);
    ClearExportRegistrations();
    ImportFixture::TearDown();
  }

  std::vector<std::int32_t> firms_;
  std::string target_;
  std::string chosen_;
  SaveArchiveQuestion asked_;
  // One entry for each stub call, in call order, so it shows both which writers ran and when.
  std::vector<std::string> written_;
};

TEST_F(Export, OneFirmGoesIntoAnArchiveOfKindFAndIsRemembered) {
  chosen_ = target_ + "/firma alfa.kdx";
  ExportRequest request{kOneFirm, "111-22-33-444", firms_[0], "Alfa Sp. z o.o.", false};
  ASSERT_TRUE(ExportDatabases(request));
  EXPECT_EQ(asked_.filter, "Eksport baz danych (*.kdx) |*.kdx||");
  EXPECT_EQ(asked_.defaultExtension, "kdx");
  // rfind with position 0 tests for a prefix. Spaces and dots of the firm's name turn into
  // underscores, so "Alfa Sp. z o.o." gives "Alfa_Sp__z_o_o_", and the date follows after a space.
  EXPECT_EQ(asked_.fileName.rfind("Alfa_Sp__z_o_o_ 20", 0), 0u) << asked_.fileName;
  EXPECT_EQ(written_, (std::vector<std::string>{"firm " + std::to_string(firms_[0])}));
  EXPECT_EQ(GetMachineIniString("Export", "frm", ""), chosen_);
  EXPECT_EQ(GetMachineIniString("Export", "all", ""), "");
  TransferLabel label;
  ASSERT_TRUE(ReadArchiveLabel(label, chosen_));
  EXPECT_EQ(label.kind, kOneFirm);
  EXPECT_EQ(label.version, 33);
  EXPECT_EQ(label.firmCount, 1);
  EXPECT_EQ(label.ownerCount, 0);
  EXPECT_EQ(label.ninth, "111-22-33-444");
  EXPECT_TRUE(label.sealed);
  EXPECT_TRUE(label.utf8);
  const auto names = EntryNames(chosen_);
  EXPECT_NE(std::find(names.begin(), names.end(), "frm.tsv"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "label.txt"), names.end());
  EXPECT_EQ(sandbox_.progress().range, 59);
  EXPECT_EQ(sandbox_.answers().lastText(), "Eksport bazy danych zakończył się pomyślnie");
  // A one-firm export does not count as a backup of the database, so no backup date is written.
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "kdx", "", folder_ + "/database.ini"),
            "");
  // The next export proposes the folder of the last one.
  chosen_.clear();
  // A cancelled dialog makes the export return false, yet the question was already recorded with
  // its proposed folder.
  EXPECT_FALSE(ExportDatabases(request));
  EXPECT_EQ(asked_.folder, target_);
}

TEST_F(Export, AllDatabasesWriteTheGeneralDataAndTheBackupDate) {
  chosen_ = target_ + "/wszystko.kdx";
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  ASSERT_EQ(written_.size(), 2u + 23u);
  EXPECT_EQ(written_[0], "firm " + std::to_string(firms_[0]));
  EXPECT_EQ(written_[2], "general 0");
  EXPECT_EQ(sandbox_.progress().range, ExportProgressRange(2, 0));
  // For two firms the steps are 2 * 53 + 24 = 130, plus the packing share of 130. The stubs
  // account for 106 of them, so the bar reaches its end only if the driver moves it through the
  // rest.
  EXPECT_EQ(sandbox_.progress().range, 2 * 53 + 24 + PackingShare(2 * 53 + 24));
  EXPECT_EQ(sandbox_.progress().pos, sandbox_.progress().range);
  for (const char* key : {"all", "frm", "wsl"})
    EXPECT_EQ(GetMachineIniString("Export", key, ""), chosen_) << key;
  const CDate today = GetToday();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year(), today.month(), today.day());
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "kdx", "", folder_ + "/database.ini"),
            date);
  EXPECT_NE(ReadFile(ExportLogPath(chosen_)).find("eksport przebiegł prawidłowo"),
            std::string::npos);
  TransferLabel label;
  ASSERT_TRUE(ReadArchiveLabel(label, chosen_));
  EXPECT_EQ(label.kind, kWholeDatabase);
  EXPECT_EQ(label.firmCount, 2);
  EXPECT_EQ(label.ownerCount, 0);
}

TEST_F(Export, AFailureThatEndsTheRunIsShownAndLeavesNoArchive) {
  chosen_ = target_ + "/brak.kdx";
  EXPECT_FALSE(ExportDatabases({kOneFirm, "", 999, "x", false}));
  EXPECT_EQ(sandbox_.answers().lastText(), "Nie znaleziono firmy");
  EXPECT_FALSE(fs::exists(chosen_));
  EXPECT_EQ(JobLogProblemCount(), 1);
  // A writer's database error ends the run too.
  SetFirmExport([](ExportContext&, std::int32_t, dao::CdbRecordset&, TsvWriter&) {
    dao::ThrowDaoError(dao::err::kLockedOnSave);
  });
  EXPECT_FALSE(ExportDatabases({kOneFirm, "", firms_[0], "x", false}));
  EXPECT_FALSE(fs::exists(chosen_));
  EXPECT_NE(sandbox_.answers().lastText(),
            "Nie znaleziono firmy");  // the database error's own text
  // Still 1 after the second failure: the count starts afresh with each run.
  EXPECT_EQ(JobLogProblemCount(), 1);
  // So does a writer putting a value its file's declaration has no column
  // for (a fault of the program): told, never escaping the command.
  SetFirmExport([](ExportContext&, std::int32_t, dao::CdbRecordset&, TsvWriter&) {
    const FileColumns one = {{"a", ColumnKind::Flag}};
    TsvLine line(&one);
    // The declaration has one column, so the first Flag fits and the second throws; the message
    // names column 2.
    line.Flag(true).Flag(false);
  });
  // Starts as true so that an exception escaping the call would leave it true and fail the next
  // check as well.
  bool exported = true;
  EXPECT_NO_THROW(exported = ExportDatabases({kOneFirm, "", firms_[0], "x", false}));
  EXPECT_FALSE(exported);
  EXPECT_FALSE(fs::exists(chosen_));
  EXPECT_EQ(sandbox_.answers().lastText().find("Kolumny pliku nie zgadzają się z jego opisem: kolumna 2"),
            0u)
      << sandbox_.answers().lastText();
  EXPECT_EQ(JobLogProblemCount(), 1);
}

// Logged errors keep the archive; the log is shown and the warning names it.
TEST_F(Export, LoggedErrorsKeepTheArchiveAndShowTheLog) {
  chosen_ = target_ + "/z bledami.kdx";
  // The writer logs a problem and returns normally. That does not end the run, unlike the
  // exceptions of the test before: ExportDatabases returns true and the archive is made.
  RegisterGeneralExport(GeneralExport::BankDictionary,
                        [](ExportContext&) { JobLogProblem("Nie wyeksportowano banków"); });
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  EXPECT_TRUE(fs::exists(chosen_));
  const std::string log = PrivateLog("z bledami.log");
  EXPECT_EQ(sandbox_.opened(), (std::vector<std::string>{log}));
  EXPECT_EQ(sandbox_.answers().lastText().find(
                "Nie wszystkie dane udało się wyeksportować. Szczegółowy opis "
                "znajduje się w pliku " +
                log),
            0u);
  EXPECT_NE(ReadFile(log).find("Nie wyeksportowano banków"), std::string::npos);
  // With problems logged the backup date stays unset, though the archive exists.
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "kdx", "", folder_ + "/database.ini"),
            "");
}

// The unattended run (/A): no question and no box, archive and log beside
// each other in the remembered folder, the log ending with its verdict and
// opened when errors were met; ReportExportError only logs there.
TEST_F(Export, TheUnattendedRunAsksNothingAndLogsBesideTheArchive) {
  // The remembered path gives the folder of the unattended archive; the file it names does not
  // have to exist.
  ASSERT_TRUE(SetMachineIniString("Export", "wsl", (target_ + "/stare.kdx").c_str()));
  RegisterGeneralExport(GeneralExport::Templates, [](ExportContext&) {
    ReportExportError(std::string("Błąd pakowania próbny"));
  });
  // The unattended switch and the message box handler are set in the child and end with it. The
  // child reports as text through the pipe, as its counter is not visible here.
  auto child = kalder::testing::ChildProcess::Start([&](int toParent) {
    SetUnattendedExport();
    int boxes = 0;
    SetMsgBoxHandler([&](const MsgBoxRequest&) {
      ++boxes;
      return IDOK;
    });
    const bool complete = ExportDatabases({kWholeDatabase, "", 0, "", false});
    const std::string report = std::to_string(boxes) + " " + (complete ? "complete" : "cut");
    ::write(toParent, report.data(), report.size());
    return 0;
  });
  const std::string report = child.ReadAll();
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(report, "0 complete");
  std::string archive, log;
  for (const auto& e : fs::directory_iterator(target_)) {
    if (e.path().extension() == ".kdx") archive = e.path().string();
    if (e.path().extension() == ".log") log = e.path().string();
  }
  ASSERT_FALSE(archive.empty());
  EXPECT_EQ(fs::path(archive).stem().string().rfind("Dane 20", 0), 0u) << archive;
  EXPECT_EQ(log, archive.substr(0, archive.size() - 3) + "log");
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("Błąd pakowania próbny"), std::string::npos);
  EXPECT_TRUE(
      text.ends_with("\r\n\r\nJak widać wyżej - nie wszystkie dane udało się wyeksportować\r\n"))
      << text;
}

TEST_F(Export, ReportExportErrorShowsInAnInteractiveRun) {
  OpenJobLog(temp_.file("e.log"));
  ReportExportError(std::string("Błąd otwierania pliku zip"));
  EXPECT_EQ(sandbox_.answers().lastText(), "Błąd otwierania pliku zip");
  EXPECT_EQ(JobLogProblemCount(), 1);
  CloseJobLog();
  EXPECT_EQ(ReadFile(temp_.file("e.log")), "Błąd otwierania pliku zip\r\n");
}

TEST(ExportPaths, TheLogIsTheArchiveWithTheExtensionLog) {
  EXPECT_EQ(UnattendedExportLogPath("/a/b/firma 2024.kdx"), "/a/b/firma 2024.log");
  // A dot in a folder's name is not taken for the start of an extension; a name without one gets
  // .log added.
  EXPECT_EQ(UnattendedExportLogPath("/a.b/firma"), "/a.b/firma.log");
  // An interactive run's log of that name lies in the user's own folder.
  EXPECT_EQ(ExportLogPath("/a/b/firma 2024.kdx"), PrivateLog("firma 2024.log"));
  // Ten firms of 53 steps and 24 for the general data make 554; packing adds 55.
  EXPECT_EQ(ExportProgressRange(10, 0), 554 + 55);
}

// A file of the user's named like the export's log, beside the archive:
// an interactive export with errors leaves it whole (its log, shown and
// named in the message, lies in the user's private temporary folder); an
// unattended one writes its log beside the archive under another name.
TEST_F(Export, AFileOfTheUsersNamedLikeTheLogIsLeftAlone) {
  const std::string mine = "Moje rozliczenie z biurem: 1200 zł\n";
  ASSERT_TRUE(WriteFile(target_ + "/Rozliczenie 2026.log", mine));
  chosen_ = target_ + "/Rozliczenie 2026.kdx";
  RegisterGeneralExport(GeneralExport::BankDictionary,
                        [](ExportContext&) { JobLogProblem("Nie wyeksportowano banków"); });
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  EXPECT_EQ(ReadFile(target_ + "/Rozliczenie 2026.log"), mine);
  const std::string log = PrivateLog("Rozliczenie 2026.log");
  EXPECT_NE(sandbox_.answers().lastText().find("w pliku " + log + "."), std::string::npos)
      << sandbox_.answers().lastText();
  EXPECT_NE(ReadFile(log).find("Nie wyeksportowano banków"), std::string::npos);
  EXPECT_EQ(sandbox_.opened(), (std::vector<std::string>{log}));

  // The unattended run: its archive's name carries the second it starts, so
  // logs of the user's stand under the names of the next seconds.
  ASSERT_TRUE(SetMachineIniString("Export", "wsl", (target_ + "/stare.kdx").c_str()));
  std::vector<std::string> planted;
  const std::time_t now = std::time(nullptr);
  // Twenty names cover a start up to 19 seconds from now. A child starting at 14:07:09 finds "Dane
  // 2026-03-05 14_07_09.log" already there and has to pick another name.
  for (std::time_t t = now; t < now + 20; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    std::strftime(name, sizeof name, "/Dane %Y-%m-%d %H_%M_%S.log", &local);
    planted.push_back(target_ + name);
    ASSERT_TRUE(WriteFile(planted.back(), mine));
  }
  // The child has the BankDictionary writer registered above, so its run logs a problem as well.
  auto child = kalder::testing::ChildProcess::Start([&](int) {
    SetUnattendedExport();
    SetMsgBoxHandler([](const MsgBoxRequest&) { return IDOK; });
    return ExportDatabases({kWholeDatabase, "", 0, "", false}) ? 0 : 1;
  });
  ASSERT_EQ(child.Wait(), 0);
  for (const std::string& p : planted) EXPECT_EQ(ReadFile(p), mine) << p;
  std::string archive;
  // The prefix skips the archive the interactive run left in the same folder.
  for (const auto& e : fs::directory_iterator(target_))
    if (e.path().extension() == ".kdx" && e.path().filename().string().rfind("Dane ", 0) == 0)
      archive = e.path().string();
  ASSERT_FALSE(archive.empty());
  const std::string beside = archive.substr(0, archive.size() - 4) + " (2).log";
  EXPECT_NE(ReadFile(beside).find("Nie wyeksportowano banków"), std::string::npos) << beside;
}

// An export killed just before its archive is renamed into place leaves
// the archive's aside in the folder; the next export there (another name,
// as every export's name carries its time) removes it once the killed run
// is gone a minute.
TEST_F(Export, AnExportKilledBeforeItsRenameLeavesAnAsideTheNextExportRemoves) {
  chosen_ = target_ + "/Dane 2026-03-05 14_07_09.kdx";
  auto child = kalder::testing::ChildProcess::Start([&](int) {
    // At the rename of the .kdx file the child kills itself, so no cleanup code of the export
    // runs. Replacements of other files pass, and the return of 1 below is reached only if the
    // hook never struck.
    platform::win::SetReplaceHook([](platform::win::ReplaceStep step, const std::string& target) {
      if (step == platform::win::ReplaceStep::kRename && target.ends_with(".kdx")) ::kill(::getpid(), SIGKILL);
      return 0;
    });
    ExportDatabases({kWholeDatabase, "", 0, "", false});
    return 1;
  });
  const pid_t dead = child.pid();
  // Wait gives the negative signal number for a child that a signal ended.
  ASSERT_EQ(child.Wait(), -SIGKILL);
  // The aside and its work lock, which no one holds now.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(target_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].rfind(".Dane 2026-03-05 14_07_09.kdx." + platform::win::ProcessSpaceTag() + "." +
                                 std::to_string(dead) + ".", 0), 0u) << left[1];
  // The lock's name starts with two dots, which sort before the D in the aside's name, so it is
  // left[0].
  EXPECT_EQ(left[0], "." + left[1] + ".held");
  // Both files are dated two minutes back, past the one-minute limit, so the test needs no
  // waiting.
  const timespec aged[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const std::string& name : left) ASSERT_EQ(::utimensat(AT_FDCWD, (target_ + "/" + name).c_str(), aged, 0), 0);
  chosen_ = target_ + "/Dane 2026-03-05 14_09_30.kdx";
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  left.clear();
  for (const auto& e : fs::directory_iterator(target_)) left.push_back(e.path().filename().string());
  // Aside and lock are both gone and the new archive stands alone; its log lies in the user's
  // private folder, so it is not listed.
  EXPECT_EQ(left, std::vector<std::string>{"Dane 2026-03-05 14_09_30.kdx"});
}

}  // namespace
}  // namespace kdx
