#include "database/ui/copydbdlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "database/restructure/copystage.h"
#include "platform/testing/tempdir.h"

using kalder::testing::ScopedModalDriver;

namespace {

class CopyDbDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kalder::testing::EnsureApplication();
    ::mkdir(dir.file("empty").c_str(), 0700);
    ::mkdir(dir.file("full").c_str(), 0700);
    ASSERT_TRUE(kalder::testing::WriteFile(dir.file("full/FRM0001.MDB"), "x"));
  }

  static void Click(QDialog& d, int id) { FindCtrlAs<QPushButton>(&d, id)->click(); }

  kalder::testing::ScopedSandbox sandbox;
  kalder::testing::TempDir dir;
};

TEST_F(CopyDbDlgTest, KeepsTheDialogOpenUntilAnEmptyFolderIsChosen) {
  ScopedMsgBoxAnswers answers;
  std::vector<std::string> shown;
  ScopedModalDriver driver({
      [&](QDialog& d) {
        EXPECT_EQ(FindCtrlAs<QLabel>(&d, CopyDbDlg::kInfoId)->text(),
                  QStringLiteral("Baza zostanie zmieniona."));
        Click(d, IDOK);  // no folder yet
        shown.push_back(answers.lastText());
        EXPECT_TRUE(d.isVisible());
        Click(d, CopyDbDlg::kChooseId);  // the chooser picks a folder that is not empty
        Click(d, IDOK);
        shown.push_back(answers.lastText());
        EXPECT_TRUE(FindCtrl(&d, CopyDbDlg::kChooseId)->hasFocus() || !d.isActiveWindow());
        Click(d, CopyDbDlg::kChooseId);
        EXPECT_EQ(FindCtrlAs<QLabel>(&d, CopyDbDlg::kFolderId)->text().toStdString(),
                  dir.file("empty"));
        Click(d, IDOK);
      },
      [&](QDialog& d) {
        auto& chooser = static_cast<QFileDialog&>(d);
        EXPECT_EQ(chooser.windowTitle(),
                  QStringLiteral("Wybierz folder, do którego przekopiować pliki bazy danych"));
        chooser.selectFile(QString::fromStdString(dir.file("full")));
        static_cast<QDialog&>(chooser).done(QDialog::Accepted);
      },
      [&](QDialog& d) {
        auto& chooser = static_cast<QFileDialog&>(d);
        chooser.selectFile(QString::fromStdString(dir.file("empty")));
        static_cast<QDialog&>(chooser).done(QDialog::Accepted);
      },
  });
  CopyDbDlg dlg;
  dlg.info = "Baza zostanie zmieniona.";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.folder, dir.file("empty"));
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Trzeba wybrać folder",
                       "Wybrany folder jest niepusty.\nProszę wybrać inny - pusty."}));
  EXPECT_EQ(driver.timeouts(), 0);
}

TEST_F(CopyDbDlgTest, SkipAndCancelEndTheDialogWithTheirCodes) {
  for (const int button : {CopyDbDlg::kSkipCopy, static_cast<int>(IDCANCEL)}) {
    ScopedModalDriver driver({[&](QDialog& d) { Click(d, button); }});
    CopyDbDlg dlg;
    dlg.folder = dir.file("empty");
    EXPECT_EQ(dlg.DoModal(), button);
  }
}

// The restructuring's dialog, as it offers a copy of the install map's folder.
TEST_F(CopyDbDlgTest, GalleryOfTheRestructuringsOffer) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString png = QStringLiteral(KALDER_BINARY_DIR "/gallery/copydb-installmap%1.png")
                            .arg(scheme == 2 ? QStringLiteral("-dark") : QString());
    ScopedModalDriver driver({[&](QDialog& d) {
      EXPECT_TRUE(FindCtrlAs<QLabel>(&d, CopyDbDlg::kInfoId)->text().contains(QStringLiteral("Kalder 2009+")));
      EXPECT_TRUE(kalder::testing::RenderToPng(&d, png));
      Click(d, CopyDbDlg::kSkipCopy);
    }});
    std::string folder = dir.file("empty");
    EXPECT_EQ(RunCopyDbDialog(CopyDialogText(CopyReason::InstallMap), folder), CopyDbDlg::kSkipCopy);
    EXPECT_EQ(folder, dir.file("empty"));
  }
  SetColorScheme(0);
}

}  // namespace
