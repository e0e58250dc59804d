// The payments of an invoice up to their limit, and the payment wizard with
// and without payments on account.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/dialogs/base0sheet.h"
#include "baseui/ui/testing/uiactions.h"
#include "documents/payments/receiptdata.h"
#include "documents/ui/payments/paymentdlgs.h"
#include "firms/contractorstore.h"
#include "firms/ui/ktbro.h"
#include "invoicing/payments/contractorpayments.h"
#include "invoicing/payments/invoicepayments.h"
#include "invoicing/ui/payments/pay4invdlg.h"
#include "invoicing/ui/payments/paywizard.h"
#include "invoicing/ui/tests/invuitest.h"

using kalder::testing::ScopedModalDriver;
using kalder::testing::SendKey;
using kalder::testing::TypeInto;
using kalder::testing::TypeText;
using namespace invoicing_ui_test;

namespace {

class PaymentsUiTest : public InvUiTest {};

// Runs the limit from both sides: 20 stored payments take one more, 21 refuse it with a message
// that names the number. Either way 21 are stored at the end.
TEST_F(PaymentsUiTest, AnInvoiceTakesNewPaymentsUpToTwentyOne) {
  struct Case {
    int stored;
    bool added;
  };
  for (const Case c : {Case{20, true}, Case{21, false}}) {
    SCOPED_TRACE(c.stored);
    // The stored count doubles as the invoice number, so the two invoices differ. Net 1000 with
    // 23% tax makes 1230 to pay.
    const std::int32_t id = Store(invoicing_test::Invoice(CDate(2024, 3, 4), c.stored,
                                                          {invoicing_test::Line("", "Usługa", 1, 1000, 0)}));
    InvoicePayments payments;
    ASSERT_TRUE(LoadInvoicePayments(*db, id, payments));
    for (int i = 0; i < c.stored; ++i) {
      DocPayment p;
      // Days run from 5 to 24 March; the twenty-first payment (i = 20) goes back to the 5th.
      p.date = MakePackedDate(2024, 3, 5 + i % 20);
      p.amount = A(10);
      p.currency = "PLN";
      p.rate1 = p.rate2 = 10;
      p.method = 1;
      payments.payments.push_back(p);
    }
    ASSERT_EQ(SaveInvoicePayments(*db, payments), PaymentsSaveResult::kSaved);

    ScopedMsgBoxAnswers box;
    ScopedModalDriver driver;
    bool entryShown = false;
    // NewPayment opens the entry dialog on top and returns when it is closed, so OK then saves the
    // list with or without the new payment.
    driver.Push([&](QDialog& q) {
      dynamic_cast<CPay4InvDlg&>(q).NewPayment();
      dynamic_cast<CPay4InvDlg&>(q).OnCommand(IDOK);
    });
    // With 21 stored no entry dialog may open, so no handler is queued for one and unexpected()
    // has to stay 0.
    if (c.added)
      driver.Push([&](QDialog& q) {
        entryShown = true;
        Amount(q, 2043, 25);
        dynamic_cast<PaymentExDlg&>(q).OnCommand(IDOK);
      });
    CPay4InvDlg dlg(*db, id, InvoicePaymentContext{});
    dlg.DoModal();
    EXPECT_EQ(driver.unexpected(), 0);
    EXPECT_EQ(entryShown, c.added);
    InvoicePayments after;
    ASSERT_TRUE(LoadInvoicePayments(*db, id, after));
    EXPECT_EQ(after.payments.size(), 21u);
    if (c.added) {
      // 1230 less twenty payments of 10 and the new 25 leaves 1005.
      EXPECT_EQ(after.Remaining(), A(1230 - 200 - 25));
    } else {
      ASSERT_FALSE(box.asked().empty());
      EXPECT_NE(box.asked().front().text.find("21"), std::string::npos) << box.asked().front().text;
    }
  }
}

// Open items of one buyer, with or without a payment on account.
class Receipts : public CReceiptData {
 public:
  Receipts(std::int32_t firmId, bool onAccountToo) : CReceiptData(1, firmId), onAccountToo_(onAccountToo) {}
  bool Collect() override {
    // Starting from empty lists lets this be called again without doubling the items.
    ClearLists();
    for (int i = 1; i <= 2; ++i) {
      ReceiptItem item;
      item.id = i;
      item.number = std::to_string(i) + "/2024";
      item.date = MakePackedDate(2024, 3, i);
      item.currency = "PLN";
      // Nothing is paid yet, so 800 is open in all; the payments of 500, 700 and 750 used below
      // stay under it.
      item.amount = item.open = A(400);
      items.push_back(item);
    }
    if (onAccountToo_) {
      OnAccountPayment p;
      p.date = MakePackedDate(2024, 3, 10);
      p.amount = A(500);
      p.currency = "PLN";
      p.method = 1;
      onAccount.push_back(p);
    }
    return true;
  }

