// Pictures of the vehicle and equipment windows and dialogs in the light and
// the dark scheme, written to gallery/ in the build folder.
#include <QApplication>

#include "database/schema/schemabuild.h"
#include "database/schema/schemadecl.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/ui/equipment/equipmentwindow.h"
#include "fixedassets/ui/tests/fauitest.h"
#include "fixedassets/ui/vehicles/billswindow.h"
#include "fixedassets/ui/vehicles/mileagewindow.h"
#include "fixedassets/ui/vehicles/ownervehicles.h"
#include "fixedassets/ui/vehicles/ratesdlg.h"
#include "fixedassets/ui/vehicles/settlementdlg.h"
#include "fixedassets/ui/vehicles/tripdlg.h"
#include "fixedassets/ui/vehicles/vehiclechoicedlg.h"
#include "fixedassets/ui/vehiclesui.h"

using namespace fa_ui_test;
using kalder::testing::RenderToPng;
using kalder::testing::ShootModal;
namespace dao = platform::dao;

namespace {

class VehiclesGallery : public FaUiTest {
 protected:
  static constexpr std::int32_t kOwner = 3;
  VehiclesGallery() {
    InstallVehiclesUi();
    schema::CreateDatabaseFile(GetOwnerDatabasePath(kOwner), schema::OwnerSchema());
    Run("INSERT INTO WslXFrm (WSL_ID, FRM_ID) VALUES (3, 1)");
    Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_MARKA, PZD_RODZAJ) VALUES (3, 'KR1234A', 'Skoda', 2)");
    Run("INSERT INTO W2 (WSL_ID, PZD_NR, PZD_MARKA, PZD_RODZAJ) VALUES (3, 'KR77M', 'Honda', 3)");
    Run("INSERT INTO B2 (DATA, STAWKA_1, STAWKA_2, STAWKA_3, STAWKA_4) VALUES ('2023-01-17', 5214, "
        "8358, 2302, 1382)");
    Run("INSERT INTO B2 (DATA, STAWKA_1, STAWKA_2, STAWKA_3, STAWKA_4) VALUES ('2007-03-01', 5, "
        "8358, 2302, 1382)");
    Run("INSERT INTO W3_opis (opis) VALUES ('paliwo')");
    Run("INSERT INTO W3_opis (opis) VALUES ('myjnia')");
    Run("INSERT INTO W3_opis (opis) VALUES ('przegląd techniczny')");
    const char* routes[][2] = {{"Kraków - Wieliczka - Kraków", "dostawa towaru"},
                               {"Kraków - Tarnów", "spotkanie z klientem"},
                               {"Kraków - Katowice - Kraków", "urząd skarbowy"}};
    for (int i = 0; i < 9; ++i)
      firmDb().Execute(
          "INSERT INTO F1 (DATA, PZD_NR, PZD_RODZAJ, TRASA, CEL, DYSTANS) VALUES (?, 'KR1234A', 2, "
          "?, ?, ?)",
          dao::dbFailOnError,
          {DateVariant(D(2024, 3, 2 + 3 * i)), dao::Variant(routes[i % 3][0]),
           dao::Variant(routes[i % 3][1]), dao::Variant(std::int32_t{24 + 17 * i})});
    FirmSql(
        "INSERT INTO F1_wzor (NAZWA, TRASA, CEL, DYSTANS) VALUES ('Wieliczka', 'Kraków - Wieliczka "
        "- Kraków', 'dostawa towaru', 32)");
    FirmSql(
        "INSERT INTO F1_wzor (NAZWA, TRASA, CEL, DYSTANS) VALUES ('Urząd', 'Kraków - Katowice - "
        "Kraków', 'urząd skarbowy', 160)");
    DbRef owner;
    OpenOwnerDatabase(owner, kOwner);
    const char* bills[][3] = {{"KR1234A", "FV 12/03", "paliwo"},
                              {"KR1234A", "FV 88/24", "myjnia"},
                              {"KR77M", "R 5/2024", "przegląd techniczny"}};
    for (int i = 0; i < 3; ++i)
      owner.GetDatabase()->Execute(
          "INSERT INTO W3 (PZD_NR, DATA, NR, OPIS, WARTOSC) VALUES (?, ?, ?, ?, ?)",
          dao::dbFailOnError,
          {dao::Variant(bills[i][0]), DateVariant(D(2024, 3, 4 + 5 * i)), dao::Variant(bills[i][1]),
           dao::Variant(bills[i][2]), dao::Variant::Currency(1234500 + 100000 * i)});
    owner.Release();
    for (int i = 1; i <= 3; ++i) {
      dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
      EquipmentRecord r;
      r.ord = i;
      r.SetName(i == 1 ? "Biurko narożne" : i == 2 ? "Fotel obrotowy" : "Drukarka laserowa");
      r.SetPurchaseDate(D(2024, 1 + i, 10));
      r.SetPrice(CAmount::FromRaw(4500000 * i));
      r.SetInvoice("FV " + std::to_string(i) + "/2024");
      if (i == 2) r.SetLiquidationDate(D(2024, 6, 30)), r.SetReason("zniszczenie");
      r.SetLink(0, "1" + std::to_string(i) + "/3/2024");
      rs.AddNew();
      r.Write(rs);
      rs.Update();
    }
  }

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
  void Window(CChildFrame* w, const QString& name, int scheme) {
    ASSERT_NE(w, nullptr) << name.toStdString();
    w->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(RenderToPng(w, Gallery(name, scheme)));
  }
};

