// The program's main window with the list windows a bookkeeper opens, as
// the user opens them (the firm list's commands, the main menu): every menu
// of the main window and of each list window takes each accelerator once,
// Insert adds a row wherever a list adds one, and the windows left open come
// back at the next start without a question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <algorithm>
#include <map>
#include <set>

#include "base/app/workmonth.h"
#include "base/dates/clock.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/settings/machineini.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/testing/dialogaudit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "database/folder/databaseini.h"
#include "documents/window/docmenus.h"
#include "firmlist/firmmenu.h"
#include "firmlist/ui/firmlistwindow.h"
#include "firms/firmrecord.h"
#include "firms/firmstore.h"
#include "firms/ownerrecord.h"
#include "firms/ownerstore.h"
#include "firms/periods.h"
#include "firms/ui/firmsuiids.h"
#include "firms/ui/wslbro.h"
#include "shell/app/appstate.h"
#include "shell/app/moduleswitches.h"
#include "shell/firms/firmcommandids.h"
#include "shell/mainframe/commandids.h"
#include "shell/mainframe/mainmenu.h"
#include "shell/ui/mainframe/mainframe.h"
#include "shell/ui/tests/apptest.h"
#include "venmark/subsystems.h"

namespace mainwindow_test {

using kalder::testing::ScopedModalDriver;

// Enter on whatever a command asks (the month, the series), as the user
// takes what is proposed; a dialog Enter leaves open is cancelled.
ScopedModalDriver::Driver Accept() {
  return [](QDialog& d) {
    kalder::testing::SendKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
    if (d.isVisible()) d.done(IDCANCEL);
  };
}

std::deque<ScopedModalDriver::Driver> Accepting(int n) {
  std::deque<ScopedModalDriver::Driver> drivers;
  for (int i = 0; i < n; ++i) drivers.push_back(Accept());
  return drivers;
}

class MainWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    static const bool installed = (InstallSubsystems(), true);
    (void)installed;
    SetTodaySource([] { return CDate(2026, 12, 10); });
    folder_ = MakeDatabase();
    // Archived today: the closing asks nothing.
    ASSERT_TRUE(WriteFullBackupDate(folder_, GetToday().ToPacked()));
  }
  void TearDown() override {
    SetTodaySource(nullptr);
    AppTest::TearDown();
  }

  // A firm of the tax book settling VAT monthly.
  static std::int32_t MakeFirm() {
    FirmRecord firm;
    firm.SetShortName("Sklep Klawisz");
    firm.SetNip("7740001454");
    EXPECT_TRUE(CreateFirm(firm));
    VatPeriodEntry monthly;
    monthly.start = static_cast<std::uint16_t>(2024 * 12);
    monthly.kind = vatkind::kMonthly;
    EXPECT_TRUE(WriteVatPeriods(firm.id, &monthly, 1));
    return firm.id;
  }

  // The list windows open, by their titles.
  static std::multiset<std::string> Titles() {
    std::multiset<std::string> titles;
    for (CChildFrame* frame : GetChildFrames()) titles.insert(frame->GetTitle());
    return titles;
  }

  std::string folder_;
};

// The windows of the firm list's commands, the main menu and the owners
// window, opened.
enum class From { kMainMenu, kFirmList, kOwners };
struct Opened {
  const char* what;
  int command;
  From from;
  bool adds;  // Insert adds a row
};
const Opened kWindows[] = {
    {"Firmy", cmd::kFirms, From::kMainMenu, true},
    {"Dokumenty", firmcmd::kDocuments, From::kFirmList, true},
    {"Faktury", firmcmd::kInvoices, From::kFirmList, true},
    {"Środki trwałe", firmcmd::kFixedAssets, From::kFirmList, true},
    {"Wyposażenie", firmcmd::kEquipment, From::kFirmList, true},
    {"Pracownicy", firmcmd::kEmployees, From::kFirmList, true},
    {"Listy płac", firmcmd::kPayroll, From::kFirmList, true},
    {"Kontrahenci", firmcmd::kContractors, From::kFirmList, true},
    {"Dowody wewnętrzne", firmcmd::kInternalVouchers, From::kFirmList, true},
    {"Rachunki bankowe", firmcmd::kBankAccounts, From::kFirmList, true},
    {"OSS", firmcmd::kOssRegister, From::kFirmList, true},
    {"Właściciele", cmd::kOwners, From::kMainMenu, true},
    {"Osoby współpracujące", kCmdCooperating, From::kOwners, true},
    {"Pojazdy", kCmdVehicles, From::kOwners, true},
    {"Wydatki samochodowe", kCmdVehicleExpenses, From::kOwners, true},
    {"Źródła przychodów", cmd::kIncomeSources, From::kMainMenu, true},
    {"Banki", cmd::kBanks, From::kMainMenu, true},
    {"Urzędy skarbowe", cmd::kTaxOffices, From::kMainMenu, true},
};

