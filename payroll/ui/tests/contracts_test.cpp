// The contracts window of one employee and its bill dialog, typed key by key.
#include "payroll/ui/contracts/contractsmdi.h"

#include <QAbstractButton>
#include <QLabel>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/transfers/przelewdlg.h"
#include "baseui/ui/browser/browsercommands.h"
#include "baseui/ui/controls/datecombo.h"
#include "baseui/ui/controls/numedit.h"
#include "documents/closing/monthclosing.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/ui/contracts/contractdlg.h"
#include "payroll/ui/contracts/contractlistdlg.h"
#include "payroll/ui/employees/employeemdi.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

// Esc, as the user presses it in the dialog.
void Cancel() { kalder::testing::SendKey(QApplication::activeModalWidget(), Qt::Key_Escape); }

class ContractsTest : public PayrollUiTest {
 protected:
  ContractsTest() {
    StorePublicParms();
    InstallContractsUi();
  }
  // The registry lives as long as the test program.
  ~ContractsTest() override { SetEmployeeCommandHandler(eecmd::kContracts, nullptr); }
  std::int32_t ann = AddEmployee("Nowak", "Anna", "85030512345");
  std::int32_t bob = AddEmployee("Kowalski", "Jan");

  // Saves a bill of Bob's as another workstation would.
  void StoreBobs(int number, PackedDate date) { Store(bob, number, date); }
  // A bill of the person, with the employer's PPK rate.
  void Store(std::int32_t who, int number, PackedDate date, const char* amount = "0,00", std::int16_t erPpk = 0) {
    ContractRec r;
    r.doc_date = r.from_date = r.thru_date = r.bill_date = date;
    r.number = static_cast<std::int16_t>(number);
    r.bill_amt = r.doc_amt = Amt(amount);
    r.rt_er_ppk = CRatio(erPpk);
    ContractSaveRequest q;
    q.firmId = kFirm;
    q.employeeId = who;
    q.loadedMonth = r.DocMonth();
    q.loadedNumber = number;
    EXPECT_EQ(SaveContract(q, r), ContractSaveResult::kSaved);
  }
  CContractMDI* OpenFromTheEmployeeWindow() {
    CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
    EXPECT_NE(employees, nullptr);
    employees->Browser()->Rows().SelectId(ann);
    EXPECT_TRUE(employees->IsCommandEnabled(eecmd::kContracts));
    employees->OnCommand(eecmd::kContracts);
    return dynamic_cast<CContractMDI*>(FindChildFrame(CChildFrame::kContracts, ContractsWindowKey(kFirm, ann)));
  }
  // "number/tax due/bill date" of Ann's rows.
  std::vector<std::string> AnnsBills() {
    std::vector<std::string> out;
    dao::CdbRecordset rs = FirmDb().OpenRecordset(
        "SELECT * FROM contract WHERE ee_id = ? ORDER BY bill_date", dao::dbOpenSnapshot, 0, {dao::Variant(ann)});
    for (; !rs.GetEOF(); rs.MoveNext()) {
      ContractRec r;
      r.Read(rs);
      ContractCalc c;
      c.Compute(r);
      out.push_back(std::to_string(r.number) + "/" + c.advance.FormatPlain(true, 2) + "/" +
                    FormatPackedDate(r.bill_date, true));
    }
    return out;
  }
};

