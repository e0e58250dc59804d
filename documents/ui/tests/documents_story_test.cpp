// A month of documents driven through the windows as a user would: the firm
// list opens the month, the document dialog enters documents, one is edited
// and one deleted, the month is closed; payments, the report window's
// document service and the KSeF number's buttons.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>

#include "base/report/reportdocumentservice.h"
#include "baseui/ui/browser/browser.h"
#include "baseui/ui/controls/checkbox.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/dialoginput.h"
#include "baseui/ui/testing/uiactions.h"
#include "documents/closing/monthclosing.h"
#include "documents/lumpsum/lumpsumrates.h"
#include "documents/sums/monthsums.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/entryservices.h"
#include "documents/ui/payments/paymentdlgs.h"
#include "documents/ui/payments/paymentlist.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/window/docbrowser.h"
#include "shell/firms/firmcommandids.h"
#include "shell/firms/firmoperations.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
namespace dao = platform::dao;

namespace documents_story_test {

// Turns a decimal amount into the raw units of CAmount, 10000 to one. The half added with the sign
// of v makes the truncating cast round to the nearest unit, half away from zero: A(230) gives raw
// 2300000, and a product that lands a hair under a whole number in binary still reaches it.
CAmount A(double v) {
  return CAmount::FromRaw(static_cast<std::int64_t>(v * 10000.0 + (v < 0 ? -0.5 : 0.5)));
}

using kalder::testing::Choose;
using kalder::testing::Ctl;
using kalder::testing::Text;

// Goes through the amount control of the dialog, so the amounts the dialog derives follow it: a
// net of 1000 set here is what makes the VAT field read 230 in the first test.
void Amount(QWidget& d, int id, double v) { Ctl<CNumEdit>(d, id)->SetAmount(A(v)); }

void Day(QWidget& d, int day) { Ctl<CDayCombo>(d, 1057)->MoveTo(day); }

// A VAT sale of the net amount to the buyer, typed into the entry dialog.
void Sale(DocDlg& d, int day, const char* number, const char* nip, const char* buyer, double net) {
  // The command goes first, so that all the values below are put into the entry it sets up and not
  // into the one shown before it.
  d.OnCommand(33000);
  Day(d, day);
  Text(d, 1033, number);
  Text(d, 1134, nip);
  Text(d, 1709, buyer);
  Amount(d, 6213, net);
}

class DocumentsStoryTest : public DocUiTest {
 protected:
  // Googletest builds a new fixture for each test, so the installation is repeated before each
  // one.
  DocumentsStoryTest() { InstallDocumentsUi(); }

  // The documents window of the firm's March 2024, opened by the firm list.
  CFrmDocuments* OpenMonth(std::int32_t firmId) {
    // A null window is only recorded as a failure here, because the ASSERT macros need a function
    // returning void. The null is passed on, and callers must stop on it with ASSERT_NE before
    // they use the window.
    CFrmDocuments* window = OpenThroughFirmList(firmId, 2024, 3);
    EXPECT_NE(window, nullptr);
    if (window) {
      window->resize(1000, 600);
      window->show();
      // Lets the resize and show events be handled before a test sends its first command.
      QApplication::processEvents();
    }
    return window;
  }
};

// One story in which each stage builds on the one before: three documents are saved, one is
// edited, one is deleted and then the month is closed. The counts checked later depend on all the
// earlier steps, so a step added or removed changes the numbers expected after it.
TEST_F(DocumentsStoryTest, AMonthOfDocumentsEnteredEditedDeletedAndClosed) {
  const std::int32_t firm = MakeFirm("Sklep Alfa", "7740001454");
  CFrmDocuments* window = OpenMonth(firm);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->WindowCaption(), "MAR.2024, dokumenty Sklep Alfa");

