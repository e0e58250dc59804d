// The monthly PIT-4 typed into, stored and reopened, its list of positions
// and its transfer.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bank/transfers/pendingtransfers.h"
#include "bank/ui/transfers/taxtransferdlg.h"
#include "baseui/ui/controls/numedit.h"
#include "baseui/ui/controls/numstatic.h"
#include "baseui/ui/dialogs/commands.h"
#include "baseui/ui/display/scheme.h"
#include "edeclarations/kit/edekkit.h"
#include "employertax/pit4/pit4store.h"
#include "employertax/ui/pit4dlg.h"
#include "employertax/ui/tests/typeinto.h"
#include "employertax/ui/tests/formfixture.h"
#include "payroll/records/payref.h"
#include "payroll/records/payrollentry.h"
#include "payroll/ui/tests/payrolluitest.h"
#include "platform/testing/tempdir.h"

namespace dao = platform::dao;

namespace {

using kalder::testing::ScopedModalDriver;

class Pit4DlgTest : public PayrollUiTest {
 protected:
  Pit4DlgTest() {
    FirmRecord firm = LegalPersonFirm(kFirm);
    firm.SetTaxOffice("Urząd Skarbowy Łódź-Śródmieście");
    EXPECT_TRUE(firm.Save());
    const int march = 2024 * 12 + 2;
    EXPECT_TRUE(StorePayrollRef(kFirm, march, MakePackedDate(2024, 3, 28), march, march + 1));
    PayrollEntry r;
    r.InitNew();
    r.PESEL = "80010112345";
    r.ee_id = 1;
    r.income = Amt("5000,00");
    r.zal = Amt("400,00");
    dao::CdbRecordset rs = FirmDb().OpenRecordset("payroll", dao::dbOpenTable);
    rs.AddNew();
    SetFieldInt16(rs, "mth", static_cast<std::int16_t>(march));
    r.Write(rs);
    rs.Update();
  }