TEST_F(ContractsTest, ANumberTakenMeanwhileIsOfferedTheNextAndAClashingChangeIsRefused) {
  for (int n = 1; n <= 4; ++n) StoreBobs(n, MakePackedDate(2025, 3, n));
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTitle(), "Umowy Anna Nowak");
  EXPECT_FALSE(w->IsCommandEnabled(CContractMDI::kCloneCommand));

  QString proposed, suffix, advance;
  std::string asked;
  ScopedModalDriver driver({[&](QDialog& d) {
    proposed = FindCtrlAs<CNumEdit>(&d, 2319)->GetDisplayText();
    suffix = FindCtrlAs<QLabel>(&d, 2378)->text();
    Type(d, 2322, "14.03.2025");
    Type(d, 2329, "3000,00");
    advance = FindCtrl(&d, 2370)->property("text").toString();
    StoreBobs(5, MakePackedDate(2025, 3, 10));  // another workstation
    answers.Push(IDOK);
    Confirm();
    asked = answers.lastText();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(proposed, QStringLiteral("5"));
  EXPECT_EQ(suffix, QStringLiteral("/03/25"));
  // 3000.00 less 411.30 of contributions and 517.74 of costs: 2071 at 12 %.
  EXPECT_EQ(advance, QStringLiteral("249,00"));
  EXPECT_EQ(asked,
            "Jest już umowa o numerze 5 w MAR.2025 z innym pracownikiem.\n"
            "Bieżąca umowa zostanie zapisana z kolejnym wolnym numerem tj. 6");
  EXPECT_EQ(AnnsBills(), std::vector<std::string>{"6/249,00/14.03.2025"});

  // A further bill of the same contract: no question.
  const std::size_t before = answers.asked().size();
  ScopedModalDriver clone({[&](QDialog&) { Confirm(); }});
  ASSERT_TRUE(w->IsCommandEnabled(CContractMDI::kCloneCommand));
  w->OnCommand(CContractMDI::kCloneCommand);
  EXPECT_EQ(answers.asked().size(), before);
  EXPECT_EQ(AnnsBills(), (std::vector<std::string>{"6/249,00/14.03.2025", "6/249,00/14.03.2025"}));

  // Changing the number to one of Bob's is refused, the old one restored.
  QString restored;
  bool keptOpen = false;
  ScopedModalDriver edit({[&](QDialog& d) {
    Type(d, 2319, "2");
    Confirm();
    asked = answers.lastText();
    keptOpen = d.isVisible();
    restored = FindCtrlAs<CNumEdit>(&d, 2319)->GetDisplayText();
    answers.Push(IDNO);
    Cancel();
  }});
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(asked,
            "Nie można zmienić numeru umowy na 2, bo w MAR.2025 jest już umowa o tym numerze z innym pracownikiem");
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(restored, QStringLiteral("6"));
  EXPECT_EQ(answers.lastText(), "Czy zapisać zmiany?");
  EXPECT_EQ(AnnsBills(), (std::vector<std::string>{"6/249,00/14.03.2025", "6/249,00/14.03.2025"}));
}

TEST_F(ContractsTest, ABillInAClosedMonthIsOnlyShownAndCannotBeDeleted) {
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2322, "14.03.2025");
    Type(d, 2329, "150,00");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  ASSERT_EQ(AnnsBills().size(), 1u);
  ASSERT_TRUE(SetMonthClosedForPayroll(kFirm, 2025, 3, true));
  answers.Push(IDCANCEL);
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(answers.lastText(),
            "Nie można zmienić tej umowy, bo rachunek do niej wystawiono w miesiącu, który jest teraz zamknięty");
  bool opened = false;
  answers.Push(IDOK);
  ScopedModalDriver view({[&](QDialog& d) {
    opened = true;
    Type(d, 2329, "999,00");
    Confirm();  // does nothing in a closed month
    Cancel();
  }});
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_TRUE(opened);
  w->OnCommand(ID_LIST_DELETE);
  EXPECT_EQ(answers.lastText(),
            "Nie można usunąć tej umowy, bo rachunek do niej wystawiono w miesiącu, który jest teraz zamknięty");
  EXPECT_EQ(AnnsBills().size(), 1u);
}

TEST_F(ContractsTest, TheListOfTheMonthJumpsToTheChosenBill) {
  StoreBobs(1, MakePackedDate(2025, 3, 3));
  StoreBobs(2, MakePackedDate(2025, 3, 4));
  bool emptyJump = true;
  ScopedModalDriver empty({[&](QDialog& d) {
    emptyJump = FindCtrl(&d, IDOK)->isEnabled();
    Cancel();
  }});
  ShowContractList(kFirm, "Piekarnia Żytnia", 2025, 2);
  EXPECT_FALSE(emptyJump);
  QString title;
  ScopedModalDriver driver({[&](QDialog& d) {
    title = d.windowTitle();
    auto* list = static_cast<CWykazUmowDlg&>(d).List();
    list->GoNext();
    kalder::testing::SendKey(list, Qt::Key_Return);
  }});
  ShowContractList(kFirm, "Piekarnia Żytnia", 2025, 3);
  EXPECT_EQ(title, QStringLiteral("Piekarnia Żytnia: wykaz umów o dzieło i zleceń"));
  auto* w = dynamic_cast<CContractMDI*>(FindChildFrame(CChildFrame::kContracts, ContractsWindowKey(kFirm, bob)));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Browser()->row.number, 2);
}