  ScopedMsgBoxAnswers answers;
  {
    // The driver must exist before the command that opens the dialog. OnCommand(40980) does not
    // return until the modal dialog closes, so everything done in the dialog has to happen in this
    // function, which runs while the dialog is shown.
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& d = dynamic_cast<DocDlg&>(q);
      // A VAT sale.
      Sale(d, 5, "FV/1/2024", "5261040828", "Odbiorca S.A.", 1000);
      // The VAT was not typed: the dialog worked it out from the net, 23 % of 1000.
      EXPECT_EQ(Ctl<CNumEdit>(d, 6214)->GetAmount(), A(230));
      // When entering new documents, OK saves the document and leaves the dialog open for the next
      // one. The count of the series is therefore checked after each save, and the dialog is left
      // only by the IDCANCEL at the end.
      d.OnCommand(IDOK);
      EXPECT_EQ(d.Series()->Count(), 1);
      // A vehicle cost with half of its VAT deducted.
      d.OnCommand(33005);
      Day(d, 6);
      Text(d, 1033, "Z/7");
      Text(d, 1134, "5261040828");
      Text(d, 1709, "Stacja paliw");
      Amount(d, 6213, 1000);
      Ctl<CheckBox>(d, 1212)->click();
      Choose(d, 4888, QStringLiteral("50%"));
      // The book takes the net and the VAT that is not deducted: 1000 + 230 / 2 = 1115.
      EXPECT_EQ(Ctl<CNumEdit>(d, 1066)->GetAmount(), A(1115));
      d.OnCommand(IDOK);
      // A purchase in EUR.
      d.OnCommand(33002);
      Day(d, 10);
      Text(d, 1033, "INV-2024-31");
      Text(d, 1134, "DE123456789");
      Text(d, 1709, "Lieferant GmbH");
      // The currency is chosen before the amount, so the 100 is entered as EUR. No exchange rate
      // is typed; the saved record is later expected to hold kEurRate all the same.
      Choose(d, 8292, QStringLiteral("EUR"));
      Amount(d, 6213, 100);
      d.OnCommand(IDOK);
      // If a save was refused, the text of the last message box is printed with the failure and
      // tells why.
      EXPECT_EQ(d.Series()->Count(), 3) << answers.lastText();
      // Cancelling ends the dialog but does not take back what OK has saved, as the count of three
      // ledger rows below shows.
      d.OnCommand(IDCANCEL);
    }});
    window->OnCommand(40980);
    // All three documents went through a single dialog.
    EXPECT_EQ(driver.runs().size(), 1u);
  }
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger"), 3);
  // Numbered as the core numbers them: the book rows 1 to 3, the one sale
  // line 1, the two purchases in the register of other purchases.
  EXPECT_EQ(Scalar(firm, "SELECT MAX(reg_no) FROM pkpir"), 3);
  EXPECT_EQ(Scalar(firm, "SELECT MAX(RegNum) FROM SR"), 1);
  EXPECT_EQ(Scalar(firm, "SELECT MAX(RZ) FROM InputVAT"), 2);
  // The rows are expected in order of date: the sale of the 5th, the vehicle cost of the 6th and
  // the EUR purchase of the 10th. The steps with LineDown rely on it.
  window->Browser()->ShowFirst();
  ASSERT_TRUE(window->Browser()->HasRows());
  EXPECT_EQ(window->Browser()->Current().GetNumber(), "FV/1/2024");
  EXPECT_EQ(window->Browser()->Current().ord, 1);  // the number core of format "/"

  // The vehicle cost: mode 2 (50 %), the undeducted half in the book.
  window->Browser()->LineDown();
  const DocRecord vehicle = window->Browser()->Current();
  EXPECT_EQ(vehicle.GetVehicleMode(), 2);
  EXPECT_EQ(vehicle.bookAmount, A(1115));
  window->Browser()->LineDown();
  EXPECT_EQ(window->Browser()->Current().cy_code, "EUR");
  EXPECT_EQ(window->Browser()->Current().xrate, kEurRate);

  // Edit the sale's remarks.
  window->Browser()->ShowFirst();
  {
    ScopedModalDriver driver({[&](QDialog& q) {
      Text(q, 1008, "korekta");
      // In an edit, OK both saves and closes the dialog, so no IDCANCEL follows as it does after
      // new documents.
      dynamic_cast<DocDlg&>(q).OnCommand(IDOK);
    }});
    // The command edits the browser's current document, which is why ShowFirst put the sale there
    // first.
    window->OnCommand(40981);
  }
  window->Browser()->ShowFirst();
  EXPECT_EQ(window->Browser()->Current().remarks, "korekta");
  // An edit keeps the row of the document in the book, so the highest number is still 3.
  EXPECT_EQ(Scalar(firm, "SELECT MAX(reg_no) FROM pkpir"), 3);

  // Delete the EUR purchase.
  window->Browser()->ShowLast();
  // The answer is queued before the command, because the question is asked and answered while
  // OnCommand is still running.
  answers.Push(IDYES);
  window->OnCommand(40982);
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger"), 2);
  // The deleted document held the highest book number, 3, so the greatest one left is 2.
  EXPECT_EQ(Scalar(firm, "SELECT MAX(reg_no) FROM pkpir"), 2);

  // Close the month; a new document is refused.
  answers.Push(IDYES);
  window->OnCommand(32833);
  EXPECT_TRUE(window->IsClosed());
  EXPECT_EQ(window->WindowCaption(), "Zamknięty MAR.2024, dokumenty Sklep Alfa");
  {
    // A driver without functions expects no dialog. Its empty list of runs shows that the closed
    // month stops the command before the entry dialog opens, and not only when the document is
    // saved.
    ScopedModalDriver driver;
    window->OnCommand(40980);
    EXPECT_TRUE(driver.runs().empty());
  }
  EXPECT_EQ(answers.lastText(), "Miesiąc MAR.2024 jest zamknięty. Nie można dodawać dokumentów.");
}

