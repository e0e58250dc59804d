// Pictures of the form editor's windows and dialogs in the light and the dark
// scheme, written to gallery/ in the build folder.
#include <QApplication>
#include <QDialog>
#include <cstdint>
#include <filesystem>

#include "base/settings/registrystore.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/render.h"
#include "editortesting.h"
#include "formeditor/document/dravdoc.h"
#include "formeditor/ui/app/commands.h"
#include "formeditor/ui/app/outview.h"
#include "formeditor/ui/dialogs/bklitedlg.h"
#include "formeditor/ui/dialogs/choicedialogs.h"
#include "formeditor/ui/dialogs/pagedialogs.h"

using editor_testing::EditorTest;
namespace cmd = dravel::cmd;

namespace {

QString ShotPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/dravel-") + name + QStringLiteral(".png");
}

}  // namespace

TEST_F(EditorTest, GalleryOfTheFormEditorInBothSchemes) {
  // Has to come before the forms are opened, because a view copies the base scale when it is
  // constructed.
  dravel::SetProgramBaseScale(40);
  // A numbered folder with a forms.inf gives the editor a form set besides the form opened below.
  std::filesystem::create_directories(forms.file("1"));
  kalder::testing::WriteFile(forms.file("1/forms.inf"), "Formularze 2025");
  // Two formats with macros, fields with and without text and a second page give the pictures
  // varied content.
  const std::string path = Form("PIT-11.frm",
                                "@kwota\t10\tR\taaavaaa\tB\r\n"
                                "@nip\t12\tL\taaavaaavaavaaa\t\r\n"
                                "#1\t0\t0\r\n"
                                "NIP\t1234567890\t15\t20\t45\tnip\r\n"
                                "NAZWISKO\tKowalski\t15\t30\t80\r\n"
                                "IMIE\tJan\t100\t30\t60\r\n"
                                "*UWAGI\t\t15\t40\t120\r\n"
                                "K10\t1234567\t15\t55\t40\tkwota\r\n"
                                "K11\t7654321\t60\t55\t40\tkwota\r\n"
                                "#2\t0\t0\r\n"
                                "K20\t\t15\t20\t40\tkwota\r\n"
                                "bad line\r\n");
  // 0 gives the light pictures and 2 the dark ones.
  for (int scheme : {0, 2}) {
    // The editor takes the scheme the main program stored, as at a real start.
    SetRegistryDword("Settings", "DarkMode", static_cast<std::uint32_t>(scheme));
    const QString s = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    Start();
    dravel::CFieldFrame* form = OpenForm(path);
    ASSERT_NE(form, nullptr);
    // A fixed size keeps the pictures comparable between the schemes.
    form->setGeometry(0, 0, 760, 420);
    dravel::CFieldView* fields = form->View()->FieldView();
    // Click points are taken from the view, since at scale 40 pixels no longer equal tenths of a
    // millimetre.
    const QRect k10 = fields->FieldRect(*form->GetDocument().FindField("K10"));
    const QRect k11 = fields->FieldRect(*form->GetDocument().FindField("K11"));
    // K10 is clicked last and so becomes the highlighted field, with K11 selected beside it.
    editor_testing::Click(fields, k11.center(), Qt::ControlModifier);
    editor_testing::Click(fields, k10.center(), Qt::ControlModifier);
    QApplication::processEvents();  // the tool bar lays out its buttons shown anew
    EXPECT_TRUE(kalder::testing::RenderToPng(app->MainFrame(), ShotPath("main-window" + s)));
    EXPECT_TRUE(kalder::testing::RenderToPng(form, ShotPath("form-window" + s)));
    EXPECT_TRUE(kalder::testing::RenderToPng(dravel::COutView::Instance(), ShotPath("messages" + s)));

    // ShootModal gets the command as a function because OnCommand does not return until its dialog
    // closes; the picture has to be taken in between.
    auto shoot = [&](const char* name, int command) {
      EXPECT_TRUE(kalder::testing::ShootModal([&] { app->MainFrame()->OnCommand(command); }, ShotPath(name + s)))
          << name;
    };
    shoot("formats", cmd::kFormats);
    shoot("sets", cmd::kChangeSet);
    shoot("brightness", cmd::kBackgroundBrightness);
    shoot("go-to-page", cmd::kGoToPage);
    shoot("margins", cmd::kMargins);
    shoot("field-choice", cmd::kEditField);
    // Opened directly by identifier, as the edit command above brings up the choice of a field
    // first.
    EXPECT_TRUE(kalder::testing::ShootModal([&] { fields->EditField("K10"); }, ShotPath("field-properties" + s)));
  }
  // The stored setting and the colour scheme outlast this test, so both go back to 0 and later
  // tests do not start dark.
  SetRegistryDword("Settings", "DarkMode", 0);
  SetColorScheme(0);
}
