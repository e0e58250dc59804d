// Pictures of the contracts and breaks windows and their dialogs in the light
// and the dark scheme, written to gallery/ in the build folder.
#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/render.h"
#include "payroll/contracts/billmodel.h"
#include "payroll/contracts/contractlist.h"
#include "payroll/contracts/contractstore.h"
#include "payroll/ui/breaks/leavemdi.h"
#include "payroll/ui/contracts/contractdlg.h"
#include "payroll/ui/contracts/contractlistdlg.h"
#include "payroll/ui/contracts/contractsmdi.h"
#include "payroll/ui/print/leavereportdlg.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace {

// KALDER_BINARY_DIR must be a string literal, because the compiler joins it to the text beside it.
// ContractsGalleryPath("leave-dark") gives gallery/payroll-leave-dark.png below the build folder.
QString ContractsGalleryPath(const QString& name) {
  return QStringLiteral(KALDER_BINARY_DIR "/gallery/payroll-") + name + QStringLiteral(".png");
}

class ContractsGalleryTest : public PayrollUiTest {
 protected:
  // The test ends its loop in scheme 2, and a failed ASSERT can leave it halfway. Resetting here
  // covers both ways out, so a later test of the same process doesn't start in the dark scheme.
  ~ContractsGalleryTest() override { SetColorScheme(0); }
};