// The keys the menu names and a double click open the current document:
// "Edycja... Ctrl+Enter" with either Enter key, and Insert adds one as the
// menu's Ctrl+D does.
TEST_F(DocumentsStoryTest, CtrlEnterADoubleClickAndInsertOpenTheEntry) {
  const std::int32_t firm = MakeFirm("Sklep Klawisze", "7740001454");
  CFrmDocuments* window = OpenMonth(firm);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers answers;
  {
    // One saved document gives the browser a row to open. Its number later tells an edit from a
    // new entry.
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& d = dynamic_cast<DocDlg&>(q);
      Sale(d, 5, "FV/7/2024", "5261040828", "Odbiorca S.A.", 100);
      d.OnCommand(IDOK);
      d.OnCommand(IDCANCEL);
    }});
    window->OnCommand(40980);
  }
  window->Browser()->ShowFirst();
  ASSERT_TRUE(window->Browser()->HasRows());
  CBrowser* browser = window->Browser();
  const auto doubleClick = [&] {
    QWidget* view = browser->viewport();
    // A point just below the list's header, so that the click lands on a row and not on a column
    // title.
    const QPointF at(40, GetListHeaderHeight() + 4);
    const QPointF global = view->mapToGlobal(at);
    // Qt delivers a double click as press, release, double click, release, and all four are sent
    // in that order. The buttons argument is the state after the event, so it holds the left
    // button for a press and none for a release.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The events go to the viewport, since that is the widget of a scroll area that receives the
    // mouse.
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
    QApplication::sendEvent(view, &twice);
    QApplication::sendEvent(view, &release);
  };
  const struct {
    const char* how;
    std::function<void()> act;
    bool edits;  // the document shown, else a new one
  } ways[] = {
      {"Ctrl+Enter", [&] { SendKey(browser, Qt::Key_Return, Qt::ControlModifier); }, true},
      {"Ctrl+Enter of the keypad",
       [&] { SendKey(browser, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier); }, true},
      {"a double click", doubleClick, true},
      {"Insert", [&] { SendKey(browser, Qt::Key_Insert); }, false},
      {"Ctrl+D", [&] { SendKey(browser, Qt::Key_D, Qt::ControlModifier); }, false},
  };
  // Each way gets its own driver, so the count of runs below belongs to that way alone.
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    QString number;
    ScopedModalDriver driver({[&](QDialog& q) {
      // The number is read while the dialog is up and compared after it has closed.
      number = Ctl<QLineEdit>(q, 1033)->text();
      // Closes without saving, so the next way again finds one document in the list.
      q.done(IDCANCEL);
    }});
    // The dialog of the previous way took the focus, and the keys must reach the browser.
    kalder::testing::FocusWidget(browser);
    w.act();
    QApplication::processEvents();
    // Exactly one dialog: the first press and release of a double click must not open one of their
    // own.
    EXPECT_EQ(driver.runs().size(), 1u);
    // The two ways that add a document must show an empty number, the other three the number of
    // the saved one.
    EXPECT_EQ(number.toStdString(), w.edits ? "FV/7/2024" : "");
  }
}

