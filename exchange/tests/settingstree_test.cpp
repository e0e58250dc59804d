#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "exchange/kdx/settingstree.h"
#include "exchange/tests/kdxtest.h"
#include "platform/testing/tempdir.h"
#include "platform/win/profile.h"

namespace kdx {
namespace {

using kalder::testing::ReadFile;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;
namespace pw = platform::win;

struct TreeCase {
  const char* what;
  std::string ini;
  std::string tree;  // CR LF written as \n here
};

std::string WithCrLf(std::string text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(SettingsTree, TheTreeTextOfTheCases) {
  ScopedKdxSandbox sandbox;
  TempDir dir;
  const TreeCase cases[] = {
      {"the example", "[Q]\nx/p=10\nx/m=5\n[b]\nk=2\n", "b\n\tk\t2\nQ\n\tx\n\t\tm\t5\n\t\tp\t10\n"},
      {"sections B and a", "[B]\nk=1\n[a]\nk=2\n", "a\n\tk\t2\nB\n\tk\t1\n"},
      {"Ab and ab", "[S]\nAb/x=1\nab/y=2\n", "S\n\tAb\n\t\tx\t1\n\tab\n\t\ty\t2\n"},
      {"u with u/v", "[S]\nu=1\nu/v=2\n", "S\n\tu\t1\n\t\tv\t2\n"},
      {"empty value", "[S]\nk=\n", "S\n\tk\t\n"},
      {"section without keys", "[E]\n[S]\nk=1\n", "S\n\tk\t1\n"},
      {"Polish letters and a deep name", "[Ś]\na/b/c/d=ł\n",
       "\x8C\n\ta\n\t\tb\n\t\t\tc\n\t\t\t\td\t\xB3\n"},
  };
  for (const TreeCase& c : cases) {
    const std::string ini = dir.file("settings.ini");
    const std::string tree = dir.file("profile.tsv");
    ASSERT_TRUE(WriteFile(ini, c.ini));
    std::remove(tree.c_str());
    EXPECT_FALSE(WriteSettingsTree(tree, ini)) << c.what;
    EXPECT_EQ(ReadFile(tree), WithCrLf(c.tree)) << c.what;

    // Read back into an empty file, every key comes back with its value.
    const std::string back = dir.file("back.ini");
    std::remove(back.c_str());
    ImportProfileSettings(tree, back);
    for (const std::string& section : pw::GetPrivateProfileSectionNames(ini))
      for (const std::string& key : pw::GetPrivateProfileKeyNames(section, ini))
        EXPECT_EQ(pw::GetPrivateProfileString(section, key, "?", back),
                  pw::GetPrivateProfileString(section, key, "!", ini))
            << c.what << " " << section << "/" << key;
  }
}

TEST(SettingsTree, NoSettingsMakeNoFileAndOtherKeysStay) {
  ScopedKdxSandbox sandbox;
  TempDir dir;
  const std::string tree = dir.file("profile.tsv");
  EXPECT_FALSE(WriteSettingsTree(tree, dir.file("missing.ini")));
  ASSERT_TRUE(WriteFile(dir.file("empty.ini"), "[S]\n; nothing\n"));
  EXPECT_FALSE(WriteSettingsTree(tree, dir.file("empty.ini")));
  EXPECT_FALSE(std::ifstream(tree).good());

  // Keys the tree does not carry stay in the ini file; those it carries win.
  ASSERT_TRUE(WriteFile(dir.file("business.ini"), "[Faktury]\nSeria=A\nOld=1\n"));
  ASSERT_TRUE(WriteFile(tree, "Faktury\r\n\tSeria\tB\r\nXchgDiff\r\n\tExclVAT\t1\r\n"));
  ImportProfileSettings(tree, dir.file("business.ini"));
  EXPECT_EQ(pw::GetPrivateProfileString("Faktury", "Seria", "", dir.file("business.ini")), "B");
  EXPECT_EQ(pw::GetPrivateProfileString("Faktury", "Old", "", dir.file("business.ini")), "1");
  EXPECT_EQ(pw::GetPrivateProfileString("XchgDiff", "ExclVAT", "", dir.file("business.ini")), "1");
  ImportProfileSettings(dir.file("none.tsv"), dir.file("never.ini"));
  EXPECT_FALSE(std::ifstream(dir.file("never.ini")).good());
}

}  // namespace
}  // namespace kdx
