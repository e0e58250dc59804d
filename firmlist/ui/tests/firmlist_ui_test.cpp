// The firm list window in the main window, its chooser, and pictures of both
// and of the find dialog of firms (gallery/ in the build folder).
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QToolBar>
#include <deque>
#include <filesystem>
#include <limits>

#include "base/app/workmonth.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/report/reportdata.h"
#include "base/settings/profiles.h"
#include "base/settings/registrystore.h"
#include "base/settings/windowplacement.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/browser.h"
#include "baseui/ui/dialogs/monthsel.h"
#include "baseui/ui/helpers/framemessage.h"
#include "baseui/ui/helpers/menuresources.h"
#include "baseui/ui/report/reportbrowser.h"
#include "baseui/ui/report/reportframe.h"
#include "baseui/ui/report/reportwindow.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "baseui/ui/testing/uiactions.h"
#include "database/pool/dbhelpers.h"
#include "database/schema/schemabuild.h"
#include "firmlist/ui/firmbrowser.h"
#include "firmlist/ui/firmlistui.h"
#include "firmlist/ui/firmlistwindow.h"
#include "firmlist/ui/frmbrodlg.h"
#include "firms/firmcall.h"
#include "firms/firmrecord.h"
#include "firms/periods.h"
#include "firms/ui/wslbro.h"
#include "payroll/records/parms.h"
#include "payroll/tests/payrolltest.h"
#include "payroll/ui/employees/employeecommands.h"
#include "platform/testing/tempdir.h"
#include "platform/win/folders.h"
#include "shell/firms/firmcommandids.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/dialogs/findobjdlg.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/tests/apptest.h"
#include "shell/web/producedfiles.h"
#include "zus/ui/settlementcmds.h"

namespace {

using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;
using namespace firmcmd;

// The build folder is pasted into the literal when compiling, so the pictures land there whatever
// the working directory is.
QString GalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/firms-") + name + QStringLiteral(".png");
}

// Compared as a whole list, so the order of the pull-downs is tested along with their names.
QStringList BarTitles(const CMainFrame& frame) {
  QStringList titles;
  for (QAction* a : frame.menuBar()->actions()) titles << a->text();
  return titles;
}

// A list window that records the broadcasts it receives.
class ListeningWindow : public CChildFrame {
 public:
  // Takes each frame message for itself and returns before the base class sees it. The parameters
  // are stored as raw numbers: an lParam that was an address must not be followed later, when the
  // sender's object may be gone.
  bool event(QEvent* e) override {
    if (e->type() == FrameMessageEvent::EventType()) {
      auto* m = static_cast<FrameMessageEvent*>(e);
      heard.emplace_back(m->message, m->wParam, m->lParam);
      return true;
    }
    return CChildFrame::event(e);
  }
  std::vector<std::tuple<int, qintptr, qintptr>> heard;
};

