// An invoice typed as a person types it: a click into a field, the keys one
// by one, Tab to leave and Enter to confirm; the line's value and the
// invoice's total follow each key.
#include <clocale>

#include <QLabel>
#include <QLineEdit>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/beep.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/testing/uiactions.h"
#include "invoicing/model/correction.h"
#include "invoicing/model/ratechoice.h"
#include "invoicing/ui/dialogs/fakdlg.h"
#include "invoicing/ui/dialogs/lineitemdlg.h"
#include "invoicing/ui/dialogs/linelistbox.h"
#include "invoicing/ui/goods/itemdlg.h"
#include "invoicing/ui/tests/invuitest.h"
#include "invoicing/ui/window/invoicewindow.h"
#include "invoicing/window/invoicecommandids.h"

using kalder::testing::Press;
using kalder::testing::PressTab;
using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeInto;
using namespace invoicing_ui_test;

namespace {

class InvoiceTypingTest : public InvUiTest {};

// The buyer typed, then Enter on the list's empty line for each line dialog
// step that follows.
void TypeBuyer(CFakDlg& d) {
  TypeInto(d, 4803, "5260250995");
  TypeInto(d, 4804, "Nabywca sp. z o.o.");
  TypeInto(d, 4805, "ul. Prosta 1, 00-001 Warszawa");
}
void OpenNewLine(CFakDlg& d) {
  kalder::testing::FocusWidget(d.Lines());
  d.Lines()->Select(d.Lines()->EntryCount() - 1);
  SendKey(&d, Qt::Key_Return);
}
// The buyer typed and two lines through their dialogs.
void TypeBuyerAndTwoLines(QDialog& q) {
  auto& d = dynamic_cast<CFakDlg&>(q);
  TypeBuyer(d);
  OpenNewLine(d);
  OpenNewLine(d);
  ASSERT_EQ(d.Lines()->Lines().size(), 2u);
}
// A line typed key by key; a unit typed over the one offered.
auto LineStep(const char* name, const char* quantity, const char* price, const char* unit = nullptr) {
  return [=](QDialog& q) {
    TypeInto(q, 4417, name);
    TypeInto(q, 4408, quantity);
    TypeInto(q, 4410, price);
    if (unit) {
      TypeInto(q, 4401, "");
      SendKey(q.focusWidget(), Qt::Key_A, Qt::ControlModifier);
      kalder::testing::TypeText(q.focusWidget(), QString::fromUtf8(unit));
    }
    PressTab(&q);
    SendKey(&q, Qt::Key_Return);
    EXPECT_FALSE(q.isVisible()) << "Enter confirms the line";
  };
}

// A sale is lowered by a correcting invoice (art. 106j of the VAT act): a
// line of -2 x 12,99 is questioned before the save, Cancel goes back to that
// line and nothing is saved.
TEST_F(InvoiceTypingTest, ANegativeLineIsQuestionedAndCancelLeavesTheInvoiceUnsaved) {
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers answers({IDCANCEL, IDNO});
  ScopedModalDriver driver(
      {[&](QDialog& q) {
         auto& d = dynamic_cast<CFakDlg&>(q);
         TypeBuyerAndTwoLines(d);
         if (HasFatalFailure()) return;
         TypeInto(d, 4804, " Wschód");
         SendKey(&d, Qt::Key_Return);
         EXPECT_TRUE(d.isVisible()) << "Cancel keeps the invoice open";
         ASSERT_EQ(answers.asked().size(), 1u);
         EXPECT_EQ(answers.lastText(),
                   "Pozycja nr 2 ma ujemną ilość (-2). Sprzedaż zmniejsza się fakturą korygującą (art. 106j ustawy "
                   "o VAT), nie pozycją z ujemną ilością.\nKontynuować?");
         EXPECT_EQ(d.Lines()->Selected(), 1) << "back to the line";
         EXPECT_TRUE(d.Lines()->hasFocus());
         SendKey(&d, Qt::Key_Escape);  // "...nie zapisana. Zapisać?" No
         EXPECT_FALSE(d.isVisible());
       },
       LineStep("Panele", "1", "100"), LineStep("Zwrot", "-2", "12,99")},
      5000);
  window->OnCommand(invcmd::kNewVatInvoice);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(answers.asked().size(), 2u) << answers.lastText();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Invoice"), 0);
}

// A free sample of 1 m² at 0,00: the invoice of nothing to pay is asked
// about (Cancel goes back), paid only on Yes; the unit is stored as typed.
TEST_F(InvoiceTypingTest, AnInvoiceOfNothingToPayIsAskedAndPaidOnlyOnYes) {
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  const char* asked =
      "Należność ogółem wynosi 0,00.\nOznaczyć dokument jako zapłacony?\n\n(Tak - zapisać go jako zapłacony, "
      "Nie - zapisać go jako niezapłacony, Anuluj - wrócić do dokumentu)";
  ScopedMsgBoxAnswers answers({IDCANCEL, IDYES});
  ScopedModalDriver driver(
      {[&](QDialog& q) {
         auto& d = dynamic_cast<CFakDlg&>(q);
         TypeBuyer(d);
         kalder::testing::ClickWidget(FindCtrl(&d, 4839));  // "Zapłacono" off
         OpenNewLine(d);
         ASSERT_EQ(d.Lines()->Lines().size(), 1u);
         TypeInto(d, 4804, " Wschód");
         SendKey(&d, Qt::Key_Return);
         EXPECT_TRUE(d.isVisible()) << "Cancel goes back";
         ASSERT_EQ(answers.asked().size(), 1u);
         EXPECT_EQ(answers.lastText(), asked);
         EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Invoice"), 0);
         TypeInto(d, 4804, "!");
         SendKey(&d, Qt::Key_Return);
         EXPECT_FALSE(d.isVisible());
       },
       LineStep("Próbka", "1", "0", "m²")},
      5000);
  window->OnCommand(invcmd::kNewVatInvoice);
  EXPECT_EQ(driver.timeouts(), 0);
  ASSERT_EQ(answers.asked().size(), 2u) << answers.lastText();
  EXPECT_EQ(answers.lastText(), asked);
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM Invoice"), 1);
  EXPECT_NE(Scalar("SELECT Paid FROM Invoice"), 0);
  ClipInvoice saved;
  ASSERT_TRUE(LoadInvoiceById(saved, *db, static_cast<std::int32_t>(Scalar("SELECT ID FROM Invoice")), false));
  ASSERT_EQ(saved.lines.size(), 1u);
  EXPECT_EQ(saved.lines[0].Unit(), "m²");
  EXPECT_EQ(saved.name, "Nabywca sp. z o.o. Wschód!");
}

TEST_F(InvoiceTypingTest, ALineTypedKeyByKeyGivesItsValueAndEnterSavesTheInvoice) {
  const struct {
    const char* quantity;
    const char* price;
    const char* value;  // "Wartość netto:" as shown
    CAmount total;      // the invoice's gross
  } cases[] = {
      {"2", "750", "1 500,00", A(1845)}, {"1", "8000", "8 000,00", A(9840)},
      {"12,5", "2", "25,00", A(30.75)},  {"1", "1 234,56", "1 234,56", A(1518.51)},
      {"3", "7x5", "225,00", A(276.75)},
  };
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    ScopedMsgBoxAnswers answers;
    ScopedModalDriver driver(
        {[&](QDialog& q) {
           auto& d = dynamic_cast<CFakDlg&>(q);
           TypeInto(d, 4803, "5260250995");
           TypeInto(d, 4804, "Nabywca sp. z o.o.");
           TypeInto(d, 4805, "ul. Prosta 1, 00-001 Warszawa");
           // Enter on the empty line of the list opens the line dialog.
           kalder::testing::FocusWidget(d.Lines());
           d.Lines()->Select(d.Lines()->EntryCount() - 1);
           SendKey(&d, Qt::Key_Return);
           ASSERT_EQ(d.Lines()->Lines().size(), 1u);
           EXPECT_EQ(Ctl<QLabel>(d, 4836)->text(),
                     QString::fromStdString(c.total.FormatEx(true, 2, true, false, true)))
               << "the total follows the line";
           TypeInto(d, 4804, " Wschód");
           SendKey(&d, Qt::Key_Return);
           EXPECT_FALSE(d.isVisible()) << "Enter in a field saves the invoice";
         },
         [&](QDialog& q) {
           TypeInto(q, 4417, "Usługa");
           TypeInto(q, 4408, c.quantity);
           TypeInto(q, 4410, c.price);
           EXPECT_EQ(Ctl<QLabel>(q, 4414)->text(),
                     QString::fromUtf8(c.value).replace(' ', QChar(0xA0)));
           PressTab(&q);
           SendKey(&q, Qt::Key_Return);
           EXPECT_FALSE(q.isVisible()) << "Enter confirms the line";
         }},
        5000);
    window->OnCommand(invcmd::kNewVatInvoice);
    EXPECT_EQ(driver.timeouts(), 0);
    for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
    ASSERT_TRUE(window->Browser()->HasRows());
    window->Browser()->ShowLast();
    EXPECT_EQ(window->Browser()->CurrentRow()->total, c.total);
  }
}

