#include "platform/win/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/tempdir.h"
#include "platform/win/regional.h"

namespace platform::win {
namespace {

using kalder::testing::ReadFile;
using kalder::testing::ScopedEnv;
using kalder::testing::ScopedSandbox;
using kalder::testing::WriteFile;

constexpr auto kHkcu = RegRoot::CurrentUser;
constexpr const char* kSettings = "Software\\Kalder\\Settings";

std::optional<RegValue> Query(std::string_view key, std::string_view name) {
  return RegQueryValue(kHkcu, key, name);
}

TEST(Registry, TypedValuesComeBackAsStoredAndTheFileReadsLikeARegFile) {
  ScopedSandbox sandbox;
  const std::string awkward = "C:\\Dane \"firma\"\nżółć\r\\";
  const std::vector<unsigned char> bytes = {0x0A, 0xFF, 0x00};
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "Font", RegValue::Dword(10)), kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "Path", RegValue::String(awkward)), kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "Layout", RegValue::Binary(bytes)), kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "", RegValue::String("domyślna")), kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "Max", RegValue::Dword(0xFFFFFFFF)), kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "Empty", RegValue::Binary({})), kErrorSuccess);

  EXPECT_EQ(ReadFile(RegistryFilePath()),
            "[HKEY_CURRENT_USER\\Software\\Kalder\\Settings]\n"
            "\"Font\"=dword:0000000a\n"
            "\"Path\"=\"C:\\\\Dane \\\"firma\\\"\\nżółć\\r\\\\\"\n"
            "\"Layout\"=hex:0a,ff,00\n"
            "@=\"domyślna\"\n"
            "\"Max\"=dword:ffffffff\n"
            "\"Empty\"=hex:\n");

  const auto font = Query(kSettings, "Font");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->type, RegType::Dword);
  EXPECT_EQ(font->dword, 10u);
  const auto path = Query(kSettings, "Path");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->type, RegType::String);
  EXPECT_EQ(path->text, awkward);
  const auto layout = Query(kSettings, "Layout");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->type, RegType::Binary);
  EXPECT_EQ(layout->binary, bytes);
  EXPECT_EQ(Query(kSettings, "")->text, "domyślna");
  EXPECT_EQ(Query(kSettings, "Max")->dword, 0xFFFFFFFFu);
  EXPECT_TRUE(Query(kSettings, "Empty")->binary.empty());

  // Overwriting changes the type in place.
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "font", RegValue::String("duża")), kErrorSuccess);
  EXPECT_EQ(Query(kSettings, "FONT")->type, RegType::String);
  EXPECT_EQ(RegEnumValueNames(kHkcu, kSettings),
            (std::vector<std::string>{"Font", "Path", "Layout", "", "Max", "Empty"}));
}

TEST(Registry, PathsAndNamesIgnoreCaseAndSubkeysExistAsPrefixes) {
  ScopedSandbox sandbox;
  EXPECT_FALSE(RegKeyExists(kHkcu, "Software\\Kalder"));
  ASSERT_EQ(RegSetValue(kHkcu, "Software\\Kalder\\Msg", "Żółw", RegValue::Dword(1)), kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, "SOFTWARE\\Kalder\\Workspace\\", "Bar", RegValue::Dword(2)),
            kErrorSuccess);
  ASSERT_EQ(RegCreateKey(kHkcu, "Software\\Kalder2"), kErrorSuccess);

  EXPECT_TRUE(RegKeyExists(kHkcu, "software\\kalder"));
  EXPECT_TRUE(RegKeyExists(kHkcu, "Software\\Kalder\\MSG"));
  EXPECT_FALSE(RegKeyExists(kHkcu, "Software\\Kald"));
  EXPECT_FALSE(RegKeyExists(RegRoot::LocalMachine, "Software\\Kalder"));
  EXPECT_EQ(Query("software\\kalder\\msg", "żÓŁW")->dword, 1u);
  EXPECT_EQ(Query("Software\\\\Kalder\\Workspace", "bar")->dword, 2u);
  EXPECT_FALSE(Query("Software\\Kalder\\Msg", "Zolw"));
  EXPECT_EQ(RegEnumSubKeys(kHkcu, "Software"), (std::vector<std::string>{"Kalder", "Kalder2"}));
  EXPECT_EQ(RegEnumSubKeys(kHkcu, "Software\\kalder"),
            (std::vector<std::string>{"Msg", "Workspace"}));

  EXPECT_EQ(RegDeleteValue(kHkcu, "Software\\Kalder\\Msg", "nothing"), kErrorFileNotFound);
  EXPECT_EQ(RegDeleteValue(kHkcu, "Software\\Kalder\\Msg", "ŻÓŁW"), kErrorSuccess);
  EXPECT_FALSE(Query("Software\\Kalder\\Msg", "Żółw"));
  EXPECT_TRUE(RegKeyExists(kHkcu, "Software\\Kalder\\Msg"));

  EXPECT_EQ(RegDeleteKey(kHkcu, "SOFTWARE\\KALDER"), kErrorSuccess);
  EXPECT_FALSE(RegKeyExists(kHkcu, "Software\\Kalder"));
  EXPECT_FALSE(RegKeyExists(kHkcu, "Software\\Kalder\\Workspace"));
  EXPECT_TRUE(RegKeyExists(kHkcu, "Software\\Kalder2"));
  EXPECT_EQ(RegDeleteKey(kHkcu, "Software\\Kalder"), kErrorFileNotFound);
  EXPECT_EQ(RegDeleteKey(kHkcu, ""), kErrorAccessDenied);
}

