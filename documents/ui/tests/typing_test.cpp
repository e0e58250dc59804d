// The document dialog typed as a person types it: a click into a field, the
// keys one by one, Tab to leave and Enter to save.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <chrono>
#include <memory>
#include <thread>

#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/daycombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/dialoginput.h"
#include "baseui/ui/testing/uiactions.h"
#include "documents/sums/monthsums.h"
#include "documents/ui/documentsui.h"
#include "documents/ui/entry/docdlg.h"
#include "documents/ui/entry/stryczcombo.h"
#include "documents/ui/posting/docposting.h"
#include "documents/ui/tests/docuitest.h"
#include "documents/ui/vouchers/dwdialogs.h"
#include "documents/ui/vouchers/dwwindow.h"
#include "documents/ui/window/docbrowser.h"

using kalder::testing::Ctl;
using kalder::testing::PressTab;
using kalder::testing::FocusWidget;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeInto;
using kalder::testing::TypeText;

namespace typing_test {

CAmount A(std::int64_t whole, std::int64_t hundredths = 0) {
  return CAmount::FromParts(whole, hundredths * 100);
}

class DocTypingTest : public DocUiTest {
 protected:
  DocTypingTest() { InstallDocumentsUi(); }

  // The dialog of a new document of the month, as "Nowy..." opens it.
  static std::unique_ptr<DocDlg> NewDocumentDialog(const DocumentMonth& month) {
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 20), 1);
    auto dlg = std::make_unique<DocDlg>(month.context, nullptr, 0, 0);
    dlg->SetMode(DocDlgMode::NewDocuments);
    dlg->SetRememberedCommand(33000);
    dlg->LoadDocument(r, {}, {});
    return dlg;
  }
};

