#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "documents/shared/joblog.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/firmimport.h"
#include "exchange/kdx/firmline.h"
#include "exchange/kdx/importdriver.h"
#include "exchange/kdx/objectswap.h"
#include "exchange/tests/kdxtest.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"

namespace kdx {

// Every file and folder below root, relative, with the content of files.
inline std::map<std::string, std::string> FolderTree(const std::string& root) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
    const std::string rel = std::filesystem::relative(e.path(), root).string();
    tree[rel] =
        e.is_directory() ? std::string("<dir>") : kalder::testing::ReadFile(e.path().string());
  }
  return tree;
}

// A line of frm.tsv for a firm with a short name and NIP, changed by fill.
inline std::string FirmLineText(const std::string& key,
                                const std::function<void(FirmLine&)>& fill = {}) {
  FirmLine line;
  line.key = key;
  line.record.SetShortName("Alfa");
  line.record.SetNip("111-222-33-44");
  line.record.fullName = "Alfa spółka cywilna";
  if (fill) fill(line);
  return std::string(TrimTrailingTabs(WriteFirmLine(line, 0).bytes()));
}

// A database folder made as the wizard makes it (the program's database
// folder), a job log, an unpacked archive folder, and what is registered
// with the import dropped at the end.
class ImportFixture : public ::testing::Test {
 protected:
  ImportFixture() : progress_(nullptr) {}

  void SetUp() override {
    folder_ = temp_.file("Dane");
    root_ = temp_.file("archive");
    std::filesystem::create_directories(root_);
    // An empty folder, so that making it asks nothing.
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(OpenNewDatabaseFolder(folder_));
    OpenJobLog(temp_.file("import.log"));
    progress_.SetRange(100000);
  }

  void TearDown() override {
    SetImportPointHook(nullptr);
    ClearImportRegistrations();
    CloseDatabasePool();
    CloseMainDatabase();
    CloseJobLog();
  }

  // A file of the archive firm folder b/<key>.
  void ArchiveFile(const std::string& key, const std::string& name, const std::string& content) {
    const std::string folder = root_ + "/b/" + key;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(kalder::testing::WriteFile(folder + "/" + name, content));
  }

  struct Outcome {
    bool ok = false;
    std::int32_t id = 0;
    int steps = 0;
    bool asked = false;
  };

  // Runs the firm import of the line into the folder as the driver would.
  // Sealed without utf8: an archive this program wrote before the label's
  // line 11.
  Outcome Import(const std::string& line, std::int32_t firmId, bool whole, bool sealed = true,
                 std::uint32_t seed = 0, bool utf8 = true) {
    platform::dao::CdbWorkspace ws = GetDbEngine().CreateWorkspace("test");
    platform::dao::CdbDatabase main = ws.OpenDatabase(folder_ + "/MAIN.MDB");
    FirmImportCall call;
    call.archiveRoot = root_;
    call.workspace = &ws;
    call.mainDb = &main;
    call.databaseFolder = folder_;
    call.firmId = firmId;
    call.firmLine = line;
    call.wholeDatabase = whole;
    call.archiveSealed = sealed;
    call.archiveUtf8 = utf8;
    call.sourceSeed = seed;
    call.progress = &progress_;
    const int before = progress_.position();
    Outcome out;
    out.ok = ImportFirm(call);
    out.id = call.firmId;
    out.steps = progress_.position() - before;
    out.asked = call.asked;
    main.Close();
    ws.Close();
    return out;
  }

  // The Firma row of the firm as text, "" when there is none.
  std::string FirmaRow(std::int32_t id) {
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(folder_ + "/MAIN.MDB");
    platform::dao::CdbRecordset rs =
        db.OpenRecordset("SELECT * FROM Firma WHERE ID = ?", platform::dao::dbOpenSnapshot, 0,
                         {platform::dao::Variant(id)});
    std::string row;
    if (!rs.GetEOF())
      for (short i = 0; i < rs.Fields.GetCount(); ++i) row += rs.GetField(i).Describe() + "|";
    rs.Close();
    db.Close();
    return row;
  }

  std::string LogText() {
    CloseJobLog();
    return kalder::testing::ReadFile(GetJobLogName());
  }

  ScopedKdxSandbox sandbox_;
  kalder::testing::TempDir temp_;
  // The import's own temporary files (its log among them) apart from those
  // of tests running beside it.
  kalder::testing::ScopedEnv tmpdir_{"TMPDIR", temp_.path()};
  std::string folder_;
  std::string root_;
  RunProgress progress_;
};

}  // namespace kdx
