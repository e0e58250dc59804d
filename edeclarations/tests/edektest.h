#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/fields/fieldhelpers.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "edeclarations/register/edekregister.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"

using kalder::testing::RunCommand;

// A database folder with the main database, firm 7 and owner 3 made from the schema, the
// settings in a sandbox, and every message box answered from a queue (the
// default button when it is empty) and recorded.
class EdekTest : public ::testing::Test {
 protected:
  EdekTest() : oldFolder_(GetDatabaseFolder()) {
    SetDatabaseFolder(dir.path());
    oldSettings_ = GetUserSettingsPath();
    SetUserSettingsPath(dir.file("settings.ini"));
    MakeDatabase(GetFirmDatabasePath(7), schema::FirmSchema());
    MakeDatabase(GetOwnerDatabasePath(3), schema::OwnerSchema());
    MakeDatabase(dir.file("MAIN.MDB"), schema::MainSchema());
    SetMainDatabase(GetDbEngine().OpenDatabase(dir.file("MAIN.MDB")));
    oldHandler_ = SetMsgBoxHandler(RecordingMsgBoxHandler(messages, types, answers));
  }
  ~EdekTest() override {
    SetMsgBoxHandler(oldHandler_);
    CloseMainDatabase();
    CloseDatabasePool();
    SetDatabaseFolder(oldFolder_);
    SetUserSettingsPath(oldSettings_);
    SetTestGateway(false);
  }

  static void MakeDatabase(const std::string& path, const schema::DatabaseDecl& decl) {
    schema::CreateDatabaseFile(path, decl);
  }

  // Firm 7's database made anew (the pool closed first).
  void ResetFirmDatabase() {
    CloseDatabasePool();
    std::filesystem::remove(GetFirmDatabasePath(7));
    MakeDatabase(GetFirmDatabasePath(7), schema::FirmSchema());
  }

  // The statuses of the rows of firm 7's register, oldest first.
  std::vector<int> RegisterStatuses() {
    std::vector<int> out;
    DbRef ref;
    OpenFirmDatabase(ref, 7);
    auto rs = ref.GetDatabase()->OpenRecordset(EdekRegisterTableName(), platform::dao::dbOpenTable);
    rs.SetIndex("ID");
    for (rs.MoveFirst(); !rs.GetEOF(); rs.MoveNext()) {
      std::int16_t s = 0;
      ReadFieldAsShort(rs, "status", &s);
      out.push_back(s);
    }
    return out;
  }

  std::string LastMessage() const { return messages.empty() ? std::string() : messages.back(); }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  std::vector<std::string> messages;
  std::vector<unsigned> types;
  std::vector<int> answers;

 private:
  std::string oldFolder_;
  std::string oldSettings_;
  MsgBoxHandler oldHandler_;
};