// A reverse-charge invoice for a German buyer typed as a person types it:
// Kraj typed over with DE, the buyer's number of digits typed, typed over
// with a Polish NIP (Kraj follows it to PL), DE typed again and the German
// number typed over once more (Ctrl+A): from then on Kraj keeps DE at every
// key, the number is checked as Germany's, not as a Polish NIP, and the save
// asks that it is no domestic reverse charge, naming its place in KSeF.
TEST_F(InvoiceTypingTest, AForeignBuyersNumberKeepsItsCountryAndTheSaveAsksAboutTheReverseCharge) {
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  const std::string asked =
      "Nabywca jest z innego państwa członkowskiego Unii Europejskiej, więc to nie jest krajowe odwrotne "
      "obciążenie (art. 17 ust. 1 pkt 7 i 8 ustawy o VAT). Usługa dla podatnika z innego państwa "
      "członkowskiego (art. 28b) nie podlega opodatkowaniu w kraju: w rejestrze jest usługą z art. 100 "
      "ust. 1 pkt 4, a w KSeF trafia do P_13_9 ze stawką \"np II\".\nKontynuować?";
  ScopedMsgBoxAnswers answers({IDOK});
  auto typeOver = [](QDialog& d, int id, const char* keys) {
    QWidget* field = FindCtrl(&d, id);
    kalder::testing::ClickWidget(field);
    SendKey(field, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(field, QString::fromUtf8(keys));
  };
  ScopedModalDriver driver(
      {[&](QDialog& q) {
         auto& d = dynamic_cast<CFakDlg&>(q);
         auto* country = Ctl<QLineEdit>(d, 2713);
         ASSERT_NE(country, nullptr);
         typeOver(d, 2713, "DE");
         typeOver(d, 4803, "811907980");
         EXPECT_EQ(country->text(), QStringLiteral("DE"));
         typeOver(d, 4803, "5260250995");
         EXPECT_EQ(country->text(), QStringLiteral("PL")) << "a Polish NIP names its country";
         typeOver(d, 2713, "DE");
         typeOver(d, 4803, "8119");
         EXPECT_EQ(country->text(), QStringLiteral("DE")) << "a number half typed names none";
         kalder::testing::TypeText(FindCtrl(&d, 4803), "07980");
         EXPECT_EQ(country->text(), QStringLiteral("DE"));
         TypeInto(d, 4804, "Kunde GmbH");
         TypeInto(d, 4805, "Hauptstraße 1, 10115 Berlin");
         OpenNewLine(d);
         ASSERT_EQ(d.Lines()->Lines().size(), 1u);
         TypeInto(d, 4804, "!");
         SendKey(&d, Qt::Key_Return);
         EXPECT_FALSE(d.isVisible()) << "OK to the question saves the invoice";
       },
       LineStep("Doradztwo", "1", "1000")},
      5000);
  window->OnCommand(invcmd::kNewReverseCharge);
  EXPECT_EQ(driver.timeouts(), 0);
  ASSERT_EQ(answers.asked().size(), 1u) << answers.lastText();
  EXPECT_EQ(answers.lastText(), asked);
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM Invoice"), 1);
  ClipInvoice saved;
  ASSERT_TRUE(LoadInvoiceById(saved, *db, static_cast<std::int32_t>(Scalar("SELECT ID FROM Invoice")), false));
  EXPECT_EQ(saved.country, "DE");
  EXPECT_EQ(saved.nip, "811907980");
  EXPECT_EQ(saved.name, "Kunde GmbH!");
  EXPECT_NE(saved.reverseCharge, 0);
}

// A unit price of four decimals typed key by key: 2,5 kg at 12,3456 zł is
// worth 30,86 (30,864 rounded once, half up; the price cut to 12,34 gave
// 30,85), beside a service of 3 000,00 the invoice's gross is 3 727,96
// (3 030,86 + 23 % of it, 697,10). A fifth decimal typed is told, not cut
// away unseen: the price keeps the four. The list shows the price with its
// decimals and the quantity 2,5 (it showed "3" where the program runs with
// the Polish locale, as here); the invoice keeps them.
TEST_F(InvoiceTypingTest, AUnitPriceOfFourDecimalsIsKeptShownAndValuedHalfUp) {
  const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver(
      {[&](QDialog& q) {
         auto& d = dynamic_cast<CFakDlg&>(q);
         TypeBuyerAndTwoLines(d);
         if (HasFatalFailure()) return;
         const CLineListBox& list = *d.Lines();
         EXPECT_EQ(list.CellText(1, 5), QStringLiteral("12,3456"));
         EXPECT_EQ(list.CellText(1, 7), QStringLiteral("2,5"));
         EXPECT_EQ(list.CellText(1, 8), QStringLiteral("30,86"));
         EXPECT_EQ(list.CellText(0, 5), QString::fromUtf8("3\u00A0000,00"));
         EXPECT_EQ(list.CellText(0, 7), QStringLiteral("1,0")) << "every quantity with the decimals one needs";
         EXPECT_EQ(Ctl<QLabel>(d, 4836)->text(), QString::fromUtf8("3\u00A0727,96"));
         TypeInto(d, 4804, " Wschód");
         SendKey(&d, Qt::Key_Return);
         EXPECT_FALSE(d.isVisible());
       },
       LineStep("Usługa", "1", "3000"),
       [&](QDialog& q) {
         TypeInto(q, 4417, "Towar");
         TypeInto(q, 4408, "2,5");
         TypeInto(q, 4410, "12,34567");
         ASSERT_EQ(answers.asked().size(), 1u);
         EXPECT_EQ(answers.lastText(),
                   "Cena ma najwyżej 4 cyfry po przecinku: dalszej cyfry nie przyjęto, zapisana będzie wartość "
                   "12,3456.");
         EXPECT_EQ(Ctl<CNumEdit>(q, 4410)->GetAmount(), CAmount::FromParts(12, 3456));
         EXPECT_EQ(Ctl<QLabel>(q, 4414)->text(), QStringLiteral("30,86"));
         TypeInto(q, 4401, "");
         SendKey(q.focusWidget(), Qt::Key_A, Qt::ControlModifier);
         kalder::testing::TypeText(q.focusWidget(), QStringLiteral("kg"));
         PressTab(&q);
         SendKey(&q, Qt::Key_Return);
         EXPECT_FALSE(q.isVisible());
       }},
      5000);
  window->OnCommand(invcmd::kNewVatInvoice);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(answers.asked().size(), 1u) << answers.lastText();
  ClipInvoice saved;
  ASSERT_TRUE(LoadInvoiceById(saved, *db, static_cast<std::int32_t>(Scalar("SELECT ID FROM Invoice")), false));
  ASSERT_EQ(saved.lines.size(), 2u);
  EXPECT_EQ(saved.lines[1].price, CAmount::FromParts(12, 3456));
  EXPECT_EQ(saved.lines[1].QuantityAsAmount(), CAmount::FromParts(2, 5000));
  EXPECT_EQ(saved.lines[1].Value(), CAmount::FromParts(30, 8600));
  EXPECT_EQ(saved.total, CAmount::FromParts(3727, 9600));
  std::setlocale(LC_NUMERIC, locale.c_str());
}

// The issue date moves the delivery date only once it is typed whole: its
// first digits already read as a date of another year ("15.03.202").
TEST_F(InvoiceTypingTest, AnIssueDateTypedKeyByKeyMovesTheDeliveryDateOnceWhole) {
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  ScopedMsgBoxAnswers answers({IDNO});  // the new invoice left unsaved
  ScopedModalDriver driver({[&](QDialog& d) {
                             auto* issue = Ctl<CDateCombo>(d, 1007);
                             auto* ship = Ctl<CDateCombo>(d, 4818);
                             ASSERT_TRUE(issue && ship);
                             const CDate before = ship->GetDate();
                             kalder::testing::ClickWidget(issue->lineEdit());
                             issue->lineEdit()->selectAll();
                             kalder::testing::TypeText(issue->lineEdit(), "15.03.202");
                             EXPECT_EQ(ship->GetDate(), before);
                             kalder::testing::TypeText(issue->lineEdit(), "4");
                             EXPECT_EQ(ship->GetDate(), CDate(2024, 3, 15));
                             SendKey(&d, Qt::Key_Escape);
                           }},
                           5000);
  window->OnCommand(invcmd::kNewVatInvoice);
  EXPECT_EQ(driver.timeouts(), 0);
}

// A correction typed key by key: Enter on the invoice's line opens it, the
// quantity after the correction is typed over the selected one, Enter
// confirms the line and, with the reason typed, saves the correction.
TEST_F(InvoiceTypingTest, ACorrectionTypedKeyByKeyIsSavedWithEnter) {
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa", 3, 100, 0)}));
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->ShowDocument(id));
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& q) {
                              kalder::testing::FocusWidget(FindCtrl(&q, 1283));
                              SendKey(&q, Qt::Key_Return);
                              EXPECT_TRUE(q.isVisible())
                                  << "Enter on the line corrects the line only";
                              TypeInto(q, 1296, "zwrot towaru");
                              SendKey(&q, Qt::Key_Return);
                              EXPECT_FALSE(q.isVisible());
                            },
                            [&](QDialog& q) {
                              TypeInto(q, 3855, "1");
                              EXPECT_EQ(Ctl<CNumEdit>(q, 3855)->GetAmount(), A(1));
                              TypeInto(q, 3854, "90");
                              SendKey(&q, Qt::Key_Return);
                              EXPECT_FALSE(q.isVisible());
                            }},
                           5000);
  window->OnCommand(invcmd::kCorrect);
  EXPECT_EQ(driver.timeouts(), 0);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  const std::int32_t correctionId = static_cast<std::int32_t>(
      Scalar("SELECT ID FROM Invoice WHERE ApplyToID = " + std::to_string(id)));
  CorrectionDoc correction;
  ASSERT_TRUE(LoadCorrection(*db, correctionId, correction));
  EXPECT_EQ(correction.ComputeTotals().receivable, A(-258.3));  // (90 - 300) x 1,23
}

