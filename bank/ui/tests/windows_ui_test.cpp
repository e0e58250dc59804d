#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>

#include "bank/banks/bankaccounts.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/controls/bankpg.h"
#include "bank/ui/tests/bankuitest.h"
#include "bank/ui/windows/bankwindows.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/ctrlid.h"
#include "baseui/ui/testing/modaldriver.h"

using kalder::testing::ScopedModalDriver;

namespace {

class WindowsUiTest : public BankUiTest {
 protected:
  WindowsUiTest() {
    area_.resize(900, 500);
    area_.show();
    SetMdiArea(&area_);
  }
  ~WindowsUiTest() override {
    area_.closeAllSubWindows();
    SetMdiArea(nullptr);
  }

  QMdiArea area_;
};

}  // namespace

TEST_F(WindowsUiTest, BanksAndAccountsWindowsAreSingleAndEditTheirTables) {
  OpenBanksWindow();
  OpenBanksWindow();
  ASSERT_EQ(GetChildFrames().size(), 1u);
  auto* banks = dynamic_cast<CBankBroMDI*>(GetChildFrames()[0]);
  ASSERT_NE(banks, nullptr);
  EXPECT_FALSE(banks->IsCommandEnabled(ID_LIST_EDIT));

  // A new bank, then the same settlement number again, which is refused.
  auto fillBank = [](const char* code, const char* name) {
    return [code, name](QDialog& d) {
      auto& dlg = dynamic_cast<CBankDlg&>(d);
      dlg.Field(1)->setText(QString::fromUtf8(code));
      dlg.Field(2)->setText(QString::fromUtf8(name));
      dlg.Field(3)->setText(QStringLiteral("BPKOPLPW"));
      dlg.OnCommand(IDOK);
    };
  };
  ScopedMsgBoxAnswers box;
  {
    ScopedModalDriver driver({fillBank("10201026", "PKO BP Oddział 1 w Łodzi")});
    banks->OnCommand(ID_LIST_NEW);
  }
  EXPECT_EQ(banks->Browser()->GetCellText(1, 2), QStringLiteral("PKO BP Oddział 1 w Łodzi"));
  EXPECT_EQ(LookupBankName(kPayerAccount), "PKO BP Oddział 1 w Łodzi");
  {
    ScopedModalDriver driver({fillBank("10201026", "Inny"), [](QDialog& d) { d.reject(); }});
    banks->OnCommand(ID_LIST_NEW);
  }
  EXPECT_EQ(box.lastText(), "Bank PL 10201026 jest już w słowniku.");

  // The bank page shows an account in groups with its bank; a typed text
  // that is no account is given back as typed.
  BaseSheet sheet(QStringLiteral("Pracownik"), 3);
  CBankPg page;
  page.SetAccount(kPayerAccount);
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.PrepareSheet());
  auto* accountEdit = FindCtrlAs<QLineEdit>(&page, CBankPg::kAccountId);
  ASSERT_NE(accountEdit, nullptr);
  EXPECT_EQ(accountEdit->text(), QStringLiteral("60 1020 1026 0000 1234 5678 9012"));
  EXPECT_EQ(page.BankName(), QStringLiteral("PKO BP Oddział 1 w Łodzi"));
  EXPECT_EQ(page.GetAccount(), kPayerAccount);
  accountEdit->setText(QStringLiteral("do uzupełnienia"));
  EXPECT_EQ(page.GetAccount(), "do uzupełnienia");

  // The accounts of two firms: one window each, found again by the firm.
  MakeFirmDatabase(5);
  MakeFirmDatabase(6);
  OpenBankAccountsWindow(5, "Alfa", 3);
  OpenBankAccountsWindow(6, "Beta");
  OpenBankAccountsWindow(5, "Alfa");
  ASSERT_EQ(GetChildFrames().size(), 3u);
  auto* alfa = dynamic_cast<AcctMDI*>(FindChildFrame(-1, "BankAcct:5"));
  ASSERT_NE(alfa, nullptr);
  EXPECT_EQ(alfa->GetTitle(), "Rachunki bankowe - Alfa");
  {
    ScopedModalDriver driver({[](QDialog& d) {
      auto& dlg = dynamic_cast<CBankAcctDlg&>(d);
      EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nowy rachunek"));
      dlg.AccountEdit()->setText(QStringLiteral("PL60 1020 1026 0000 1234 5678 9012"));
      dlg.DescriptionEdit()->setText(QStringLiteral("główny"));
      dlg.DefaultCheck()->setChecked(true);
      dlg.OnCommand(IDOK);
    }});
    alfa->OnCommand(ID_LIST_NEW);
  }
  EXPECT_EQ(alfa->Browser()->GetCellText(1, 1), QStringLiteral("60 1020 1026 0000 1234 5678 9012"));
  EXPECT_EQ(alfa->Browser()->GetCellText(1, 3), QStringLiteral("X"));
  EXPECT_EQ(alfa->Browser()->GetCellText(1, 4), QStringLiteral("PKO BP Oddział 1 w Łodzi"));
  EXPECT_EQ(GetFirmHomeAccount(5), kPayerAccount);
  EXPECT_EQ(GetFirmHomeAccount(6), "");
}