TEST_F(DocumentsStoryTest, ACashMethodSaleWithTwoPayments) {
  const std::int32_t firm = MakeFirm("Kasa Beta", "5261040828", true);
  CFrmDocuments* window = OpenMonth(firm);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers answers;
  // Makes the function that fills one payment dialog. It captures the amount and the day by value,
  // because the driver calls it long after pay has returned.
  auto pay = [](double amount, int day) {
    return [amount, day](QDialog& q) {
      Ctl<CDateCombo>(q, 2042)->SetDate(CDate(2024, 3, day));
      Ctl<CNumEdit>(q, 2043)->SetAmount(A(amount));
      dynamic_cast<PaymentExDlg&>(q).OnCommand(IDOK);
    };
  };
  // The functions are used in the order in which the dialogs open: the first serves the document
  // dialog, and the two from pay serve the payment dialogs that the AddPayment calls open on top
  // of it. A third payment would need a third function.
  ScopedModalDriver driver({[&](QDialog& q) {
                              auto& d = dynamic_cast<DocDlg&>(q);
                              Sale(d, 4, "FV/8/2024", "7740001454", "Odbiorca", 1000);
                              // The payments are entered only for a sale not marked as settled on
                              // time, so this is checked before the list is used.
                              ASSERT_FALSE(d.Data().p.settledOnTime);
                              Ctl<CPaymentListBoxEx>(d, 4187)->AddPayment();
                              Ctl<CPaymentListBoxEx>(d, 4187)->AddPayment();
                              // 600 + 630 = 1230, the whole gross of the sale: 1000 net and 230
                              // VAT.
                              EXPECT_EQ(Ctl<CPaymentListBoxEx>(d, 4187)->Sum(), A(1230));
                              d.OnCommand(IDOK);
                              EXPECT_EQ(d.Series()->Count(), 1) << answers.lastText();
                              d.OnCommand(IDCANCEL);
                            },
                            pay(600, 12), pay(630, 25)});
  window->OnCommand(40980);
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM doc_pay"), 2);
  // The VAT register takes the sale on each payment's date.
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM SR WHERE Mask = 2"), 2);
  // The two payments share out the gross without loss or repetition.
  EXPECT_EQ(Scalar(firm, "SELECT SUM(RegAmt) FROM SR"), 1230);
  EXPECT_EQ(Scalar(firm, "SELECT MAX(RegNum) FROM SR"), 2);
}

TEST_F(DocumentsStoryTest, AnEditSavedFirstOnAnotherWorkstationIsToldAndKeptForSavingAgain) {
  const std::int32_t firm = MakeFirm("Sklep Alfa", "7740001454");
  std::vector<std::unique_ptr<ReportDocument>> documents;
  // The document is posted straight through the report service, as the test is about the edit and
  // not the entry.
  auto cost = std::make_unique<DocRecord>();
  cost->Init(regkind::kBook, MakePackedDate(2024, 3, 11), 1);
  cost->group = 4;
  cost->subKind = 3;
  cost->bookAmount = cost->totalAmount = A(100);
  cost->SetNumber("R/1");
  cost->SetContractorName("Dostawca");
  documents.push_back(std::move(cost));
  ASSERT_TRUE(GetReportDocumentService()->PostDocuments(firm, regkind::kBook, documents));
  CFrmDocuments* window = OpenMonth(firm);
  ASSERT_NE(window, nullptr);
  window->Browser()->ShowFirst();

  ScopedMsgBoxAnswers answers;
  // Set inside the dialog and checked after the window's command has returned, when the dialog can
  // no longer be asked.
  bool keptOpen = false;
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& d = dynamic_cast<DocDlg&>(q);
    auto* remarks = Ctl<QLineEdit>(d, 1008);
    // The remark is typed with the focus in the field, as a user would, so that the dialog holds
    // an unsaved change when the other one arrives.
    kalder::testing::FocusWidget(remarks);
    kalder::testing::TypeText(remarks, QStringLiteral("moja uwaga"));
    // Meanwhile another workstation saves the same document.
    {
      // A second connection to the same database plays the other workstation. The block ends its
      // life before OK is pressed.
      dao::CdbDatabase other = GetDbEngine().OpenDatabase(GetFirmDatabasePath(firm));
      // The update needs no WHERE, because the firm has one document only.
      other.Execute("UPDATE Ledger SET name = 'Inny Dostawca'", dao::dbFailOnError);
    }
    d.OnCommand(IDOK);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.lastText(),
              "Nie zapisano zmian, bo w międzyczasie te same dane zmieniono na innym "
              "stanowisku.\nMożesz zapisać je ponownie.");
    // The refused save must leave the dialog running, with no result set and the typed remark
    // still in its field.
    keptOpen = d.isVisible() && d.result() == 0 && remarks->text() == QStringLiteral("moja uwaga");
    // The first OK wrote nothing: the other workstation's name is still in the ledger.
    EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger WHERE name = 'Inny Dostawca'"), 1);
    // Confirmed again, the entry is saved over the other change.
    d.OnCommand(IDOK);
  }});
  window->OnCommand(40981);
  ASSERT_EQ(driver.runs().size(), 1u);
  EXPECT_TRUE(keptOpen);
  // Still one message, so the second OK was accepted without another warning.
  EXPECT_EQ(answers.asked().size(), 1u) << answers.lastText();
  window->Browser()->ShowFirst();
  EXPECT_EQ(window->Browser()->Current().remarks, "moja uwaga");
  // The second save writes the contractor as the dialog held it, not only the changed remark, so
  // "Inny Dostawca" is replaced by "Dostawca".
  EXPECT_EQ(window->Browser()->Current().GetContractorName(), "Dostawca");
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger WHERE name = 'Inny Dostawca'"), 0);
}

