#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "bank/tests/testvalues.h"
#include "bank/transfers/elixir.h"
#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/bankui.h"
#include "bank/ui/tests/bankuitest.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "bank/ui/transfers/transfersdlg.h"
#include "base/msgbox/msgbox_answers.h"
#include "base/text/identifiers.h"
#include "baseui/ui/testing/dialoginput.h"
#include "baseui/ui/testing/modaldriver.h"
#include "firms/taxoffice.h"
#include "platform/testing/command.h"
#include "platform/testing/tempdir.h"
#include "shell/ui/mainframe/mainframe.h"

namespace dao = platform::dao;
using kalder::testing::Ctl;
using kalder::testing::ScopedModalDriver;

namespace {

class TransfersUiTest : public BankUiTest {
 protected:
  TransfersUiTest() { ThePendingTransfers().Clear(); }
  ~TransfersUiTest() override { ThePendingTransfers().Clear(); }

  void AddOffice(const std::string& name, const std::string& code) {
    TaxOfficeRecord office;
    office.name = name;
    office.SetCode(code);
    office.SetPostalCode("01-444");
    office.SetTown("Warszawa");
    office.SetStreet("Gen. T. Pełczyńskiego");
    office.SetHouseNumber("2");
    StoreTaxOfficeWithAccounts(office);
  }

  static TransferData Ordinary(const char* payer, const char* amount) {
    TransferData t;
    t.payerName = "Alfa Sp. z o.o.";
    t.payerAddress = "00-950 Warszawa, Polna 1";
    t.payerAccount = payer;
    t.payeeName = "Beta S.A.";
    t.payeeAccount = kPayeeAccount;
    t.amount = A(amount);
    t.date = CDate(2024, 4, 10);
    t.title[0] = "Faktura 12/2024";
    return t;
  }

  static void Press(QDialog& d, int id) { dynamic_cast<CommandTarget&>(d).OnCommand(id); }
};

}  // namespace