TEST_F(DocTypingTest, AmountsTypedKeyByKeyFillTheVatRowAndEnterSavesTheDocument) {
  const struct {
    const char* keys;
    bool editGross;
    CAmount net, vat, gross;
  } cases[] = {
      {"750", false, A(750), A(172, 50), A(922, 50)},
      {"8000", false, A(8000), A(1840), A(9840)},
      {"12,5", false, A(12, 50), A(2, 88), A(15, 38)},
      {"1 234,56", false, A(1234, 56), A(283, 95), A(1518, 51)},
      {"7x5", false, A(75), A(17, 25), A(92, 25)},
      {"123", true, A(100), A(23), A(123)},
      {"100", true, A(81, 30), A(18, 70), A(100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::int32_t firm = MakeFirm(std::string("Pisanie ") + c.keys, "7740001454");
    TheAppState().settings.editGross = c.editGross ? 1 : 0;
    CFrmDocuments* window = OpenThroughFirmList(firm, 2024, 3);
    ASSERT_NE(window, nullptr);
    window->show();
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver(
        {[&](QDialog& q) {
          auto& d = dynamic_cast<DocDlg&>(q);
          d.OnCommand(33000);  // a sale, chosen in the posting menu
          TypeInto(d, 1057, "");
          SendKey(&d, Qt::Key_End);
          SendKey(&d, Qt::Key_Home, Qt::ShiftModifier);
          TypeText(&d, QStringLiteral("5"));
          EXPECT_EQ(Ctl<CDayCombo>(d, 1057)->GetDay(), 5);
          EXPECT_EQ(Ctl<CDateCombo>(d, 4194)->GetDate(), CDate(2024, 3, 5))
              << "the issue date follows the event day";
          TypeInto(d, 1033, "FV/1/2024");
          TypeInto(d, 1134, "5261040828");
          TypeInto(d, 1709, "Odbiorca S.A.");
          const int typed = c.editGross ? 6215 : 6213;
          TypeInto(d, typed, c.keys);
          EXPECT_EQ(Ctl<CNumEdit>(d, 6213)->GetAmount(), c.net);
          EXPECT_EQ(Ctl<CNumEdit>(d, 6214)->GetAmount(), c.vat);
          EXPECT_EQ(Ctl<CNumEdit>(d, 6215)->GetAmount(), c.gross);
          EXPECT_EQ(Ctl<CNumEdit>(d, 6273)->GetAmount(), c.gross) << "the gross total follows";
          PressTab(&d);
          EXPECT_FALSE(FindCtrl(&d, typed)->hasFocus());
          EXPECT_EQ(Ctl<CNumEdit>(d, typed)->GetDisplayText(),
                    QString::fromStdString(
                        (c.editGross ? c.gross : c.net).FormatEx(true, 2, true, false, true)))
              << "leaving settles the field";
          SendKey(&d, Qt::Key_Return);
          ASSERT_EQ(d.Series()->Count(), 1) << answers.lastText();
          d.OnCommand(IDCANCEL);
        }},
        5000);
    window->OnCommand(40980);
    EXPECT_EQ(driver.timeouts(), 0);
    window->Browser()->ShowFirst();
    ASSERT_TRUE(window->Browser()->HasRows());
    EXPECT_EQ(window->Browser()->Current().GrossTotal(), c.gross);
  }
}

// The KSeF marker beside the KSeF number, typed as a person types: a number
// typed leaves the marker off (the number says it all), the number erased
// with Ctrl+A and Backspace brings it back, its letters choose among the
// markers and a later letter chooses again; the document keeps what was
// chosen and opens with it.
TEST_F(DocTypingTest, TheKsefMarkerIsChosenByItsKeysBesideTheNumber) {
  const char* const kNumber = "7740001454-20240305-0100001AF629-1F";
  const struct {
    const char* name;
    bool numberKept;
    const char* markKeys;  // typed into the marker's field when it takes them
    std::uint8_t mark;
    int shown;  // the marker's item when the document opens again
  } cases[] = {
      {"an offline invoice, retyped", false, "DO", ksefmark::kOFF, 1},
      {"another document", false, "D", ksefmark::kDI, 3},
      {"a number", true, "", ksefmark::kByKind, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t firm = MakeFirm(std::string("Znacznik ") + c.name, "7740001454");
    CFrmDocuments* window = OpenThroughFirmList(firm, 2024, 3);
    ASSERT_NE(window, nullptr);
    window->show();
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver(
        {[&](QDialog& q) {
          auto& d = dynamic_cast<DocDlg&>(q);
          d.OnCommand(33000);
          TypeInto(d, 1033, "FV/2/2024");
          TypeInto(d, 1134, "5261040828");
          TypeInto(d, 1709, "Odbiorca S.A.");
          TypeInto(d, 6213, "100");
          auto* mark = Ctl<QComboBox>(d, 8542);
          ASSERT_NE(mark, nullptr);
          EXPECT_TRUE(mark->isVisibleTo(&d));
          TypeInto(d, 8538, kNumber);
          EXPECT_FALSE(mark->isEnabled()) << "a number says it all";
          if (!c.numberKept) {
            SendKey(&d, Qt::Key_A, Qt::ControlModifier);
            SendKey(&d, Qt::Key_Backspace);
            EXPECT_TRUE(Ctl<QLineEdit>(d, 8538)->text().isEmpty());
            EXPECT_TRUE(mark->isEnabled());
            FocusWidget(mark);
            // A letter after a pause chooses anew (within the pause it would
            // go on the search begun).
            for (const char* key = c.markKeys; *key; ++key) {
              if (key != c.markKeys)
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(QApplication::keyboardInputInterval() + 50));
              TypeText(mark, QString(QChar::fromLatin1(*key)));
            }
          }
          EXPECT_EQ(mark->currentIndex(), c.shown);
          PressTab(&d);
          SendKey(&d, Qt::Key_Return);
          ASSERT_EQ(d.Series()->Count(), 1) << answers.lastText();
          d.OnCommand(IDCANCEL);
        }},
        5000);
    window->OnCommand(40980);
    EXPECT_EQ(driver.timeouts(), 0);
    window->Browser()->ShowFirst();
    ASSERT_TRUE(window->Browser()->HasRows());
    const DocRecord saved = window->Browser()->Current();
    EXPECT_EQ(saved.ksefMark, c.mark);
    EXPECT_EQ(saved.ref, c.numberKept ? kNumber : "");
    int shown = -1;
    ScopedModalDriver reopened({[&](QDialog& q) {
      shown = Ctl<QComboBox>(q, 8542)->currentIndex();
      dynamic_cast<DocDlg&>(q).OnCommand(IDCANCEL);
    }});
    window->OnCommand(40981);
    EXPECT_EQ(shown, c.shown);
  }
}

// A lump-sum firm's revenue at 2 % (the lump-sum act's art. 12 ust. 1, from
// 2016) typed as a person types it: the rate combo of 2025 lists "2%" first,
// the key "2" chooses it and the document is kept at code 9; the combo of
// 2015 has no such rate, and the key "2" finds its "20%" (code 5).
TEST_F(DocTypingTest, ALumpSumRevenueAtTwoPercentIsChosenByItsKey) {
  const struct {
    int year;
    int count;
    const char* first;
    std::uint8_t saved;
    int position;  // of the saved code in the month sums
  } cases[] = {{2025, 10, "2%", 9, 9}, {2015, 6, "3%", 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    const std::int32_t firm = MakeFirm("Gospodarstwo " + std::to_string(c.year), "7740001454");
    DocumentMonth month;
    ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kLumpSum, c.year, 3, month));
    DbRef ref;
    OpenFirmDatabase(ref, firm);
    DocTables t;
    t.Open(*ref.GetDatabase());
    ScopedMsgBoxAnswers answers;
    int remembered = 0;
    ScopedModalDriver driver(
        {[&](QDialog& q) {
          auto& d = dynamic_cast<DocDlg&>(q);
          d.OnCommand(33006);  // "Zapis do ewidencji przychodów"
          TypeInto(d, 1033, "R/1");
          TypeInto(d, 1066, "50000");
          auto* rate = Ctl<StRyczCombo>(d, 1042);
          ASSERT_NE(rate, nullptr);
          ASSERT_EQ(rate->count(), c.count);
          EXPECT_EQ(rate->itemText(0), QString::fromUtf8(c.first));
          EXPECT_EQ(rate->SelectedRate(), 1);
          rate->setFocus();
          TypeText(rate, QStringLiteral("2"));
          EXPECT_EQ(rate->SelectedRate(), c.saved);
          PressTab(&d);
          SendKey(&d, Qt::Key_Return);
          ASSERT_NE(d.Series(), nullptr) << answers.lastText();
          ASSERT_EQ(d.Series()->Count(), 1) << answers.lastText();
          d.OnCommand(IDCANCEL);  // the series is saved
        }},
        5000);
    RunDocumentDialog(month, t, DocumentDialogMode::New, nullptr, false, remembered, nullptr);
    t.Close();
    EXPECT_EQ(driver.timeouts(), 0);
    MonthSumsArray sums(firm, c.year, 3, 3);
    ASSERT_TRUE(sums.Compute(false));
    EXPECT_EQ(sums[3].IncomeAt(c.position), A(50000));
    if (c.position != 9) {
      EXPECT_EQ(sums[3].IncomeAt(9), CAmount());
    }
  }
}

// The posting menu a new document opens with waits until the dialog is
// active: a menu open when the window manager activates the dialog keeps the
// activation from it, and then no field of the dialog takes a key.
TEST_F(DocTypingTest, ThePostingMenuOfANewDocumentWaitsForTheDialogToBeActive) {
  const std::int32_t firm = MakeFirm("Menu", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
  const std::unique_ptr<DocDlg> opened = NewDocumentDialog(month);
  DocDlg& dlg = *opened;
  dlg.SetOpenMenuAtStart(true);
  ASSERT_TRUE(dlg.PrepareDialog());
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu before the dialog is active";
  dlg.show();
  for (int i = 0; i < 20 && !QApplication::activePopupWidget(); ++i) QApplication::processEvents();
  EXPECT_TRUE(dlg.isActiveWindow());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the menu opens once the dialog is active";
  EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Do księgi &i rejestru VAT"));
  SendKey(menu, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(FindCtrl(&dlg, 1057)->isAncestorOf(QApplication::focusWidget()))
      << "the event day takes the keys";
  dlg.hide();
}

// Digits typed straight after the kind is chosen in the posting menu the
// dialog opens with make the event day, in the tax book and in the lump-sum
// record alike: the day the dialog holds is typed over, as when a document
// is edited.
TEST_F(DocTypingTest, DigitsAfterThePostingMenuMakeTheEventDay) {
  for (const int kind : {regkind::kBookVat, regkind::kLumpSum}) {
    SCOPED_TRACE(kind);
    const std::int32_t firm = MakeFirm("Dzień " + std::to_string(kind), "7740001454");
    DocumentMonth month;
    ASSERT_TRUE(LoadDocumentMonth(firm, kind, 2024, 3, month));
    DocRecord r;
    r.Init(kind, MakePackedDate(2024, 3, 10), 1);
    DocDlg dlg(month.context, nullptr, 0, 0);
    dlg.SetMode(DocDlgMode::NewDocuments);
    dlg.LoadDocument(r, {}, {});
    dlg.SetOpenMenuAtStart(true);
    ASSERT_TRUE(dlg.PrepareDialog());
    dlg.show();
    for (int i = 0; i < 20 && !QApplication::activePopupWidget(); ++i) QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The first kind of the menu, chosen with the keyboard.
    for (;;) {
      QAction* first = nullptr;
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled()) {
          first = a;
          break;
        }
      ASSERT_NE(first, nullptr);
      menu->setActiveAction(first);
      if (!first->menu()) break;
      SendKey(menu, Qt::Key_Right);
      QApplication::processEvents();
      menu = first->menu();
    }
    SendKey(menu, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Ctl<CDayCombo>(dlg, 1057)->GetDay(), 10);
    TypeText(&dlg, QStringLiteral("15"));
    EXPECT_EQ(Ctl<CDayCombo>(dlg, 1057)->GetDay(), 15);
    EXPECT_EQ(Ctl<CDayCombo>(dlg, 1057)->currentText().toStdString(), "15");
    dlg.hide();
  }
}

// On a screen too low for the whole entry only its page scrolls: the window
// fits the work area with its caption, and "Zapisz" and "Wyjdź" stay in
// sight below the page. A screen as tall as the dialog shows it whole.
TEST_F(DocTypingTest, TheButtonsStayInSightAndOnlyThePageScrolls) {
  const std::int32_t firm = MakeFirm("Ekran", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
  const auto open = [&](QSize screen, const std::function<void(DocDlg&)>& look) {
    SetDialogScreenSize(screen);
    const std::unique_ptr<DocDlg> dlg = NewDocumentDialog(month);
    ASSERT_TRUE(dlg->PrepareDialog());
    look(*dlg);
  };
  int whole = 0;
  open(QSize(1600, 2400), [&](DocDlg& d) {
    EXPECT_EQ(d.ScrollOverflow(), 0);
    whole = d.height() + DialogCaptionHeight();
  });
  ASSERT_GT(whole, 720) << "the lowest screen below scrolls";
  for (const int height : {whole, 1000}) {
    if (height < whole) continue;
    open(QSize(1600, height), [&](DocDlg& d) {
      EXPECT_EQ(d.ScrollOverflow(), 0) << height << ": a dialog that fits opens whole";
      EXPECT_EQ(d.height() + DialogCaptionHeight(), whole);
    });
  }
  open(QSize(1280, 720), [&](DocDlg& d) {
    EXPECT_GT(d.ScrollOverflow(), 0);
    EXPECT_EQ(d.height() + DialogCaptionHeight(), 720);
    for (int id : {1, 2}) {
      QWidget* button = FindCtrl(&d, id);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size())))
          << id << " is in sight";
      EXPECT_FALSE(d.Body()->isAncestorOf(button)) << id << " does not scroll away";
    }
  });
}