TEST_F(MainWindowTest, EveryMenuTakesEachLetterOnceInsertAddsAndTheWindowsComeBack) {
  std::multiset<std::string> before;
  {
    ScopedMsgBoxAnswers answers;  // the first start's notice of a small screen
    CApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    const std::int32_t firm = MakeFirm();
    OwnerRecord someone;
    someone.SetSurname("Klawiszowa");
    someone.SetFirstName("Anna");
    ASSERT_TRUE(CreateOwner(someone));
    const std::int32_t owner = someone.id;
    (void)firm;
    std::map<const CChildFrame*, const Opened*> windows;
    for (const Opened& w : kWindows) {
      SCOPED_TRACE(w.what);
      ScopedModalDriver driver(Accepting(4));
      const OpenedFramesWatch watch;
      if (w.from == From::kFirmList) {
        CFirmaBroMDI* firms = GetFirmListWindow();
        ASSERT_NE(firms, nullptr);
        ActivateChildFrame(firms);
        firms->OnCommand(w.command);
      } else if (w.from == From::kOwners) {
        auto* owners = dynamic_cast<CWslBroMDI*>(FindChildFrame(CChildFrame::kOwners, "Wsl"));
        ASSERT_NE(owners, nullptr);
        ActivateChildFrame(owners);
        ASSERT_TRUE(owners->Browser()->SelectOwner(owner));
        owners->OnCommand(w.command);
      } else {
        frame->OnCommand(w.command);
      }
      QApplication::processEvents();
      const std::vector<CChildFrame*> opened = watch.Opened();
      ASSERT_EQ(opened.size(), 1u) << answers.lastText();
      windows[opened.front()] = &w;
    }
    // The menus, each window's while it is active.
    QStringList problems;
    for (const auto& [window, w] : windows) {
      ActivateChildFrame(const_cast<CChildFrame*>(window));
      QApplication::processEvents();
      problems << kalder::testing::MenuBarProblems(frame->menuBar(), QString::fromUtf8(w->what));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Insert adds: the dialog of a new row comes (or a word why not).
    for (const auto& [window, w] : windows) {
      if (!w->adds) continue;
      SCOPED_TRACE(w->what);
      ActivateChildFrame(const_cast<CChildFrame*>(window));
      QApplication::processEvents();
      ScopedModalDriver driver({[](QDialog& d) { d.done(IDCANCEL); }, [](QDialog& d) { d.done(IDCANCEL); }});
      const std::size_t told = answers.asked().size();
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      ASSERT_TRUE(window->isAncestorOf(focus)) << focus->metaObject()->className();
      kalder::testing::SendKey(focus, Qt::Key_Insert);
      QApplication::processEvents();
      EXPECT_TRUE(!driver.runs().empty() || answers.asked().size() > told) << "Insert did nothing";
    }
    before = Titles();
    EXPECT_TRUE(frame->close());
    app.ExitInstance();
  }
  // The next start opens them again, asking nothing.
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  CApp app;
  ASSERT_TRUE(app.InitInstance({}));
  QApplication::processEvents();
  EXPECT_EQ(Titles(), before);
  EXPECT_EQ(driver.runs().size(), 0u);
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
  app.ExitInstance();
}

// A window of the tab layout opens again only as the user could open it by
// hand now: not with its module switched off since, nor for a user without
// its right while logins are in force, nor past its question answered no
// (the invoices of a firm that was no VAT payer); "Polecenie:" runs only a
// main-menu command that opens a window, never another command of the
// number (a list window's, the frame's own).
TEST_F(MainWindowTest, ALayoutsWindowOpensOnlyAsTheUserCouldOpenItByHand) {
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  CApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame* frame = app.MainFrame();
  const QString firm = QString::number(MakeFirm());
  OwnerRecord someone;
  someone.SetSurname("Klawiszowa");
  someone.SetFirstName("Anna");
  ASSERT_TRUE(CreateOwner(someone));
  const QString owner = QString::number(someone.id);
  const ModuleSwitchSet all = ModuleSwitches;
  ModuleSwitchSet noBook = all, noInvoicing = all, noPayroll = all;
  noBook.bookkeeping = noInvoicing.invoicing = noPayroll.payroll = 0;
  const struct {
    QString name;
    const ModuleSwitchSet* without;  // with a module it needs off
    bool right;                      // it needs a right of the firm or owner
  } cases[] = {
      {"Faktury:" + firm + "::0:2026", &noInvoicing, true},
      {"OSS:" + firm + ":" + QString::number(2026 * 12 + 11), &noBook, true},
      {"Firma:" + QString::number(firmcmd::kFixedAssets) + ":" + firm, &noBook, true},
      {"Firma:" + QString::number(firmcmd::kEmployees) + ":" + firm, &noPayroll, true},
      {"Właściciel:" + QString::number(kCmdCooperating) + ":" + owner + ":2026:12", &noPayroll, true},
      {"Właściciel:" + QString::number(kCmdVehicles) + ":" + owner + ":2026:12", &noBook, true},
      {"Polecenie:" + QString::number(cmd::kBanks), nullptr, false},
  };
  const auto opens = [frame](const QString& name) {
    const OpenedFramesWatch watch;
    QWidget* window = frame->CreateDocumentWindow(name);
    QApplication::processEvents();
    const std::size_t opened = watch.Opened().size();
    frame->OnCommand(cmd::kCloseAll);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window != nullptr && opened == 1;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_TRUE(opens(c.name)) << answers.lastText();
    if (c.without) {
      ModuleSwitches = *c.without;
      EXPECT_FALSE(opens(c.name)) << "a module off";
      ModuleSwitches = all;
    }
    // Logins in force, a user holding no right.
    TheAppState().loginSecurity = 1;
    TheAppState().currentUser.userId = 7;
    EXPECT_EQ(opens(c.name), !c.right) << "no right";
    TheAppState().loginSecurity = 0;
    TheAppState().currentUser.userId = 0;
  }
  EXPECT_EQ(driver.runs().size(), 0u);

  // Before 2014 a firm that was no VAT payer is invoiced after a question.
  FirmRecord notVat;
  notVat.SetShortName("Bez VAT");
  ASSERT_TRUE(CreateFirm(notVat));
  SetWorkMonth(2013, 12);
  const std::size_t asked = answers.asked().size();
  answers.Push(IDCANCEL);
  EXPECT_FALSE(opens("Faktury:" + QString::number(notVat.id) + "::0:2013"));
  EXPECT_EQ(answers.asked().size(), asked + 1);
  SetWorkMonth(2026, 12);

  // Numbers of commands that open no window by themselves: the firm list's
  // deleting while it is active, the frame's "O programie", the firm list's
  // own (a window of its own name).
  frame->OnCommand(cmd::kFirms);
  CFirmaBroMDI* firms = GetFirmListWindow();
  ASSERT_NE(firms, nullptr);
  ActivateChildFrame(firms);
  const std::size_t before = answers.asked().size();
  for (const int id : {firmcmd::kDelete, firmcmd::kDeleteNoMenu, cmd::kAbout, cmd::kFirms}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(frame->CreateDocumentWindow("Polecenie:" + QString::number(id)), nullptr);
  }
  EXPECT_EQ(answers.asked().size(), before) << answers.lastText();
  EXPECT_EQ(driver.runs().size(), 0u);
  FirmRecord kept;
  EXPECT_TRUE(kept.Load(firm.toInt()));
  EXPECT_TRUE(frame->close());
  app.ExitInstance();
}

// The layout is its database's: another database folder holding a firm of
// the same number opens only the windows of no firm, owner or command (the
// firms, the owners).
TEST_F(MainWindowTest, ALayoutOpensItsFirmsWindowsOnlyInItsOwnDatabase) {
  const std::string other = MakeDatabase("Inna");
  ASSERT_TRUE(WriteFullBackupDate(other, GetToday().ToPacked()));
  std::int32_t otherFirm = 0;
  {
    ScopedMsgBoxAnswers answers;
    CApp app;
    ASSERT_TRUE(app.InitInstance({}));
    otherFirm = MakeFirm();
    EXPECT_TRUE(app.MainFrame()->close());
    app.ExitInstance();
  }
  std::multiset<std::string> plain;
  {
    SetMachineIniString("main", "database", folder_.c_str());
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver(Accepting(8));
    CApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.MainFrame();
    ASSERT_EQ(MakeFirm(), otherFirm) << "the same number, another firm";
    frame->OnCommand(cmd::kFirms);
    frame->OnCommand(cmd::kOwners);
    plain = Titles();
    ASSERT_EQ(plain.size(), 2u);
    frame->OnCommand(cmd::kBanks);
    CFirmaBroMDI* firms = GetFirmListWindow();
    ASSERT_NE(firms, nullptr);
    ActivateChildFrame(firms);
    firms->OnCommand(firmcmd::kFixedAssets);
    firms->OnCommand(firmcmd::kInvoices);
    QApplication::processEvents();
    ASSERT_EQ(Titles().size(), 5u) << answers.lastText();
    EXPECT_TRUE(frame->close());
    app.ExitInstance();
  }
  SetMachineIniString("main", "database", other.c_str());
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver;
  CApp app;
  ASSERT_TRUE(app.InitInstance({}));
  QApplication::processEvents();
  EXPECT_EQ(Titles(), plain);
  EXPECT_EQ(driver.runs().size(), 0u);
  EXPECT_TRUE(app.MainFrame()->close());
  app.ExitInstance();
}

// The same of the menus kept as data, every item of them, whatever the
// configuration shows: the main menu, the firm list's with every module,
// the documents window's of each register kind (and of either side of the
// month that changes its VAT registers).
template <class Node>
QStringList SameLettersIn(const std::vector<Node>& items, const QString& path) {
  QStringList problems;
  std::vector<std::pair<QKeySequence, QString>> seen;
  for (const Node& n : items) {
    const QString text = QString::fromStdString(n.text).section(QLatin1Char('\t'), 0, 0);
    if (!n.children.empty())
      problems << SameLettersIn(n.children, path + QStringLiteral(" ▸ ") + kalder::testing::PlainText(text));
    const QKeySequence key = QKeySequence::mnemonic(text);
    if (key.isEmpty()) continue;
    for (const auto& [other, otherText] : seen)
      if (other == key) problems << QStringLiteral("%1: %2 is both \"%3\" and \"%4\"").arg(path, key.toString(), otherText, text);
    seen.emplace_back(key, text);
  }
  return problems;
}

TEST(MenusAsData, EveryMenuTakesEachLetterOnce) {
  kalder::testing::EnsureApplication();
  QStringList problems = SameLettersIn(MainMenuDefinition(), QStringLiteral("menu główne"));
  const FirmMenuConditions all;  // every module on
  problems << SameLettersIn(BuildFirmMenu(all), QStringLiteral("Firmy"));
  for (int kind = 1; kind <= 4; ++kind)
    for (int monthIndex : {2014 * 12, 2026 * 12})
      problems << SameLettersIn(DocumentsMenu(kind, monthIndex),
                                QStringLiteral("Dokumenty %1 (%2)").arg(kind).arg(monthIndex / 12));
  EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

}  // namespace mainwindow_test
