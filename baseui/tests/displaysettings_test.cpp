#include "baseui/display/displaysettings.h"

#include <gtest/gtest.h>

#include "base/app/appcontext.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/registrystore.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "platform/win/profile.h"

namespace {

class DisplaySettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDialogFontIndex(0);
    SetCommandBarMode(true);
    SetColorScheme(0);
    SetDirect2DDrawing(true);
    SetUserSettingsPath("");
  }
  kalder::testing::ScopedSandbox sandbox_;
};

TEST_F(DisplaySettingsTest, FontPointsAndLimits) {
  struct Case {
    int index;
    int points;
  } cases[] = {{0, 8}, {1, 10}, {2, 12}, {3, 14}, {4, 14}, {-1, 7}, {0x8000, 7}, {-5, 7}};
  for (const Case& c : cases) EXPECT_EQ(DialogFontPoints(c.index), c.points) << c.index;
  SetDialogFontIndex(-3);
  EXPECT_EQ(GetDialogFontIndex(), 0);
  SetDialogFontIndex(7);
  EXPECT_EQ(GetDialogFontIndex(), 3);
  SetColorScheme(5);
  EXPECT_EQ(GetColorScheme(), 2);
  EXPECT_EQ(GetSchemeShade(), RGB(128, 0, 0));
  SetColorScheme(1);
  EXPECT_FALSE(IsDarkScheme());
  EXPECT_EQ(GetSchemeShade(), RGB(255, 0, 0));
  SetCommandBarMode(false);
  EXPECT_EQ(GetCommandBarMode(), kMenuBarPictures);
  EXPECT_FALSE(UseCaptionButtons());
}

TEST_F(DisplaySettingsTest, StartUpReadsTheRegistryWithDefaultsAndLimits) {
  SetDialogFontIndex(2);
  SetColorScheme(2);
  SetCommandBarMode(false);
  LoadDisplaySettingsFromRegistry();
  EXPECT_EQ(GetDialogFontIndex(), 0);
  EXPECT_TRUE(UseCaptionButtons());
  EXPECT_EQ(GetColorScheme(), 0);
  EXPECT_TRUE(GetDirect2DDrawing());

  SetRegistryDword("Settings", "DlgFont", 9);
  SetRegistryDword("Settings", "CaptBtns", 0);
  SetRegistryDword("Settings", "DarkMode", 7);
  SetRegistryString("Settings", "Direct2D", "0");  // not a DWORD: the default
  LoadDisplaySettingsFromRegistry();
  EXPECT_EQ(GetDialogFontIndex(), 3);
  EXPECT_EQ(GetCommandBarMode(), kMenuBarPictures);
  EXPECT_EQ(GetColorScheme(), 2);
  EXPECT_TRUE(GetDirect2DDrawing());
  EXPECT_EQ(GetRegistryDword("Settings", "DarkMode", 0), 2u)
      << "a scheme above 2 is stored back as 2";
}

TEST_F(DisplaySettingsTest, AfterTheLoginTheUserFileDecides) {
  const std::string file = platform::win::JoinPath(sandbox_.dataDir(), "settings.ini");
  platform::win::WritePrivateProfileString("Settings", "Dlg Font", "2", file);
  platform::win::WritePrivateProfileString("Settings", "CaptBtns", "0", file);
  platform::win::WritePrivateProfileString("Settings", "DarkMode", "2", file);
  SetUserSettingsPath(file);
  LoadDisplaySettingsFromUserIni();
  EXPECT_EQ(GetDialogFontIndex(), 2);
  EXPECT_FALSE(UseCaptionButtons());
  EXPECT_TRUE(IsDarkScheme());
}

// The warning names the resolution the window needs: its height, its width or
// both, as they do not fit.
TEST_F(DisplaySettingsTest, ScreenFitWarningComesOncePerDialogWithTheSizeItNeeds) {
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(ScreenFitWarning(148, 800, 600, 760, 1012), 0);
  EXPECT_EQ(ScreenFitWarning(148, 800, 600, 760, 1012), 1);
  EXPECT_EQ(ScreenFitWarning(149, 1280, 720, 1460, 700), 0);
  EXPECT_EQ(ScreenFitWarning(150, 800, 600, 900, 640), 0);
  ASSERT_EQ(answers.asked().size(), 3u);
  EXPECT_EQ(answers.asked()[0].text,
            "Okno, które chcesz otworzyć, nie mieści się na ekranie, bo ma on za małą "
            "rozdzielczość - 800 x 600 pikseli. Zalecamy zmianę monitora na taki, który ma "
            "rozdzielczość przynajmniej 1012 pikseli w pionie. Bez tego okno można będzie "
            "oglądać tylko w pomniejszeniu.");
  EXPECT_NE(answers.asked()[1].text.find("przynajmniej 1460 pikseli w poziomie."),
            std::string::npos);
  EXPECT_NE(answers.asked()[2].text.find("przynajmniej 900 x 640 pikseli."), std::string::npos);
  EXPECT_EQ(answers.asked()[1].type, MB_ICONEXCLAMATION);
}

}  // namespace