// Each test gets a new database, no registered firm operations, the firm list installed and a Ctrl
// key that is up unless ctrl_ is set. Tests make their firms first, then call Frame and then
// OpenList, because OpenList uses frame_ without a check.
class FirmListUiTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    folder_ = StartOnNewDatabase(true);
    ClearFirmOperations();
    InstallFirmListUi();
    // The real keyboard is cut off, so a key held down on the test machine can't change a result.
    CFirmaBroMDI::SetCtrlQuery([this] { return ctrl_; });
    // The clipboard outlives a single test, and a firm left in it would enable kPasteRow.
    QApplication::clipboard()->clear();
  }
  void TearDown() override {
    // The query captured this fixture, so it has to go before the fixture does.
    CFirmaBroMDI::SetCtrlQuery(nullptr);
    // The main window and its children go while the database is still open.
    frame_.reset();
    ClearFirmOperations();
    TheAppState().currentUser = CurrentUser{};
    SetCurrentUserId(0);
    CloseDatabasePool();
    CloseMainDatabase();
    SetColorScheme(0);
    AppTest::TearDown();
  }

  // Saves a firm with its tax periods and creates its own database file, so that commands find one
  // to work on. With the default arguments the firm keeps a book in 2025 and is lump sum from
  // 2026, the change that the year test looks for.
  std::int32_t MakeFirm(const std::string& name, const std::string& nip, const std::string& alias,
                        bool bookIn2025 = true, bool vat = false) {
    FirmRecord firm;
    firm.SetShortName(name);
    firm.SetNip(nip);
    firm.SetAlias(alias);
    firm.SetPhone("22 620 00 00");
    EXPECT_TRUE(firm.Save());
    // A book firm from the start; a lump-sum one from 2026 on unless it is
    // lump sum from the start.
    const PitPeriodEntry pit[] = {{0, static_cast<std::uint8_t>(bookIn2025 ? 1 : 0)}, {11, 0}};
    WritePitPeriods(firm.id, pit, 2);
    if (vat) {
      // The start is given as a count of months: 2020 * 12 = 24240.
      const VatPeriodEntry entry{static_cast<std::uint16_t>(2020 * 12), vatkind::kMonthly, 1};
      WriteVatPeriods(firm.id, &entry, 1);
    }
    schema::CreateDatabaseFile(GetFirmDatabasePath(firm.id), schema::FirmSchema());
    return firm.id;
  }

  // The reference is good until frame_ is reset or this is called again. On a second call the new
  // window is made before the old one is destroyed, so reset frame_ first if the two must not
  // overlap.
  CMainFrame& Frame() {
    frame_ = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame_->Create());
    frame_->SetUserName(QStringLiteral("Anna Kowalska"));
    frame_->SyncMonthCombos(false);
    frame_->resize(1100, 620);
    frame_->show();
    return *frame_;
  }

  // Takes the same way as F5, through the main window's command, so it also tests what
  // InstallFirmListUi registered. Null means that the window could not be made.
  CFirmaBroMDI* OpenList() {
    frame_->OnCommand(cmd::kFirms);
    return GetFirmListWindow();
  }

  std::string folder_;
  bool ctrl_ = false;
  std::unique_ptr<CMainFrame> frame_;
};

// Follows one firm list from opening to closing and checks what it takes over from the main window
// meanwhile: the menu bar, the toolbar and a command number that both of them use.
TEST_F(FirmListUiTest, F5OpensOneFirmListWhoseMenuAndButtonsTakeTheMainWindow) {
  MakeFirm("Alfa", "1132853869", "ALF");
  CMainFrame& frame = Frame();
  const QStringList mainBar = BarTitles(frame);
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(OpenList(), list);
  EXPECT_EQ(GetChildFrames(CChildFrame::kFirms).size(), 1u);
  EXPECT_EQ(BarTitles(frame),
            (QStringList{"&System", "&Firmy", "&Operacje", "&Analizy", "O&kno", "&Pomoc"}));
  std::vector<int> buttons;
  for (QAction* a : frame.ToolBar()->actions())
    if (int id = MenuCommandOf(a)) buttons.push_back(id);
  for (int id : {kDocuments, kInvoicesButton, kEmployees, kDeclarationRegister, kNotes})
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), id), buttons.end()) << id;

  // The common pull-downs carry the main window's commands; the firm list's
  // follow the firm list's rules (nobody registered the documents).
  QAction* documents = nullptr;
  QAction* owners = nullptr;
  for (QAction* top : frame.menuBar()->actions()) {
    // Keeps the first match while going through the pull-downs, since each command sits in only
    // some of them.
    if (!documents) documents = FindMenuCommand(top->menu(), kDocuments);
    if (!owners) owners = FindMenuCommand(top->menu(), kOwnersList);
  }
  ASSERT_TRUE(documents && owners);
  frame.UpdateCommandUi(documents);
  frame.UpdateCommandUi(owners);
  EXPECT_FALSE(documents->isEnabled());
  EXPECT_TRUE(owners->isEnabled());

  // The firm's transfer, whose number the main menu's "Przelew..." has too,
  // is the firm list's while it is active, as a child window's command
  // comes first.
  int singleTransfers = 0;
  int firmTransfers = 0;
  // Both handlers count into local variables. The list's must run while it is active and the main
  // window's after it has closed, so the counts go from 1 and 0 to 1 and 1.
  CMainFrame::RegisterCommand(kTransferOrdinary, [&](CMainFrame&, int) { ++singleTransfers; });
  RegisterFirmOperation(kTransferOrdinary, [&](FirmCall&) { return ++firmTransfers > 0; });
  frame.OnCommand(kTransferOrdinary);
  EXPECT_EQ(firmTransfers, 1);
  EXPECT_EQ(singleTransfers, 0);

  // The window is kept in the tab layout; closing it gives the bar back.
  frame.SaveTabLayout();
  EXPECT_EQ(GetRegistryString("Workspace", "Documents", ""), "Frm");
  list->close();
  // The window is deleted by a posted event, and GetFirmListWindow turns null only in its
  // destructor, so that event is delivered here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(GetFirmListWindow(), nullptr);
  EXPECT_EQ(BarTitles(frame), mainBar);
  frame.OnCommand(kTransferOrdinary);
  EXPECT_EQ(singleTransfers, 1);
  EXPECT_EQ(firmTransfers, 1);
  // Registered commands outlive the test, so the handler holding references to its locals is
  // replaced by none and the command is switched off.
  CMainFrame::RegisterCommand(kTransferOrdinary, nullptr, [](int) { return false; });
}