 private:
  bool onAccountToo_;
};

// Page 0 takes the contractor and page 3 the allocation; between them comes page 1 when there is a
// payment on account, else page 2 for a new payment.
TEST_F(PaymentsUiTest, TheWizardTakesANewPaymentOrOneOnAccount) {
  struct Case {
    bool onAccount;
    std::vector<int> pages;  // the pages shown, by index
    CAmount amount;
  };
  for (const Case& c : {Case{false, {0, 2, 3}, A(700)}, Case{true, {0, 1, 3}, A(500)}}) {
    SCOPED_TRACE(c.onAccount);
    Receipts data(firmId, c.onAccount);
    std::vector<int> pages;
    // One handler walks the whole sheet, as the pages change inside a single modal dialog.
    ScopedModalDriver driver({[&](QDialog& q) {
      auto& sheet = dynamic_cast<Base0Sheet&>(q);
      pages.push_back(sheet.GetActiveIndex());
      Text(q, 2053, "5260250995");
      sheet.OnCommand(ID_WIZNEXT);
      pages.push_back(sheet.GetActiveIndex());
      // Branches on the page reached and not on the case, so a wrong turn shows up in the
      // comparison of pages below.
      if (sheet.GetActiveIndex() == 2) {
        Amount(q, 2081, 700);
        sheet.OnCommand(ID_WIZNEXT);
      } else {
        sheet.OnCommand(ID_WIZNEXT);  // the payment on account, listed first
      }
      pages.push_back(sheet.GetActiveIndex());
      sheet.OnCommand(ID_WIZFINISH);
    }});
    const int result = RunPayWizard(data, nullptr);
    for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
    EXPECT_NE(result, IDCANCEL);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(data.newPayment, !c.onAccount);
    EXPECT_EQ(data.amount, c.amount);
    // Holds however the payment is spread: no part of the 700 or the 500 may be lost between the
    // shares and the remainder.
    EXPECT_EQ(data.allocatedTotal + data.remainder, c.amount);
    // The number was typed without a country; the wizard puts PL in front.
    EXPECT_EQ(data.contractorId, "PL5260250995");
  }
}

// A German buyer picked in the wizard's lookup: its invoices are keyed by
// its number beside its country (DE811234567), and those stored before under
// the number alone (PL811234567) with its payment on account count too, not
// a French buyer's invoice under that older key. The payment on account
// picked settles both of its invoices and goes.
TEST_F(PaymentsUiTest, AForeignBuyerPickedInTheWizardHasItsInvoicesFoundAndSettled) {
  ContractorRecord buyer;
  buyer.name = "Kunde GmbH";
  buyer.country = "DE";
  buyer.nip = "811234567";
  ASSERT_TRUE(SaveContractor(firmId, buyer));
  // The number serves as the day of March too. All three invoices carry the same nip, so it cannot
  // tell the German buyer from the French one.
  const auto invoice = [&](std::int32_t number, const char* country, const char* name) {
    ClipInvoice doc = invoicing_test::Invoice(CDate(2024, 3, number), number,
                                              {invoicing_test::Line("", "Usługa", 1, 1000, 0)});
    doc.nip = "811234567";
    doc.country = country;
    doc.name = name;
    return Store(doc);
  };
  invoice(1, "DE", "Kunde GmbH");
  const std::int32_t older = invoice(2, "DE", "Kunde GmbH");
  const std::int32_t french = invoice(3, "FR", "Client SA");
  // Only the key is rewritten; the country column keeps DE and FR, which still tells the two
  // buyers apart once their keys match.
  for (const std::int32_t id : {older, french})
    Run("UPDATE Invoice SET VATN = 'PL811234567' WHERE ID = ?", {platform::dao::Variant(id)});
  // Raw ten-thousandths again: 24600000 is 2460, exactly two invoices of 1230.
  Run("INSERT INTO payonact (way, VATN, pay_date, pay_amt, cy_code, xrate2, method) "
      "VALUES (1, 'PL811234567', ?, 24600000, 'PLN', 10, 1)",
      {platform::dao::Variant::Date(CDate(2024, 3, 10).ToOleDateValue())});

  // Its items come from the database, where Receipts above makes up its own.
  PAY4INVS data(firmId, *db);
  std::vector<int> pages;
  ScopedModalDriver driver;
  driver.Push([&](QDialog& q) {
    auto& sheet = dynamic_cast<Base0Sheet&>(q);
    // The click opens the lookup, which the second handler closes with OK before this call
    // returns; the number is therefore in the field on the next line.
    ASSERT_TRUE(kalder::testing::ClickButton(&q, QStringLiteral("...")));
    EXPECT_EQ(Ctl<QLineEdit>(q, 2053)->text(), QStringLiteral("811234567"));
    sheet.OnCommand(ID_WIZNEXT);
    pages.push_back(sheet.GetActiveIndex());
    sheet.OnCommand(ID_WIZNEXT);  // the payment on account, listed first
    pages.push_back(sheet.GetActiveIndex());
    sheet.OnCommand(ID_WIZFINISH);
  });
  driver.Push([](QDialog& q) {
    auto& lookup = dynamic_cast<CKtBroDlg&>(q);
    // The browser already stands on the buyer, so OK picks it without a search.
    EXPECT_EQ(static_cast<CKtBro*>(lookup.Browser())->contractor.name, "Kunde GmbH");
    lookup.OnCommand(IDOK);
  });
  ASSERT_NE(RunPayWizard(data, nullptr), IDCANCEL);
  EXPECT_EQ(driver.unexpected(), 0);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  EXPECT_EQ(pages, (std::vector<int>{1, 3}));
  EXPECT_EQ(data.contractorId, "DE811234567");
  std::vector<std::string> listed;
  for (const ReceiptItem& item : data.items) listed.push_back(item.number);
  // Invoice 2 is found by the older key; invoice 3 has the same key but another country and stays
  // out.
  EXPECT_EQ(listed, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(data.onAccount.size(), 1u);
  // Two shares of 1230 use up the 2460, so nothing is left over.
  EXPECT_EQ(data.remainder, CAmount());

  ASSERT_TRUE(WriteContractorPayment(*db, data));
  // Bal is 0 on an invoice without payments, so this counts those that took a share. The same
  // count among country DE shows that the French invoice took none.
  EXPECT_EQ(Scalar("SELECT count(*) FROM Invoice WHERE Bal <> 0"), 2);
  EXPECT_EQ(Scalar("SELECT count(*) FROM Invoice WHERE Bal <> 0 AND country = 'DE'"), 2);
  EXPECT_EQ(Scalar("SELECT count(*) FROM payonact"), 0);
}

// A date that is no date is told on leaving the field, and the field takes
// the focus back with its text selected.
TEST_F(PaymentsUiTest, APaymentDateThatIsNoDateIsToldOnLeavingTheField) {
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa", 1, 1000, 0)}));
  // Hides the inherited answers, so the messages of both dialogs below are read from this one.
  ScopedMsgBoxAnswers answers;
  std::vector<std::string> told;
  bool focusBack = false;
  QString selected;
  // The first handler waits inside NewPayment while the second works in the entry dialog, then
  // cancels, so nothing is saved.
  ScopedModalDriver driver({[&](QDialog& q) {
                              dynamic_cast<CPay4InvDlg&>(q).NewPayment();
                              dynamic_cast<CPay4InvDlg&>(q).OnCommand(IDCANCEL);
                            },
                            [&](QDialog& q) {
                              auto* date = Ctl<CDateCombo>(q, 2042);
                              TypeInto(q, 2042, "");
                              // Selects what the field already holds, so that the typing replaces
                              // it and is not added to it.
                              SendKey(&q, Qt::Key_A, Qt::ControlModifier);
                              TypeText(&q, QStringLiteral("2012026"));
                              kalder::testing::PressTab(&q);
                              // Leaving the field may post its check and the return of the focus,
                              // so pending events run before either is read.
                              QApplication::processEvents();
                              for (const auto& r : answers.asked()) told.push_back(r.text);
                              focusBack = date->lineEdit()->hasFocus();
                              selected = date->lineEdit()->selectedText();
                              // The bad date is still in the field, so the dialog is left by
                              // reject and not by OK.
                              q.reject();
                            }},
                           5000);
  CPay4InvDlg dlg(*db, id, InvoicePaymentContext{});
  dlg.DoModal();
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(told, std::vector<std::string>{"Niepoprawna data w polu \"Data\""});
  EXPECT_TRUE(focusBack);
  EXPECT_EQ(selected, QStringLiteral("2012026"));

  // The wizard's page of the payment's details, likewise.
  Receipts data(firmId, false);
  told.clear();
  ScopedModalDriver wizard({[&](QDialog& q) {
    auto& sheet = dynamic_cast<Base0Sheet&>(q);
    Text(q, 2053, "5260250995");
    sheet.OnCommand(ID_WIZNEXT);
    // The message from the first part is still in the list; counting it here leaves only the new
    // ones to copy.
    const std::size_t before = answers.asked().size();
    // The date sits on page 2, reached because this data has no payment on account.
    auto* date = Ctl<CDateCombo>(q, 2071);
    kalder::testing::FocusWidget(date->lineEdit());
    SendKey(date->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    TypeText(date->lineEdit(), QStringLiteral("2012026"));
    kalder::testing::PressTab(&q);
    QApplication::processEvents();
    for (std::size_t i = before; i < answers.asked().size(); ++i) told.push_back(answers.asked()[i].text);
    focusBack = date->lineEdit()->hasFocus();
    q.reject();
  }});
  RunPayWizard(data, nullptr);
  EXPECT_EQ(told, std::vector<std::string>{"Niepoprawna data w polu \"Data\""});
  EXPECT_TRUE(focusBack);
}

// A payment typed key by key: the invoice's own payment with its date, and
// the wizard's amount spread over the open invoices as the user types a
// share; Enter confirms each step.
TEST_F(PaymentsUiTest, PaymentsTypedKeyByKeyAreTakenWithEnter) {
  const std::int32_t id = Store(invoicing_test::Invoice(
      CDate(2024, 3, 4), 1, {invoicing_test::Line("", "Usługa", 1, 1000, 0)}));
  {
    ScopedModalDriver driver({[&](QDialog& q) {
                                dynamic_cast<CPay4InvDlg&>(q).NewPayment();
                                dynamic_cast<CPay4InvDlg&>(q).OnCommand(IDOK);
                              },
                              [&](QDialog& q) {
                                TypeInto(q, 2042, "");
                                SendKey(&q, Qt::Key_A, Qt::ControlModifier);
                                TypeText(&q, QStringLiteral("12.03.2024"));
                                // Read before Tab or Enter: the typed text counts as the date at
                                // once.
                                EXPECT_EQ(Ctl<CDateCombo>(q, 2042)->GetDate(), CDate(2024, 3, 12));
                                // The space and the x are dropped and the comma is the decimal
                                // sign, which leaves 1234.5. That is 4.5 more than the invoice's
                                // 1230, and it is taken all the same.
                                TypeInto(q, 2043, "1 2x34,5");
                                SendKey(&q, Qt::Key_Return);
                                EXPECT_FALSE(q.isVisible());
                              }},
                             5000);
    CPay4InvDlg dlg(*db, id, InvoicePaymentContext{});
    dlg.DoModal();
    EXPECT_EQ(driver.timeouts(), 0);
  }
  InvoicePayments after;
  ASSERT_TRUE(LoadInvoicePayments(*db, id, after));
  ASSERT_EQ(after.payments.size(), 1u);
  EXPECT_EQ(after.payments[0].amount, A(1234.5));
  EXPECT_EQ(after.payments[0].date, MakePackedDate(2024, 3, 12));

  Receipts data(firmId, false);
  // Enter does the work of Next on the first two pages and of Finish on the last.
  ScopedModalDriver driver(
      {[&](QDialog& q) {
        TypeInto(q, 2053, "5260250995");
        SendKey(&q, Qt::Key_Return);
        TypeInto(q, 2081, "750");
        SendKey(&q, Qt::Key_Return);
        // A new first share changes the others while the wizard is still open: 750 less 300 leaves
        // 450, the second item takes its full 400 and 50 remains.
        TypeInto(q, 2080, "300");
        EXPECT_EQ(data.items[0].allocated, A(300));
        EXPECT_EQ(data.items[1].allocated, A(400)) << "the next invoice takes what is left";
        EXPECT_EQ(Ctl<CNumEdit>(q, 2069)->GetAmount(), A(50)) << "and the rest goes on account";
        SendKey(&q, Qt::Key_Return);
        EXPECT_FALSE(q.isVisible());
      }},
      5000);
  EXPECT_NE(RunPayWizard(data, nullptr), IDCANCEL);
  for (const auto& r : answers.asked()) ADD_FAILURE() << r.text;
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(data.amount, A(750));
  EXPECT_EQ(data.remainder, A(50));
}

// A payment typed with a minus sign (-5 000,00) is refused on its page, told,
// with the focus back on the amount: spread over nothing it was recorded as
// nothing after "ok". Retyped without the sign it goes on.
TEST_F(PaymentsUiTest, ANegativePaymentIsRefusedAndTold) {
  Store(invoicing_test::Invoice(CDate(2024, 3, 4), 1,
                                {invoicing_test::Line("", "Usługa", 1, 1000, 0)}));
  Receipts data(firmId, false);
  ScopedModalDriver driver({[&](QDialog& q) {
                             auto& sheet = dynamic_cast<Base0Sheet&>(q);
                             TypeInto(q, 2053, "5260250995");
                             SendKey(&q, Qt::Key_Return);
                             TypeInto(q, 2081, "-5000");
                             SendKey(&q, Qt::Key_Return);
                             EXPECT_EQ(answers.lastText(), "Kwota wpłaty nie może być ujemna");
                             EXPECT_EQ(sheet.GetActiveIndex(), 2) << "the amount's page stays";
                             EXPECT_TRUE(Ctl<CNumEdit>(q, 2081)->hasFocus());
                             // The keys go to the dialog, so this relies on the focus checked just
                             // above.
                             SendKey(&q, Qt::Key_A, Qt::ControlModifier);
                             TypeText(&q, QStringLiteral("500"));
                             SendKey(&q, Qt::Key_Return);
                             EXPECT_EQ(sheet.GetActiveIndex(), 3);
                             SendKey(&q, Qt::Key_Return);
                             EXPECT_FALSE(q.isVisible());
                           }},
                           5000);
  EXPECT_NE(RunPayWizard(data, nullptr), IDCANCEL);
  EXPECT_EQ(driver.timeouts(), 0);
  EXPECT_EQ(data.amount, A(500));
  // 800 is open, so the whole 500 finds a place and nothing goes on account.
  EXPECT_EQ(data.allocatedTotal, A(500));
}

}  // namespace