// The goods dictionary's prices typed key by key: the other side of each
// price level follows, the side typed keeps what is typed.
TEST_F(InvoiceTypingTest, AnItemsPricesTypedKeyByKeyFollowEachOther) {
  CItemDlg dlg(true, firmId, *db, nullptr, 2);
  dlg.item.code = "KOD-1";
  dlg.item.description = SplitDescription("Kabel");
  ScopedModalDriver driver({[&](QDialog& q) {
                             auto& d = dynamic_cast<CItemDlg&>(q);
                             TypeInto(d, 4422, "750");
                             EXPECT_EQ(d.NetEdit(0)->GetAmount(), A(750));
                             EXPECT_EQ(d.GrossEdit(0)->GetAmount(), A(922.5));
                             TypeInto(d, 4428, "1 2x3");
                             EXPECT_EQ(d.GrossEdit(1)->GetAmount(), A(123));
                             EXPECT_EQ(d.NetEdit(1)->GetAmount(), A(100));
                             TypeInto(d, 4425, "12,5");
                             EXPECT_EQ(d.NetEdit(3)->GetAmount(), A(12.5));
                             PressTab(&q);
                             EXPECT_EQ(d.NetEdit(3)->GetDisplayText(), QStringLiteral("12,50"));
                             // A price of four decimals keeps them, and so does
                             // its gross, rounded once: 12,3456 x 1,23 =
                             // 15,185088 (the VAT rounded to the grosz and added
                             // gave 15,1856).
                             TypeInto(d, 4424, "12,3456");
                             EXPECT_EQ(d.NetEdit(2)->GetAmount(), A(12.3456));
                             EXPECT_EQ(d.GrossEdit(2)->GetAmount(), A(15.1851));
                             PressTab(&q);
                             EXPECT_EQ(d.NetEdit(2)->GetDisplayText(), QStringLiteral("12,3456"));
                             // And back: 15,1851 / 1,23 = 12,3456098.
                             TypeInto(d, 4429, "15,1851");
                             EXPECT_EQ(d.NetEdit(2)->GetAmount(), A(12.3456));
                             q.done(IDCANCEL);
                           }},
                           5000);
  dlg.DoModal();
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(dlg.item.prices[0], A(750));
  // "C" was typed gross last: its gross is what is kept.
  EXPECT_EQ(dlg.item.prices[2], A(15.1851));
  EXPECT_EQ(dlg.item.grossFlags & 4, 4);
  EXPECT_EQ(dlg.item.basePrice, A(12.5));
}

