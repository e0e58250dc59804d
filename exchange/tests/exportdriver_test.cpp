#include <gtest/gtest.h>

#include <cstdio>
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
#include "platform/win/profile.h"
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
  for (auto s = reader.First(); s == platform::zip::ZipStatus::Ok; s = reader.Next())
    names.push_back(reader.Entry().name);
  return names;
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
      asked_ = q;
      if (chosen_.empty()) return false;
      path = chosen_;
      return true;
    });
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
    for (int s = 0; s < static_cast<int>(GeneralExport::kCount); ++s)
      RegisterGeneralExport(static_cast<GeneralExport>(s), [this, s](ExportContext& ctx) {
        written_.push_back("general " + std::to_string(s));
        if (s == static_cast<int>(GeneralExport::Users)) {
          EXPECT_EQ(ctx.firmIds, firms_);
        }
      });
  }
  void TearDown() override {
    SetSaveArchiveDialog(nullptr);
    ClearExportRegistrations();
    ImportFixture::TearDown();
  }

  std::vector<std::int32_t> firms_;
  std::string target_;
  std::string chosen_;
  SaveArchiveQuestion asked_;
  std::vector<std::string> written_;
};

TEST_F(Export, OneFirmGoesIntoAnArchiveOfKindFAndIsRemembered) {
  chosen_ = target_ + "/firma alfa.kdx";
  ExportRequest request{kOneFirm, "111-22-33-444", firms_[0], "Alfa Sp. z o.o.", false};
  ASSERT_TRUE(ExportDatabases(request));
  EXPECT_EQ(asked_.filter, "Eksport baz danych (*.kdx) |*.kdx||");
  EXPECT_EQ(asked_.defaultExtension, "kdx");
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
  const auto names = EntryNames(chosen_);
  EXPECT_NE(std::find(names.begin(), names.end(), "frm.tsv"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "label.txt"), names.end());
  EXPECT_EQ(sandbox_.progress().range, 59);
  EXPECT_EQ(sandbox_.answers().lastText(), "Eksport bazy danych zakończył się pomyślnie");
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "kdx", "", folder_ + "/database.ini"),
            "");
  // The next export proposes the folder of the last one.
  chosen_.clear();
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
  EXPECT_EQ(JobLogProblemCount(), 1);
}

// Logged errors keep the archive; the log is shown and the warning names it.
TEST_F(Export, LoggedErrorsKeepTheArchiveAndShowTheLog) {
  chosen_ = target_ + "/z bledami.kdx";
  RegisterGeneralExport(GeneralExport::BankDictionary,
                        [](ExportContext&) { JobLogProblem("Nie wyeksportowano banków"); });
  ASSERT_TRUE(ExportDatabases({kWholeDatabase, "", 0, "", false}));
  EXPECT_TRUE(fs::exists(chosen_));
  EXPECT_EQ(sandbox_.opened(), (std::vector<std::string>{target_ + "/z bledami.log"}));
  EXPECT_EQ(sandbox_.answers().lastText().find(
                "Nie wszystkie dane udało się wyeksportować. Szczegółowy opis "
                "znajduje się w pliku " +
                target_ + "/z bledami.log"),
            0u);
  EXPECT_EQ(platform::win::GetPrivateProfileString("backup", "kdx", "", folder_ + "/database.ini"),
            "");
}

// The unattended run (/A): no question and no box, archive and log beside
// each other in the remembered folder, the log ending with its verdict and
// opened when errors were met; ReportExportError only logs there.
TEST_F(Export, TheUnattendedRunAsksNothingAndLogsBesideTheArchive) {
  ASSERT_TRUE(SetMachineIniString("Export", "wsl", (target_ + "/stare.kdx").c_str()));
  RegisterGeneralExport(GeneralExport::Templates, [](ExportContext&) {
    ReportExportError(std::string("Błąd pakowania próbny"));
  });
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
  EXPECT_EQ(log, ExportLogPath(archive));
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
  EXPECT_EQ(ExportLogPath("/a/b/firma 2024.kdx"), "/a/b/firma 2024.log");
  EXPECT_EQ(ExportLogPath("/a.b/firma"), "/a.b/firma.log");
  EXPECT_EQ(ExportProgressRange(10, 0), 554 + 55);
}

}  // namespace
}  // namespace kdx
