// Pictures of the fixed-asset windows and dialogs in the light and the dark
// scheme, written to gallery/ in the build folder.
#include <QApplication>

#include "baseui/ui/dialogs/monthinput.h"
#include "fixedassets/ui/assets/addstwizard.h"
#include "fixedassets/ui/assets/assetdlgs.h"
#include "fixedassets/ui/assets/filtrdlg.h"
#include "fixedassets/ui/assets/planamort.h"
#include "fixedassets/ui/assets/podsumdlg.h"
#include "fixedassets/ui/assets/ulepszdlg.h"
#include "fixedassets/ui/tests/fauitest.h"

using namespace fa_ui_test;
using kalder::testing::RenderToPng;
using kalder::testing::ShootModal;
namespace dao = platform::dao;

namespace {

class GalleryTest : public FaUiTest {
 protected:
  template <class Dialog>
  void Shoot(Dialog& dialog, const QString& name, int scheme,
             const std::function<void(QDialog&)>& before = {}) {
    EXPECT_TRUE(ShootModal([&] { dialog.DoModal(); }, Gallery(name, scheme),
                           [&](QDialog& q) {
                             if (before) before(q);
                             QApplication::processEvents();
                           }))
        << name.toStdString();
  }
};

TEST_F(GalleryTest, EveryWindowAndDialogInBothSchemes) {
  AssetRow machine = Asset(1, "Obrabiarka CNC Haas VF-2", D(2023, 3, 15), Zloty(186000));
  machine.grant = Zloty(25);
  machine.grantIsPercent = true;
  machine.grantDescription = "dotacja z programu regionalnego";
  const std::int32_t machineId = Add(machine, 1400, 140);
  AssetRow old = Asset(2, "Hala magazynowa", D(1995, 6, 1), Zloty(250000));
  old.updatedValue1997 = Zloty(300000);
  old.writeOffsBefore1997 = Zloty(45000);
  old.krst = "103";
  const std::int32_t oldId = Add(old, 250, 140);
  AssetRow car = Asset(3, "Samochód osobowy Skoda Octavia", D(2022, 7, 1), Zloty(165000));
  car.krst = "741";
  car.grant = Zloty(15000);
  car.grantDescription = "nadwyżka ponad 150000 zł";
  const std::int32_t carId = Add(car, 2000);
  ASSERT_TRUE(LiquidateAsset(firmDb(), carId, D(2024, 3, 5), "sprzedaż - faktura FV 12/2024", true));
  AssetRow desk = Asset(4, "Biurko narożne", D(2023, 5, 10), Zloty(2400));
  desk.oneOff = true;
  const std::int32_t deskId = Add(desk);
  ASSERT_TRUE(LiquidateAsset(firmDb(), deskId, D(2024, 2, 29), "zniszczenie", false));
  {
    dao::CdbRecordset rs = OpenImprovements(firmDb(), machineId);
    ASSERT_TRUE(AddImprovement(
        firmDb(), rs, machineId,
        {D(2023, 9, 12), Zloty(12500), "Czwarta oś obrotowa", "FV 45/09/2023", D(2023, 9, 1)}));
    ASSERT_TRUE(AddImprovement(
        firmDb(), rs, machineId,
        {D(2024, 1, 8), Zloty(3200), "Układ chłodzenia", "FV 3/01/2024", D(2024, 1, 5)}));
  }
  SuspensionList periods;
  periods.Add(D(2024, 7, 1), D(2024, 8, 31));

  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    CSrodekMDIWnd* window = OpenRegister();
    ASSERT_NE(window, nullptr);
    window->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(RenderToPng(window, Gallery("window", scheme)));
    EXPECT_TRUE(window->IsCommandEnabled(stcmd::kOneOffWriteOffs));
    EXPECT_TRUE(window->IsCommandEnabled(stcmd::kMultipleWriteOffs));

    const std::vector<AssetRow> rows = ReadAssets(firmDb(), AssetCondition{});
    for (const auto& [row, name] : {std::pair{rows[2], "stdlg-zbyto"}, std::pair{rows[3], "stdlg-zlikwid"},
                                    std::pair{rows[0], "stdlg"}}) {
      CSTDlg dlg(row.lp, row.liquidationDate);
      dlg.row = row;
      dlg.liquidationDescription = row.liquidationDescription;
      dlg.sale = row.sale;
      Shoot(dlg, name, scheme);
    }
    for (int page = 0; page < 4; ++page) {
      CAddSTWizard wizard(firmDb());
      wizard.Preset("741", "FV 17/03/2024", D(1996, 3, 20), Zloty(48000));
      Shoot(wizard, QStringLiteral("wizard-%1").arg(page + 1), scheme,
            [&](QDialog&) { wizard.SetActivePage(page); });
    }
    {
      CLikwidDlg dlg(D(2023, 3, 15), rows[0].description);
      Shoot(dlg, "likwiddlg", scheme);
    }
    {
      CUlepszDlg dlg(firmDb(), machineId, D(2023, 3, 15), 0, rows[0].description);
      Shoot(dlg, "ulepszdlg", scheme);
    }
    {
      CUlepszEditDlg dlg(
          D(2023, 3, 15), 0,
          {D(2024, 1, 8), Zloty(3200), "Układ chłodzenia", "FV 3/01/2024", D(2024, 1, 5)});
      Shoot(dlg, "ulepszeditdlg", scheme);
    }
    for (const auto& [row, name] : {std::pair{rows[0], "plan"}, std::pair{rows[1], "plan-1995"}}) {
      for (int page = 0; page < (row.AcceptedBefore1997() ? 4 : 3); ++page) {
        CPlanAmortSheet sheet(firmDb(), row, periods);
        ASSERT_TRUE(sheet.Load());
        Shoot(sheet, QStringLiteral("%1-%2").arg(name).arg(page + 1), scheme,
              [&](QDialog&) { sheet.SetActivePage(page); });
      }
    }
    {
      CRokItem computed{2024, 2000, 200, CAmount(), true, 4095};
      CRokEditDlg dlg(2023, computed);
      Shoot(dlg, "rokeditdlg", scheme);
      CRokItem fixed{2025, 0, 0, Zloty(24000), false, 0x3F0};
      CRokEditDlg dlg2(2023, fixed);
      Shoot(dlg2, "rokeditdlg-fixed", scheme);
    }
    {
      AssetFilter f;
      f.linear = false;
      f.acceptedFrom = CMonth(2020, 1);
      f.krstPrefix = "74";
      CFiltrSTDlg dlg(f);
      Shoot(dlg, "filtrdlg", scheme);
    }
    {
      CMonthInput dlg(CMonth(2024, 3));
      Shoot(dlg, "monthinput", scheme);
      CRangeInput range{CMonth()};
      Shoot(range, "rangeinput", scheme);
    }
    {
      COdpisList entries = {{1, rows[0].description, Zloty(2170, 50)},
                            {1, "Czwarta oś obrotowa", Zloty(145, 83)},
                            {2, rows[1].description, Zloty(1500)},
                            {3, rows[2].description, Zloty(2500)}};
      CDlgPodsum dlg(kFirm, CMonth(2024, 3), entries, "Firma testowa", MultiPeriodCaption(2024, 1, 3));
      Shoot(dlg, "podsum", scheme, [&](QDialog&) { dlg.List()->item(2)->setSelected(false); });
    }
    delete window;
  }
  SetColorScheme(0);
  (void)oldId;
}

}  // namespace
