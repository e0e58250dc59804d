// Pictures of every window and dialog of the bank subsystem in the light and
// the dark scheme, written to gallery/ in the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "bank/banks/bankaccounts.h"
#include "bank/interest/interestrates.h"
#include "bank/rates/nbprates.h"
#include "bank/tests/testvalues.h"
#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/controls/bankacctcombo.h"
#include "bank/ui/controls/bankpg.h"
#include "bank/ui/interest/interestdlgs.h"
#include "bank/ui/rates/cyseldlg.h"
#include "bank/ui/rates/ratedlgs.h"
#include "bank/ui/rates/ratetabledlgs.h"
#include "bank/ui/tests/bankuitest.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "bank/ui/transfers/transfersdlg.h"
#include "bank/ui/windows/bankwindows.h"
#include "base/msgbox/msgbox_answers.h"
#include "baseui/display/displaysettings.h"
#include "baseui/ui/browser/childframe.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/dialogs/basesheet.h"
#include "baseui/ui/dialogs/screenfit.h"
#include "baseui/ui/testing/modaldriver.h"
#include "baseui/ui/testing/render.h"
#include "database/templates/interestrates.h"
#include "firms/taxoffice.h"
#include "shell/ui/mainframe/mainframe.h"

namespace dao = platform::dao;
using kalder::testing::RenderToPng;
using kalder::testing::ScopedModalDriver;

namespace {

class GalleryUiTest : public BankUiTest {
 protected:
  GalleryUiTest() {
    SetDialogScreenSize(QSize(1280, 1024));
    ThePendingTransfers().Clear();
  }
  ~GalleryUiTest() override {
    SetDialogScreenSize(QSize());
    SetColorScheme(0);
    ThePendingTransfers().Clear();
  }

  // Runs the dialog and writes its picture while it is shown.
  void Shoot(QDialog& dialog, const QString& name, int scheme,
             const std::function<void(QDialog&)>& before = {}) {
    const auto run = [&] {
      if (auto* dlg = dynamic_cast<Base0Dlg*>(&dialog))
        dlg->DoModal();
      else
        dynamic_cast<Base0Sheet&>(dialog).DoModal();
    };
    EXPECT_TRUE(kalder::testing::ShootModal(run, GalleryPath(name, scheme), before))
        << name.toStdString();
  }

  void Fill() {
    TaxOfficeRecord office;
    office.name = "Urząd Skarbowy Warszawa-Bemowo";
    office.SetCode("1471");
    StoreTaxOfficeWithAccounts(office);
    BankRecord bank;
    bank.Set(BankRecord::kCountry, "PL");
    bank.Set(BankRecord::kCode, "10201026");
    bank.Set(BankRecord::kName, "PKO BP Oddział 1 w Łodzi");
    bank.Set(BankRecord::kBic, "BPKOPLPW");
    bank.Set(BankRecord::kTown, "Łódź");
    StoreBank(Main(), bank, "", "");
    Main().Execute("INSERT INTO waluty (symbol, name, active) VALUES ('EUR', 'euro', -1), "
                   "('USD', 'dolar amerykański', -1), ('GBP', 'funt szterling', 0)");
    NbpTable table;
    table.date = CDate(2024, 4, 9);
    table.rates = {{"EUR", 42934, 0}, {"HUF", 10950, 2}, {"USD", 39533, 0}};
    StoreNbpTables(Main(), {table});
    Main().Execute("INSERT INTO ECB (dt, symbol, rate) VALUES ('2024-04-09', 'EUR', 42934006), "
                   "('2024-04-09', 'USD', 3955331)");
    MakeFirmDatabase(5);
    DbRef ref;
    OpenFirmDatabase(ref, 5);
    AddBankAccount(*ref.GetDatabase(), {"PLN", kPayerAccount, "główny", true});
    AddBankAccount(*ref.GetDatabase(), {"EUR", "DE89370400440532013000", "walutowy", false});
    std::vector<InterestRate> rates;
    for (const InterestRateEntry& e : TaxArrearsInterestRates())
      rates.push_back({CDate(e.year, e.month, e.day), e.rate});
    WriteInterestRates(InterestKind::Tax, rates);
  }

  static TransferData Sample(int kind, const char* amount) {
    TransferData t;
    t.kind = static_cast<std::uint8_t>(kind);
    t.payerName = "Alfa Sp. z o.o.";
    t.payerAddress = "00-950 Warszawa, Polna 1";
    t.payerAccount = kPayerAccount;
    t.payeeName = kind == kTaxTransfer ? "Urząd Skarbowy Warszawa-Bemowo" : "Beta S.A.";
    t.payeeAccount = kind == kTaxTransfer ? kOfficePit : kPayeeAccount;
    t.amount = A(amount);
    t.date = CDate(2024, 4, 10);
    t.title[0] = "Faktura 12/2024";
    t.idType = 'N';
    t.id = "5250001003";
    t.period = "24M03";
    t.formSymbol = "PIT-4";
    return t;
  }
};

}  // namespace

