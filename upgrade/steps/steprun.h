#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "base/dates/packeddate.h"
#include "database/folder/stepframe.h"

// How a step of generations 11 to 65 runs in the frame of one upgrade step:
// its declared schema changes (database/upgrade) with its data conversions
// between them, MAIN.MDB first, then each kind of file it walks.

// A conversion of the rows of one open database, made after the declared
// changes that come before it and before those that follow it.
using RowConversion = std::function<void(platform::dao::CdbDatabase& db, bool isTemplate, long id)>;

struct FileStep {
  FileStep(schema::DbKind k,
           UpgradeStepFrame::PassOver p = UpgradeStepFrame::PassOver::AtOrAboveTarget,
           RowConversion c = {}, const char* w = nullptr, bool o = false)
      : kind(k), passOver(p), convert(std::move(c)), wrongVersionText(w), onlyWithoutFailures(o) {}

  schema::DbKind kind;
  UpgradeStepFrame::PassOver passOver;
  RowConversion convert;  // may be empty
  const char* wrongVersionText;  // reported: the message (null: the frame's)
  bool onlyWithoutFailures;      // walked only when nothing failed before
};

inline constexpr auto kAboveExpected = UpgradeStepFrame::PassOver::AboveExpected;
inline constexpr auto kAtOrAboveTarget = UpgradeStepFrame::PassOver::AtOrAboveTarget;
// The progress text while a step changes the main database.
inline constexpr const char* kMainDatabaseText = "Modyfikacja głównej bazy danych...";
// The first day of 2010, from which several conversions count.
inline constexpr PackedDate k2010 = MakePackedDate(2010, 1, 1);

struct StepPlan {
  int generation = 0;
  // The progress text while the main database is changed (none: the frame's).
  const char* mainText = nullptr;
  std::function<void(UpgradeStepFrame& frame, platform::dao::CdbDatabase& main)> convertMain;
  std::vector<FileStep> files;  // in the order they are walked
  // The earlier steps go on to the files (of the IDs read) after a failure in
  // the main database; the later ones end at once.
  bool filesAfterMainFailure = false;
  // How a file of an unexpected version is met.
  UpgradeStepFrame::WrongVersion wrongVersion = UpgradeStepFrame::WrongVersion::Ask;
};

// A firm's folder BUSINESS/<id> in the database folder, names in any case.
std::string FirmFolderOf(const std::string& folder, long id);

// A file a step writes beside the databases, put in place whole (its folder
// made when missing), and one it deletes (a missing one is no error). A
// failure throws FileError, which fails the database file being converted.
void WriteStepFile(const std::string& path, const std::string& content);
void RemoveStepFile(const std::string& path);

// Runs a step that walks firm or owner files; true when nothing failed.
bool RunStep(const std::string& folder, const StepPlan& plan);

// Runs a step that changes MAIN.MDB alone (no progress window).
bool RunMainStep(const std::string& folder, int generation,
                 const std::function<void(platform::dao::CdbDatabase& main)>& convert = {});

// The plans of the steps from 41 on that change firm or owner files (the
// folder's step runs its plan; a single file restored from an archive runs
// the file conversions alone, steps/fileupgrade.h).
StepPlan PlanGen41();
StepPlan PlanGen42();
StepPlan PlanGen43();
StepPlan PlanGen44();
StepPlan PlanGen45();
StepPlan PlanGen46();
StepPlan PlanGen47();
StepPlan PlanGen48();
StepPlan PlanGen50();
StepPlan PlanGen51();
StepPlan PlanGen53();
StepPlan PlanGen54();
StepPlan PlanGen55();
StepPlan PlanGen57();
StepPlan PlanGen58();
StepPlan PlanGen59();
StepPlan PlanGen60();
StepPlan PlanGen61();
StepPlan PlanGen62();
StepPlan PlanGen63();
StepPlan PlanGen64();
StepPlan PlanGen65();
StepPlan PlanGen66();
StepPlan PlanGen67();
StepPlan PlanGen68();
StepPlan PlanGen69();
StepPlan PlanGen70();
StepPlan PlanGen71();