TEST_F(WindowsUiTest, TheAccountComboComparesAndChoosesByCurrencyAndTakesATypedAccount) {
  MakeFirmDatabase(5);
  DbRef ref;
  OpenFirmDatabase(ref, 5);
  ScopedMsgBoxAnswers box;
  ASSERT_TRUE(AddBankAccount(*ref.GetDatabase(), {"PLN", kPayerAccount, "główny", false}));
  ASSERT_TRUE(AddBankAccount(*ref.GetDatabase(), {"EUR", "DE89370400440532013000", "", false}));
  ASSERT_TRUE(AddBankAccount(*ref.GetDatabase(), {"PLN", kPayeeAccount, "", true}));
  BankAcctCombo combo;
  combo.Load(*ref.GetDatabase(), "PLN", "");
  ASSERT_EQ(combo.count(), 3);
  // The PLN default is chosen.
  EXPECT_EQ(combo.SelectedAccount(), kPayeeAccount);
  EXPECT_EQ(combo.CompareCurrency("PLN"), 1);
  EXPECT_EQ(combo.CompareCurrency("EUR"), -1);
  combo.SelectForCurrency("EUR");
  EXPECT_EQ(combo.SelectedAccount(), "DE89370400440532013000");
  combo.SelectForCurrency("EUR");
  EXPECT_EQ(combo.SelectedAccount(), "DE89370400440532013000");
  combo.SelectForCurrency("USD");
  EXPECT_EQ(combo.currentIndex(), 0);
  // A typed account has no currency; it is given normalised.
  combo.setEditText(QStringLiteral("PL02 1050 0099 7654 3210 0000 0001"));
  EXPECT_EQ(combo.CompareCurrency("PLN"), 0);
  EXPECT_EQ(combo.SelectedAccount(), kPayeeAccount);

  // The firm's loader: only the currency's accounts, the given one selected,
  // an empty first item on request.
  combo.LoadForFirm(5, "PLN", kPayerAccount, kBankAcctListEmptyItem);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), QString());
  EXPECT_EQ(combo.SelectedAccount(), kPayerAccount);
  EXPECT_TRUE(combo.itemText(combo.currentIndex()).endsWith(QStringLiteral("główny")));
  EXPECT_TRUE(box.asked().empty());

  // The currency combo: PLN first, active ones, an inactive code given stays.
  Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('EUR', 'euro', -1), "
                 "('GBP', 'funt szterling', 0)");
  QComboBox currencies;
  FillCurrencyCombo(&currencies, "GBP");
  ASSERT_EQ(currencies.count(), 3);
  EXPECT_EQ(currencies.itemText(0), QStringLiteral("PLN"));
  EXPECT_TRUE(currencies.itemText(1).startsWith(QStringLiteral("EUR")));
  EXPECT_EQ(SelectedCurrency(&currencies), "GBP");
}