// The line retyped: Alt+N and Alt+I lead to the name and the quantity, the
// net price selected with Shift+Home is typed over, a digit goes in where the
// caret is; Escape closes a line looked at and left unchanged.
TEST_F(InvoiceTypingTest, ALinesPriceIsRetypedOverItsSelectionAndEscapeClosesItUnchanged) {
  LineDialogInputs in;
  in.firmId = firmId;
  in.db = db;
  in.linesEditable = true;
  in.obligationDate = MakePackedDate(2024, 3, 20);
  const struct {
    std::vector<kalder::testing::KeyStep> keys;  // after a click into the price
    const char* typed;
    CAmount price;
  } cases[] = {
      {{Press(Qt::Key_End), Press(Qt::Key_Home, Qt::ShiftModifier)}, "98,75", A(98.75)},
      {{Press(Qt::Key_End), Press(Qt::Key_Left, Qt::ShiftModifier)}, "75", A(145.75)},
      {{Press(Qt::Key_Home), Press(Qt::Key_Right)}, "2", A(1245.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    int beeps = 0;
    const BeepHandler previous = SetBeepHandler([&] { ++beeps; });
    CLineItemDlg dlg(in, invoicing_test::Line("", "Kabel", 2, 145, 5000));
    ScopedModalDriver driver({[&](QDialog& q) {
                               TypeInto(q, 4402, "");
                               SendKey(&q, Qt::Key_N, Qt::AltModifier);
                               EXPECT_TRUE(FindCtrl(&q, 4417)->hasFocus()) << "Alt+N: the name";
                               SendKey(&q, Qt::Key_I, Qt::AltModifier);
                               EXPECT_TRUE(FindCtrl(&q, 4408)->hasFocus()) << "Alt+I: the quantity";
                               TypeInto(q, 4410, "");
                               kalder::testing::PlayKeys(&q, c.keys);
                               kalder::testing::TypeText(&q, QString::fromUtf8(c.typed));
                               EXPECT_EQ(Ctl<CNumEdit>(q, 4410)->GetAmount(), c.price);
                               PressTab(&q);
                               SendKey(&q, Qt::Key_Return);
                             }},
                             5000);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    SetBeepHandler(previous);
    EXPECT_EQ(dlg.Line().price, c.price);
    EXPECT_EQ(beeps, 0);
  }
  CLineItemDlg looked(in, invoicing_test::Line("", "Kabel", 2, 145, 5000));
  ScopedMsgBoxAnswers answers;
  ScopedModalDriver driver({[&](QDialog& q) {
                             TypeInto(q, 4410, "");
                             PressTab(&q);
                             SendKey(&q, Qt::Key_Escape);
                             EXPECT_FALSE(q.isVisible());
                           }},
                           5000);
  EXPECT_EQ(looked.DoModal(), IDCANCEL);
  EXPECT_TRUE(answers.asked().empty()) << answers.lastText();
}


// A final invoice in euro whose issue date is typed over: the new date's
// rate (5,0000 for the order's 4,0000) converts its lines, and what is left
// to pay follows them by the rule of art. 106f ust. 3 of the VAT act, the
// order's gross less the advances. Order 813,01 EUR net at 23 %, gross
// 1 000,00; advance 100,14 (VAT 100,14 x 23/123 = 18,73). Converted, the line
// is 813,01 x 4/5 = 650,408 = 650,41, VAT 650,41 x 23 % = 149,59, gross
// 800,00: the final invoice owes 800,00 - 100,14 = 699,86 with VAT 149,59 -
// 18,73 = 130,86 and net 569,00. Its line itself cannot be typed over: it
// must stay the order's.
TEST_F(InvoiceTypingTest, AFinalInvoicesAmountDueFollowsItsLinesConvertedAtTheDatesRate) {
  const auto euro = [](ClipInvoice doc, std::int16_t type, std::uint8_t typex, const char* amount) {
    doc.type = type;
    doc.typex = typex;
    doc.currency.Set("EUR", 400004);
    if (amount) doc.advanceAmount = invoicing_test::Amount(amount);
    return doc;
  };
  const ClipInvoice order =
      invoicing_test::Invoice(CDate(2024, 3, 1), 1, {invoicing_test::Line("", "Dom", 1, 813, 100)});
  ASSERT_EQ(order.total, A(1000));
  const std::int32_t orderId = Store(euro(order, -1, 1, nullptr));
  ClipInvoice advance = euro(order, 0, 1, "100.14");
  advance.issueDate = advance.shipDate = advance.dueDate = CDate(2024, 3, 5);
  Store(advance, false, orderId);
  const DocumentRateChooser previous =
      SetDocumentRateChooser([](const CDate& date, std::string_view, std::int32_t& rate, std::string_view) {
        if (!(date < CDate(2024, 3, 21))) rate = 500004;
        return true;
      });
  CInvoicesMDI* window = OpenInvoicesWindow(firmId, "", false, 2024);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Browser()->ShowDocument(orderId));
  ScopedMsgBoxAnswers answers({IDYES});
  ScopedModalDriver driver(
      {[&](QDialog& d) {
         auto* due = Ctl<CNumEdit>(d, 4863);
         ASSERT_NE(due, nullptr);
         EXPECT_EQ(due->GetAmount(), A(899.86));
         kalder::testing::FocusWidget(FindCtrl(&d, 4810));
         SendKey(&d, Qt::Key_Return);
         ASSERT_EQ(answers.asked().size(), 1u);
         EXPECT_EQ(answers.lastText(),
                   "Pozycje faktury muszą być takie same jak zamówienia, dlatego wprowadzone zmiany nie będa zapisane");
         auto* issue = Ctl<CDateCombo>(d, 1007);
         kalder::testing::ClickWidget(issue->lineEdit());
         issue->lineEdit()->selectAll();
         kalder::testing::TypeText(issue->lineEdit(), "21.03.2024");
         ASSERT_EQ(answers.asked().size(), 2u);
         EXPECT_EQ(answers.lastText(), "Czy przeliczyć kwoty według kursów walut?");
         EXPECT_EQ(Ctl<QLabel>(d, 4836)->text(), QString::fromStdString(A(800).FormatEx(true, 2, true, false, true)));
         EXPECT_EQ(due->GetAmount(), A(699.86));
         SendKey(&d, Qt::Key_Return);
         EXPECT_FALSE(d.isVisible());
       },
       [&](QDialog& q) {
         TypeInto(q, 4408, "2");
         SendKey(&q, Qt::Key_Escape);
         EXPECT_FALSE(q.isVisible());
       }},
      5000);
  window->OnCommand(invcmd::kSettlementInvoice);
  SetDocumentRateChooser(previous);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(answers.asked().size(), 2u) << answers.lastText();
  const std::int32_t finalId = static_cast<std::int32_t>(
      Scalar("SELECT ID FROM Invoice WHERE typex = 2 AND ApplyToID = " + std::to_string(orderId)));
  ClipInvoice saved;
  ASSERT_TRUE(LoadInvoiceById(saved, *db, finalId, false));
  EXPECT_EQ(saved.advanceAmount, A(699.86));
  CAmount gross, net, art100;
  RateSummary rows;
  saved.ComputeTotals(gross, net, rows, art100);
  EXPECT_EQ(rows[0].vat, A(130.86));
  EXPECT_EQ(rows[0].value, A(569));
}

}  // namespace
