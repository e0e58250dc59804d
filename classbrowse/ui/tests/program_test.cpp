// The browsers in the program: the main menu's commands and the invoice line
// dialog, which reach them through the shell's functions.
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/testing/uiactions.h"
#include "classbrowse/ui/tests/modalscript.h"
#include "classbrowse/ui/tests/programfolder.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/tests/apptest.h"

namespace classbrowse_test {
namespace {

using kalder::testing::SendKey;

class MainMenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StartOnNewDatabase(false);
  }
  // Whether the command's item is enabled once its pull-down opened.
  static bool Enabled(CMainFrame& frame, int id) {
    // The items' states are brought up to date as a menu opens, so the signal stands in for a user
    // opening the pull-downs. All are signalled first, since the one holding the command is not
    // known yet.
    for (QAction* top : frame.menuBar()->actions())
      if (top->menu()) emit top->menu()->aboutToShow();
    for (QAction* top : frame.menuBar()->actions())
      if (top->menu())
        if (QAction* a = FindMenuCommand(top->menu(), id)) return a->isEnabled();
    ADD_FAILURE() << "no item " << id;
    return false;
  }
};

TEST_F(MainMenuTest, TheBrowsersCommandsAreEnabledOnlyWithTheirListFiles) {
  // Put up before the frame, with the libraries but without list files, so the frame starts with
  // nothing to browse.
  ProgramFolder folder(false);
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  for (int id : {cmd::kPkwiu2008, cmd::kCnBrowser, cmd::kPkwiu2015}) EXPECT_FALSE(Enabled(frame, id)) << id;
  // The frame is kept, so the items have to notice the new files when their menu opens again,
  // without a restart.
  folder.WriteLists();
  EXPECT_TRUE(Enabled(frame, cmd::kPkwiu2008));
  EXPECT_TRUE(Enabled(frame, cmd::kCnBrowser));
  // The PKWiU 2015 library is none of the program's.
  EXPECT_FALSE(Enabled(frame, cmd::kPkwiu2015));

  ModalScript script;
  QWidget* parent = nullptr;
  // Both steps write the same variable, so the parent checked at the end is that of the second
  // window.
  for (int i = 0; i < 2; ++i)
    script.Push([&](QWidget& dlg) {
      parent = dlg.parentWidget();
      SendKey(&dlg, Qt::Key_Escape);
    });
  // The browser is modal: the call returns once the script's Escape has ended it, and then the
  // second one opens.
  frame.OnCommand(cmd::kCnBrowser);
  frame.OnCommand(cmd::kPkwiu2008);
  EXPECT_EQ((std::vector<QString>{QStringLiteral("CN - Nomenklatura Scalona"), QStringLiteral("PKWiU 2008")}),
            script.seen());
  EXPECT_EQ(&frame, parent);
}

class LineDialogTest : public invoicing_ui_test::InvUiTest {};

TEST_F(LineDialogTest, TheCnButtonTellsItsMissingTextOrTakesTheChosenCode) {
  ProgramFolder folder(false);
  LineDialogInputs in;
  in.firmId = firmId;
  in.db = db;
  in.obligationDate = MakePackedDate(2024, 3, 20);
  InvLine line = invoicing_test::Line("", "Konie", 1, 100, 0);
  // An incomplete symbol: 0101 21 is the first sample code beginning with it.
  line.SetClassification("0101 2");
  CLineItemDlg dlg(in, line);
  ASSERT_TRUE(dlg.PrepareDialog());
  dlg.show();
  auto* symbol = kalder::testing::Ctl<QLineEdit>(dlg, 4404);
  ASSERT_NE(nullptr, symbol);
  {
    ScopedMsgBoxAnswers answers;
    EXPECT_TRUE(kalder::testing::ClickButton(&dlg, QStringLiteral("CN...")));
    EXPECT_EQ("Nie znaleziono CN 2020", answers.lastText());
    // The message leaves the symbol as it was.
    EXPECT_EQ(QStringLiteral("0101 2"), symbol->text());
  }
  folder.WriteLists();
  ModalScript script;
  script.Push([](QWidget& browser) {
    // The browser opens on the children of 0101 21 with the up item selected; Down moves to 0101
    // 21 00, and Enter chooses that leaf.
    SendKey(browser.findChild<QListWidget*>(), Qt::Key_Down);
    SendKey(browser.findChild<QListWidget*>(), Qt::Key_Return);
  });
  EXPECT_TRUE(kalder::testing::ClickButton(&dlg, QStringLiteral("CN...")));
  EXPECT_EQ(std::vector<QString>{QStringLiteral("CN - Nomenklatura Scalona")}, script.seen());
  EXPECT_EQ(QStringLiteral("0101 21 00"), symbol->text());
}

}  // namespace
}  // namespace classbrowse_test