// A lump-sum sale of 10.03.2021 prepared at 14 %, a rate of the lump-sum act
// only from 2022: the entry shows no rate of 2021 chosen and saves nothing
// until one is (it was saved at 3 % unasked); the 3 % chosen, 10 000,00 are
// booked at 3 %.
TEST_F(DocumentsStoryTest, ASaleWithoutARateOfItsYearIsNotEntered) {
  const std::int32_t firm = MakeFirm("Usługi Delta", "7740001454");
  DocRecord sale;
  sale.Init(regkind::kLumpSum, MakePackedDate(2021, 3, 10), 7);
  sale.SetNumber("R/1");
  sale.bookAmount = sale.totalAmount = A(10000);
  ScopedMsgBoxAnswers answers;
  std::string told;
  bool keptOpen = false;
  // Two attempts in one dialog: the first OK has to be refused with the ledger still empty, the
  // second follows the choice of a rate.
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& d = dynamic_cast<DocDlg&>(q);
    d.OnCommand(IDOK);
    told = answers.lastText();
    keptOpen = d.isVisible();
    EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger"), 0);
    Choose(d, 1042, QStringLiteral("3%"));
    d.OnCommand(IDOK);
  }});
  // PostDocument opens the dialog itself and returns after it closes. True is expected because the
  // second OK saves the sale.
  EXPECT_TRUE(PostDocument(firm, regkind::kLumpSum, sale, nullptr));
  EXPECT_EQ(told,
            "Dokument nr R/1 z dnia " + FormatPackedDate(sale.DocDate, true) +
                " nie ma stawki ryczałtu (stawki roku 2021: 2%, 3%, 5,5%, 8,5%, 8,5% / 12,5%, 10%, "
                "15%, 17%).\nDokument nie został zapisany.");
  EXPECT_TRUE(keptOpen);
  // The sums cover the months 3 to 3 of 2021, and the element is picked by the month's number, not
  // by a position counted from zero.
  MonthSumsArray sums(firm, 2021, 3, 3);
  ASSERT_TRUE(sums.Compute(false));
  EXPECT_EQ(sums[3].IncomeAt(RatePositionOfCode(1)), A(10000));
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger"), 1);
}

TEST_F(DocumentsStoryTest, TheReportWindowOpensADocumentAndPostsThree) {
  const std::int32_t firm = MakeFirm("Raport Gamma", "7740001454");
  ReportDocumentService* service = GetReportDocumentService();
  ASSERT_NE(service, nullptr);
  std::vector<std::unique_ptr<ReportDocument>> documents;
  // Three costs, of the 11th, 12th and 13th, for 100, 200 and 300, numbered R/1 to R/3.
  for (int i = 1; i <= 3; ++i) {
    auto r = std::make_unique<DocRecord>();
    r->Init(regkind::kBook, MakePackedDate(2024, 3, 10 + i), 1);
    r->group = 4;
    r->subKind = 3;
    r->bookAmount = r->totalAmount = A(100 * i);
    r->SetNumber("R/" + std::to_string(i));
    r->SetDescription("koszt z raportu");
    documents.push_back(std::move(r));
  }
  // No driver exists yet, so the posting must save all three without opening a dialog.
  EXPECT_TRUE(service->PostDocuments(firm, regkind::kBook, documents));
  EXPECT_EQ(Scalar(firm, "SELECT COUNT(*) FROM Ledger"), 3);
  EXPECT_EQ(Scalar(firm, "SELECT MAX(reg_no) FROM pkpir"), 3);

  // The lowest ID is taken for the first document posted; the dialog confirms it by showing R/1.
  const std::int64_t id = Scalar(firm, "SELECT MIN(ID) FROM Ledger");
  std::unique_ptr<ReportDocument> saved;
  ScopedModalDriver driver({[&](QDialog& q) {
    EXPECT_EQ(Ctl<QLineEdit>(q, 1033)->text(), QStringLiteral("R/1"));
    Text(q, 1008, "z raportu");
    dynamic_cast<DocDlg&>(q).OnCommand(IDOK);
  }});
  // The call returns after the dialog closes and hands back the document as saved, through the
  // last argument. The caller owns that record.
  EXPECT_EQ(service->EditDocument(firm, static_cast<long>(id), regkind::kBook, 0, 1, &saved),
            ReportDocumentService::EditResult::Saved);
  ASSERT_NE(saved, nullptr);
  // The cast to a reference throws if the service returned another type of document.
  EXPECT_EQ(dynamic_cast<DocRecord&>(*saved).remarks, "z raportu");
}

