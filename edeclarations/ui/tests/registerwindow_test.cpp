// The declaration register window over a fixture register, its opener with
// the fake gateway, and the bulk dialog's tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include "base/app/appcontext.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/dialogs/commandtarget.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/uiactions.h"
#include "baseui/ui/testing/uiapp.h"
#include "edeclarations/bulk/bulksearch.h"
#include "edeclarations/tests/fakegateway.h"
#include "edeclarations/tests/registerfixture.h"
#include "edeclarations/ui/bulkdlg.h"
#include "edeclarations/ui/edekui.h"
#include "edeclarations/ui/registerwindow.h"
#include "firms/firmcall.h"
#include "shell/firms/firmcommandids.h"
#include "shell/mainframe/commandids.h"
#include "shell/ui/mainframe/mainframe.h"

namespace {

using kalder::testing::ScopedModalDriver;
using namespace edekreg;

class RegisterWindowTest : public FakeGatewayTest {
 protected:
  RegisterWindowTest() {
    kalder::testing::EnsureApplication();
    static bool installed = false;
    if (!installed) {
      InstallEdeclarationsUi();
      installed = true;
    }
  }
  void SetUp() override {
    FakeGatewayTest::SetUp();
    frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame->Create());
    frame->resize(1100, 700);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    FakeGatewayTest::TearDown();
  }