TEST_F(GalleryUiTest, EveryWindowAndDialogInBothSchemes) {
  Fill();
  ScopedMsgBoxAnswers box;
  AddPendingTransfer(std::make_unique<TransferData>(Sample(kOrdinaryTransfer, "1250")));
  AddPendingTransfer(std::make_unique<TransferData>(Sample(kTaxTransfer, "3480")));
  TransferData handled = Sample(kZusTransfer, "1600.32");
  handled.handled = 1;
  AddPendingTransfer(std::make_unique<TransferData>(handled));
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    {
      CPrzelewDlg dlg;
      Shoot(dlg, "transfer", scheme);
    }
    {
      CPrzelewFrm frm(5, kZusTransfer);
      frm.payerName = "Alfa Sp. z o.o.";
      frm.payerAddress = "00-950 Warszawa, Polna 1";
      frm.payeeName = "ZUS";
      frm.payeeAccount = "83600000020260000000000000";
      frm.amount = A("1600.32");
      frm.title = {"Składki za 03/2024"};
      frm.AccountCombo()->LoadForFirm(5, "PLN", "", 0);
      Shoot(frm, "transfer-zus", scheme);
    }
    {
      CTransferPodatkiDlg dlg;
      dlg.officeName = "1471";
      dlg.accountIndex = 2;
      dlg.amount = A("3480");
      dlg.payerName = "Jan Kowalski";
      dlg.payerAddress = "Warszawa, Polna 1 m.2";
      dlg.AccountCombo()->LoadForFirm(5, "PLN", "", 0);
      dlg.SetPayerIds("5250001003", "44051401359");
      dlg.period = "23R";
      dlg.formSymbol = "PIT-36";
      Shoot(dlg, "transfer-tax", scheme);
    }
    {
      CTransfersDlg dlg(false);
      Shoot(dlg, "transfers", scheme);
    }
    {
      CIRatesDlg dlg(1);
      Shoot(dlg, "interest-rates", scheme);
    }
    {
      CIRateEntryDlg dlg({CDate(2023, 10, 5), 1450});
      dlg.setWindowTitle(QStringLiteral("Popraw stopę"));
      Shoot(dlg, "interest-rate", scheme);
    }
    {
      CInterestCalcDlg dlg;
      Shoot(dlg, "interest-calculator", scheme, [&dlg](QDialog&) {
        dlg.KindCombo()->setCurrentIndex(1);
        dlg.AmountEdit()->SetText(QStringLiteral("1000"));
        dlg.DueCombo()->SetDate(CDate(2023, 9, 30));
        dlg.PaidCombo()->SetDate(CDate(2023, 10, 10));
        dlg.Compute();
      });
    }
    {
      XchgTableDlg dlg;
      Shoot(dlg, "nbp-tables", scheme);
    }
    {
      ECB_TableDlg dlg;
      Shoot(dlg, "ecb-tables", scheme);
    }
    {
      CySelDlg dlg;
      Shoot(dlg, "currency-selection", scheme);
    }
    {
      NbpRateOffer offer;
      offer.found = FindStoredNbpRate(Main(), "EUR", CDate(2024, 4, 10), offer.rate, &offer.tableDate);
      CNbpRateDlg dlg(CDate(2024, 4, 10), "EUR", offer, "rezygnację ze zmiany waluty", 430004);
      Shoot(dlg, "nbp-rate", scheme);
    }
    {
      CEuroRateDlg dlg(CDate(2024, 2, 20));
      Shoot(dlg, "euro-rate", scheme);
    }
    {
      BankRecord bank;
      bank.Set(BankRecord::kCountry, "PL");
      bank.Set(BankRecord::kCode, "10201026");
      bank.Set(BankRecord::kName, "PKO BP Oddział 1 w Łodzi");
      bank.Set(BankRecord::kTown, "Łódź");
      CBankDlg dlg(bank);
      Shoot(dlg, "bank", scheme);
    }
    {
      CBankAcctDlg dlg({"EUR", "DE89370400440532013000", "walutowy", false}, false);
      Shoot(dlg, "account", scheme);
    }
    {
      BaseSheet sheet(QStringLiteral("Pracownik: Jan Kowalski"), 3);
      CBankPg page;
      page.SetAccount(kPayerAccount);
      sheet.AddPage(&page);
      Shoot(sheet, "bank-page", scheme);
    }
    {
      // The list windows in the main window, whose bar shows the active one's menu.
      CMainFrame frame;
      ASSERT_TRUE(frame.Create());
      frame.SyncMonthCombos(false);
      frame.resize(900, 420);
      frame.show();
      OpenBanksWindow();
      QApplication::processEvents();
      EXPECT_TRUE(RenderToPng(&frame, GalleryPath("banks", scheme)));
      OpenBankAccountsWindow(5, "Alfa Sp. z o.o.");
      QApplication::processEvents();
      EXPECT_TRUE(RenderToPng(&frame, GalleryPath("accounts", scheme)));
    }
  }
  for (const char* name : {"transfer", "transfer-tax", "transfers", "interest-calculator",
                           "nbp-rate", "banks", "accounts"})
    EXPECT_TRUE(QFileInfo::exists(GalleryPath(QString::fromUtf8(name), 2))) << name;
}