TEST_F(DocumentsStoryTest, KsefButtonsTellWhatStopsThem) {
  const std::int32_t firm = MakeFirm("Ksef Delta", "77400014");  // a NIP of 8 digits
  std::string readToken = "";
  bool environmentChanged = false;
  int fetched = 0;
  KsefDocumentService service;
  // The functions of the service hold the local variables by reference. The test can therefore
  // change the token or the flag while a dialog is open and the next press of a button sees it.
  // For the same reason the service has to be taken out before the test ends.
  service.readReadingToken = [&](std::int32_t, FirmRecord& f) {
    f.token1 = readToken;
    return environmentChanged;
  };
  service.fetchInvoice = [&](const std::string&, int, const std::string&, const std::string&) {
    // Counts the fetches, so that a command stopped early can be told from one that reached the
    // client.
    ++fetched;
    return std::string("<Faktura/>");
  };
  service.showHtml = [](const std::string&) {};
  SetKsefDocumentService(service);
  CFrmDocuments* window = OpenMonth(firm);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& q) {
    auto& d = dynamic_cast<DocDlg&>(q);
    d.OnCommand(33013);
    Text(d, 8538, "7740001454-2024030");
    // The button stays hidden until the number is complete. isVisibleTo asks about the button's
    // own state in the dialog, whether or not the dialog is on screen.
    EXPECT_FALSE(Ctl<QPushButton>(d, 8541)->isVisibleTo(&d));
    Text(d, 8538, "7740001454-20240307-0100001AF629-25");
    EXPECT_TRUE(Ctl<QPushButton>(d, 8541)->isVisibleTo(&d));
    d.OnCommand(8539);
    EXPECT_EQ(answers.lastText(), "Niepoprawny NIP firmy");
    environmentChanged = true;
    // The firm's NIP is still wrong, yet no new message may appear: true from readReadingToken
    // ends the command before the NIP is complained about.
    const std::size_t asked = answers.asked().size();
    d.OnCommand(8539);
    EXPECT_EQ(answers.asked().size(), asked);  // the client told the user
    EXPECT_EQ(fetched, 0);
    d.OnCommand(IDCANCEL);
  }});
  window->OnCommand(40980);
  // Taken out before the second firm is made and put back after it.
  SetKsefDocumentService({});

  const std::int32_t second = MakeFirm("Ksef Epsilon", "7740001454");
  SetKsefDocumentService(service);
  // Back to false, otherwise the commands below would end silently as the last one did.
  environmentChanged = false;
  CFrmDocuments* other = OpenMonth(second);
  ASSERT_NE(other, nullptr);
  ScopedModalDriver driver2({[&](QDialog& q) {
    auto& d = dynamic_cast<DocDlg&>(q);
    Text(d, 8538, "7740001454-20240307-0100001AF629-25");
    d.OnCommand(8540);
    EXPECT_EQ(answers.lastText(), "Firma nie ma przypisanego tokena do przeglądania faktur\nToken wpisuje się w danych firmy: Firmy ▸ Edycja... ▸ Identyfikacja ▸ KSeF: token księgowości ▸ Token.");
    // The token is set with the dialog still open. The next command must read it again, and goes
    // on to the one fetch expected.
    readToken = "token";
    d.OnCommand(8539);
    EXPECT_EQ(fetched, 1);
    d.OnCommand(IDCANCEL);
  }});
  answers.Push(IDNO);
  other->OnCommand(40980);
  // The service refers to variables of this test, so it must not outlive them.
  SetKsefDocumentService({});
}

}  // namespace documents_story_test