  eDeklMDI* Open(std::uint8_t owner = 0, std::int32_t id = 7, long sub = 0) {
    FetchMissingUpos("Firma 7", "Firma 7", owner, id, sub);
    eDeklMDI* window = FindRegisterWindow(owner, id, sub);
    if (window) {
      window->resize(900, 400);
      QApplication::processEvents();
    }
    return window;
  }
  // The display row (1-based) whose symbol column reads symbol.
  static int RowOf(eDeklBro* b, const QString& symbol) {
    for (int r = 1; r <= b->GetFilled(); ++r)
      if (b->GetCellText(r, 0) == symbol) return r;
    return 0;
  }
  // Closes the window and lets it go (its last-seen time is stored).
  static void CloseWindow(eDeklMDI* window) {
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void Select(eDeklBro* b, int row) {
    b->SelectRowAt(GetListHeaderHeight() + (row - 1) * (GetListRowHeight() + 1) + 2);
  }

  std::unique_ptr<CMainFrame> frame;
};

TEST_F(RegisterWindowTest, MarkingsBoldRowsColumnsAndTheOrderKeepingTheRow) {
  const std::int64_t now = std::time(nullptr);
  struct Fixture {
    const char* symbol;
    int status, auth, marking;
    bool bold;
  } rows[] = {
      {"PIT-4R", 0, 0, 1, false},   {"VAT-8", 16, 0, 2, true},      {"VAT-9M", 24, 1, 3, false},
      {"VAT-12", 24, 3, 4, false},  {"VAT-27", 24, 0, 5, false},    {"VAT-UE", 2200, 0, 6, true},
      {"VAT-7", 3301, 2, 7, false}, {"JPK_V7M", 4401, 0, 8, false},
  };
  // Seen half an hour ago: rows changed since are bold.
  WriteLastSeen(7, now - 1800);
  int i = 0;
  for (const Fixture& f : rows) {
    RowSpec r;
    r.symbol = f.symbol;
    r.status = f.status;
    r.auth = f.auth;
    r.info = f.status >= 1000 ? "Odpowiedź bramki" : "";
    r.ref = f.status >= 1000 ? kRef : "";
    r.upo = f.status == 2200 ? kUpo : "";
    if (f.status == 3301) r.upo = "<Potwierdzenie/>";  // no longer waiting
    r.timeChanged = (f.bold ? now - 60 : now - 7200) + i++;
    InsertRow(false, 7, r);
  }
  RowSpec employee;
  employee.sub = "1F";
  InsertRow(false, 7, employee);
  eDeklMDI* window = Open();
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(ops.empty());
  eDeklBro* b = window->Browser();
  ASSERT_EQ(8, b->GetFilled());
  for (const Fixture& f : rows) {
    const int r = RowOf(b, QString::fromUtf8(f.symbol));
    ASSERT_GT(r, 0) << f.symbol;
    EXPECT_EQ(f.marking, b->GetCellMarking(r)) << f.symbol;
    EXPECT_EQ(f.bold, b->IsCellRowBold(r)) << f.symbol;
  }
  const int ue = RowOf(b, QStringLiteral("VAT-UE"));
  EXPECT_EQ(QStringLiteral("Odpowiedź bramki"), b->GetCellText(ue, 3));
  EXPECT_EQ(QStringLiteral("X"), b->GetCellText(ue, 4));
  EXPECT_EQ(QStringLiteral("kwalifikowany"), b->GetCellText(ue, 5));
  EXPECT_EQ(QStringLiteral("dane autoryzacyjne"), b->GetCellText(RowOf(b, "VAT-9M"), 5));
  EXPECT_EQ(QString(), b->GetCellText(RowOf(b, "VAT-8"), 5));
  // "Wysłano" keeps a layout id of its own.
  EXPECT_NE(std::string::npos, b->FormatLayout().find("8:"));
  EXPECT_NE(std::string::npos, b->FormatLayout().find("6:"));
  // The current row stays when the order changes.
  Select(b, RowOf(b, "VAT-27"));
  ASSERT_EQ("VAT-27", b->row().symbol);
  for (int order : {kOrderSymbol, kOrderStatus, kOrderPeriod, kOrderChange}) {
    window->OnCommand(order);
    EXPECT_EQ("VAT-27", b->row().symbol) << order;
    EXPECT_TRUE(window->IsCommandChecked(order));
  }
  window->OnCommand(kOrderSymbol);
  EXPECT_EQ(QStringLiteral("JPK_V7M"), b->GetCellText(1, 0));
  // Closing stores the time seen: nothing is bold afterwards.
  CloseWindow(window);
  eDeklMDI* again = Open();
  ASSERT_NE(nullptr, again);
  for (int r = 1; r <= again->Browser()->GetFilled(); ++r)
    EXPECT_FALSE(again->Browser()->IsCellRowBold(r)) << r;
}

TEST_F(RegisterWindowTest, CommandsFollowTheCurrentRow) {
  struct Case {
    int status, type, auth;
    std::string symbol;
    bool remove, fetch, signer, details, mistake, ready;
  } cases[] = {
      {0, 0, 0, "VAT-7", true, false, false, false, false, true},
      {24, 0, 1, "VAT-7", true, false, true, false, false, true},
      {32, 0, 0, "VAT-7", false, false, false, false, false, true},
      {48, 0, 0, "VAT-UE", false, false, false, false, false, true},
      {3300, 0, 0, "VAT-UE", false, true, true, true, true, false},
      {2200, 0, 0, "VAT-7", false, true, true, true, false, false},
      {4401, 0, 0, "VAT-7", true, false, true, true, false, false},
      // JPK rows ask the JPK gateways, which are not installed here.
      {3300, 1, 0, "JPK_V7M", false, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    RowSpec r;
    r.symbol = c.symbol;
    r.status = c.status;
    r.type = c.type;
    r.auth = c.auth;
    r.ref = c.status >= 1000 ? kRef : "";
    InsertRow(false, 7, r);
    eDeklMDI* window = Open();
    ASSERT_NE(nullptr, window);
    eDeklBro* b = window->Browser();
    b->ShowLast();
    const std::string what = c.symbol + " " + std::to_string(c.status);
    ASSERT_EQ(c.status, b->row().status) << what;
    EXPECT_EQ(c.remove, window->IsCommandEnabled(ID_LIST_DELETE)) << what;
    EXPECT_EQ(c.fetch, window->IsCommandEnabled(kFetch)) << what;
    EXPECT_EQ(c.signer, window->IsCommandEnabled(kSigner)) << what;
    EXPECT_EQ(c.details, window->IsCommandEnabled(kDetails)) << what;
    EXPECT_EQ(c.mistake, window->IsCommandEnabled(kStatusByMistake)) << what;
    EXPECT_EQ(c.ready, window->IsCommandEnabled(kStatusReady)) << what;
    EXPECT_EQ(c.type == 0, window->IsCommandEnabled(kOpen)) << what;
    EXPECT_TRUE(window->IsCommandEnabled(kOrderPeriod));
    CloseWindow(window);
  }
}

TEST_F(RegisterWindowTest, OpeningActivatingEmptyRegistersAndTheTestSwitch) {
  // An owner without rows: told, no window.
  FetchMissingUpos("Nowak Anna", "Nowak", 1, 3, 0);
  EXPECT_EQ(LoadStringId(65364), LastMessage());
  EXPECT_EQ(nullptr, FindRegisterWindow(1, 3, 0));
  RowSpec waiting;
  waiting.status = 3301;
  waiting.ref = kRef;
  const std::int32_t id = InsertRow(false, 7, waiting);
  replies = {{200, UpoReply(200, "Przetwarzanie dokumentu zakończone poprawnie", kUpo)}};
  // The firm list's command.
  FirmCall call;
  call.row.id = 7;
  call.shortName = "Firma 7";
  call.displayName = "F7";
  ASSERT_TRUE(CallFirmOperation(firmcmd::kDeclarationRegister, call));
  EXPECT_TRUE(IsFirmOperationRegistered(firmcmd::kEmployeesEdeclarations));
  EXPECT_TRUE(IsFirmOperationRegistered(firmcmd::kPartnerLink));
  eDeklMDI* window = Open();
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(std::vector<std::string>{"requestUPO"}, ops);
  EXPECT_EQ(2200, window->Browser()->row().status);
  EXPECT_EQ(QStringLiteral("Deklaracje - Firma 7"), QString::fromStdString(window->GetTitle()));
  // A second request only activates it: no gateway call, one window.
  RowSpec again = waiting;
  again.symbol = "VAT-8";
  InsertRow(false, 7, again);
  EXPECT_EQ(window, Open());
  EXPECT_EQ(1u, ops.size());
  EXPECT_EQ(1, static_cast<int>(frame->MdiArea()->subWindowList().size()));
  // While a register window is open the test switch does not change.
  const bool test = GetTestGateway();
  frame->OnCommand(cmd::kTestGateway);
  EXPECT_EQ(test, GetTestGateway());
  EXPECT_EQ(LoadStringId(65373), LastMessage());
  // A row written elsewhere (a send) is shown selected: messages 1246 and 1330.
  RowSpec sent;
  sent.symbol = "VAT-12";
  sent.status = 2200;
  const std::int32_t newRow = InsertRow(false, 7, sent);
  window->OnCommand(kOrderPeriod);
  Select(window->Browser(), 1);
  NotifyRegisterRow(EdekRegKey(0, 7, ""), newRow);
  EXPECT_EQ(newRow, window->Browser()->row().id);
  // Another sub key's window is not told.
  NotifyRegisterRow(EdekRegKey(0, 7, "1F"), id);
  EXPECT_EQ(newRow, window->Browser()->row().id);
}

TEST_F(RegisterWindowTest, StatusChangeAnnotationAndDeleteThroughTheWindow) {
  RowSpec filed;
  filed.status = 48;
  filed.timeSent = std::time(nullptr) - 86400 * 3;
  const std::int32_t a = InsertRow(false, 7, filed);
  RowSpec preparing;
  preparing.symbol = "VAT-8";
  preparing.status = 0;
  const std::int32_t b = InsertRow(false, 7, preparing);
  eDeklMDI* window = Open();
  ASSERT_NE(nullptr, window);
  eDeklBro* bro = window->Browser();
  window->OnCommand(kOrderSymbol);
  Select(bro, RowOf(bro, "VAT-7"));
  ASSERT_EQ(a, bro->row().id);
  // Notes: the day of filing of a row filed outside the program.
  ScopedModalDriver driver;
  driver.Push([](QDialog& d) {
    auto& notes = dynamic_cast<NotesDlg&>(d);
    EXPECT_TRUE(notes.dateEnabled);
    FindCtrlAs<QLineEdit>(&d, 5991)->setText(QStringLiteral("złożono w urzędzie"));
    dynamic_cast<CommandTarget&>(d).OnCommand(IDOK);
  });
  window->OnCommand(kNotes);
  EXPECT_EQ("złożono w urzędzie", StoredRow(false, 7, a).note);
  EXPECT_EQ(a, bro->row().id);
  EXPECT_EQ(QStringLiteral("złożono w urzędzie"), bro->GetCellText(RowOf(bro, "VAT-7"), 7));
  // "Gotowa (do podpisu)" for the prepared row: refilled on the changed row.
  Select(bro, RowOf(bro, "VAT-8"));
  window->OnCommand(kStatusReady);
  EXPECT_EQ(16, StoredRow(false, 7, b).status);
  EXPECT_EQ(b, bro->row().id);
  EXPECT_TRUE(window->IsCommandChecked(kStatusReady));
  // The filed row cannot be deleted; the ready one can.
  Select(bro, RowOf(bro, "VAT-7"));
  EXPECT_FALSE(window->IsCommandEnabled(ID_LIST_DELETE));
  Select(bro, RowOf(bro, "VAT-8"));
  answers = {IDYES};
  window->OnCommand(ID_LIST_DELETE);
  EXPECT_EQ(0, StoredRow(false, 7, b).id);
  EXPECT_EQ(1, bro->GetFilled());
  EXPECT_EQ(a, bro->row().id);
}

// Entries of one firm with an employee of two declarations, and an owner.
std::vector<BulkEntry> BulkSample() {
  std::vector<BulkEntry> out;
  auto add = [&](std::int32_t subject, const char* sub, std::int32_t row, const char* symbol) {
    BulkEntry e;
    e.subject = subject;
    e.sub = sub;
    e.rowId = row;
    e.symbol = symbol;
    e.firstDay = MakePackedDate(2024, 3, 1);
    e.lastDay = MakePackedDate(2024, 3, 31);
    e.flags = BulkEntry::kChecked;
    out.push_back(e);
  };
  add(7, "", 1, "VAT-7");
  add(7, "a", 2, "PIT-11");
  add(7, "a", 3, "PIT-40");
  add(MakeSubjectId(true, 3), "", 4, "PIT-36");
  return out;
}

class BulkDlgTest : public RegisterWindowTest {};

// A click on the check box of an item, as the mouse gives it.
void ClickCheckBox(QTreeWidget* tree, QTreeWidgetItem* item) {
  QStyleOptionViewItem opt;
  opt.initFrom(tree->viewport());
  opt.rect = tree->visualItemRect(item);
  opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                 QStyleOptionViewItem::HasDisplay;
  opt.decorationSize = tree->iconSize().isValid() ? tree->iconSize() : QSize(16, 16);
  opt.text = item->text(0);
  const QRect box =
      tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tree);
  const QPointF at = box.center();
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &e);
  }
}

