#include "upgrade/steps/fileupgrade.h"

#include <algorithm>

#include "database/folder/databaseini.h"
#include "database/folder/dbtag.h"
#include "database/pool/dbhelpers.h"
#include "database/upgrade/stepschema.h"
#include "platform/dao/exception.h"
#include "upgrade/steps/steprun.h"

namespace dao = platform::dao;

namespace {

struct PlannedStep {
  int generation;
  StepPlan (*plan)();
};

// Every step from 41 on that changes firm or owner files, in chain order.
const PlannedStep kSteps[] = {
    {41, PlanGen41}, {42, PlanGen42}, {43, PlanGen43}, {44, PlanGen44}, {45, PlanGen45},
    {46, PlanGen46}, {47, PlanGen47}, {48, PlanGen48}, {50, PlanGen50}, {51, PlanGen51},
    {53, PlanGen53}, {54, PlanGen54}, {55, PlanGen55}, {57, PlanGen57}, {58, PlanGen58},
    {59, PlanGen59}, {60, PlanGen60}, {61, PlanGen61}, {62, PlanGen62}, {63, PlanGen63},
    {64, PlanGen64}, {65, PlanGen65}, {66, PlanGen66}, {67, PlanGen67}, {68, PlanGen68},
    {69, PlanGen69}, {70, PlanGen70}, {71, PlanGen71},
};

const FileStep* StepOfKind(const StepPlan& plan, schema::DbKind kind) {
  for (const FileStep& f : plan.files)
    if (f.kind == kind) return &f;
  return nullptr;
}

// Whether a file of the kind may carry the version: what the restructuring
// leaves, or what a step writes.
bool IsFileVersion(schema::DbKind kind, int version) {
  if (version == kOldestSingleFileVersion) return true;
  for (const PlannedStep& s : kSteps)
    if (const schema::FileChanges* c = schema::FindStepSchema(s.generation)->Of(kind); c && c->target() == version)
      return true;
  return false;
}

}  // namespace

std::optional<std::vector<int>> SingleFileUpgradePath(schema::DbKind kind, int version, int generation) {
  if (!IsFileVersion(kind, version)) return std::nullopt;
  std::vector<int> path;
  for (const PlannedStep& s : kSteps) {
    if (s.generation >= generation) break;
    const StepPlan plan = s.plan();
    const FileStep* step = StepOfKind(plan, kind);
    const schema::FileChanges* changes = schema::FindStepSchema(s.generation)->Of(kind);
    if (!step || !changes) continue;
    if (version == changes->expected()) {
      path.push_back(s.generation);
      version = changes->target();
    } else if (step->passOver == kAboveExpected ? version <= changes->expected() : version < changes->target()) {
      return std::nullopt;
    }
  }
  return path;
}

bool UpgradeSingleFile(const std::string& path, schema::DbKind kind, long id, const std::vector<int>& steps) {
  dao::CdbDBEngine engine;
  try {
    dao::CdbDatabase db = engine.OpenDatabase(path, true);
    bool ok = true;
    for (int generation : steps) {
      const auto s = std::find_if(std::begin(kSteps), std::end(kSteps),
                                  [&](const PlannedStep& p) { return p.generation == generation; });
      const StepPlan plan = s == std::end(kSteps) ? StepPlan{} : s->plan();
      const FileStep* step = StepOfKind(plan, kind);
      UpgradeStepFrame::Conversion conversion;
      conversion.schema = step ? schema::FindStepSchema(generation)->Of(kind) : nullptr;
      if (step) conversion.convert = step->convert;
      // A path made for another version is no path for this file.
      if (!conversion.schema || GetDbTag(db) != conversion.schema->expected() ||
          !ConvertOpenFile(engine, db, conversion, false, id)) {
        ok = false;
        break;
      }
    }
    db.Close();
    return ok;
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}
