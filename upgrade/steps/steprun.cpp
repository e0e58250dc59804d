#include "upgrade/steps/steprun.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "base/app/appfiles.h"
#include "base/files/fileerror.h"
#include "database/upgrade/stepschema.h"
#include "platform/win/fileupdate.h"

namespace {

const schema::StepSchema& SchemaOfStep(int generation) {
  const schema::StepSchema* s = schema::FindStepSchema(generation);
  if (!s)
    throw std::logic_error("no schema declared for upgrade step " + std::to_string(generation));
  return *s;
}

// The main database's changes: declared ones around the step's conversion.
void ChangeMain(const schema::FileChanges* changes, const std::function<void()>& convert,
                platform::dao::CdbDatabase& main) {
  if (changes) schema::ApplyChangesBefore(main, *changes);
  if (convert) convert();
  if (changes) schema::ApplyChangesAfter(main, *changes);
}

}  // namespace

bool RunStep(const std::string& folder, const StepPlan& plan) {
  const schema::StepSchema& s = SchemaOfStep(plan.generation);
  const schema::FileChanges* main = s.Of(schema::DbKind::Main);
  UpgradeStepFrame frame(folder, plan.wrongVersion);
  std::vector<const char*> tables;
  for (const FileStep& f : plan.files) {
    const char* table = f.kind == schema::DbKind::Firm ? "Firma" : "Wsl";
    if (std::find(tables.begin(), tables.end(), std::string_view(table)) == tables.end())
      tables.push_back(table);
  }
  if (plan.mainText) frame.progress().SetText(plan.mainText);
  std::function<void(platform::dao::CdbDatabase&)> changes;
  if (main || plan.convertMain)
    changes = [&](platform::dao::CdbDatabase& db) {
      ChangeMain(
          main,
          plan.convertMain ? std::function<void()>([&] { plan.convertMain(frame, db); }) : nullptr,
          db);
    };
  if (!frame.ReadIds(tables, changes) && !plan.filesAfterMainFailure) return frame.Finish();
  frame.progress().SetText("Modyfikacja bazy danych...");
  for (const FileStep& f : plan.files) {
    if (f.onlyWithoutFailures && frame.failures() > 0) break;
    UpgradeStepFrame::Conversion conversion;
    conversion.passOver = f.passOver;
    conversion.schema = s.Of(f.kind);
    conversion.convert = f.convert;
    if (f.wrongVersionText) conversion.wrongVersionText = f.wrongVersionText;
    frame.ConvertFiles(f.kind, conversion);
  }
  return frame.Finish();
}

bool RunMainStep(const std::string& folder, int generation,
                 const std::function<void(platform::dao::CdbDatabase& main)>& convert) {
  const schema::FileChanges* main = SchemaOfStep(generation).Of(schema::DbKind::Main);
  return RunMainDatabaseStep(folder, [&](platform::dao::CdbDatabase& db) {
    ChangeMain(main, convert ? std::function<void()>([&] { convert(db); }) : nullptr, db);
  });
}

std::string FirmFolderOf(const std::string& folder, long id) {
  return FindFileNoCase(FindFileNoCase(folder, "BUSINESS"), std::to_string(id));
}

void WriteStepFile(const std::string& path, const std::string& content) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec) throw FileError::FromErrno(ec.value(), path);
  if (!platform::win::WriteFileReplacing(path, content)) throw FileError::FromErrno(errno, path);
}

void RemoveStepFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) throw FileError::FromErrno(ec.value(), path);
}
