#include "docgen/tempfiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "platform/testing/tempdir.h"

// In the process's own temporary folder (kalder-<pid>-...), which a killed
// run's next start clears.
TEST(TempFiles, NamesAreUniqueInTheTemporaryFolderWithDateAndTick) {
  kalder::testing::TempDir dir;
  kalder::testing::ScopedEnv tmp("TMPDIR", dir.path());
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[8];
  std::strftime(date, sizeof date, "%y%m%d", &local);

  std::string first = MakeTempFileName("Rejestr VAT 01/2024", "pdf");
  std::string second = MakeTempFileName("Rejestr VAT 01/2024", "pdf");
  std::regex shape(dir.path() + "/kalder-" + std::to_string(::getpid()) + "-[^/]+/Rejestr VAT 01_2024_" +
                   date + "_([0-9a-f]+)\\.pdf");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_match(first, a, shape)) << first;
  ASSERT_TRUE(std::regex_match(second, b, shape)) << second;
  EXPECT_LT(std::stoul(a[1], nullptr, 16), std::stoul(b[1], nullptr, 16));

  // A name already taken on disk is not given out.
  kalder::testing::WriteFile(second, "x");
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(std::filesystem::exists(MakeTempFileName("Rejestr", "txt")));
}

TEST(TempFiles, RegisteredFilesAreDeletedWhenTheLibraryUnloads) {
  kalder::testing::TempDir dir;
  std::string kept = dir.file("kept.txt");
  std::string deleted = dir.file("deleted.txt");
  kalder::testing::WriteFile(kept, "x");
  kalder::testing::WriteFile(deleted, "x");
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    AddFileToDelete(deleted);
    std::exit(std::filesystem::exists(deleted) ? 0 : 1);  // runs the library's static destructors
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(std::filesystem::exists(deleted));
  EXPECT_TRUE(std::filesystem::exists(kept));
}
