// The VAT declarations' commands in the menus of the firm list and of the
// documents window (gallery/ in the build folder): enabled for a VAT payer
// once the subsystem is installed.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "base/msgbox/msgbox_answers.h"
#include "base/settings/profiles.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/render.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "documents/ui/window/frmdocuments.h"
#include "documents/window/docmenus.h"
#include "firmlist/ui/firmlistui.h"
#include "firmlist/ui/firmlistwindow.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/tests/apptest.h"
#include "vatdeclarations/ui/vatdeclui.h"

namespace {

// The action of a command anywhere below a menu.
QAction* FindAction(QMenu* menu, int command) {
  for (QAction* a : menu->actions()) {
    if (a->data().toInt() == command) return a;
    if (a->menu())
      if (QAction* found = FindAction(a->menu(), command)) return found;
  }
  return nullptr;
}

class FirmMenuUiTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    folder_ = StartOnNewDatabase(true);
    ClearFirmOperations();
    InstallFirmListUi();
    InstallVatDeclarationsUi();
  }
  void TearDown() override {
    frame_.reset();
    ClearFirmOperations();
    CloseDatabasePool();
    CloseMainDatabase();
    SetColorScheme(0);
    AppTest::TearDown();
  }

  std::string folder_;
  std::unique_ptr<CMainFrame> frame_;
  ScopedMsgBoxAnswers answers;  // never a box that waits for a hand
};

TEST_F(FirmMenuUiTest, TheFiveCommandsAreEnabledForAVatPayer) {
  FirmRecord firm;
  firm.SetShortName("Taksówki Lis");
  firm.SetNip("5260250274");
  ASSERT_TRUE(firm.Save());
  const VatPeriodEntry entry{static_cast<std::uint16_t>(2020 * 12), vatkind::kMonthly, 1};
  WriteVatPeriods(firm.id, &entry, 1);
  schema::CreateDatabaseFile(GetFirmDatabasePath(firm.id), schema::FirmSchema());
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->Create());
    frame_->resize(1100, 620);
    frame_->show();
    frame_->OnCommand(cmd::kFirms);
    CFirmaBroMDI* list = GetFirmListWindow();
    ASSERT_NE(list, nullptr);
    list->showMaximized();
    QCoreApplication::processEvents();
    QMenu* analyses = nullptr;
    for (QAction* a : frame_->menuBar()->actions())
      if (a->text() == QStringLiteral("&Analizy")) analyses = a->menu();
    ASSERT_NE(analyses, nullptr);
    emit analyses->aboutToShow();
    for (int command : {firmcmd::kVat7, firmcmd::kVat12, firmcmd::kVat8, firmcmd::kVat9M,
                        firmcmd::kDeductionProportion}) {
      QAction* action = FindAction(analyses, command);
      ASSERT_NE(action, nullptr) << command;
      EXPECT_TRUE(action->isEnabled()) << command;
    }
    const QString suffix = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    EXPECT_TRUE(kalder::testing::RenderWindowWithMenus(
                    *frame_, QStringLiteral("&Analizy"),
                    {QStringLiteral("Zestawienia VAT"), QStringLiteral("VAT-7,7K")})
                    .save(QStringLiteral(KALDER_BINARY_DIR "/gallery/vatdecl-firm-menu") + suffix +
                          QStringLiteral(".png")));
    // The documents window of the firm's month offers the same five.
    FirmRecord record;
    record.Load(firm.id);
    auto* documents = new CFrmDocuments(firm.id, record, 2020, 9, 4, 1);
    ASSERT_TRUE(documents->Create());
    documents->showMaximized();
    QCoreApplication::processEvents();
    for (int command : {doccmd::kVat7, doccmd::kVat12, doccmd::kVat8, doccmd::kVat9M,
                        doccmd::kDeductionProportion})
      EXPECT_TRUE(documents->IsCommandEnabled(command)) << command;
    EXPECT_TRUE(kalder::testing::RenderWindowWithMenus(*frame_, QStringLiteral("VAT-&7,7K"), {})
                    .save(QStringLiteral(KALDER_BINARY_DIR "/gallery/vatdecl-documents-menu") +
                          suffix + QStringLiteral(".png")));
    delete documents;
    list->close();
    frame_.reset();
  }
}

}  // namespace