// A goods purchase may keep the TAXI amounts it holds: the row stays open
// while its amount is retyped, even when it passes through zero.
TEST_F(DocTypingTest, ARowRetypedThroughZeroKeepsItsField) {
  const std::int32_t firm = MakeFirm("Taxi", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
  DocRecord r;
  r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 12), 1);
  DocDlg dlg(month.context, nullptr, 0, 0);
  dlg.SetMode(DocDlgMode::Edit);
  dlg.SetRememberedCommand(33000);
  dlg.LoadDocument(r, {}, {});
  ScopedModalDriver driver(
      {[&](QDialog& q) {
        auto& d = dynamic_cast<DocDlg&>(q);
        d.OnCommand(33000);
        TypeInto(d, 6243, "100");
        d.OnCommand(33002);  // now a goods purchase, which takes TAXI amounts it holds
        ASSERT_TRUE(FindCtrl(&d, 6243)->isEnabled());
        TypeInto(d, 6243, "");
        SendKey(&d, Qt::Key_Delete);
        TypeText(&d, QStringLiteral("50"));
        EXPECT_TRUE(FindCtrl(&d, 6243)->hasFocus());
        EXPECT_EQ(Ctl<CNumEdit>(d, 6243)->GetAmount(), A(50));
        // Left at zero, the row closes.
        SendKey(&d, Qt::Key_Delete);
        PressTab(&d);
        EXPECT_TRUE(FindCtrl(&d, 6244)->hasFocus()) << "the row's VAT is still the row";
        TypeInto(d, 1709, "");
        EXPECT_FALSE(FindCtrl(&d, 6243)->isEnabled());
        d.done(IDCANCEL);
      }},
      5000);
  dlg.DoModal();
  EXPECT_EQ(driver.timeouts(), 0);
}

