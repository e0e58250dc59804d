#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/dates/date.h"
#include "database/pool/dbhelpers.h"
#include "database/testing/testdatabases.h"
#include "documents/shared/joblog.h"
#include "exchange/export/exportinstall.h"
#include "exchange/export/firmexport.h"
#include "exchange/export/ownerexport.h"
#include "exchange/kdx/exportdriver.h"
#include "exchange/tests/importfixture.h"
#include "firms/firmrecord.h"
#include "firms/ownerrecord.h"
#include "platform/dao/dao.h"
#include "platform/zip/zipreader.h"

// A database folder with firms whose databases exist, rows put into any
// table by field name, and the export's writers installed for the test.

namespace kdx {

using FieldValues = std::vector<std::pair<std::string, platform::dao::Variant>>;

inline platform::dao::Variant DateValue(int y, int m, int d) {
  return platform::dao::Variant::Date(CDate(y, m, d).ToOleDateValue());
}

// Amounts as a currency field stores them (ten-thousandths).
inline platform::dao::Variant Money(std::int64_t tenThousandths) {
  return platform::dao::Variant::Currency(tenThousandths);
}

inline void AddRow(platform::dao::CdbDatabase& db, const std::string& table,
                   const FieldValues& values) {
  platform::dao::CdbRecordset rs = db.OpenRecordset(table, platform::dao::dbOpenTable);
  rs.AddNew();
  for (const auto& [field, value] : values) rs.SetField(field, value);
  rs.Update();
  rs.Close();
}

// The files of an archive, folders aside, by their names.
inline std::map<std::string, std::string> ArchiveFiles(const std::string& path) {
  std::map<std::string, std::string> files;
  platform::zip::ZipReader reader;
  if (!reader.Open(path)) return files;
  for (auto s = reader.First(); s == platform::zip::ZipStatus::Ok; s = reader.Next()) {
    if (reader.Entry().IsFolder()) continue;
    const std::string name = reader.Entry().name;
    if (reader.OpenEntry() != platform::zip::ZipStatus::Ok) continue;
    std::string content;
    char buffer[4096];
    for (long n; (n = reader.Read(buffer, sizeof buffer)) > 0;)
      content.append(buffer, static_cast<std::size_t>(n));
    reader.CloseEntry();
    files[name] = content;
  }
  return files;
}

class TransferFixture : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    InstallTransferExport();
    out_ = temp_.file("out");
    std::filesystem::create_directories(out_);
    archive_ = out_ + "/eksport.kdx";
    // The archive's name as the user would choose it.
    SetSaveArchiveDialog([this](const SaveArchiveQuestion&, std::string& path) {
      path = archive_;
      return true;
    });
  }
  void TearDown() override {
    SetSaveArchiveDialog(nullptr);
    ClearExportRegistrations();
    ClearFirmFileWriters();
    ClearOwnerFileWriters();
    ImportFixture::TearDown();
  }

  platform::dao::CdbDatabase& Main() { return *GetMainDatabase(); }

  // A firm with its database; its ID.
  std::int32_t AddFirm(const std::string& shortName, const std::string& nip,
                       const std::string& alias = {}) {
    FirmRecord r;
    r.SetShortName(shortName);
    r.SetNip(nip);
    if (!alias.empty()) r.SetAlias(alias);
    EXPECT_TRUE(r.Save());
    MakeFirmDatabase(r.id);
    return r.id;
  }

  // An owner with its database; its ID.
  std::int32_t AddOwner(const std::string& first, const std::string& surname,
                        const std::string& nip) {
    OwnerRecord o;
    o.Init();
    o.SetFirstName(first);
    o.SetSurname(surname);
    o.SetNip(nip);
    EXPECT_TRUE(o.Save());
    platform::win::CreateDirectories(GetOwnerFolder(o.id));
    schema::CreateDatabaseFile(GetOwnerDatabasePath(o.id), schema::OwnerSchema());
    return o.id;
  }

  // Rows into a table of the firm's database.
  void AddFirmRow(std::int32_t firm, const std::string& table, const FieldValues& values) {
    platform::dao::CdbDatabase db = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
    AddRow(db, table, values);
    db.Close();
  }

  // The file written into out_, "" when there is none.
  std::string Out(const std::string& name) const {
    const std::string path = out_ + "/" + name;
    return std::filesystem::exists(path) ? kalder::testing::ReadFile(path) : std::string();
  }
  bool HasOut(const std::string& name) const {
    return std::filesystem::exists(out_ + "/" + name);
  }

  std::string out_;
  std::string archive_;
};

// One firm (Alfa, NIP 111-222-33-44) with its database open, and a job log of
// the test's own.
class FirmTables : public TransferFixture {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    firm_ = AddFirm("Alfa", "111-222-33-44");
    db_ = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm_));
    OpenJobLog(temp_.file("log.txt"));
  }
  void TearDown() override {
    CloseJobLog();
    db_.Close();
    TransferFixture::TearDown();
  }
  // The log as written so far (the log is closed).
  std::string Log() {
    CloseJobLog();
    return kalder::testing::ReadFile(temp_.file("log.txt"));
  }

  std::int32_t firm_ = 0;
  platform::dao::CdbDatabase db_;
};

}  // namespace kdx
