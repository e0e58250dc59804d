// Qt's own windows in Polish and in the program's schemes: the folder chooser
// and the context menu of a text field, with pictures of both for looking at
// without a display (gallery/ in the build folder).
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/browserseams.h"
#include "baseui/ui/dialogs/folderchooser.h"
#include "baseui/ui/display/qtlanguage.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiapp.h"
#include "platform/testing/tempdir.h"

namespace qtpolish_test {

// Checks the Polish texts of Qt's own widgets, the folder in which the folder chooser and the save
// dialog open, and renders the chooser and a text field's context menu to PNG files in a light and
// a dark scheme. Folders are built in temporary directories, so the expected paths don't depend on
// the machine. The colour scheme, the HOME variable and the working folder are shared by the whole
// process, so whatever a test changes is put back before the next one runs.
QString GalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/") + name + QStringLiteral(".png");
}

// Reduces each entry to its bare words: the mnemonic mark goes, and so does the shortcut after the
// tab, so "&Cofnij\tCtrl+Z" becomes "Cofnij". Separators are skipped.
QStringList ActionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* a : menu.actions())
    if (!a->isSeparator()) texts << QString(a->text()).remove(QLatin1Char('&')).section('\t', 0, 0);
  return texts;
}

class QtPolishTest : public ::testing::Test {
 protected:
  void SetUp() override { kalder::testing::EnsureApplication(); }
  // The gallery test ends in scheme 2, which would otherwise carry over to later tests.
  void TearDown() override { SetColorScheme(0); }
};

TEST_F(QtPolishTest, QtsOwnTextsArePolish) {
  // ASSERT, since without the translation every text check below would fail as well; the message
  // names the folder searched.
  ASSERT_TRUE(InstallQtPolish()) << QtTranslationsFolder().toStdString();
  QLineEdit edit(QStringLiteral("Faktura VAT"));
  // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  const QStringList texts = ActionTexts(*menu);
  for (const char* polish : {"Cofnij", "Wytnij", "Skopiuj", "Wklej", "Zaznacz wszystko"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(polish)))
        << polish << " in " << texts.join('|').toStdString();
  QFileDialog chooser;
  PrepareFolderChooser(chooser, QDir::tempPath());
  bool cancelPolish = false;
  for (const QPushButton* b : chooser.findChildren<QPushButton*>())
    if (b->text().remove('&') == QStringLiteral("Anuluj")) cancelPolish = true;
  EXPECT_TRUE(cancelPolish);
}

TEST_F(QtPolishTest, TheFolderChooserOpensInTheProposedFolderOrItsNearestParent) {
  kalder::testing::TempDir dir;
  std::filesystem::create_directories(dir.file("Kalder/Dane"));
  const QString base = QString::fromStdString(dir.path());
  // A missing last folder gives its parent: Nowa opens Kalder. With Inna missing the search climbs
  // to the base folder, although a Kalder/Dane exists there under another path. A trailing slash
  // makes no difference.
  struct Case {
    QString proposed;
    QString opens;
  } cases[] = {
      {base + "/Kalder/Dane", base + "/Kalder/Dane"},
      {base + "/Kalder/Nowa", base + "/Kalder"},
      {base + "/Inna/Kalder/Dane", base},
      {base + "/Kalder/Dane/", base + "/Kalder/Dane"},
  };
  for (const Case& c : cases) {
    QFileDialog chooser;
    PrepareFolderChooser(chooser, c.proposed);
    EXPECT_EQ(QDir(chooser.directory()).absolutePath(), c.opens) << c.proposed.toStdString();
    EXPECT_EQ(chooser.fileMode(), QFileDialog::Directory);
  }
  // An empty path stays empty and doesn't turn into some default folder.
  EXPECT_EQ(NearestExistingFolder(QString()), QString());
}