TEST_F(ContractsGalleryTest, ContractsBreaksAndTheirDialogs) {
  StorePublicParms();
  const std::int32_t ee = AddEmployee("Nowak", "Anna", "85030512345");
  struct Bill {
    const char* name;
    bool specificWork, flat, resident;
    const char* amount;
  };
  // The names go into the picture names, so they have to differ. The order matters too: the
  // contracts are numbered in it and later visited in it.
  const Bill bills[] = {
      {"mandate", false, false, true, "3000,00"},
      {"specific-work", true, false, true, "5000,00"},
      {"flat-rate", false, true, true, "180,00"},
      {"non-resident", false, true, false, "2500,00"},
  };
  int number = 0;
  for (const Bill& b : bills) {
    // Entered as the dialog enters it, so the pictures show computed bills.
    FirmBillParameters source(kFirm, ee);
    BillModel model(BillPerson{MakePackedDate(1985, 3, 5), false, {}, {}, 0, false}, source);
    ContractRec r;
    r.doc_date = r.from_date = MakePackedDate(2025, 3, 1);
    r.thru_date = r.bill_date = MakePackedDate(2025, 3, 14);
    // The pre-increment gives the four contracts of March 2025 the numbers 1 to 4.
    r.number = static_cast<std::int16_t>(++number);
    r.SetFlag(contractflag::kNonResident, !b.resident);
    r.subject1 = "Projekt witryny sklepu";
    r.miejsce = r.miejsce_rku = "Łódź";
    r.bonus1_descr = "dodatek 1";
    r.bonus2_descr = "dodatek 2";
    // The setters below work inside the model, which takes this record as its start. The result
    // has to be read back with Rec() before saving.
    model.StartNew(r);
    model.SetSpecificWork(b.specificWork);
    model.SetDocAmount(Amt(b.amount));
    model.SetBillAmount(Amt(b.amount));
    // The choice is made only where the model offers it, asked once the kind, residence and
    // amounts are in. A flat flag on a bill without the choice is passed over without failing the
    // test.
    if (model.Visible().flatRate) model.SetFlatRate(b.flat);
    r = model.Rec();
    ContractSaveRequest q;
    q.firmId = kFirm;
    q.employeeId = ee;
    q.surname = "Nowak";
    q.firstName = "Anna";
    // The month and number of the loaded contract are given as the record's own, so the request
    // and the record name the same contract.
    q.loadedMonth = r.DocMonth();
    q.loadedNumber = r.number;
    EXPECT_EQ(SaveContract(q, r), ContractSaveResult::kSaved);
  }
  // The statement names the employee twice, hence the same id bound twice. One break falls in
  // February and one in March 2025.
  Run("INSERT INTO leave (ee_id, from_date, thru_date, typ, pay_rate, amt) VALUES "
      "(?, '2025-02-03', '2025-02-07', '331', 8000, 0), (?, '2025-03-10', '2025-03-11', 'AA6', 10000, 0)",
      {platform::dao::Variant(ee), platform::dao::Variant(ee)});
  // The data above is stored once and shown in both passes. A pass writes ten pictures: the two
  // windows, four contracts and four other dialogs. Scheme 0 gives plain names and scheme 2 adds
  // "-dark", so the second pass doesn't overwrite the first.
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString s = scheme ? QStringLiteral("-dark") : QString();
    auto* contracts = new CContractMDI(kFirm, ee, "Anna", "Nowak");
    ASSERT_TRUE(contracts->Create());
    contracts->showMaximized();
    // No event loop runs in the test, so the resizing to full size has to be processed here before
    // the window is rendered.
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(contracts, ContractsGalleryPath(QStringLiteral("contracts") + s)));
    // Moves to the first row at or after this employee's id. The loop then counts on the rows
    // coming in the order of the bills.
    contracts->Browser()->SeekAndShow(">=", {platform::dao::Variant(ee)});
    for (const Bill& b : bills) {
      ContractDlgArgs args;
      args.firmId = kFirm;
      args.employeeId = ee;
      args.firstName = "Anna";
      args.surname = "Nowak";
      args.isNew = false;
      args.record = contracts->Browser()->row;
      args.bookmark = contracts->Browser()->CurrentBookmark();
      // The lambda holds args by reference, so the dialog has to be finished before this pass of
      // the loop ends.
      EXPECT_TRUE(kalder::testing::ShootModal(
          [&] {
            CContractDlg dlg(args);
            dlg.DoModal();
          },
          ContractsGalleryPath(QStringLiteral("contract-") + QString::fromUtf8(b.name) + s)))
          << b.name;
      // GoNext moves the cursor and FetchRow fills the row that the next pass copies. After the
      // fourth bill the step leads past this employee's contracts, and its row is not used.
      contracts->Browser()->GoNext();
      contracts->Browser()->FetchRow();
    }
    contracts->close();
    auto* leave = new CLeaveMDI(kFirm, {ee, "85030512345", "Anna", "Nowak"}, 1985);
    ASSERT_TRUE(leave->Create("Przerwy i świadczenia Anna Nowak", "Nowak"));
    leave->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(kalder::testing::RenderToPng(leave, ContractsGalleryPath(QStringLiteral("leave") + s)));
    // The same values as the first break inserted above, built by hand instead of being read from
    // the window.
    LeaveRec row;
    row.from = MakePackedDate(2025, 2, 3);
    row.thru = MakePackedDate(2025, 2, 7);
    row.typ = "331";
    row.pay_rate = CRatio(8000);
    EXPECT_TRUE(kalder::testing::ShootModal(
        [&] {
          CLeaveDlg dlg(kFirm, {ee, "85030512345", "Anna", "Nowak"}, 1985, leave->Browser()->Stat(), true, row, {});
          dlg.DoModal();
        },
        ContractsGalleryPath(QStringLiteral("leave-dialog") + s)));
    EXPECT_TRUE(kalder::testing::ShootModal(
        [&] {
          // Months are counted as year * 12 plus the month from 0, so 2025 * 12 + 1 = 24301 is
          // February 2025.
          CBenefitConditionsDlg dlg(2025 * 12 + 1);
          dlg.DoModal();
        },
        ContractsGalleryPath(QStringLiteral("benefit-basis") + s)));
    std::vector<ContractListEntry> entries;
    // 24302 is March 2025, the month of all four bills, so four entries are expected.
    ASSERT_TRUE(LoadContractList(kFirm, 2025 * 12 + 2, entries));
    EXPECT_EQ(entries.size(), 4u);
    EXPECT_TRUE(kalder::testing::ShootModal(
        [&] {
          CWykazUmowDlg dlg("Piekarnia Żytnia", entries);
          dlg.DoModal();
        },
        ContractsGalleryPath(QStringLiteral("contract-list") + s)));
    EXPECT_TRUE(kalder::testing::ShootModal(
        [&] {
          CLeaveReportDlg dlg(false);
          dlg.DoModal();
        },
        ContractsGalleryPath(QStringLiteral("leave-report") + s)));
    leave->close();
  }
}

}  // namespace
