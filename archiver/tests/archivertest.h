#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archiver/app/archlog.h"
#include "archiver/app/archstate.h"
#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbpool.h"
#include "database/testing/testdatabases.h"
#include "platform/dao/dao.h"
#include "platform/testing/tempdir.h"
#include "platform/zip/zipreader.h"

namespace backup::testing {

inline void Write(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Every regular file under a folder (hidden names left out) with its bytes.
inline std::map<std::string, std::string> Files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string rel = std::filesystem::relative(e.path(), folder).string();
    if (rel.find("/.") != std::string::npos || rel[0] == '.') continue;
    if (e.is_regular_file()) out[rel] = kalder::testing::ReadFile(e.path().string());
  }
  return out;
}

// The names of an archive's entries in order, and its comment.
inline std::vector<std::string> EntryNames(const std::string& archive, std::string* comment = nullptr) {
  platform::zip::ZipReader r;
  std::vector<std::string> names;
  if (!r.Open(archive)) return names;
  if (comment) *comment = r.Comment();
  for (auto s = r.First(); s == platform::zip::ZipStatus::Ok; s = r.Next()) names.push_back(r.Entry().name);
  return names;
}

// Runs one statement on a database file.
inline void Exec(const std::string& db, const std::string& sql) {
  platform::dao::CdbDatabase d = GetDbEngine().OpenDatabase(db);
  d.Execute(sql, platform::dao::dbFailOnError);
  d.Close();
}

// The rows of a table as text, in key order.
inline std::vector<std::string> Rows(const std::string& db, const std::string& sql) {
  platform::dao::CdbDatabase d = GetDbEngine().OpenDatabase(db, false, true);
  platform::dao::CdbRecordset rs = d.OpenRecordset(sql, platform::dao::dbOpenSnapshot);
  std::vector<std::string> rows;
  for (; !rs.GetEOF(); rs.MoveNext()) {
    std::string row;
    for (int i = 0; i < rs.Fields.GetCount(); ++i) {
      std::string v;
      rs.GetField(i).ToText(v);
      row += v + "|";
    }
    rows.push_back(row);
  }
  rs.Close();
  d.Close();
  return rows;
}

// A new database folder as the wizard makes it, set as the archiver's
// database folder, the main database closed again (the main program is not
// running); an archive folder beside it; the log kept headless, messages
// answered; the clock and time zone fixed.
class ArchiverTest : public ::testing::Test {
 protected:
  ArchiverTest() {
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    EXPECT_TRUE(OpenNewDatabaseFolder(folder.path()));
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder(folder.path());
    backup::SetDatabaseFolder(folder.path());
    backup::SetArchiveFolder(archives.path());
    Options() = {};
    SetNowSource([] { return std::time_t(1590342360); });  // 2020-05-24 19:46 in Warsaw
    ClearLog();
  }
  ~ArchiverTest() override {
    SetNowSource({});
    CloseDatabasePool();
    CloseMainDatabase();
    SetDatabaseFolder({});
  }

  std::string Log() const { return HeadlessLog().Text(); }
  std::string Db(const std::string& name) const { return folder.file(name); }

  kalder::testing::ScopedEnv programDir{"KALDER_PROGRAM_DIR", std::string(KALDER_BINARY_DIR) + "/bin"};
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir folder;
  kalder::testing::TempDir archives;
  ScopedMsgBoxAnswers answers;
};

}  // namespace backup::testing