TEST_F(FirmListUiTest, TheFirmListInAnotherTabGroupKeepsItsMenusAndF5FindsItThere) {
  MakeFirm("Alfa", "1132853869", "ALF");
  CMainFrame& frame = Frame();
  const QStringList mainBar = BarTitles(frame);
  const QStringList listBar{"&System", "&Firmy", "&Operacje", "&Analizy", "O&kno", "&Pomoc"};
  auto* other = new CChildFrame;
  // A window with menu ID 0 brings no menus of its own, so the main window's bar is expected while
  // it is active.
  ASSERT_TRUE(other->CreateFrame("Inne", "Inne", 0));
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  // Moves the active window, the firm list, into a second tab group, so the other window stays
  // behind in the first.
  ASSERT_TRUE(
      kalder::testing::ChooseFromMenuBar(frame, QStringLiteral("O&kno"), cmd::kNewVerticalGroup));
  ASSERT_EQ(frame.TabGroups().size(), 2u);
  EXPECT_EQ(list->mdiArea(), frame.TabGroups()[1]);
  EXPECT_EQ(BarTitles(frame), listBar);

  // The other group's window active, the main window's menus; F5 there finds
  // the firm list in its group and makes it the active window again.
  ActivateChildFrame(other);
  EXPECT_EQ(BarTitles(frame), mainBar);
  kalder::testing::FocusWidget(other);
  // The key goes to the window in the first group. The expectations after it show that F5 changes
  // the active group instead of making a second list.
  kalder::testing::SendKey(other, Qt::Key_F5);
  EXPECT_EQ(frame.MdiArea(), frame.TabGroups()[1]);
  EXPECT_EQ(frame.MdiArea()->activeSubWindow(), list);
  EXPECT_EQ(BarTitles(frame), listBar);
  EXPECT_EQ(GetChildFrames(CChildFrame::kFirms).size(), 1u);
  frame.SaveTabLayout();
  EXPECT_EQ(GetRegistryString("Workspace", "Documents", ""), "Frm");
}

// The toolbar button of the active list window's kind, found by its command.
QAction* ToolButton(CMainFrame& frame, int id) {
  for (QAction* a : frame.ToolBar()->actions())
    if (MenuCommandOf(a) == id) return a;
  return nullptr;
}

// Guards against buttons being connected again each time their window kind becomes active, in
// which case one click would run the command twice.
TEST_F(FirmListUiTest, EachKindButtonClickRunsItsCommandOnce) {
  MakeFirm("Alfa", "1132853869", "ALF");
  int invoices = 0;
  // The handler counts its call and returns true at once, as the count is already above 0.
  RegisterFirmOperation(kInvoices, [&](FirmCall&) { return ++invoices > 0; });
  InstallReportWindow();
  CMainFrame& frame = Frame();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  QAction* button = ToolButton(frame, kInvoicesButton);
  ASSERT_NE(button, nullptr);
  button->trigger();
  EXPECT_EQ(invoices, 1);

  // A report's "Wytnij pozycję" takes one row per click.
  ReportData report;
  report.title = "Zestawienie";
  report.AddColumn("Nr", 10, 0, 0, 0);
  // Four rows, so a single cut must leave 3; a button that fired twice would leave 2.
  for (const char* nr : {"1", "2", "3", "4"}) {
    report.AddRow();
    report.AddText(nr);
  }
  report.Show("zestawienie", false, 1, 0);
  const std::vector<CChildFrame*> reports = GetChildFrames(CChildFrame::kReport);
  ASSERT_EQ(reports.size(), 1u);
  auto* shown = static_cast<report::Frame*>(reports[0]);
  button = ToolButton(frame, ID_REPORT_CUT_ROW);
  ASSERT_NE(button, nullptr);
  frame.UpdateCommandUi(button);
  EXPECT_TRUE(button->isEnabled());
  button->trigger();
  EXPECT_EQ(shown->GetBrowser()->DataRowCount(), 3);

  // Back in the firm list its buttons come back, still running once.
  frame.MdiArea()->setActiveSubWindow(list);
  // The button is looked up again, because the toolbar was filled for the report in between and
  // the old action need not exist any more.
  button = ToolButton(frame, kInvoicesButton);
  ASSERT_NE(button, nullptr);
  button->trigger();
  EXPECT_EQ(invoices, 2);
  // The handler that InstallReportWindow set is global, so it is taken away for the tests that
  // follow.
  SetReportShowHandler({});
}