TEST_F(BulkDlgTest, OneClickOrSpaceChangesOneMarkAndTheSearchDoesNotWrap) {
  std::vector<BulkEntry> entries = BulkSample();
  const SubjectNames names = {{"7", "Firma 7"}, {"10/7", "Kowalski Jan"}, {"*3", "Nowak Anna"}};
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    auto& dlg = dynamic_cast<BulkDlg&>(d);
    QTreeWidget* tree = dlg.Tree();
    EXPECT_EQ(QStringLiteral("Podpisz zaznaczone deklaracje"), dlg.windowTitle());
    EXPECT_EQ(QStringLiteral("4/4"), dlg.CounterText());
    // Few declarations: everything is expanded.
    for (int n = 0; n < dlg.Model().NodeCount(); ++n) {
      if (!dlg.Model().IsDeclaration(n)) {
        EXPECT_TRUE(dlg.ItemOf(n)->isExpanded()) << n;
      }
    }
    // The employee's first declaration: the employee, the firm and the root
    // become partly checked.
    ClickCheckBox(tree, dlg.ItemOf(4));
    EXPECT_EQ(QStringLiteral("3/4"), dlg.CounterText());
    EXPECT_EQ(Qt::Unchecked, dlg.ItemOf(4)->checkState(0));
    for (int n : {3, 1, 0}) EXPECT_EQ(Qt::PartiallyChecked, dlg.ItemOf(n)->checkState(0)) << n;
    EXPECT_EQ(QStringLiteral("(1/2) Kowalski Jan"), dlg.ItemOf(3)->text(0));
    EXPECT_FALSE(entries[1].checked());
    // Space on the firm checks everything below it.
    tree->setCurrentItem(dlg.ItemOf(1));
    kalder::testing::SendKey(tree, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(QStringLiteral("4/4"), dlg.CounterText());
    EXPECT_EQ(Qt::Checked, dlg.ItemOf(4)->checkState(0));
    // The root off: nothing checked, the run disabled.
    ClickCheckBox(tree, dlg.ItemOf(0));
    EXPECT_EQ(QStringLiteral("0/4"), dlg.CounterText());
    EXPECT_FALSE(FindCtrlAs<QPushButton>(&d, BulkDlg::kRunId)->isEnabled());
    ClickCheckBox(tree, dlg.ItemOf(0));
    EXPECT_TRUE(FindCtrlAs<QPushButton>(&d, BulkDlg::kRunId)->isEnabled());
    // The search goes down from the hit and stops at the end.
    dlg.FindText(QStringLiteral("pit"));
    EXPECT_EQ(dlg.ItemOf(4), tree->currentItem());
    auto* next = FindCtrlAs<QPushButton>(&d, BulkDlg::kSearchNextId);
    EXPECT_TRUE(next->isEnabled());
    dlg.FindNext();
    EXPECT_EQ(dlg.ItemOf(5), tree->currentItem());
    dlg.FindNext();
    EXPECT_EQ(dlg.ItemOf(7), tree->currentItem());
    dlg.FindNext();
    EXPECT_EQ(dlg.ItemOf(7), tree->currentItem());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ("Nie znaleziono zadanego tekstu", LastMessage());
    // Previewing a row that is no longer ready.
    tree->setCurrentItem(dlg.ItemOf(2));
    dlg.OnCommand(IDOK);
    EXPECT_EQ("Nie znaleziono deklaracji", LastMessage());
    // Leaving untouched marks does not ask.
    answers = {};
    dlg.OnCommand(IDCANCEL);
  });
  BulkDlg dlg(true, entries, names);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_NE("Zmieniłeś zaznaczenie. Czy na pewno chcesz przerwać?", LastMessage());
}

TEST_F(BulkDlgTest, LeavingAfterAChangeAsksAndManyDeclarationsOpenClosed) {
  std::vector<BulkEntry> entries;
  for (int i = 0; i < 300; ++i) {
    BulkEntry e = BulkSample()[static_cast<std::size_t>(i % 4)];
    e.subject = (i % 4 == 3) ? MakeSubjectId(true, i) : i;
    e.rowId = i + 1;
    entries.push_back(e);
  }
  ScopedModalDriver driver;
  driver.Push([&](QDialog& d) {
    auto& dlg = dynamic_cast<BulkDlg&>(d);
    EXPECT_FALSE(dlg.ItemOf(0)->isExpanded());
    dlg.ToggleNode(2);
    answers = {IDNO};
    dlg.OnCommand(IDCANCEL);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ("Zmieniłeś zaznaczenie. Czy na pewno chcesz przerwać?", LastMessage());
    answers = {IDYES};
    dlg.OnCommand(IDCANCEL);
  });
  BulkDlg dlg(false, entries, {});
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

}  // namespace
