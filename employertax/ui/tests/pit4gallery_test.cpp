// Pictures of the monthly PIT-4, the advances window and dialog, PIT-4R(13)
// and PIT-8AR(14), light and dark, written to gallery/ in the build folder.
#include <gtest/gtest.h>

#include "baseui/display/displaysettings.h"
#include "baseui/ui/testing/render.h"
#include "employertax/pit4/pit4advances.h"
#include "employertax/ui/pit4dlg.h"
#include "employertax/ui/pit4rdlg.h"
#include "employertax/ui/pit8ardlg.h"
#include "employertax/ui/zalpit4.h"
#include "payroll/ui/tests/payrolluitest.h"

namespace {

class Pit4Gallery : public PayrollUiTest {};

TEST_F(Pit4Gallery, TheFormTheWindowAndTheDialog) {
  Pit4Form f;
  f.firmId = kFirm;
  f.year = 2024;
  f.month = 3;
  f.payer.nameLine = "Piekarnia Żytnia Jan Kowalski";
  f.computed.group1 = {4, CAmount::FromParts(21450, 0), CAmount::FromParts(1834, 0)};
  f.computed.p50 = CAmount::FromParts(120, 0);
  f.TakeComputed();
  f.Group(1).advances = CAmount::FromParts(1800, 0);  // changed: marked
  f.Group(3) = {1, CAmount::FromParts(2100, 0), CAmount::FromParts(96, 0)};
  f.explanation[0] = "Zaliczki wpłacone w terminie";
  f.firstName = "Jan";
  f.lastName = "Kowalski";
  for (const Pit4AdvanceRow& r : {Pit4AdvanceRow{2024 * 12, MakePackedDate(2024, 2, 20), 0},
                                  Pit4AdvanceRow{2024 * 12 + 1, MakePackedDate(2024, 3, 19), 2}})
    ASSERT_TRUE(StorePit4Advance(kFirm, r, -1));
  Pit4rData r;
  r.firmId = kFirm;
  r.year = 2024;
  r.variant = 14;
  r.isNew = true;
  r.payer.nip = "5260250274";
  r.displayText = "Piekarnia Żytnia Jan Kowalski";
  r.officeCode = "1471";
  r.officeName = "Urząd Skarbowy Łódź-Śródmieście";
  for (int m = 0; m < 12; ++m) {
    r.counts[static_cast<std::size_t>(m)] = 4;
    for (int row : {kWageAdvances, kAdvanceSum, kTaxCollected}) r.At(row, m) = CAmount::FromParts(1834, 0);
    r.At(kTimelyPaymentFee, m) = CAmount::FromParts(5, 0);
    r.At(kToTransfer, m) = r.At(kToPay, m) = CAmount::FromParts(1829, 0);
  }
  r.At(kMonthReduction, 3) = CAmount::FromParts(100, 5000);
  r.RecalcToPay(3);
  Pit8arData a;
  a.firmId = kFirm;
  a.year = 2024;
  a.variant = 13;
  a.isNew = true;
  a.payer.nip = "5260250274";
  a.displayText = r.displayText;
  a.officeCode = r.officeCode;
  a.officeName = r.officeName;
  a.ClearRows();
  for (int m = 0; m < 12; ++m) {
    a.nonResidentBillTax[static_cast<std::size_t>(m)] = CAmount::FromParts(180, 0);
    a.At(2, m) = CAmount::FromParts(45, 0);
  }
  a.TakeBillTax();
  a.At(0, 2) = CAmount::FromParts(190, 0);  // changed: marked
  a.Recalc(2);
  OpenZalPit4Window(kFirm, "Piekarnia Żytnia", "Piekarnia Żytnia");
  auto* window = FindChildFrame(CChildFrame::kOther, ZalPit4WindowKey(kFirm));
  ASSERT_NE(window, nullptr);
  window->resize(420, 240);
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    const QString dark = scheme ? QStringLiteral("-dark.png") : QStringLiteral(".png");
    const QString dir = QStringLiteral(KALDER_BINARY_DIR "/gallery/");
    CPIT4Dlg form(f, "PIT-4 za MAR.2024, Piekarnia Żytnia");
    EXPECT_TRUE(kalder::testing::ShootModal([&] { form.DoModal(); }, dir + "pit4" + dark));
    EXPECT_TRUE(kalder::testing::RenderToPng(window, dir + "pit4-advances" + dark));
    ZalPit4Dlg dlg(ProposePit4Advance(nullptr, MakePackedDate(2024, 3, 25)));
    EXPECT_TRUE(kalder::testing::ShootModal([&] { dlg.DoModal(); }, dir + "pit4-advance-entry" + dark));
    PIT4RDlg yearly(r, true);
    EXPECT_TRUE(kalder::testing::ShootModal([&] { yearly.DoModal(); }, dir + "pit4r-13" + dark));
    PIT8ARDlg flat(a, true);
    EXPECT_TRUE(kalder::testing::ShootModal([&] { flat.DoModal(); }, dir + "pit8ar-14" + dark));
  }
  SetColorScheme(0);
}

}  // namespace