// The program closed with the firm list open and started again: the list
// comes back whole, with its menus, its toolbar buttons and the tab area's
// whole size, and the main window as it was left, or by default when what
// was kept is damaged.
TEST_F(FirmListUiTest, AfterARestartTheFirmListComesBackWhole) {
  MakeFirm("Alfa", "1132853869", "ALF");
  // The fixture's connections are closed because each CApp below starts the program on its own.
  CloseDatabasePool();
  CloseMainDatabase();
  ScopedMsgBoxAnswers answers;  // the notice of the small test screen
  RegisterFirmOperation(firmop::kFirmSheet, [](FirmCall&) { return true; });
  enum class Left { kMaximised, kSized, kDamaged };
  // Each round runs the program twice: the first run leaves the main window in the given state,
  // the second must find it again.
  for (Left left : {Left::kMaximised, Left::kSized, Left::kDamaged}) {
    SCOPED_TRACE(static_cast<int>(left));
    {
      CApp app;
      ASSERT_TRUE(app.InitInstance({}));
      // Without this, closing could stop at a reminder to make a backup.
      TheAppState().settings.remindBackup = 0;
      CMainFrame* frame = app.MainFrame();
      frame->OnCommand(cmd::kFirms);
      ASSERT_NE(GetFirmListWindow(), nullptr);
      if (left == Left::kMaximised) {
        frame->showMaximized();
      } else {
        frame->showNormal();
        frame->setGeometry(60, 50, 700, 450);
      }
      // Lets the size change take effect before closing stores the window's placement.
      QCoreApplication::processEvents();
      ASSERT_TRUE(frame->close());
      app.ExitInstance();
    }
    // Proves that the list seen in the second run was made by it and isn't left over from the
    // first.
    ASSERT_EQ(GetFirmListWindow(), nullptr);
    InitWindowPlacementSection();
    WindowPlacement kept;
    ASSERT_TRUE(LoadWindowPlacement(kept, "Frame"));
    if (left == Left::kDamaged) {
      kept.showCmd = 1;
      // A window 700 wide at 60 would now have its left edge at 760 and its right at 60. Such a
      // rectangle can't be used, so the main window must come up maximised.
      std::swap(kept.left, kept.right);  // inverted
      ASSERT_TRUE(SaveWindowPlacement(kept, "Frame"));
    }

    CApp app;
    ASSERT_TRUE(app.InitInstance({}));
    TheAppState().settings.remindBackup = 0;
    CMainFrame* frame = app.MainFrame();
    QCoreApplication::processEvents();
    CFirmaBroMDI* list = GetFirmListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), list);
    EXPECT_TRUE(list->isMaximized());
    // Allows 4 pixels for frame edges.
    EXPECT_GE(list->width(), frame->MdiArea()->viewport()->width() - 4);
    EXPECT_EQ(BarTitles(*frame),
              (QStringList{"&System", "&Firmy", "&Operacje", "&Analizy", "O&kno", "&Pomoc"}));
    QAction* edit = ToolButton(*frame, cmd::kListEdit);
    ASSERT_NE(edit, nullptr);
    frame->UpdateCommandUi(edit);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_NE(ToolButton(*frame, kDocuments), nullptr);
    // Only the sized round expects 700 x 450 back; the maximised and the damaged one both end
    // maximised.
    if (left == Left::kSized) {
      EXPECT_FALSE(frame->isMaximized());
      EXPECT_EQ(frame->size(), QSize(700, 450));
    } else {
      EXPECT_TRUE(frame->isMaximized());
    }
    // F5 keeps the one list.
    frame->OnCommand(cmd::kFirms);
    EXPECT_EQ(GetFirmListWindow(), list);
    ASSERT_TRUE(frame->close());
    app.ExitInstance();
  }
}

