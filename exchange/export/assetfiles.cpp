#include "exchange/export/assetfiles.h"

#include <string>

#include "base/amount/amount.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/export/tablewriter.h"
#include "database/pool/dbhelpers.h"
#include "fixedassets/assets/assetrow.h"
#include "fixedassets/equipment/equipment.h"

namespace kdx {

namespace dao = platform::dao;

void ExportMileage(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout trips{"f1.tsv", "F1", "DATA", {}, {}, {}, {}};
  trips.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    // The rate in ten-thousandths of a złoty: 0.8358 zł/km is 8358.
    line.Date(FieldDate(rs, "DATA"))
        .Text(FieldText(rs, "PZD_NR"))
        .Number(ShortFromVariant(rs.FieldValue("PZD_RODZAJ")))
        .Text(FieldText(rs, "TRASA"))
        .Text(FieldText(rs, "CEL"))
        .Number(LongFromVariant(rs.FieldValue("DYSTANS")))
        .Amount(MultiplyAmountByInt(AmountFromVariant(rs.FieldValue("STAWKA")), 100))
        .Amount(AmountFromVariant(rs.FieldValue("WARTOSC")));
  };
  ExportTable(firmDb, folder, trips);
  ExportTable(firmDb, folder,
              {"f1_wzor.tsv",
               "F1_wzor",
               "PrimaryKey",
               {{"NAZWA", ColumnKind::Text},
                {"TRASA", ColumnKind::Text},
                {"CEL", ColumnKind::Text},
                {"DYSTANS", ColumnKind::Integer}},
               {},
               {},
               {}});
  ExportTableLayout settlements{"pzd_rozl.tsv",
                              "Pzd_rozlicz",
                              "PrimaryKey",
                              {{"rok", ColumnKind::Number},
                               {"pzd_nr", ColumnKind::Text},
                               {"wsl_id", ColumnKind::Number}},
                              {},
                              {},
                              {}};
  for (int m = 1; m <= 12; ++m)
    for (const char* p : {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"})
      settlements.columns.push_back({p + std::to_string(m), ColumnKind::Amount});
  ExportTable(firmDb, folder, settlements);
}

void ExportFixedAssets(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout assets{"srodek.tsv", "Srodek", "PrimaryKey", {}, {}, {}, {}};
  assets.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    AssetRow a;
    AssetFields(rs).Read(rs, a);
    const std::string notes = FieldText(rs, "adnotacje");
    // The liquidation date only of a liquidated asset (the reader's mark).
    line.Number(a.id).Number(a.lp).Text(a.description).Text(a.krst).Date(a.acquired);
    line.Date(a.accepted).Text(a.document).Amount(a.initialValue).Flag(a.notAmortised);
    line.Flag(a.oneOff).Flag(a.degressive).Date(a.endDate).Amount(a.updatedValue1997);
    line.Amount(a.writeOffsBefore1997).Date(a.liquidated ? a.liquidationDate : 0);
    line.Text(a.liquidationDescription).Amount(a.priorWriteOffs).Text(a.grantDescription);
    line.Flag(a.grantIsPercent).Amount(a.grant).Memo(notes).Flag(a.sale);
    // Field 23, which the designed file lacked: a car's drive, which sets its limit.
    line.Integer(a.drive);
  };
  ExportTable(firmDb, folder, assets);
  ExportTable(firmDb, folder,
              {"ulepsz.tsv",
               "Ulepsz",
               "Index1",
               {{"STID", ColumnKind::Number},
                {"data_nabycia", ColumnKind::Date},
                {"data_przyj", ColumnKind::Date},
                {"wartosc", ColumnKind::Amount},
                {"dok_nabycia", ColumnKind::Text},
                {"opis", ColumnKind::Text}},
               {},
               {},
               {}});
  ExportTable(firmDb, folder,
              {"WarAmort.tsv",
               "WarunkiAmort",
               "PrimaryKey",
               {{"STID", ColumnKind::Number},
                {"rok", ColumnKind::Number},
                {"stawka", ColumnKind::ScaledNumber},
                {"wsp", ColumnKind::FloatHundredths},
                {"odpis", ColumnKind::Amount},
                {"odpis_wylicz", ColumnKind::Flag},
                {"sezon", ColumnKind::Integer}},
               {},
               {},
               {}});
}

void ExportEquipment(dao::CdbDatabase& firmDb, const std::string& folder) {
  if (!TableExists(firmDb, "Equipment")) return;
  ExportTableLayout layout{"equipmnt.tsv", "Equipment", "Index1", {}, {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    EquipmentRecord r;
    r.Read(rs);
    line.Number(r.ord)
        .Text(r.Name())
        .Date(r.PurchaseDate())
        .Amount(r.Price())
        .Text(r.Invoice())
        .Date(r.LiquidationDate())
        .Text(r.Reason())
        .Integer(r.DocumentId())
        .Text(r.Position())
        .Memo(FieldText(rs, "notes"));
  };
  ExportTable(firmDb, folder, layout);
}

}  // namespace kdx
