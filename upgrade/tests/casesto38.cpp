// The designed cases of the steps of generations up to 38.
#include <algorithm>

#include "database/schema/schemabuild.h"
#include "upgrade/tests/cases.h"

namespace upgradetest {

namespace {

constexpr const char* kMain = "MAIN.MDB";

// A main database that has the periods' table and relation already ends with
// one of each, made anew.
Case SuspensionPeriodsMadeAnew() {
  return {"suspensi made anew", 37,
          [](Folder& f) {
            dao::CdbDatabase& main = f.Db(kMain);
            schema::CreateTable(main, schema::TableDecl("suspensi")
                                          .Long("zrd_id")
                                          .Date("from_date")
                                          .Text("note", 20));
            const auto& relations = schema::SchemaOf(schema::DbKind::Main).relations;
            schema::CreateRelation(
                main, *std::find_if(relations.begin(), relations.end(),
                                    [](const schema::RelationDecl& r) { return r.name == "suspensi"; }));
            const std::int32_t source = f.AddRow(kMain, "Zrd", {});
            f.AddRow(kMain, "suspensi", {{"zrd_id", Long(source)}, {"from_date", DateValue(2003, 1, 1)}});
          },
          [](Folder& f, const UpgradeRun&) {
            EXPECT_EQ(f.Count(kMain, "SELECT * FROM suspensi"), 0);
          }};
}

}  // namespace

std::vector<Case> CasesTo38() { return {SuspensionPeriodsMadeAnew()}; }

}  // namespace upgradetest