TEST(Registry, AMissingStoreReadsEmptyAndIsCreatedWithItsFolderOnFirstWrite) {
  ScopedSandbox sandbox;
  const std::string config = sandbox.configDir() + "/nested/Kalder";
  ScopedEnv env("KALDER_CONFIG_DIR", config);
  EXPECT_FALSE(Query(kSettings, "Font"));
  EXPECT_TRUE(RegEnumSubKeys(kHkcu, "").empty());
  EXPECT_EQ(RegistryFilePath(), config + "/registry.ini");
  EXPECT_TRUE(ReadFile(RegistryFilePath()).empty());
  ASSERT_EQ(RegSetValue(kHkcu, kSettings, "Font", RegValue::Dword(3)), kErrorSuccess);
  EXPECT_EQ(Query(kSettings, "Font")->dword, 3u);
}

TEST(Registry, HandWrittenLinesSurviveAndTheFirstMatchWins) {
  ScopedSandbox sandbox;
  ASSERT_TRUE(WriteFile(RegistryFilePath(),
                        "; written by hand\r\n"
                        "[HKEY_CURRENT_USER\\Software\\Kalder]\r\n"
                        "\"A\"=dword:1\r\n"
                        "\"a\"=dword:2\r\n"
                        "\"Odd\"=qword:0000000000000001\r\n"
                        "\r\n"
                        "[hkey_current_user\\software\\kalder]\r\n"
                        "\"B\"=\"second section\"\r\n"));
  EXPECT_EQ(Query("Software\\Kalder", "a")->dword, 1u);
  EXPECT_FALSE(Query("Software\\Kalder", "Odd"));
  EXPECT_FALSE(Query("Software\\Kalder", "B"));

  ASSERT_EQ(RegSetValue(kHkcu, "Software\\Kalder", "C", RegValue::String("x")), kErrorSuccess);
  const std::string file = ReadFile(RegistryFilePath());
  EXPECT_NE(file.find("; written by hand\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\"Odd\"=qword:0000000000000001\n\"C\"=\"x\"\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\"B\"=\"second section\""), std::string::npos) << file;
}

TEST(Registry, InternationalValuesNeverStoredReadAsPolishDefaults) {
  ScopedSandbox sandbox;
  const struct {
    const char* name;
    const char* value;
  } defaults[] = {
      {"iLZero", "1"}, {"sDecimal", ","}, {"sGrouping", "3;0"},         {"sThousand", "\u00A0"},
      {"sDate", "."},  {"iDate", "1"},    {"sShortDate", "dd.MM.yyyy"},
  };
  for (const auto& d : defaults) {
    const auto value = Query(kInternationalKey, d.name);
    ASSERT_TRUE(value) << d.name;
    EXPECT_EQ(value->type, RegType::String);
    EXPECT_EQ(value->text, d.value) << d.name;
  }
  EXPECT_FALSE(Query(kInternationalKey, "sCountry"));
  EXPECT_FALSE(RegQueryValue(RegRoot::LocalMachine, kInternationalKey, "sDecimal"));

  ASSERT_EQ(RegSetValue(kHkcu, "control panel\\international", "sDecimal", RegValue::String(".")),
            kErrorSuccess);
  ASSERT_EQ(RegSetValue(kHkcu, kInternationalKey, "iLZero", RegValue::Dword(0)), kErrorSuccess);
  EXPECT_EQ(Query(kInternationalKey, "SDECIMAL")->text, ".");
  EXPECT_EQ(Query(kInternationalKey, "iLZero")->type, RegType::Dword);
  EXPECT_EQ(Query(kInternationalKey, "sThousand")->text, "\u00A0");
}

}  // namespace
}  // namespace platform::win