TEST_F(TransfersUiTest, ATaxTransferPresetAsAReturnDoesFillsTheTransferAndRefusesWhatIsWrong) {
  AddOffice("Urząd Skarbowy Warszawa-Bemowo", "1471");
  ScopedMsgBoxAnswers box;
  {
    // The PIT-36 return's transfer command: the office by its code, its PIT
    // account preselected, the year's period and the form symbol.
    CTransferPodatkiDlg dlg;
    dlg.officeName = "1471";
    dlg.accountIndex = 2;
    dlg.amount = A("1234");
    dlg.payerAccount = kPayerAccount;
    dlg.payerName = "Jan Kowalski";
    dlg.payerAddress = "Warszawa, Polna 1 m.2";
    dlg.date = CDate(2024, 4, 10);
    dlg.SetPayerIds("525-000-10-03", "44051401359");
    char period[8];
    std::snprintf(period, sizeof period, "%02dR", 2023 % 100);
    dlg.period = period;
    dlg.formSymbol = "PIT-36";
    ScopedModalDriver driver({[](QDialog& d) { Press(d, IDOK); }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    TransferData t;
    dlg.FillFormData(t);
    EXPECT_EQ(t.kind, kTaxTransfer);
    EXPECT_EQ(t.payeeName, "Urząd Skarbowy Warszawa-Bemowo");
    EXPECT_EQ(t.payeeAddress, "01-444 Warszawa, Gen. T. Pełczyńskiego 2");
    EXPECT_EQ(t.payeeAccount, kOfficePit);
    EXPECT_EQ(t.payerAccount, kPayerAccount);
    EXPECT_EQ(t.payerName, "Jan Kowalski");
    EXPECT_EQ(t.payerAddress, "Warszawa, Polna 1 m.2");
    EXPECT_EQ(t.amount, A("1234"));
    EXPECT_EQ(t.date, CDate(2024, 4, 10));
    EXPECT_EQ(t.idType, 'N');
    EXPECT_EQ(t.id, "5250001003");
    EXPECT_EQ(t.period, "23R");
    EXPECT_EQ(t.formSymbol, "PIT-36");
    EXPECT_EQ(t.currency, "PLN");
    EXPECT_EQ(t.handled, 0);
    // What the dialog filled goes into a bank file as it is.
    EXPECT_EQ(CheckElixirTransfer(t), "");
    EXPECT_TRUE(box.asked().empty());
  }
  {
    // Without NIP and PESEL the individual account cannot be computed: the
    // designed message; with a PESEL only, the NIP choice takes the PESEL.
    CTransferPodatkiDlg dlg;
    dlg.officeName = "Urząd Skarbowy Warszawa-Bemowo";
    dlg.accountIndex = CTransferPodatkiDlg::kIndividualByNip;
    std::string chosenAfterPesel;
    ScopedModalDriver driver({[&](QDialog& d) {
      dlg.SetPayerIds("", "44051401359");
      EXPECT_TRUE(dlg.ChooseAccount(CTransferPodatkiDlg::kIndividualByNip));
      chosenAfterPesel = dlg.PayeeAccountEdit()->text().toStdString();
      d.reject();
    }});
    dlg.DoModal();
    ASSERT_EQ(box.asked().size(), 1u);
    EXPECT_EQ(box.lastText(),
              "Nie można obliczyć numeru indywidualnego rachunku podatkowego z powodu braku NIP i "
              "PESEL podatnika");
    EXPECT_EQ(DigitsOnly(chosenAfterPesel), IndividualTaxAccountOfPesel("44051401359"));
  }
  {
    // An office nobody knows leaves the payee's account to be typed; a wrong
    // one is refused and the dialog stays.
    CTransferPodatkiDlg dlg;
    dlg.officeName = "Urząd Nieznany";
    dlg.amount = A("10");
    dlg.payeeName = "Urząd Nieznany";
    dlg.payeeAccount = "12 3456 7890";
    dlg.SetPayerIds("5250001003", "");
    dlg.formSymbol = "PIT-4";
    bool stayed = false;
    ScopedModalDriver driver({[&](QDialog& d) {
      Press(d, IDOK);
      stayed = d.isVisible();
      d.reject();
    }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(dlg.OfficeFound());
    EXPECT_EQ(box.lastText(), "Błędny numer rachunku odbiorcy: 12 3456 7890");
  }
}

TEST_F(TransfersUiTest, ClosingWithAPendingTransferAsksAndCancelOpensTheTransfersAndKeepsTheProgram) {
  InstallBankUi();
  AddPendingTransfer(std::make_unique<TransferData>(Ordinary(kPayerAccount, "100")));
  CMainFrame frame;
  ASSERT_TRUE(frame.Create());
  ScopedMsgBoxAnswers box({IDCANCEL, IDOK});
  int listed = -1;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto* transfers = dynamic_cast<CTransfersDlg*>(&d);
    ASSERT_NE(transfers, nullptr);
    listed = transfers->List()->rowCount();
    d.reject();
  }});
  EXPECT_FALSE(frame.close());
  ASSERT_EQ(box.asked().size(), 1u);
  EXPECT_EQ(box.asked()[0].text,
            "W pamięci pozostały niewydrukowane polecenia przelewów - zostaną utracone");
  EXPECT_EQ(box.asked()[0].type, MB_OKCANCEL | MB_ICONSTOP | MB_DEFBUTTON2);
  EXPECT_EQ(listed, 1);
  // OK lets the program close; the transfers are given up.
  EXPECT_TRUE(frame.close());
  EXPECT_EQ(driver.runs().size(), 1u);
}

TEST_F(TransfersUiTest, OnlyAFileOrPrintoutThatSucceededMarksTheChosenTransfersHandled) {
  AddPendingTransfer(std::make_unique<TransferData>(Ordinary(kPayerAccount, "100")));
  TransferData tax = Ordinary(kPayerAccount, "250.50");
  tax.kind = kTaxTransfer;
  tax.payeeName = "Urząd Skarbowy Warszawa-Bemowo";
  tax.payeeAccount = kOfficePit;
  tax.idType = 'N';
  tax.id = "5250001003";
  tax.period = "24M03";
  tax.formSymbol = "PIT-4";
  AddPendingTransfer(std::make_unique<TransferData>(tax));
  TransferData done = Ordinary(kPayerAccount, "1");
  done.handled = 1;
  AddPendingTransfer(std::make_unique<TransferData>(done));
  // Without the payer's account no bank takes it.
  AddPendingTransfer(std::make_unique<TransferData>(Ordinary("", "5")));

  const std::string path = folder_.file("przelewy.pli");
  CTransfersDlg dlg(false);
  ScopedMsgBoxAnswers box;
  ScopedModalDriver driver({[&](QDialog& d) {
    // The transfers not handled are chosen at the start; the one without an
    // account spoils the file: nothing is written, nothing marked.
    EXPECT_EQ(dlg.Chosen(), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_FALSE(dlg.SaveChosen(path));
    EXPECT_EQ(box.lastText(),
              "Przelew nr 3 (Beta S.A.): błędny numer rachunku zleceniodawcy.\nPlik przelewów nie "
              "został zapisany.");
    EXPECT_FALSE(std::ifstream(path).good());
    for (std::size_t i : {0, 1, 3}) EXPECT_EQ(ThePendingTransfers().at(i).handled, 0);

    // The two good ones go into the file and are marked.
    dlg.List()->clearSelection();
    dlg.List()->selectRow(0);
    dlg.List()->setSelectionMode(QAbstractItemView::MultiSelection);
    dlg.List()->selectRow(1);
    EXPECT_TRUE(dlg.SaveChosen(path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
    EXPECT_EQ(bytes.substr(0, 24), "110,20240410,10000,10201");
    EXPECT_EQ(ThePendingTransfers().at(0).handled, 1);
    EXPECT_EQ(ThePendingTransfers().at(1).handled, 1);
    EXPECT_EQ(ThePendingTransfers().at(3).handled, 0);
    EXPECT_EQ(dlg.List()->item(1, 5)->text(), QStringLiteral("tak"));

    // A printout of all four.
    dlg.List()->selectAll();
    EXPECT_TRUE(dlg.PrintChosen());
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(ThePendingTransfers().at(i).handled, 1);
    d.reject();
  }});
  dlg.DoModal();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(std::system(("qpdf --check '" + opened_[0] + "' > /dev/null").c_str()), 0);
  const std::string text = kalder::testing::RunCommand("pdftotext -layout '" + opened_[0] + "' -");
  for (const char* expected : {"Polecenie przelewu do urzędu skarbowego", "250,50",
                               "60 1020 1026 0000 1234 5678 9012", "24M03"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_FALSE(HasUnsentPendingTransfers());
}

// The tax transfer's identifier may be of type 3 (another identity
// document); the /TXT/ holds at most 20 characters: typing stops there, and
// a longer text kept from before is refused by OK until it is shortened.
TEST_F(TransfersUiTest, ATaxTransferOfIdentifierType3AndItsTextOfTwentyCharacters) {
  using kalder::testing::SendKey;
  using kalder::testing::TypeInto;
  AddOffice("Urząd Skarbowy Warszawa-Bemowo", "1471");
  ScopedMsgBoxAnswers box;
  CTransferPodatkiDlg dlg;
  dlg.officeName = "1471";
  dlg.accountIndex = 2;
  dlg.amount = A("100");
  dlg.payerAccount = kPayerAccount;
  dlg.payerName = "Jan Kowalski";
  dlg.date = CDate(2024, 4, 10);
  dlg.period = "24M03";
  dlg.formSymbol = "PIT-4";
  dlg.taxText = "ZALICZKA ZA MARZEC 24";  // 21
  std::string refused, typedWhole;
  ScopedModalDriver driver({[&](QDialog& d) {
    auto* types = Ctl<QComboBox>(d, CTransferPodatkiDlg::kIdTypeId);
    ASSERT_EQ(types->count(), 6);
    EXPECT_EQ(types->itemText(5).toStdString(), "3 - inny dokument tożsamości");
    types->setCurrentIndex(5);
    TypeInto(d, CTransferPodatkiDlg::kIdId, "ABC12345678901");
    Press(d, IDOK);
    refused = box.lastText();
    TypeInto(d, CTransferPodatkiDlg::kTextId, "");
    SendKey(&d, Qt::Key_A, Qt::ControlModifier);
    kalder::testing::TypeText(&d, QStringLiteral("ZRYCZAŁT. POD. DOCH.X"));
    typedWhole = Ctl<QLineEdit>(d, CTransferPodatkiDlg::kTextId)->text().toStdString();
    Press(d, IDOK);
  }});
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(refused, "Identyfikacja zobowiązania (/TXT/) może mieć najwyżej 20 znaków.");
  EXPECT_EQ(typedWhole, "ZRYCZAŁT. POD. DOCH.");
  TransferData t;
  dlg.FillFormData(t);
  EXPECT_EQ(t.idType, '3');
  EXPECT_EQ(t.id, "ABC12345678901");
  EXPECT_EQ(t.taxText, "ZRYCZAŁT. POD. DOCH.");
  EXPECT_EQ(MakeTaxTransferTitle(t), "/TI/3ABC12345678901/OKR/24M03/SFP/PIT-4/TXT/ZRYCZAŁT. POD. DOCH.");
  EXPECT_EQ(CheckElixirTransfer(t), "");
}

// A transfer typed key by key: the payee, the account, the amount and the
// date as a person types them; Enter in the last field files it.
TEST_F(TransfersUiTest, ATransferTypedKeyByKeyIsFiledWithEnter) {
  using kalder::testing::SendKey;
  using kalder::testing::TypeInto;
  ScopedMsgBoxAnswers box;
  ScopedModalDriver driver({[](QDialog& d) {
                             TypeInto(d, CWPDlg::kPayeeNameId, "Beta S.A.");
                             TypeInto(d, CWPDlg::kPayeeAccountId, kPayeeAccount);
                             TypeInto(d, CWPDlg::kAmountId, "1 2x34,5");
                             TypeInto(d, CWPDlg::kDateId, "");
                             SendKey(&d, Qt::Key_A, Qt::ControlModifier);
                             kalder::testing::TypeText(&d, QStringLiteral("15.04.2024"));
                             TypeInto(d, CPrzelewFrm::kTitleId, "Faktura 12/2024");
                             SendKey(&d, Qt::Key_Return);
                             EXPECT_FALSE(d.isVisible());
                           }},
                           5000);
  ASSERT_TRUE(RunSingleTransfer()) << box.lastText();
  ASSERT_EQ(ThePendingTransfers().size(), 1u);
  const TransferData& t = ThePendingTransfers().at(0);
  EXPECT_EQ(t.amount, A("1234.50"));
  EXPECT_EQ(t.date, CDate(2024, 4, 15));
  EXPECT_EQ(t.payeeAccount, kPayeeAccount);
  EXPECT_EQ(t.title[0], "Faktura 12/2024");
}
