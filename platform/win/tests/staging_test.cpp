#include "platform/win/staging.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/testing/tempdir.h"

namespace platform::win {
namespace {

TEST(UnsyncedFolder, CoversWhatLiesBelowTheFolderWhileTheScopeLasts) {
  kalder::testing::TempDir dir;
  const std::string staging = dir.file("stage");
  const struct {
    std::string path;
    bool unsynced;
  } cases[] = {
      {staging + "/MAIN.MDB", true},
      {staging + "/BUSINESS/1/busidata", true},
      {staging + "/../stage/FRM.MDB", true},
      {staging + "/", false},  // the folder itself is moved into place
      {staging + "x/MAIN.MDB", false},
      {dir.file("MAIN.MDB"), false},
  };
  {
    const UnsyncedFolderScope scope(staging + "/");
    for (const auto& c : cases) EXPECT_EQ(IsUnsyncedPath(c.path), c.unsynced) << c.path;
  }
  for (const auto& c : cases) EXPECT_FALSE(IsUnsyncedPath(c.path)) << c.path;
}

TEST(UnsyncedFolder, SyncTreeReachesEveryFileAndFailsOnAMissingFolder) {
  kalder::testing::TempDir dir;
  std::filesystem::create_directories(dir.file("stage/BUSINESS/1"));
  std::ofstream(dir.file("stage/MAIN.MDB")) << "main";
  std::ofstream(dir.file("stage/BUSINESS/1/busidata")) << "data";
  EXPECT_TRUE(SyncTree(dir.file("stage")));
  errno = 0;
  EXPECT_FALSE(SyncTree(dir.file("missing")));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace platform::win
