#pragma once

#include <gtest/gtest.h>

#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "database/pool/dbpool.h"
#include "database/schema/schemabuild.h"
#include "firms/net/testing/fakelookups.h"
#include "platform/testing/tempdir.h"
#include "shell/app/appstate.h"

// A lookup test: settings in a sandbox, message boxes answered and recorded,
// a main database holding the two answer caches, and a chosen today.
class LookupTest : public ::testing::Test {
 protected:
  LookupTest() {
    schema::DatabaseDecl caches;
    caches.tables = {*schema::MainSchema().FindTable("VIES"),
                     *schema::MainSchema().FindTable("ppuslugi")};
    schema::CreateDatabaseFile(folder_.file("MAIN.MDB"), caches);
    SetMainDatabase(GetDbEngine().OpenDatabase(folder_.file("MAIN.MDB")));
    previousToday_ = SetTodaySource([this] { return today; });
    TheAppState().settings = ProgramSettings{};
  }
  ~LookupTest() override {
    CloseMainDatabase();
    SetTodaySource(previousToday_);
  }

  // The texts of the boxes shown so far, one per line.
  std::string Shown() const {
    std::string all;
    for (const MsgBoxRequest& r : boxes.asked()) all += r.text + "\n";
    return all;
  }

  CDate today{2025, 3, 14};
  kalder::testing::LookupSandbox sandbox;
  ScopedMsgBoxAnswers boxes;

 private:
  kalder::testing::TempDir folder_;
  TodaySource previousToday_;
};
