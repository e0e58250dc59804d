// Pictures of the browsers' dialogs on the sample lists, in the light and the
// dark scheme, written to gallery/ in the build folder.
#include <QApplication>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/display/scheme.h"
#include "baseui/ui/testing/render.h"
#include "classbrowse/search.h"
#include "classbrowse/ui/finddlg.h"
#include "classbrowse/ui/maindlg.h"
#include "classbrowse/ui/resultsdlg.h"
#include "classbrowse/ui/tests/browsetest.h"

namespace classbrowse_test {
namespace {

QString GalleryPath(const QString& name, int scheme) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/classbrowse-") + name + (scheme ? QStringLiteral("-dark") : QString()) +
         QStringLiteral(".png");
}

class GalleryTest : public BrowseTest {
 protected:
  ~GalleryTest() override { SetColorScheme(0); }

  // Prepared, shown and written.
  static void Shoot(classbrowse::Base0Dlg& dlg, const QString& path) {
    dlg.Prepare();
    dlg.show();
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(&dlg, path)) << path.toStdString();
    dlg.hide();
  }
};

TEST_F(GalleryTest, TheDialogsInBothSchemes) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    // The window the browser opens over gives it the scheme's colours.
    QWidget host;
    ApplySchemePalette(&host);
    for (Layout layout : {Layout::kCn2020, Layout::kPkwiu2008}) {
      const QString name = layout == Layout::kCn2020 ? QStringLiteral("nomexa") : QStringLiteral("klasora");
      for (int level : {0, 3}) {
        classbrowse::SetFontLevel(level);
        classbrowse::MainDlg dlg(Tree(layout), true, layout == Layout::kCn2020 ? "0101" : "01.11", &host);
        Shoot(dlg, GalleryPath(name + QStringLiteral("-level%1").arg(level), scheme));
      }
    }
    classbrowse::SetFontLevel(0);
    classbrowse::FindDlg find(&host);
    Shoot(find, GalleryPath(QStringLiteral("finddlg"), scheme));
    const classbrowse::SearchResult found = classbrowse::FindInDescriptions(Tree(), "żywe");
    classbrowse::ResultsDlg results(Tree(), QStringLiteral("Pozycje z \"ŻYWE\" w opisie"), found.paths, true, &host);
    Shoot(results, GalleryPath(QStringLiteral("resultsdlg"), scheme));
  }
}

}  // namespace
}  // namespace classbrowse_test
