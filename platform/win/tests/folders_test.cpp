#include "platform/win/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/testing/tempdir.h"

namespace platform::win {
namespace {

using kalder::testing::ScopedEnv;

TEST(Folders, OverridesThenXdgThenHome) {
  ScopedEnv home("HOME", "/home/anna");
  {
    ScopedEnv config("KALDER_CONFIG_DIR", std::nullopt), data("KALDER_DATA_DIR", std::nullopt);
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", std::nullopt), xdgData("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(ConfigDir(), "/home/anna/.config/Kalder");
    EXPECT_EQ(CommonDocumentsDir(), "/home/anna/.local/share");
    EXPECT_EQ(DefaultDatabaseDir(), "/home/anna/.local/share/Kalder/Dane");

    ScopedEnv xdgConfigSet("XDG_CONFIG_HOME", "/cfg/"), xdgDataSet("XDG_DATA_HOME", "/data");
    EXPECT_EQ(ConfigDir(), "/cfg/Kalder");
    EXPECT_EQ(CommonDocumentsDir(), "/data");

    ScopedEnv relative("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: ignored
    EXPECT_EQ(ConfigDir(), "/home/anna/.config/Kalder");
  }
  ScopedEnv config("KALDER_CONFIG_DIR", "/tmp/k/config/"), data("KALDER_DATA_DIR", "/tmp/k/data");
  EXPECT_EQ(ConfigDir(), "/tmp/k/config");
  EXPECT_EQ(CommonDocumentsDir(), "/tmp/k/data");
  EXPECT_EQ(DefaultDatabaseDir(), "/tmp/k/data/Kalder/Dane");
}

TEST(Folders, ProgramAndTemporaryFolders) {
  {
    ScopedEnv program("KALDER_PROGRAM_DIR", std::nullopt);
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    const std::string exePath = exe;
    EXPECT_EQ(ProgramDir(), exePath.substr(0, exePath.rfind('/')));
  }
  ScopedEnv program("KALDER_PROGRAM_DIR", "/opt/kalder/bin");
  EXPECT_EQ(ProgramDir(), "/opt/kalder/bin");

  ScopedEnv tmp("TMPDIR", std::nullopt);
  EXPECT_EQ(platform::win::TempDir(), "/tmp");
  ScopedEnv tmpSet("TMPDIR", "/var/tmp/");
  EXPECT_EQ(platform::win::TempDir(), "/var/tmp");
}

TEST(Folders, JoinPathAndCreateDirectories) {
  EXPECT_EQ(JoinPath("/dane", "USER"), "/dane/USER");
  EXPECT_EQ(JoinPath("/dane/", "/USER"), "/dane/USER");
  EXPECT_EQ(JoinPath("/", "tmp"), "/tmp");
  EXPECT_EQ(JoinPath("", "a"), "a");
  EXPECT_EQ(JoinPath("a", ""), "a");

  kalder::testing::TempDir dir;
  const std::string nested = JoinPath(dir.path(), "BUSINESS/0007/EMPLOYEE");
  EXPECT_TRUE(CreateDirectories(nested));
  EXPECT_TRUE(CreateDirectories(nested));  // existing is fine
  EXPECT_EQ(access(nested.c_str(), W_OK), 0);
  ASSERT_TRUE(kalder::testing::WriteFile(dir.file("plik"), "x"));
  EXPECT_FALSE(CreateDirectories(dir.file("plik/sub")));
  EXPECT_FALSE(CreateDirectories(""));
}

}  // namespace
}  // namespace platform::win