// Retyped as people retype: Alt+D and Alt+N lead to the event day and the
// number; the day emptied with Backspace takes the new one; a net amount
// selected with Shift+Home is typed over, and a digit typed in its middle goes
// in where the caret is.
TEST_F(DocTypingTest, TheDayAndAnAmountAreRetypedWhereTheirKeysLead) {
  const std::int32_t firm = MakeFirm("Poprawki", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
  DocRecord r;
  r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 15), 1);
  DocDlg dlg(month.context, nullptr, 0, 0);
  dlg.SetMode(DocDlgMode::Edit);
  dlg.SetRememberedCommand(33000);
  dlg.LoadDocument(r, {}, {});
  int beeps = 0;
  const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver(
      {[&](QDialog& q) {
        auto& d = dynamic_cast<DocDlg&>(q);
        TypeInto(d, 1008, "");
        SendKey(&d, Qt::Key_D, Qt::AltModifier);
        auto* day = Ctl<CDayCombo>(d, 1057);
        ASSERT_TRUE(day->DayEdit()->hasFocus()) << "Alt+D leads to the event day";
        SendKey(&d, Qt::Key_End);
        SendKey(&d, Qt::Key_Backspace);
        SendKey(&d, Qt::Key_Backspace);
        TypeText(&d, QStringLiteral("20"));
        EXPECT_EQ(day->GetDay(), 20);
        EXPECT_EQ(Ctl<CDateCombo>(d, 4194)->GetDate(), CDate(2024, 3, 20));
        SendKey(&d, Qt::Key_A, Qt::ControlModifier);
        TypeText(&d, QStringLiteral("12"));
        EXPECT_EQ(day->GetDay(), 12);
        SendKey(&d, Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(FindCtrl(&d, 1033)->hasFocus()) << "Alt+N leads to the number";
        TypeText(&d, QStringLiteral("FV/7"));

        auto* net = Ctl<CNumEdit>(d, 6213);
        TypeInto(d, 6213, "145,50");
        PressTab(&d);
        TypeInto(d, 6213, "");
        SendKey(&d, Qt::Key_End);
        SendKey(&d, Qt::Key_Home, Qt::ShiftModifier);
        TypeText(&d, QStringLiteral("98,75"));
        EXPECT_EQ(net->GetAmount(), A(98, 75));
        EXPECT_EQ(Ctl<CNumEdit>(d, 6214)->GetAmount(), A(22, 71)) << "the row follows";
        SendKey(&d, Qt::Key_Home);
        SendKey(&d, Qt::Key_Right);
        TypeText(&d, QStringLiteral("0"));
        EXPECT_EQ(net->GetAmount(), A(908, 75));
        EXPECT_EQ(Ctl<CNumEdit>(d, 6215)->GetAmount(), A(1117, 76));
        PressTab(&d);
        EXPECT_EQ(beeps, 0);
        SendKey(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << answers.lastText();
      }},
      5000);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  SetBeepHandler(previous);
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  bool paymentsChanged = false;
  dlg.StoreDocument(r, lines, payments, &paymentsChanged);
  EXPECT_EQ(r.DocDate, MakePackedDate(2024, 3, 12));
  EXPECT_EQ(r.GetNumber(), "FV/7");
  EXPECT_EQ(r.GrossTotal(), A(1117, 76));
}

// A document changed in place: a field the table does not compute, typed
// alone, makes it savable; the dates typed key by key, the payment term
// following the issue date until it is typed itself.
TEST_F(DocTypingTest, AFreeColumnAndDatesTypedAloneAreSaved) {
  const std::int32_t firm = MakeFirm("Daty", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
  DocRecord r;
  r.Init(regkind::kBookVat, MakePackedDate(2024, 3, 12), 1);
  r.SetNumber("Z/1");
  DocDlg dlg(month.context, nullptr, 0, 0);
  dlg.SetMode(DocDlgMode::Edit);
  dlg.SetRememberedCommand(33002);
  dlg.LoadDocument(r, {}, {});
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver(
      {[&](QDialog& q) {
        auto& d = dynamic_cast<DocDlg&>(q);
        ASSERT_FALSE(Ctl<QWidget>(d, IDOK)->isEnabled());
        TypeInto(d, 1111, "12,5");
        EXPECT_TRUE(Ctl<QWidget>(d, IDOK)->isEnabled()) << "the field alone makes it savable";
        for (const auto& [id, keys] : {std::pair{4194, "15.03.2024"}, {4200, "18.03.2024"}}) {
          TypeInto(d, id, "");
          SendKey(&d, Qt::Key_A, Qt::ControlModifier);
          TypeText(&d, QString::fromUtf8(keys));
          EXPECT_EQ(Ctl<CDateCombo>(d, id)->GetDate(), CDate(2024, 3, id == 4194 ? 15 : 18));
        }
        EXPECT_EQ(Ctl<CDateCombo>(d, 4196)->GetDate(), CDate(2024, 3, 15))
            << "the term follows the issue date";
        SendKey(&d, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << answers.lastText();
      }},
      5000);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  std::vector<RegisterLine> lines;
  std::vector<DocPayment> payments;
  bool paymentsChanged = false;
  dlg.StoreDocument(r, lines, payments, &paymentsChanged);
  EXPECT_EQ(r.freeColumnAmount, A(12, 50));
  EXPECT_EQ(r.InvDate, MakePackedDate(2024, 3, 15));
  EXPECT_EQ(r.AgeDate, MakePackedDate(2024, 3, 15));
}

// A purchase of an invoice received in January 2025 typed into June: saving
// tells that its input tax could be taken up to April's settlement only (art.
// 86 ust. 11), later by correcting January's (ust. 13); Cancel keeps the
// dialog, the VAT date to be changed. Received in March, it is saved.
TEST_F(DocTypingTest, APurchaseReceivedInJanuaryTypedIntoJuneIsToldItsPeriods) {
  const std::int32_t firm = MakeFirm("Odliczenie", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2025, 6, month));
  for (const auto& [received, saved] :
       {std::pair{"25.01.2025", false}, std::pair{"05.03.2025", true}}) {
    SCOPED_TRACE(received);
    DocRecord r;
    r.Init(regkind::kBookVat, MakePackedDate(2025, 6, 12), 1);
    r.SetNumber("Z/1");
    DocDlg dlg(month.context, nullptr, 0, 0);
    dlg.SetMode(DocDlgMode::Edit);
    dlg.SetRememberedCommand(33002);
    dlg.LoadDocument(r, {}, {});
    ScopedMsgBoxAnswers answers({IDCANCEL});
    ScopedModalDriver driver(
        {[&](QDialog& q) {
          auto& d = dynamic_cast<DocDlg&>(q);
          TypeInto(d, 1134, "5261040828");
          TypeInto(d, 1709, "Dostawca S.A.");
          TypeInto(d, 6213, "1000");
          for (const auto& [id, keys] : {std::pair{4194, "20.01.2025"}, {4200, received}}) {
            TypeInto(d, id, "");
            SendKey(&d, Qt::Key_A, Qt::ControlModifier);
            TypeText(&d, QString::fromUtf8(keys));
          }
          SendKey(&d, Qt::Key_Return);
          if (saved) {
            EXPECT_FALSE(d.isVisible()) << answers.lastText();
            return;
          }
          EXPECT_EQ(answers.lastText(),
                    "Data VAT jest zbyt późna na odliczenie: podatek naliczony z faktury "
                    "otrzymanej w STY.2025 "
                    "można odliczyć najpóźniej w rozliczeniu za KWI.2025 (art. 86 ust. 11 ustawy o "
                    "VAT), a później "
                    "tylko w korekcie rozliczenia za STY.2025 (art. 86 ust. 13)");
          EXPECT_TRUE(d.isVisible());
          EXPECT_TRUE(FindCtrl(&d, 4182)->hasFocus()) << "the VAT date";
          d.OnCommand(IDCANCEL);
        }},
        5000);
    dlg.DoModal();
    EXPECT_EQ(driver.timeouts(), 0);
  }
}

// An internal voucher typed key by key: Enter on the list's row opens the
// item, whose value follows its price and quantity; Enter in the item
// confirms it and Enter in the voucher saves it.
TEST_F(DocTypingTest, AVoucherTypedKeyByKeyIsSavedWithEnter) {
  const std::int32_t firm = MakeFirm("Dowody", "7740001454");
  CDwMDI* window = OpenInternalVouchers(2024, firm, "Dowody wewnętrzne 2024 r. Dowody", "v:1");
  ASSERT_NE(window, nullptr);
  window->show();
  ScopedMsgBoxAnswers answers;
  int itemRuns = 0;
  ScopedModalDriver driver({[&](QDialog& q) {
                              auto& d = dynamic_cast<CDwDlg&>(q);
                              TypeInto(d, 3932, "7");
                              kalder::testing::FocusWidget(d.List());
                              d.List()->setCurrentRow(0);
                              SendKey(&d, Qt::Key_Return);
                              EXPECT_TRUE(d.isVisible()) << "Enter in the list opens the item only";
                              EXPECT_EQ(Ctl<QLabel>(d, 3935)->text(), QStringLiteral("25,00"));
                              TypeInto(d, 3936, "zużycie materiałów");
                              SendKey(&d, Qt::Key_Return);
                              EXPECT_FALSE(d.isVisible()) << answers.lastText();
                            },
                            [&](QDialog& q) {
                              ++itemRuns;
                              TypeInto(q, 4417, "Papier");
                              TypeInto(q, 4410, "12,5");
                              TypeInto(q, 4408, "2");
                              EXPECT_EQ(dynamic_cast<CDwItemDlg&>(q).ValueText(),
                                        QStringLiteral("25,00"));
                              PressTab(&q);
                              SendKey(&q, Qt::Key_Return);
                              EXPECT_FALSE(q.isVisible());
                            }},
                           5000);
  window->OnCommand(40980);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(itemRuns, 1);
  EXPECT_EQ(Scalar(firm, "SELECT Number FROM DW24"), 7);
  EXPECT_EQ(Scalar(firm, "SELECT SUM(Total) FROM DW24"), 25);
}

// A date that is no date is told as its field is left, by the field's name,
// whatever field comes next (the VAT date's next is a check box); the field
// takes the focus back with its text selected, a date typed over it is taken
// silently, and a field emptied with Ctrl+A and Backspace says nothing.
TEST_F(DocTypingTest, AWrongDateIsToldOnLeavingItsFieldByName) {
  const struct {
    int command;  // the kind chosen in the posting menu
    int field;
    const char* name;
    int next;  // where Tab goes from a good date
  } cases[] = {
      {33000, 4182, "Data obowiązku VAT", 4184},
      {33000, 4194, "Data wystawienia", 1221},
      {33002, 4200, "Data wpływu", 1221},
      {33000, 1221, "Dzień zdarzenia dla obliczeń walutowych", 8292},
  };
  const std::int32_t firm = MakeFirm("Daty błędne", "7740001454");
  DocumentMonth month;
  ASSERT_TRUE(LoadDocumentMonth(firm, regkind::kBookVat, 2024, 3, month));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<DocDlg> dlg = NewDocumentDialog(month);
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver(
        {[&](QDialog& q) {
          auto& d = dynamic_cast<DocDlg&>(q);
          d.OnCommand(c.command);
          auto* date = Ctl<CDateCombo>(d, c.field);
          TypeInto(d, c.field, "");
          SendKey(&d, Qt::Key_A, Qt::ControlModifier);
          TypeText(&d, QStringLiteral("31.02.2026"));
          PressTab(&d);
          QApplication::processEvents();
          ASSERT_EQ(answers.asked().size(), 1u);
          EXPECT_EQ(answers.lastText(), "Niepoprawna data w polu \"" + std::string(c.name) + "\"");
          EXPECT_TRUE(date->lineEdit()->hasFocus()) << "the field takes the focus back";
          EXPECT_EQ(date->lineEdit()->selectedText(), QStringLiteral("31.02.2026"));
          // Typed over the selection.
          TypeText(&d, QStringLiteral("28.02.2026"));
          EXPECT_EQ(date->GetDate(), CDate(2026, 2, 28));
          PressTab(&d);
          QApplication::processEvents();
          EXPECT_EQ(answers.asked().size(), 1u) << "a date says nothing";
          QWidget* now = QApplication::focusWidget();
          EXPECT_TRUE(FindCtrl(&d, c.next)->isAncestorOf(now) || FindCtrl(&d, c.next) == now)
              << "Tab goes on to " << c.next;
          // Emptied: no date, nothing to tell on leaving.
          TypeInto(d, c.field, "");
          SendKey(&d, Qt::Key_A, Qt::ControlModifier);
          SendKey(&d, Qt::Key_Backspace);
          EXPECT_TRUE(date->IsEmpty());
          PressTab(&d);
          QApplication::processEvents();
          EXPECT_EQ(answers.asked().size(), 1u) << "an empty field says nothing";
          d.done(IDCANCEL);
        }},
        5000);
    dlg->DoModal();
    EXPECT_EQ(driver.timeouts(), 0);
  }
}

}  // namespace typing_test