TEST_F(VehiclesGallery, EveryWindowAndDialogInBothSchemes) {
  for (int scheme : {0, 2}) {
    SetColorScheme(scheme);
    Window(OpenMileageRecord({kFirm, 2024, 3, "KR1234A"}, 2, kOwner, "Firma testowa",
                             "Ewidencja przebiegu MAR.2024, KR1234A w Firma testowa"),
           "mileage", scheme);
    Window(OpenOwnerVehiclesWindow(kOwner, "Pojazdy Nowak Jan"), "vehicles", scheme);
    Window(
        OpenVehicleBills(kOwner, 2024, 3, "Jan Nowak", "Wydatki samochodowe MAR.2024, Jan Nowak"),
        "bills", scheme);
    Window(OpenEquipment(kFirm, "Firma testowa", "Wyposażenie Firma testowa"), "equipment", scheme);
    for (CChildFrame* frame : GetChildFrames()) delete frame;

    {
      CEPDodaj d(firmDb(), kFirm, 2024, 3);
      d.registration = "KR1234A";
      d.day = 14;
      d.purpose = "spotkanie z klientem";
      d.route = "Kraków - Tarnów";
      d.distance = 84;
      Shoot(d, "tripdlg", scheme);
      CTrasyDlg t(firmDb());
      Shoot(t, "routes", scheme);
      dao::CdbRecordset rs = firmDb().OpenRecordset("F1_wzor", dao::dbOpenTable);
      CTrEditDlg e(rs, true);
      e.value = {"Tarnów", "Kraków - Tarnów", "spotkanie z klientem", 84};
      Shoot(e, "routeedit", scheme);
    }
    {
      CB2BroDlg list;
      Shoot(list, "rates", scheme);
      dao::CdbRecordset rs = OpenRateTable(*db);
      CB2StawkiDlg r(rs, true);
      r.value.date = D(2024, 3, 20);
      r.value.rates = {CAmount::FromRaw(5214), CAmount::FromRaw(8358), CAmount::FromRaw(2302),
                       CAmount::FromRaw(1382)};
      Shoot(r, "ratedlg", scheme);
    }
    {
      CVehicleChoice c(CollectVehicleCandidates(kFirm, 2024, 3));
      Shoot(c, "vehiclechoice", scheme);
      CListaPojD v(kOwner, false);
      v.number = "KR77M";
      v.make = "Honda";
      v.kind = 3;
      Shoot(v, "vehicledlg", scheme);
      std::string filter = "KR77M";
      EXPECT_TRUE(ShootModal(
          [&] {
            ChooseVehicleFilter(filter, {"KR1234A", "KR77M"});
          },
          Gallery("vehiclefilter", scheme)));
    }
    {
      dao::CdbRecordset rs = OpenEquipmentTable(firmDb());
      CEquipmentDlg e(rs, false);
      rs.MoveFirst();
      e.value.Read(rs);
      Shoot(e, "equipmentdlg", scheme);
      CFilterDlg f;
      Shoot(f, "equipmentfilter", scheme);
    }
    {
      CListaRachPojD b(2024, 3, true);
      b.vehicles = {"KR1234A", "KR77M"};
      b.bill = {"KR1234A", D(2024, 3, 20), "FV 102/2024", "paliwo", CAmount::FromRaw(2345600)};
      Shoot(b, "billdlg", scheme);
      CWydSamDlg k;
      Shoot(k, "kinds", scheme);
      CWydZdDlg z;
      z.text = "parking";
      Shoot(z, "kinddlg", scheme);
    }
    {
      DbRef firm;
      OpenFirmDatabase(firm, kFirm);
      dao::CdbRecordset table = CRozlPoj::OpenTable(*firm.GetDatabase());
      CRozlPoj s(kFirm, 2024, "Firma testowa", true);
      s.vehicle = "KR1234A";
      s.ownerId = kOwner;
      s.mileage[1] = CAmount::FromRaw(1500000);  // differs from the records: marked
      s.firmShare[1] = CAmount::FromRaw(2000000);
      s.Save(table);
      CListPojRDlg choice(s, table);
      Shoot(choice, "settlementchoice", scheme);
      CRozlPojDlg sheet(s, table, *db);
      Shoot(sheet, "settlement", scheme);
      s.mileage[2] = CAmount::FromRaw(2500000);
      s.booked[2] = CAmount::FromRaw(1000000);
      CRPojGraphDlg graph(s);
      Shoot(graph, "settlementgraph", scheme);
    }
  }
}

}  // namespace
