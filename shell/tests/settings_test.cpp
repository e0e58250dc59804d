/*
 * Loads and saves program settings through a sandboxed settings.ini and checks defaults, ranges,
 * separation between users and two processes saving at once. Load fills the ProgramSettings object
 * and also process-wide display values such as the colour scheme and fonts, which Save writes
 * back. The last test does the same for the stored working month.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "base/app/workmonth.h"
#include "baseui/display/displaysettings.h"
#include "platform/testing/childprocess.h"
#include "platform/win/profile.h"
#include "shell/mainframe/defaultmonth.h"
#include "shell/tests/shelltest.h"

namespace {

class ProgramSettingsTest : public ::testing::Test {
 protected:
  void WriteSetting(const char* key, const char* value) {
    ASSERT_TRUE(SetUserIniString("Settings", key, value));
  }
  ShellSandbox box_;
};

TEST_F(ProgramSettingsTest, AUserWhoChangedNothingGetsTheDefaults) {
  ProgramSettings s;
  // Set to the opposite of the default, so the 1 expected below can only come from Load.
  s.autoUpdate = 0;
  s.Load();
  EXPECT_EQ(1, s.toolbar);
  EXPECT_EQ(5, s.batch);
  EXPECT_EQ(1, s.autoUpdate);
  EXPECT_EQ(1, s.initFromGus);
  EXPECT_EQ(0, s.tabSkipIcon);
  EXPECT_EQ(1, s.tabAlias);
  EXPECT_EQ(1, s.tabOwnerCode);
  EXPECT_EQ(10, GetListFontSize());
  EXPECT_EQ(0, GetDialogFontIndex());
  EXPECT_FALSE(GetEnterMovesFocus());
}

TEST_F(ProgramSettingsTest, OutOfRangeValuesAreBroughtIntoRange) {
  struct Case {
    const char* dlgFont;
    const char* gus;
    int font, gusValue;
  };
  // The dialog font is held to 0..3 and InitFromGUS to 0..2, so "7" becomes 3 and 2, negative
  // values become 0, and values in range pass unchanged.
  for (const Case c : {Case{"7", "7", 3, 2}, Case{"-2", "-3", 0, 0}, Case{"2", "0", 2, 0}}) {
    WriteSetting("Dlg Font", c.dlgFont);
    WriteSetting("InitFromGUS", c.gus);
    ProgramSettings s;
    s.Load();
    EXPECT_EQ(c.font, GetDialogFontIndex()) << c.dlgFont;
    EXPECT_EQ(c.gusValue, s.initFromGus) << c.gus;
  }
}

TEST_F(ProgramSettingsTest, TabTextIsSplitIntoItsBitsAndJoinedAgain) {
  WriteSetting("TabText", "1");
  ProgramSettings s;
  s.Load();
  EXPECT_EQ(1, s.tabSkipIcon);
  EXPECT_EQ(0, s.tabAlias);
  EXPECT_EQ(0, s.tabOwnerCode);
  // Adds bit 4 to the stored 1, which gives the 5 expected in the file.
  s.tabOwnerCode = 1;
  s.Save();
  EXPECT_EQ(5, GetUserIniInt("Settings", "TabText", 0));
}

TEST_F(ProgramSettingsTest, SavedValuesComeBackAndEachUserHasHisOwnFile) {
  ProgramSettings s;
  s.Load();
  s.confirmExit = 1;
  s.cryptokiPath = "/usr/lib/pkcs11/karta.so";
  s.altDialog = 1;
  SetColorScheme(2);
  SetListFontSize(14);
  s.Save();

  // The id must be set before the path is built, because the path depends on the current user.
  SetCurrentUserId(7);
  SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
  ProgramSettings other;
  other.Load();
  EXPECT_EQ(0, other.confirmExit);
  // The scheme was still 2 from user 0; loading the other user's file must replace it, not leave
  // it.
  EXPECT_EQ(0, GetColorScheme());

  SetCurrentUserId(0);
  SetUserSettingsPath(BuildUserFilePath("settings.ini", true));
  ProgramSettings again;
  again.Load();
  EXPECT_EQ(1, again.confirmExit);
  EXPECT_EQ("/usr/lib/pkcs11/karta.so", again.cryptokiPath);
  EXPECT_EQ(2, GetColorScheme());
  EXPECT_EQ(14, GetListFontSize());
  // altDialog is stored in the object, but loading it also sets this process-wide flag.
  EXPECT_TRUE(GetEnterMovesFocus());
  SetEnterMovesFocus(false);
  SetColorScheme(0);
}

// Two programs on one settings.ini (two instances, or two workstations
// sharing USER/0), each changing another option at once: both changes stay.
TEST_F(ProgramSettingsTest, TwoProcessesChangingDifferentOptionsKeepBoth) {
  WriteSetting("ConfirmExit", "0");
  WriteSetting("AutoUpd", "1");
  // This file is the starting gate: both children load, report ready, then wait until it exists,
  // so their saves fall close together.
  const std::string go = box_.dbDir.file("go");
  // change is captured by value, since the parameter is gone once this lambda has returned.
  auto instance = [&](void (*change)(ProgramSettings&)) {
    return kalder::testing::ChildProcess::Start([&, change](int toParent) {
      ProgramSettings s;
      s.Load();
      kalder::testing::SignalParent(toParent);
      while (!std::filesystem::exists(go))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      change(s);
      s.Save();
      return 0;
    });
  };
  // Each child still holds the other's old value when it saves, so a Save that wrote every field
  // could undo the other's change. Several rounds give the two saves more chances to overlap.
  for (int round = 0; round < 5; ++round) {
    std::filesystem::remove(go);
    kalder::testing::ChildProcess a = instance([](ProgramSettings& s) { s.confirmExit = 1; });
    kalder::testing::ChildProcess b = instance([](ProgramSettings& s) { s.autoUpdate = 0; });
    ASSERT_TRUE(a.AwaitSignal());
    ASSERT_TRUE(b.AwaitSignal());  // both loaded before either saves
    ASSERT_TRUE(kalder::testing::WriteFile(go, ""));
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    ProgramSettings after;
    after.Load();
    EXPECT_EQ(1, after.confirmExit) << round;
    EXPECT_EQ(0, after.autoUpdate) << round;
    // Back to the starting values, so the next round has to make both changes again.
    WriteSetting("ConfirmExit", "0");
    WriteSetting("AutoUpd", "1");
  }
}

TEST(DefaultMonthTest, OnlyAValidStoredMonthReplacesTheWorkingMonth) {
  ShellSandbox box;
  struct Case {
    const char* stored;
    int year, month;
  };
  // A month outside 1..12, a year before 2010, or text that is no month at all leaves January 2025
  // in place.
  const Case cases[] = {
      {"13/2024", 2025, 1}, {"0/2024", 2025, 1}, {"5/2009", 2025, 1},
      {"maj", 2025, 1},     {"", 2025, 1},       {"5/2031", 2031, 5},
  };
  for (const Case& c : cases) {
    // Reset for each case, so a month accepted earlier cannot pass for the fallback.
    SetWorkMonth(2025, 1);
    SetUserIniString("Default Month", "2010+", c.stored);
    LoadDefaultMonth();
    short year = 0;
    std::uint8_t month = 0;
    GetWorkMonth(&year, &month);
    EXPECT_EQ(c.year, year) << c.stored;
    EXPECT_EQ(c.month, month) << c.stored;
  }
  SetWorkMonth(2024, 3);
  SaveDefaultMonth();
  // The month is written without a leading zero, in the form the loader accepts.
  EXPECT_EQ("3/2024", GetUserIniString("Default Month", "2010+", ""));
  SetWorkMonth(2025, 1);
}

}  // namespace