// ApplyPlacement answers true when the window is to be maximised by default and false when the
// kept rectangle is used, if need be enlarged to the minimum size.
TEST_F(FirmListUiTest, AKeptPlacementIsNeverSmallerThanTheMainWindowsMinimum) {
  CMainFrame& frame = Frame();
  WindowPlacement tiny;
  tiny.showCmd = 1;
  tiny.left = 40;
  tiny.top = 30;
  tiny.right = 240;
  tiny.bottom = 195;  // 200 x 165
  EXPECT_FALSE(frame.ApplyPlacement(tiny));
  EXPECT_EQ(frame.geometry().topLeft(), QPoint(40, 30));
  EXPECT_GE(frame.width(), CMainFrame::kMinimumSize.width());
  EXPECT_GE(frame.height(), CMainFrame::kMinimumSize.height());
  WindowPlacement away = tiny;
  // Valid in itself, 1000 wide, but far to the left of the screens.
  away.left = -20000;
  away.right = -19000;
  EXPECT_TRUE(frame.ApplyPlacement(away)) << "off every screen: the default, maximised";
  WindowPlacement wild = tiny;
  // The width would be 4294967295, more than an int holds, so this catches a plain subtraction of
  // the edges.
  wild.left = std::numeric_limits<int>::min();
  wild.right = std::numeric_limits<int>::max();
  EXPECT_TRUE(frame.ApplyPlacement(wild));
}

TEST_F(FirmListUiTest, AnUnreadableSetFileIsToldAndNoWindowAppears) {
  MakeFirm("Alfa", "1132853869", "ALF");
  // A folder standing where the file is expected makes reading fail on each run, without touching
  // access rights.
  std::filesystem::create_directories(BuildUserFilePath("BSET", false));  // not a file
  Frame();
  ScopedMsgBoxAnswers answers;
  EXPECT_EQ(OpenList(), nullptr);
  // The failed window must be gone altogether, and the user is told exactly once, with the file's
  // name.
  EXPECT_TRUE(GetChildFrames().empty());
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_NE(answers.lastText().find("BSET"), std::string::npos) << answers.lastText();
}

// Sends one refused action by three routes, the main menu, the row menu and Enter, and expects one
// message from each. The two flags prove that no operation ran in spite of the refusal.
TEST_F(FirmListUiTest, WithoutTheRightMenuRowMenuAndEnterAreRefusedAlike) {
  const std::int32_t alfa = MakeFirm("Alfa", "1132853869", "ALF");
  bool sheetRan = false;
  bool documentsRan = false;
  // The assignment is intended: it sets the flag and returns true as the operation's success.
  RegisterFirmOperation(firmop::kFirmSheet, [&](FirmCall&) { return sheetRan = true; });
  RegisterFirmOperation(kDocuments, [&](FirmCall&) { return documentsRan = true; });
  GetMainDatabase()->Execute("INSERT INTO Usr (ID, NAME, DESCR, SARNET) VALUES (7, 'JAN', 'J', 0)",
                             platform::dao::dbFailOnError);
  // Switches the checking of rights on and makes user 7, who has been given none, the current one.
  TheAppState().loginSecurity = 1;
  TheAppState().currentUser.userId = 7;
  SetCurrentUserId(7);
  Frame();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  ScopedMsgBoxAnswers answers;
  const std::string refused = "\"Wprowadzanie danych\"\nna rzecz firmy";

  frame_->OnCommand(kEdit);  // the menu
  EXPECT_NE(answers.lastText().find(refused), std::string::npos) << answers.lastText();

  QMenu* rowMenu = list->Browser()->CreateRowMenu(list->Browser());  // menu 406
  ASSERT_NE(rowMenu, nullptr);
  QAction* edit = FindMenuCommand(rowMenu, kEdit);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "Edytuj");
  edit->trigger();
  EXPECT_EQ(answers.asked().size(), 2u);

  kalder::testing::SendKey(list->Browser(), Qt::Key_Return);  // Enter: the documents
  ASSERT_EQ(answers.asked().size(), 3u);
  EXPECT_NE(answers.lastText().find(refused), std::string::npos);

  // kNew is refused with another text, because it asks for the administrator and not for a right
  // to the firm.
  frame_->OnCommand(kNew);  // the administrator's command
  EXPECT_EQ(answers.lastText(), "Tylko administrator ma prawo wykonać tę operację.");
  EXPECT_FALSE(sheetRan);
  EXPECT_FALSE(documentsRan);
  // The refusals must leave the current row where it was.
  EXPECT_EQ(list->Browser()->Set().CurrentRow()->id, alfa);
}