  static QString Shown(QDialog& dlg, int ctrl) { return FindCtrlAs<CNumStatic>(&dlg, ctrl)->GetDisplayText(); }
  static Pit4Form Stored() {
    Pit4Form f;
    f.firmId = kFirm;
    f.year = 2024;
    f.month = 3;
    EXPECT_TRUE(ComputePit4Month(f));
    return f;
  }
};

TEST_F(Pit4DlgTest, TypedStoredAndReopened) {
  bool markedAfterTyping = false, updateAfterTyping = false, markedAfterUpdate = true;
  QString collected, toPay;
  ScopedModalDriver driver({[&](QDialog& dlg) {
    auto& f = dynamic_cast<CPIT4Dlg&>(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Nowy PIT-4 za MAR.2024, Piekarnia Żytnia"));
    TypeInto(dlg, CPIT4Dlg::GroupCtrl(1, 2), "450");
    markedAfterTyping = IsMarked(FindCtrl(&dlg, CPIT4Dlg::GroupCtrl(1, 2)));
    updateAfterTyping = f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
    f.OnCommand(ID_CMD_UPDATE);
    markedAfterUpdate = IsMarked(FindCtrl(&dlg, CPIT4Dlg::GroupCtrl(1, 2))) ||
                        f.GetCmdBar().IsCommandEnabled(kCmdUpdate);
    TypeInto(dlg, CPIT4Dlg::GroupCtrl(3, 0), "2");
    TypeInto(dlg, CPIT4Dlg::GroupCtrl(3, 2), "100");
    TypeInto(dlg, CPIT4Dlg::PosCtrl(Pit4Pos::k47), "600");
    TypeInto(dlg, CPIT4Dlg::PosCtrl(Pit4Pos::k52), "5");
    collected = Shown(dlg, CPIT4Dlg::kCollected);
    TypeInto(dlg, CPIT4Dlg::PosCtrl(Pit4Pos::k47), "50");
    toPay = Shown(dlg, CPIT4Dlg::kToPay);
    kalder::testing::FocusWidget(FindCtrl(&dlg, CPIT4Dlg::kExplanation));
    kalder::testing::TypeText(FindCtrl(&dlg, CPIT4Dlg::kExplanation), QStringLiteral("Wpłata z opóźnieniem"));
    TypeInto(dlg, CPIT4Dlg::kFirstName, "Ewa");
    kalder::testing::FocusWidget(FindCtrl(&dlg, CPIT4Dlg::kLastName));
    kalder::testing::TypeText(FindCtrl(&dlg, CPIT4Dlg::kLastName), QStringLiteral("Dębska"));
    kalder::testing::SendKey(&dlg, Qt::Key_Return);
  }});
  ShowPit4(kFirm, 2024, 3, "PIT-4 za MAR.2024, Piekarnia Żytnia", nullptr);
  EXPECT_TRUE(markedAfterTyping);
  EXPECT_TRUE(updateAfterTyping);
  EXPECT_FALSE(markedAfterUpdate);
  EXPECT_EQ(collected, QStringLiteral("0,00"));  // 500 - 600 stops at zero
  EXPECT_EQ(toPay, QStringLiteral("445,00"));
  const Pit4Form f = Stored();
  EXPECT_FALSE(f.isNew);
  EXPECT_EQ(f.Group(1), (Pit4Group{1, Amt("5000,00"), Amt("400,00")}));
  EXPECT_EQ(f.Group(3), (Pit4Group{2, CAmount(), Amt("100,00")}));
  EXPECT_EQ(f.At(Pit4Pos::k47), Amt("50,00"));
  EXPECT_EQ(f.explanation[0], "Wpłata z opóźnieniem");
  EXPECT_EQ(f.lastName, "Dębska");
}

TEST_F(Pit4DlgTest, ClosingTheNewFormAsksAndNoStoresNothing) {
  ScopedModalDriver driver({[&](QDialog& dlg) { kalder::testing::SendKey(&dlg, Qt::Key_Escape); }});
  answers.Push(IDNO);
  ShowPit4(kFirm, 2024, 3, "PIT-4", nullptr);
  EXPECT_EQ(answers.lastText(), "Czy zapisać tę nową deklarację?");
  EXPECT_TRUE(Stored().isNew);
}

TEST_F(Pit4DlgTest, TheListOfPositionsAndTheTransfer) {
  ThePendingTransfers().Clear();
  ScopedModalDriver driver({[&](QDialog& dlg) {
                              auto& f = dynamic_cast<CPIT4Dlg&>(dlg);
                              f.OnCommand(edekcmd::kPrintPositions);
                              FindCtrlAs<QPushButton>(&dlg, CPIT4Dlg::kTransferButton)->click();
                              answers.Push(IDNO);
                              f.OnCommand(IDCANCEL);
                            },
                            [&](QDialog& d) {
                              auto& t = static_cast<CTransferPodatkiDlg&>(d);
                              EXPECT_EQ(t.period, "24M03");
                              EXPECT_EQ(t.formSymbol, "PIT-4");
                              EXPECT_TRUE(t.ChooseAccount(CTransferPodatkiDlg::kIndividualByNip));
                              t.OnCommand(IDOK);
                            }});
  ShowPit4(kFirm, 2024, 3, "PIT-4", nullptr);
  ASSERT_FALSE(opened.empty());
  const std::string list = kalder::testing::ReadFile(opened.front());
  EXPECT_NE(list.find("5260250274"), std::string::npos) << list;
  EXPECT_NE(list.find("5\u00a0000,00"), std::string::npos) << list;
  ASSERT_EQ(ThePendingTransfers().size(), 1u);
  const TransferData& transfer = ThePendingTransfers().at(0);
  EXPECT_EQ(transfer.amount, Amt("400,00"));
  EXPECT_EQ(transfer.firmId, kFirm);
  EXPECT_EQ(transfer.period, "24M03");
  EXPECT_EQ(transfer.formSymbol, "PIT-4");
  ThePendingTransfers().Clear();
}

}  // namespace