// The whole way from a bill to the pending transfers: its net pay and its
// contract's number, the employee as payee.
TEST_F(ContractsTest, TheBillsPayoutGoesToThePendingTransfers) {
  // The payee as the payroll installs him (the other commands stay off).
  SetPayoutEmployeeSource(
      [](std::int32_t firmId, std::int32_t employeeId, PayoutPayee& payee) {
        EeRec r;
        if (!r.Load(firmId, employeeId)) return false;
        payee.name = r.imie1 + " " + r.nazwisko;
        payee.account = r.bank_acct;
        return true;
      },
      {});
  EeRec anna;
  ASSERT_TRUE(anna.Load(kFirm, ann));
  anna.bank_acct = "61109010140000071219812874";
  {
    dao::CdbRecordset rs = FirmDb().OpenRecordset("ee", dao::dbOpenTable);
    rs.SetIndex("id");
    rs.Seek("=", {dao::Variant(ann)});
    rs.Edit();
    anna.Write(rs);
    rs.Update();
  }
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->IsCommandEnabled(CContractMDI::kTransferCommand));
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2322, "14.03.2025");
    Type(d, 2329, "3000,00");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  ASSERT_TRUE(w->IsCommandEnabled(CContractMDI::kTransferCommand));
  ThePendingTransfers().Clear();
  QString shownTitle;
  ScopedModalDriver transfer({[&](QDialog& d) {
    shownTitle = FindCtrlAs<QLineEdit>(&d, CPrzelewFrm::kTitleId)->text();
    Confirm();
  }});
  w->OnCommand(CContractMDI::kTransferCommand);
  EXPECT_EQ(shownTitle, QStringLiteral("Rachunek do umowy nr 1/03/25"));
  ASSERT_EQ(ThePendingTransfers().size(), 1u) << answers.lastText();
  const TransferData& t = ThePendingTransfers().at(0);
  // 3000.00 less 411.30 of contributions, 232.98 of health and 249.00 of
  // advance.
  EXPECT_EQ(t.amount, Amt("2106,72"));
  EXPECT_EQ(t.title[0], "Rachunek do umowy nr 1/03/25");
  EXPECT_EQ(t.payeeName, "Anna Nowak");
  EXPECT_EQ(t.payeeAccount, "61109010140000071219812874");
  EXPECT_EQ(t.payerName, "Piekarnia Żytnia");
  ThePendingTransfers().Clear();
  SetPayoutEmployeeSource({}, {});
}