TEST_F(FirmListUiTest, CtrlEnterEditsTheFirmAndEnterOpensItsDocuments) {
  MakeFirm("Alfa", "1132853869", "ALF");
  int sheets = 0;
  int documents = 0;
  RegisterFirmOperation(firmop::kFirmSheet, [&](FirmCall&) { return ++sheets > 0; });
  RegisterFirmOperation(kDocuments, [&](FirmCall&) { return ++documents > 0; });
  Frame();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The documents ask their month first; the firm sheet asks nothing.
  ScopedModalDriver driver({[](QDialog& d) { d.accept(); }});
  kalder::testing::FocusWidget(list->Browser());
  kalder::testing::SendKey(list->Browser(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(sheets, 1) << "Ctrl+Enter is \"&Edycja...\"";
  // The keypad's Enter arrives as Key_Enter with its own modifier, so it is tested apart from
  // Return.
  kalder::testing::SendKey(list->Browser(), Qt::Key_Enter,
                           Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(sheets, 2);
  EXPECT_TRUE(driver.runs().empty()) << "no month was asked";
  EXPECT_EQ(documents, 0);
  kalder::testing::SendKey(list->Browser(), Qt::Key_Return);
  EXPECT_EQ(driver.runs().size(), 1u);
  EXPECT_EQ(documents, 1);
  EXPECT_EQ(sheets, 2);
}

TEST_F(FirmListUiTest, TheSetIsOfferedForSavingOnceWhenTheProgramCloses) {
  MakeFirm("Beta", "5260250274", "");
  MakeFirm("Alfa", "1132853869", "");
  // With the program marked as started and the backup and exit questions off, the set's question
  // is the only one that closing may ask.
  TheAppState().started = 1;
  GetProgramSettings().remindBackup = 0;
  GetProgramSettings().confirmExit = 0;
  Frame();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  // Sorting is what marks the set as changed.
  list->OnCommand(kSortByNip);
  ScopedMsgBoxAnswers answers({IDYES});
  frame_->close();
  // Both the program's closing and the list window's own can ask, so exactly one question shows
  // that the first answer settled it.
  ASSERT_EQ(answers.asked().size(), 1u);
  EXPECT_EQ(answers.lastText(), "Zestaw firm został zmieniony. Czy go zapisać?");
  EXPECT_FALSE(kalder::testing::ReadFile(BuildUserFilePath("BSET", false)).empty());
}

// Checks three ways the list keeps in step: it refills for the chosen year, takes a new NIP from a
// message, and tells the other windows after an edit.
TEST_F(FirmListUiTest, TheListFollowsTheYearTheNipMessageAndTellsOtherWindows) {
  const std::int32_t alfa = MakeFirm("Alfa", "1132853869", "ALF", true);
  CMainFrame& frame = Frame();
  auto* other = new ListeningWindow;
  frame.MdiArea()->addSubWindow(other);
  other->show();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  CBrowser* grid = list->Browser();
  EXPECT_EQ(grid->GetCellText(1, 4), "księga");
  // The year list starts at 2010, so 2026 is at index 16.
  frame.YearList()->setCurrentIndex(2026 - 2010);
  frame.OnYearSelected();
  EXPECT_EQ(grid->GetCellText(1, 4), "ryczałt") << "the form of 2026";

  const std::string nipText = "113-285-38-69";
  // Only the address is sent, so nipText has to stay alive through both sends below.
  const auto nip = reinterpret_cast<qintptr>(&nipText);
  EXPECT_EQ(SendFrameMessage(list, CFirmaBroMDI::kMsgFirmNip, alfa, nip), 1);
  EXPECT_EQ(grid->GetCellText(1, 0), "113-285-38-69");
  // No firm has the ID 4444, yet the answer is still 1: it says that the message was understood,
  // not that a row changed.
  EXPECT_EQ(SendFrameMessage(list, CFirmaBroMDI::kMsgFirmNip, 4444, nip), 1);

  RegisterFirmOperation(firmop::kFirmSheet, [](FirmCall&) { return true; });
  // The sheet reports success, and the broadcast with the firm's ID must follow from that.
  list->OnCommand(kEdit);
  ASSERT_FALSE(other->heard.empty());
  EXPECT_EQ(std::get<0>(other->heard.back()), CFirmaBroMDI::kMsgFirmChanged);
  EXPECT_EQ(std::get<1>(other->heard.back()), alfa);
}

TEST_F(FirmListUiTest, TheClipboardCarriesACutFirmUnderItsOwnType) {
  MakeFirm("Alfa", "1132853869", "");
  Frame();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  // The text looks like a firm, but it is offered as plain text. What counts is the MIME type, not
  // the content.
  QApplication::clipboard()->setText(QStringLiteral("kalder-firm:0:1"));
  EXPECT_FALSE(list->IsCommandEnabled(kPasteRow)) << "plain text is not a firm";
  list->OnCommand(kCutRow);
  EXPECT_TRUE(list->Browser()->Set().Empty());
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QtFirmClipboard::kMimeType));
  EXPECT_TRUE(list->IsCommandEnabled(kPasteRow));
  list->OnCommand(kPasteRow);
  EXPECT_EQ(list->Browser()->Set().Count(), 1);
  // A cut firm can be pasted once; after that the clipboard no longer holds it.
  EXPECT_FALSE(list->IsCommandEnabled(kPasteRow));
}

TEST_F(FirmListUiTest, TheChooserReturnsTheRowEnterWasPressedOn) {
  {
    CFrmBroDlg empty;
    // Builds the dialog without running it, so the buttons can be checked while there are no firms
    // yet.
    ASSERT_TRUE(empty.PrepareDialog());
    EXPECT_FALSE(empty.Button(IDOK)->isEnabled());
    EXPECT_FALSE(empty.Button(CFrmBroDlg::IDC_FIND)->isEnabled());
    EXPECT_TRUE(empty.Button(IDCANCEL)->isEnabled());
  }
  MakeFirm("Alfa", "1132853869", "");
  MakeFirm("Beta", "5260250274", "");
  const std::int32_t gamma = MakeFirm("Gamma", "7740001454", "");
  CFrmBroDlg dlg;
  // Two steps down from the first row, Alfa, lead over Beta to Gamma, and Enter there must end the
  // dialog with OK.
  ScopedModalDriver driver({[](QDialog& d) {
    auto& chooser = dynamic_cast<CFrmBroDlg&>(d);
    chooser.Browser()->LineDown();
    chooser.Browser()->LineDown();
    kalder::testing::SendKey(chooser.Browser(), Qt::Key_Return);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  FirmRow chosen;
  // dlg is still alive here, which GetSelectedFirm needs for its rows.
  EXPECT_EQ(dlg.GetSelectedFirm(chosen).id, gamma);
  EXPECT_EQ(chosen.shortName, "Gamma");
}

// The ZUS settlement items of the list run the installed operations the
// whole way: the month asked (Enter takes the working month), the printout
// among the firm's produced files, the KEDU files where the user saves them.
TEST_F(FirmListUiTest, TheZusItemsPrintAndExportTheFirmsMonth) {
  const std::int32_t firm = MakeFirm("Alfa", "1132853869", "ALF");
  {
    // Named for ZUS: the settlement asks nothing of its payer.
    FirmRecord record;
    ASSERT_TRUE(record.Load(firm));
    record.zusShortName = "ALFA";
    ASSERT_TRUE(record.Save());
  }
  ParmsRec parms = PublicParmsRec(kPublicParms[5]);
  parms.min_podst_zdrow = Amt("4756,29");
  ASSERT_TRUE(parms.SaveForMonth(CMonth(2024, 1)));
  InstallZusSettlementCommands();
  // The month dialog starts from this month, so pressing Enter in it gives June 2024, the CZE.2024
  // expected in the title below.
  SetWorkMonth(2024, 6);
  Frame();
  CFirmaBroMDI* list = OpenList();
  ASSERT_NE(list, nullptr);
  kalder::testing::TempDir out;
  const auto enter = [](QDialog& d) {
    ASSERT_NE(dynamic_cast<CMonthSel*>(&d), nullptr);
    // The key goes to the focused control if that lies in the dialog, otherwise to the dialog
    // itself, since the focus may not have arrived yet.
    QWidget* focused = QApplication::focusWidget();
    kalder::testing::SendKey(focused && d.isAncestorOf(focused) ? focused : &d, Qt::Key_Return);
  };
  const auto save = [](const std::string& file) {
    // The file name is copied into the inner function, which runs only after save has returned.
    return [file](QDialog& d) {
      auto* files = dynamic_cast<QFileDialog*>(&d);
      ASSERT_NE(files, nullptr);
      files->selectFile(QString::fromStdString(file));
      d.accept();
    };
  };
  // Each case lists the dialogs to expect. The DRA print asks a month and is listed, the DRA
  // export asks a month and a file name, and the ZPA/ZFA export asks only a file name but is
  // listed.
  struct Case {
    int command;
    const char* file;  // saved under this name; null: printed
    bool asksMonth;
    bool listed;  // among the firm's produced files
  } cases[] = {{kDraPrint, nullptr, true, true},
               {kDraExport, "dra.xml", true, false},
               {kZpaZfaExport, "zpa.kdu", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(list->IsCommandEnabled(c.command));
    std::deque<ScopedModalDriver::Driver> drivers;
    if (c.asksMonth) drivers.push_back(enter);
    if (c.file) drivers.push_back(save(out.path() + "/" + c.file));
    // Counted before each command, because the cases add to the same firm's list.
    const std::size_t produced = ProducedFilesOf(0, firm).size();
    ScopedMsgBoxAnswers answers({IDNO});  // no look at the file made
    ScopedModalDriver driver(drivers);
    list->OnCommand(c.command);
    // All the dialogs foreseen were shown; the next line makes sure that no other came.
    EXPECT_EQ(driver.runs().size(), drivers.size());
    EXPECT_EQ(driver.unexpected(), 0);
    ASSERT_EQ(ProducedFilesOf(0, firm).size(), produced + (c.listed ? 1 : 0)) << answers.lastText();
    if (c.file) {
      EXPECT_TRUE(std::filesystem::exists(out.path() + "/" + c.file));
    } else {
      // rfind with position 0 tests the beginning of the title: 0 when it starts with the text,
      // npos otherwise.
      EXPECT_EQ(ProducedFilesOf(0, firm).front().title.rfind("ZUS DRA za CZE.2024", 0), 0u)
          << ProducedFilesOf(0, firm).front().title;
    }
  }
  // These handlers are global and would still be there for later tests.
  for (int id : {42251, 42252}) SetOwnerCommandHandler(id, {});
  SetEmployeeCommandHandler(eecmd::kZuaExport, {});
}

// Draws pictures for people to look at; the test itself checks only that each could be drawn and
// saved. The names carry Polish letters, so the pictures also show how those are rendered.
TEST_F(FirmListUiTest, GalleryOfTheFirmListTheChooserAndTheFindDialog) {
  MakeFirm("Biuro Rachunkowe Słoneczko", "5260250274", "SŁONECZKO", true, true);
  MakeFirm("Piekarnia Złoty Kłos", "1132853869", "KŁOS", false, true);
  MakeFirm("Jan Nowak Usługi Transportowe", "7740001454", "", true, false);
  MakeFirm("Żabka Handel Sp. z o.o.", "9512345678", "ŻABKA", true, true);
  // The main window is drawn once in scheme 0 and once in scheme 2, saved as light and dark; the
  // chooser and the find dialog follow in scheme 0 only.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString suffix = scheme == 2 ? QStringLiteral("-dark") : QStringLiteral("-light");
    CMainFrame& frame = Frame();
    CFirmaBroMDI* list = OpenList();
    ASSERT_NE(list, nullptr);
    list->showMaximized();
    QCoreApplication::processEvents();
    // Brings each button's enabled state up to date before the picture is taken.
    for (QAction* a : frame.ToolBar()->actions()) frame.UpdateCommandUi(a);
    EXPECT_TRUE(RenderToPng(&frame, GalleryPath("list" + suffix)));
    EXPECT_TRUE(kalder::testing::RenderWindowWithMenus(
                    frame, QStringLiteral("&Analizy"),
                    {QStringLiteral("Zestawienia VAT"), QStringLiteral("VAT-7,7K")})
                    .save(GalleryPath("list-menus" + suffix)));
    list->close();
    // The window must be gone before the next round changes the scheme and calls Frame again.
    frame_.reset();
  }
  SetColorScheme(0);
  CFrmBroDlg chooser;
  EXPECT_TRUE(RenderToPng(&chooser, GalleryPath("chooser")));
  FindObjDlg find(FindObjDlg::kFirmKind);
  EXPECT_TRUE(RenderToPng(&find, GalleryPath("find")));
}

}  // namespace