// A save dialog of a name alone opens in the home folder, not the working
// folder; then in the folder last chosen; a proposed path opens its folder.
TEST_F(QtPolishTest, SaveDialogsOpenAtHomeOrWhereTheLastFileWasChosen) {
  kalder::testing::TempDir dir;
  std::filesystem::create_directories(dir.file("dom"));
  std::filesystem::create_directories(dir.file("raporty"));
  std::filesystem::create_directories(dir.file("praca"));
  // Home, the working folder and the folder of the chosen file are three different directories, so
  // the recorded path tells which one the dialog used.
  kalder::testing::ScopedEnv home("HOME", dir.file("dom"));
  const QString working = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(dir.file("praca")));
  QStringList opened;
  // Runs one save dialog, noting the folder it opens in; an empty chosen name cancels it, any
  // other is selected and accepted.
  auto save = [&](const std::string& proposed, const std::string& chosen) {
    kalder::testing::ScopedModalDriver driver({[&](QDialog& d) {
      auto& dialog = dynamic_cast<QFileDialog&>(d);
      opened << QDir(dialog.directory()).absolutePath();
      if (chosen.empty()) {
        d.reject();
        return;
      }
      dialog.selectFile(QString::fromStdString(chosen));
      d.accept();
    }});
    return AskSaveFileName(nullptr, proposed, "pdf", "Pliki PDF (*.pdf)|*.pdf||");
  };
  // The order of the four calls matters. The first is cancelled, so the second still opens in dom;
  // the second chooses a file in raporty, so the third opens there; the fourth proposes a full
  // path and opens in praca, whatever was chosen before.
  EXPECT_FALSE(save("raport.pdf", "").has_value());
  EXPECT_EQ(save("raport.pdf", dir.file("raporty/raport.pdf")).value_or(""), dir.file("raporty/raport.pdf"));
  save("zestawienie.pdf", "");
  save(dir.file("praca/inny.pdf"), "");
  // Restored before the temporary folder is removed, so the process isn't left in a deleted
  // directory.
  QDir::setCurrent(working);
  EXPECT_EQ(opened, (QStringList{QString::fromStdString(dir.file("dom")), QString::fromStdString(dir.file("dom")),
                                 QString::fromStdString(dir.file("raporty")),
                                 QString::fromStdString(dir.file("praca"))}));
}

TEST_F(QtPolishTest, GalleryOfTheFolderChooserAndATextFieldsContextMenu) {
  kalder::testing::TempDir dir;
  for (const char* name : {"Kalder/Dane", "Kalder/Archiwum", "Dokumenty", "Pobrane"})
    std::filesystem::create_directories(dir.file(name));
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString suffix = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    QFileDialog chooser(nullptr, QStringLiteral("Gdzie zainstalować nową bazę danych?"));
    PrepareFolderChooser(chooser, QString::fromStdString(dir.file("Kalder")));
    chooser.resize(640, 420);
    // The folder's list is read in the background.
    const QString shown = QString::fromStdString(dir.file("Kalder"));
    auto* model = chooser.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QElapsedTimer clock;
    clock.start();
    // The model fills only while events are processed. Two rows are awaited because Kalder holds
    // Dane and Archiwum; after three seconds the picture is taken with whatever has arrived.
    while (model->rowCount(model->index(shown)) < 2 && clock.elapsed() < 3000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(kalder::testing::RenderToPng(&chooser, GalleryPath("folder-chooser" + suffix)));

    QLineEdit edit(QStringLiteral("Faktura VAT 12/2024"));
    // With text selected, the entries for cutting and copying appear enabled in the picture.
    edit.selectAll();
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_TRUE(
        kalder::testing::RenderToPng(menu.get(), GalleryPath("context-menu" + suffix), false));
    // Lightness runs from 0 to 255; a menu background below 64 counts as dark and must occur in
    // scheme 2 alone.
    EXPECT_EQ(menu->palette().color(QPalette::Window).lightness() < 64, scheme == 2);
  }
}

}  // namespace qtpolish_test
