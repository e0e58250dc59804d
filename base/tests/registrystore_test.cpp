#include <gtest/gtest.h>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/registrystore.h"
#include "platform/testing/tempdir.h"
#include "platform/win/registry.h"

namespace pw = platform::win;
using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;
using kalder::testing::TempDir;
using kalder::testing::WriteFile;

namespace {

class RegistryStoreTest : public ::testing::Test {
 protected:
  ScopedSandbox sandbox_;
  TempDir db_;
};

}  // namespace

TEST_F(RegistryStoreTest, RegistryValuesOfTheWrongTypeReadAsMissing) {
  EXPECT_EQ(SetRegistryString("Settings", "DlgFont", "2"), 0);
  EXPECT_EQ(GetRegistryDword("Settings", "DlgFont", 9u), 9u);
  EXPECT_EQ(SetRegistryDword("Settings", "DarkMode", 2), 0);
  EXPECT_EQ(GetRegistryDword("settings", "darkmode", 0), 2u);
  EXPECT_EQ(GetRegistryString("Settings", "DarkMode", "x"), "x");

  // An empty subkey names the program's key itself.
  SetRegistryDword("", "Top", 1);
  EXPECT_TRUE(pw::RegQueryValue(pw::RegRoot::CurrentUser, "Software\\Kalder", "Top").has_value());
  EXPECT_EQ(GetRegistryDword({}, "Top", 0), 1u);
}

TEST_F(RegistryStoreTest, RegistryStringsAreCutTo259Characters) {
  const std::string longText(300, 'a');
  SetRegistryString("Msg", "Long", longText);
  EXPECT_EQ(GetRegistryString("Msg", "Long", ""), std::string(259, 'a'));
}

TEST_F(RegistryStoreTest, InstallMapDropsOneTrailingSeparator) {
  pw::RegSetValue(pw::RegRoot::ClassesRoot, kInstallMapKey, "Forms",
                  pw::RegValue::String("C:\\Formularze\\"));
  pw::RegSetValue(pw::RegRoot::ClassesRoot, kInstallMapKey, "database",
                  pw::RegValue::String("/srv/dane//"));
  pw::RegSetValue(pw::RegRoot::ClassesRoot, kInstallMapKey, "bin", pw::RegValue::Dword(1));
  EXPECT_EQ(GetInstallMapPath("Forms"), "C:\\Formularze");
  EXPECT_EQ(GetInstallMapPath("database"), "/srv/dane/");
  EXPECT_EQ(GetInstallMapPath("bin"), "");
  EXPECT_EQ(GetInstallMapPath("none"), "");
}

TEST_F(RegistryStoreTest, StoreValueWithWindaWritesTheInstallMap) {
  ScopedMsgBoxAnswers answers;
  ASSERT_TRUE(StoreValueWithWinda("Adres bazy danych", 1, "database", "/srv/kopia", 0));
  EXPECT_EQ(GetInstallMapPath("database"), "/srv/kopia");

  const unsigned char bytes[] = {0x0A, 0xFF, 0x00};
  ASSERT_TRUE(StoreValueWithWinda("Klucz", 1, "name", bytes, 3));
  const auto v = pw::RegQueryValue(pw::RegRoot::ClassesRoot, kInstallMapKey, "name");
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->binary, (std::vector<unsigned char>{0x0A, 0xFF, 0x00}));
  EXPECT_TRUE(answers.asked().empty());
}

TEST_F(RegistryStoreTest, StoreValueWithWindaReportsAFailedWrite) {
  ScopedMsgBoxAnswers answers;
  EXPECT_FALSE(StoreValueWithWinda("Adres bazy danych", 4, "database", "x", 0));
  EXPECT_EQ(answers.lastText(), "Adres bazy danych nie został zapisany.\n(Błąd 2)");

  // A store that cannot be written: the configuration folder is a file.
  const ScopedEnv blocked("KALDER_CONFIG_DIR", db_.file("plik"));
  WriteFile(db_.file("plik"), "x");
  EXPECT_FALSE(StoreValueWithWinda("Adres bazy danych", 1, "database", "x", 0));
  EXPECT_EQ(answers.asked().size(), 2u);
  EXPECT_NE(answers.lastText().find("Adres bazy danych nie został zapisany"), std::string::npos);
}
