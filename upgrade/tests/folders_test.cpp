// Folders of the older generations (37 through the restructuring of 38),
// made from their schema files (database/testing/frozen) with the rows of the
// steps' designed cases, reach the current generation: every file matches the
// current declaration and every case holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "database/folder/databaseini.h"
#include "database/restructure/copystage.h"
#include "database/schema/schemabuild.h"
#include "database/testing/olderfolder.h"
#include "upgrade/tests/cases.h"

namespace {

using namespace upgradetest;

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class UpgradedFolder : public ::testing::TestWithParam<int> {};

TEST_P(UpgradedFolder, ReachesTheCurrentSchemaWithTheCasesOfItsSteps) {
  const int generation = GetParam();
  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
  const std::string path = dir.file("db");
  MakeFolderAtGeneration(path, generation);
  std::vector<Case> cases = CasesTo15();
  for (Case& c : CasesTo22()) cases.push_back(std::move(c));
  for (Case& c : CasesTo38()) cases.push_back(std::move(c));
  for (Case& c : CasesTo55()) cases.push_back(std::move(c));
  for (Case& c : CasesFrom57()) cases.push_back(std::move(c));
  std::erase_if(cases, [&](const Case& c) { return c.generation != generation; });
  Folder folder(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup(folder);
  }
  folder.Close();
  // The templates must match as the steps left them, not as the start-up
  // would make them anew (the restructuring of 38 deletes its stale ones).
  const ino_t firmTemplate = InodeOf(path + "/FRM.MDB");
  const ino_t ownerTemplate = InodeOf(path + "/WSL.MDB");
  // The copy the restructuring offers for folders with employees is skipped.
  const CopyDialogRunner previous =
      SetCopyDialogRunner([](const std::string&, std::string&) { return 7; });
  const UpgradeRun run = RunUpgrade(path);
  SetCopyDialogRunner(previous);
  ASSERT_TRUE(run.ok) << (run.messages.empty() ? "" : run.messages.front());
  EXPECT_EQ(ReadDbGeneration(path), kCurrentGeneration);
  EXPECT_FALSE(IsDbModifying(path));
  if (generation > 38) {
    EXPECT_EQ(InodeOf(path + "/FRM.MDB"), firmTemplate);
    EXPECT_EQ(InodeOf(path + "/WSL.MDB"), ownerTemplate);
  }
  for (const auto& [file, kind] : {std::pair{"MAIN.MDB", schema::DbKind::Main},
                                   {"FRM.MDB", schema::DbKind::Firm},
                                   {"FRM0001.MDB", schema::DbKind::Firm},
                                   {"FRM0002.MDB", schema::DbKind::Firm},
                                   {"WSL.MDB", schema::DbKind::Owner},
                                   {"WSL0001.MDB", schema::DbKind::Owner},
                                   {"WSL0002.MDB", schema::DbKind::Owner}}) {
    const auto differences = schema::CompareWithSchema(folder.Db(file), schema::SchemaOf(kind));
    EXPECT_TRUE(differences.empty()) << file << ": " << differences.front();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(folder, run);
  }
  folder.Close();
}

INSTANTIATE_TEST_SUITE_P(Generations, UpgradedFolder,
                         ::testing::Values(11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 25, 27, 30,
                                           32, 34, 35, 36, 37, 40, 44, 47, 51, 54, 55, 57, 58, 61,
                                           63, 64, 66, 67, 68, 69, 70, 71));

}  // namespace