// "wg r-ków z poprzedniego m-ca": the employer's PPK of the person's bills of
// the month before the bill's, first and last day in, the months around and
// other persons out.
TEST_F(ContractsTest, ThePpkRevenueButtonSumsThePreviousMonthsBills) {
  Store(ann, 1, MakePackedDate(2025, 1, 31), "500,00", 150);
  Store(ann, 2, MakePackedDate(2025, 2, 1), "1000,00", 150);
  Store(ann, 3, MakePackedDate(2025, 2, 28), "2000,00", 150);
  Store(ann, 4, MakePackedDate(2025, 3, 1), "700,00", 150);
  Store(bob, 5, MakePackedDate(2025, 2, 10), "900,00", 150);
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  std::string askedFirst;
  QString before, after;
  CAmount kept;
  ScopedModalDriver driver({[&](QDialog& d) {
    ASSERT_TRUE(kalder::testing::ClickButton(&d, QStringLiteral("wg r-ków z poprzedniego m-ca")));
    askedFirst = answers.lastText();
    Type(d, 2322, "14.03.2025");
    Type(d, 2329, "1000,00");
    before = FindCtrlAs<CNumEdit>(&d, 2599)->GetDisplayText();
    ASSERT_TRUE(kalder::testing::ClickButton(&d, QStringLiteral("wg r-ków z poprzedniego m-ca")));
    after = FindCtrlAs<CNumEdit>(&d, 2599)->GetDisplayText();
    kept = static_cast<CContractDlg&>(d).Model().Rec().er_ppk;
    answers.Push(IDNO);
    Cancel();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(askedFirst, "Trzeba najpierw podać datę rachunku, bo bez tego nie wiadomo który miesiąc jest poprzedni");
  EXPECT_NE(before, QStringLiteral("45,00"));
  EXPECT_EQ(after, QStringLiteral("45,00"));  // 15.00 + 30.00
  EXPECT_EQ(kept, Amt("45,00"));
}

// Ann employed by the firm: the flat-rate box of a new bill of 150,00 is
// greyed and its tax is the advance of art. 41; her flat-rate bill stored
// earlier says so when it is opened and is saved by the scale: 150,00 with no
// contributions stored, costs 30,00, base 120, tax 14,40, advance 14.
// A non-resident's bill at the flat rate of art. 29 ust. 1 pkt 1 of the PIT
// act: 1 000,00 at 20 % is 200,00; with a certificate of residence the
// treaty's 10 % (art. 29 ust. 2) gives 100,00, kept with the bill. The boxes
// show only for such a bill.
TEST_F(ContractsTest, ANonResidentsCertificateOfResidenceTakesTheTreatysRate) {
  EeRec r;
  r.nazwisko = "Petrenko";
  r.imie1 = "Olena";
  r.kod_kraju = "UA";
  const std::int32_t olena = AddEmployee(r);
  CEmployeeMDI* employees = OpenEmployeeWindow(kFirm, "Piekarnia Żytnia", "PIEK");
  ASSERT_NE(employees, nullptr);
  employees->Browser()->Rows().SelectId(olena);
  employees->OnCommand(eecmd::kContracts);
  auto* w = dynamic_cast<CContractMDI*>(FindChildFrame(CChildFrame::kContracts, ContractsWindowKey(kFirm, olena)));
  ASSERT_NE(w, nullptr);
  bool shownAtFirst = false, rateAtFirst = true, rateShown = false;
  QString twenty, none, ten;
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2322, "14.03.2025");
    Type(d, 2318, "1000,00");
    Type(d, 2329, "1000,00");
    shownAtFirst = FindCtrl(&d, 2383)->isVisible();
    rateAtFirst = FindCtrl(&d, 2384)->isVisible();
    twenty = FindCtrl(&d, 2370)->property("text").toString();
    kalder::testing::SendKey(FindCtrl(&d, 2383), Qt::Key_Space);
    rateShown = FindCtrl(&d, 2384)->isVisible();
    none = FindCtrl(&d, 2370)->property("text").toString();
    Type(d, 2384, "10");
    ten = FindCtrl(&d, 2370)->property("text").toString();
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_TRUE(shownAtFirst);
  EXPECT_FALSE(rateAtFirst);
  EXPECT_EQ(twenty, QStringLiteral("200,00"));
  EXPECT_TRUE(rateShown);
  EXPECT_EQ(none, QString());  // zero shows empty
  EXPECT_EQ(ten, QStringLiteral("100,00"));
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT * FROM contract WHERE ee_id = ?", dao::dbOpenSnapshot, 0,
                                                {dao::Variant(olena)});
  ASSERT_FALSE(rs.GetEOF()) << answers.lastText();
  ContractRec stored;
  stored.Read(rs);
  EXPECT_TRUE(stored.IsArt29());
  EXPECT_TRUE(stored.HasResidenceCertificate());
  EXPECT_EQ(stored.rt_umowa, CRatio(1000));
  EXPECT_EQ(stored.tax_due, Amt("100,00"));
}

TEST_F(ContractsTest, AnEmployeesBillHasNoFlatRate) {
  EmploymentRec job;
  job.SetDefaults();
  job.from_date = MakePackedDate(2024, 3, 1);
  ASSERT_TRUE(SaveEmployments(kFirm, ann, {job}));
  ContractRec r;
  r.doc_date = r.from_date = r.thru_date = r.bill_date = MakePackedDate(2025, 6, 30);
  r.number = 1;
  r.bill_amt = r.doc_amt = Amt("150,00");
  r.SetFlag(contractflag::kDzielo | contractflag::kRyczalt, true);
  r.tax_due = Amt("18,00");
  ContractSaveRequest q;
  q.firmId = kFirm;
  q.employeeId = ann;
  q.loadedMonth = r.DocMonth();
  q.loadedNumber = 1;
  ASSERT_EQ(SaveContract(q, r), ContractSaveResult::kSaved);
  ASSERT_EQ(AnnsBills(), std::vector<std::string>{"1/18,00/30.06.2025"});

  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  bool flatEnabled = true, flatChecked = true, sicknessEditable = true;
  std::string told;
  ScopedModalDriver edit({[&](QDialog& d) {
    told = answers.lastText();
    flatEnabled = FindCtrl(&d, 2357)->isEnabled();
    flatChecked = FindCtrlAs<QAbstractButton>(&d, 2357)->isChecked();
    sicknessEditable = FindCtrl(&d, 2337)->isEnabled();
    Confirm();
  }});
  w->OnCommand(ID_LIST_EDIT);
  EXPECT_EQ(told,
            "Rachunek zapisano z podatkiem zryczałtowanym, ale wykonawca jest w okresie umowy pracownikiem "
            "płatnika, a ryczałtu od umów do 200 zł (art. 30 ust. 1 pkt 5a ustawy o PIT) nie stosuje się do "
            "umów z własnym pracownikiem.\nRachunek przeliczono według art. 41 (zaliczka według skali).\n"
            "Zapisz go, aby zachować przeliczenie.");
  EXPECT_FALSE(flatEnabled);
  EXPECT_FALSE(flatChecked);
  EXPECT_FALSE(sicknessEditable);
  EXPECT_EQ(AnnsBills(), std::vector<std::string>{"1/14,00/30.06.2025"});

  // A new bill of hers: the box greyed, clicking it changes nothing.
  bool stillFlat = true;
  ScopedModalDriver added({[&](QDialog& d) {
    Type(d, 2320, "01.07.2025");
    Type(d, 2321, "31.07.2025");
    Type(d, 2322, "31.07.2025");
    Type(d, 2329, "150,00");
    flatEnabled = FindCtrl(&d, 2357)->isEnabled();
    kalder::testing::SendKey(FindCtrl(&d, 2357), Qt::Key_Space);
    stillFlat = static_cast<CContractDlg&>(d).Model().Rec().IsFlatRate();
    answers.Push(IDNO);
    Cancel();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_FALSE(flatEnabled);
  EXPECT_FALSE(stillFlat);
}

}  // namespace

// A mandate of December 2026 by a person who is not an employee and whose
// parameters carry no title: the bill proposes 0411 0 0 (a specific work
// none), bears accident insurance away from the establishment (social
// insurance act art. 12 ust. 1 from 2010: 2 000,00 x 1,67 % = 33,40) and
// greys "Wykonywana w zakładzie pracy", which decides only bills before 2010.
TEST_F(ContractsTest, AMandateOf2026BearsAccidentInsuranceAndProposesItsTitle) {
  for (const PublicParms& p : kPublicParms2025And2026) ASSERT_TRUE(PublicParmsRec(p).SaveForMonth(CMonth(p.year, p.month)));
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  auto digits = [](QDialog& d) {
    QString t = FindCtrlAs<QLineEdit>(&d, 2380)->text();
    t.remove(QLatin1Char(' '));
    return t;
  };
  QString proposed, asSpecificWork, again, accident;
  bool boxEnabled = true;
  ScopedModalDriver added({[&](QDialog& d) {
    Type(d, 2320, "01.12.2026");
    Type(d, 2321, "31.12.2026");
    Type(d, 2322, "15.12.2026");
    Type(d, 2329, "2000,00");
    proposed = digits(d);
    accident = FindCtrlAs<QLabel>(&d, 2346)->text();
    boxEnabled = FindCtrl(&d, 2314)->isEnabled();
    QWidget* kind = FindCtrl(&d, 2377);
    kalder::testing::FocusWidget(kind);
    kalder::testing::SendKey(kind, Qt::Key_Down);
    asSpecificWork = digits(d);
    kalder::testing::SendKey(kind, Qt::Key_Up);
    again = digits(d);
    Type(d, 2329, "2000,00");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(proposed, QStringLiteral("041100"));
  EXPECT_EQ(accident, QStringLiteral("33,40"));
  EXPECT_FALSE(boxEnabled);
  EXPECT_EQ(asSpecificWork, QString());
  EXPECT_EQ(again, QStringLiteral("041100"));
  dao::CdbRecordset rs =
      FirmDb().OpenRecordset("SELECT * FROM contract WHERE ee_id = ?", dao::dbOpenSnapshot, 0, {dao::Variant(ann)});
  ASSERT_FALSE(rs.GetEOF());
  ContractRec r;
  r.Read(rs);
  EXPECT_EQ(r.tytul_ub, "041100");
  EXPECT_EQ(r.rt_wypad.GetValue(), 167);
  EXPECT_FALSE(r.HasFlag(contractflag::kWZakladzie));
}

TEST_F(ContractsTest, ABillWithAnAmountIsNotSavedWithoutItsDate) {
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  std::string told;
  bool keptOpen = false, focusOnDate = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2329, "3000,00");
    Confirm();
    told = answers.lastText();
    keptOpen = d.isVisible();
    QWidget* date = FindCtrl(&d, 2322);
    focusOnDate = QApplication::focusWidget() == date || date->isAncestorOf(QApplication::focusWidget());
    Type(d, 2322, "14.03.2025");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(told, kBillWithoutDateMessage);
  EXPECT_TRUE(keptOpen);
  EXPECT_TRUE(focusOnDate);
  ASSERT_EQ(AnnsBills().size(), 1u);
  EXPECT_EQ(AnnsBills().front().substr(AnnsBills().front().size() - 10), "14.03.2025");

  // A contract without a bill yet: no amount, no date.
  ScopedModalDriver contractOnly({[&](QDialog& d) {
    Type(d, 2329, "0,00");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(AnnsBills().size(), 2u);
}

// The flat rate of art. 30 ust. 1 pkt 5a follows the contract's stated amount,
// typed key by key in either order: an outsider's contract of 300,00 with a
// bill of 150,00 is taxed by the scale (13,71 % = 20,57 of contributions,
// costs 20 % of 129,43 = 25,89, a base of 104 at 12 %: 12,48, advance 12; art.
// 41 ust. 1) and the box is not offered; the contract retyped to 200,00 makes
// the bill flat, 150,00 x 12 % = 18,00. A bill of -100,00 typed with its sign
// is refused by the field's message and the dialog stays.
TEST_F(ContractsTest, TheFlatRateFollowsTheContractsAmountTypedInEitherOrder) {
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  for (const bool contractFirst : {true, false}) {
    SCOPED_TRACE(contractFirst ? "the contract's amount first" : "the bill's amount first");
    bool offered = true, ticked = true, retypedTicked = false, keptOpen = false;
    QString advance, flatAdvance;
    std::string told;
    ScopedModalDriver driver({[&](QDialog& d) {
      Type(d, 2322, "14.03.2025");
      if (contractFirst) {
        Type(d, 2318, "300,00");
        Type(d, 2329, "150,00");
      } else {
        Type(d, 2329, "150,00");
        Type(d, 2318, "300,00");
      }
      offered = FindCtrl(&d, 2357)->isVisible();
      ticked = FindCtrlAs<QAbstractButton>(&d, 2357)->isChecked();
      advance = FindCtrl(&d, 2370)->property("text").toString();
      // Typed over: 300,00 becomes 200,00, then a digit taken back and typed again.
      QWidget* amount = FindCtrl(&d, 2318);
      kalder::testing::FocusWidget(amount);
      kalder::testing::SendKey(amount, Qt::Key_A, Qt::ControlModifier);
      kalder::testing::TypeText(amount, QStringLiteral("2000"));
      kalder::testing::SendKey(amount, Qt::Key_Backspace);
      kalder::testing::TypeText(amount, QStringLiteral(",00"));
      retypedTicked =
          FindCtrl(&d, 2357)->isVisible() && FindCtrlAs<QAbstractButton>(&d, 2357)->isChecked();
      flatAdvance = FindCtrl(&d, 2370)->property("text").toString();
      Type(d, 2329, "-100,00");
      Confirm();
      told = answers.lastText();
      keptOpen = d.isVisible();
      answers.Push(IDNO);
      Cancel();
    }});
    w->OnCommand(ID_LIST_NEW);
    EXPECT_FALSE(offered);
    EXPECT_FALSE(ticked);
    EXPECT_EQ(advance, QStringLiteral("12,00"));
    EXPECT_TRUE(retypedTicked);
    EXPECT_EQ(flatAdvance, QStringLiteral("18,00"));
    EXPECT_EQ(told,
              "Kwota brutto rachunku nie może być ujemna. Rachunek poprawia się, zmieniając go, "
              "albo wystawia się "
              "osobny rachunek.");
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(AnnsBills(), std::vector<std::string>{});
  }
}

// The month's one reduction of the advance (PIT act art. 31b ust. 1, art. 41
// ust. 1): Ann, PIT-2 at 1/12 for her contracts, no sickness insurance, has a
// bill of 5 000,00 of 10 March 2025 (126 after the 300,00). A second bill of
// 5 000,00 typed key by key for 20 March shows 426: 563,00 of contributions,
// costs 887,40, a base of 3 550 at 12 %, nothing left of the reduction.
TEST_F(ContractsTest, ASecondBillOfTheMonthShowsTheAdvanceWithoutTheReductionTaken) {
  EeParmsRec p;
  p.Clear();
  p.SetFlag(eeflag::kUzChorob, false);
  p.b17_75 = 1;
  ASSERT_TRUE(p.SaveForMonth(kFirm, ann, CMonth(2025, 1)));
  ContractRec first;
  first.doc_date = first.from_date = MakePackedDate(2025, 3, 1);
  first.thru_date = first.bill_date = MakePackedDate(2025, 3, 10);
  first.number = 1;
  EnterBill(kFirm, ann, BillPerson(), first, "5000,00");
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  QString advance;
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2322, "20.03.2025");
    Type(d, 2318, "5000,00");
    advance = FindCtrl(&d, 2370)->property("text").toString();
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(advance, QStringLiteral("426,00"));
  EXPECT_EQ(AnnsBills(), (std::vector<std::string>{"1/126,00/10.03.2025", "2/426,00/20.03.2025"}));
}

// A date typed a digit short ("3112026", no date) is told on leaving its
// field by the field's own name, the two "Data:" of the contract and of the
// bill told apart; the field keeps the focus, its text selected, and a date
// typed over it is taken. A date left wrong without leaving (Enter at once) is told by
// name at saving, and the dialog stays.
TEST_F(ContractsTest, AWrongDateIsToldByTheNameOfItsOwnField) {
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  const struct {
    int field;
    const char* name;
  } cases[] = {
      {2317, "Data umowy"}, {2320, "Okres od"}, {2321, "Okres do"}, {2322, "Data rachunku"}};
  std::vector<std::string> told;
  std::string atSaving;
  ScopedModalDriver driver({[&](QDialog& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      auto* date = FindCtrlAs<CDateCombo>(&d, c.field);
      Type(d, c.field, "3112026");
      const std::size_t asked = answers.asked().size();
      kalder::testing::PressTab(&d);
      QApplication::processEvents();
      ASSERT_EQ(answers.asked().size(), asked + 1);
      told.push_back(answers.lastText());
      EXPECT_TRUE(date->lineEdit()->hasFocus()) << "the field takes the focus back";
      EXPECT_EQ(date->lineEdit()->selectedText(), QStringLiteral("3112026"));
      kalder::testing::TypeText(date->lineEdit(), QStringLiteral("15.03.2025"));
      kalder::testing::PressTab(&d);
      QApplication::processEvents();
      EXPECT_EQ(answers.asked().size(), asked + 1) << "a date says nothing";
    }
    Type(d, 2322, "1503202");
    Confirm();
    atSaving = answers.lastText();
    EXPECT_TRUE(d.isVisible());
    Type(d, 2322, "15.03.2025");
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(told, (std::vector<std::string>{"Niepoprawna data w polu \"Data umowy\"",
                                            "Niepoprawna data w polu \"Okres od\"",
                                            "Niepoprawna data w polu \"Okres do\"",
                                            "Niepoprawna data w polu \"Data rachunku\""}));
  EXPECT_EQ(atSaving, "Niepoprawna data w polu \"Data rachunku\"");
  ASSERT_EQ(AnnsBills().size(), 1u);
  EXPECT_EQ(AnnsBills().front().substr(AnnsBills().front().size() - 10), "15.03.2025");
}

// Another workstation stores a list of the person while a bill is open: OK
// stores nothing, says so and shows the bill computed again from the year's
// sums read under the write lock; OK then stores that. 2026, yearly limit of
// the pension and disability base 282 600,00 (30 x 9 420): Ann's lists of
// January to October, 267 600,00, leave 15 000,00, so a bill of 10 000,00 of
// 15 December bears it whole; November's list of 10 000,00 stored meanwhile
// leaves 5 000,00.
TEST_F(ContractsTest,
       ABillConfirmedAfterAnotherWorkstationStoredAListIsShownAgainFromTheYearsSums) {
  StorePublicParms(true);
  for (int month = 1; month <= 10; ++month)
    StoreEarlierRow(FirmDb(), M(2026, month), "85030512345", ann, "26760,00");
  CContractMDI* w = OpenFromTheEmployeeWindow();
  ASSERT_NE(w, nullptr);
  CAmount before, after;
  std::string told;
  bool keptOpen = false;
  ScopedModalDriver driver({[&](QDialog& d) {
    Type(d, 2320, "01.12.2026");
    Type(d, 2321, "15.12.2026");
    Type(d, 2322, "15.12.2026");
    Type(d, 2329, "10000,00");
    before = FindCtrlAs<CNumEdit>(&d, 2330)->GetAmount();
    StoreInAnotherProcess(kFirm, [&](dao::CdbDatabase& db) {
      StoreEarlierRow(db, M(2026, 11), "85030512345", ann, "10000,00");
    });
    answers.Push(IDOK);
    Confirm();
    told = answers.lastText();
    keptOpen = d.isVisible();
    after = FindCtrlAs<CNumEdit>(&d, 2330)->GetAmount();
    Confirm();
  }});
  w->OnCommand(ID_LIST_NEW);
  EXPECT_EQ(before, Amt("10000,00"));
  EXPECT_EQ(told,
            "Listy płac lub inne rachunki tej osoby w roku zmieniły się od otwarcia rachunku. "
            "Składki i podatek przeliczono na nowo; sprawdź je i zapisz rachunek ponownie.");
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(after, Amt("5000,00"));
  dao::CdbRecordset rs = FirmDb().OpenRecordset("SELECT * FROM contract WHERE ee_id = ?",
                                                dao::dbOpenSnapshot, 0, {dao::Variant(ann)});
  ASSERT_FALSE(rs.GetEOF());
  ContractRec r;
  r.Read(rs);
  EXPECT_EQ(r.podst_emeryt, Amt("5000,00"));
  rs.MoveNext();
  EXPECT_TRUE(rs.GetEOF());
}
