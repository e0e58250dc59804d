/*
 * Describes and writes the tab-separated files of a firm's vehicle trips, fixed assets and
 * equipment. Each column list is built on its first call and then shared by reference, so that a
 * file's writer and reader work from one description. The export functions join a list with a file
 * and a table in an ExportTableLayout and pass it to ExportTable. Where a layout has a line
 * callback, the callback appends the values itself, and their order must be that of the column
 * list, because nothing but position ties the two together.
 */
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

using K = ColumnKind;

// ExportMileage appends these eight columns by hand; a change of order or kind here needs the same
// change in its callback.
const FileColumns& TripColumns() {
  static const FileColumns columns = {{"DATA", K::Date},       {"PZD_NR", K::Text, 8},
                                      {"PZD_RODZAJ", K::Number, 0, 16}, {"TRASA", K::Text, 50},
                                      {"CEL", K::Text, 50},     {"DYSTANS", K::Number},
                                      // The rate in ten-thousandths of a złoty: 0.8358 zł/km is 8358.
                                      {"STAWKA", K::AmountUnits}, {"WARTOSC", K::Amount}};
  return columns;
}

// Used without a line callback, so this list alone describes how a line is made up.
const FileColumns& RouteColumns() {
  static const FileColumns columns = {
      {"NAZWA", K::Text, 20}, {"TRASA", K::Text, 50}, {"CEL", K::Text, 50}, {"DYSTANS", K::Integer}};
  return columns;
}

// Holds 51 columns: three that identify the settlement, then four amounts for each of twelve
// months. The list is computed by a lambda that runs once, when the static is initialised.
const FileColumns& VehicleSettlementColumns() {
  static const FileColumns columns = [] {
    FileColumns c = {{"rok", K::Number, 0, 16}, {"pzd_nr", K::Text, 8}, {"wsl_id", K::Number}};
    // The months are the outer loop, so the four amounts of a month stand together:
    // wartosc_przebiegu_1 is column 4, koszty_1 column 7 and wartosc_przebiegu_2 column 8.
    for (int m = 1; m <= 12; ++m)
      for (const char* p : {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"})
        c.push_back({p + std::to_string(m), K::Amount});
    return c;
  }();
  return columns;
}

// The 23 columns match, one by one, the values appended in ExportFixedAssets. Column 15 has no
// name because its value is worked out from two members of the row, and column 9, spare8, carries
// the notAmortised flag. A column put in the middle would shift the meaning of all after it.
const FileColumns& FixedAssetColumns() {
  static const FileColumns columns = {{"ID", K::Number},
                                      {"Lp", K::Number},
                                      {"okreslenie", K::Text, 50},
                                      {"KRST", K::Text, 8},
                                      {"data_nabycia", K::Date},
                                      {"data_przyj", K::Date},
                                      {"dok_nabycia", K::Text, 48},
                                      {"wart_pocz", K::Amount},
                                      {"spare8", K::Flag},
                                      {"jednoraz", K::Flag},  // 10
                                      {"degres", K::Flag},
                                      {"data_konc", K::Date},
                                      {"wart_zakt_0", K::Amount},
                                      {"odpisy_zakt_0", K::Amount},
                                      {"", K::Date},  // the liquidation's date, the mark with it
                                      {"opis_likwid", K::Text, 50},
                                      {"prev_odpis", K::Amount},
                                      {"grant_descr", K::Text, 80},
                                      {"grant_rel", K::Flag},
                                      {"grant", K::Amount},  // 20
                                      {"adnotacje", K::Memo},
                                      {"zbycie", K::Flag},
                                      // Which the designed file lacked: a car's drive, which sets its limit.
                                      ByteColumn("naped")};
  return columns;
}

// Written straight from the Ulepsz table with no callback, so the names given here have to stay in
// step with that table's fields.
const FileColumns& ImprovementColumns() {
  static const FileColumns columns = {{"STID", K::Number},        {"data_nabycia", K::Date},
                                      {"data_przyj", K::Date},    {"wartosc", K::Amount},
                                      {"dok_nabycia", K::Text, 48}, {"opis", K::Text, 50}};
  return columns;
}

// The rate and the coefficient have number kinds of their own, ScaledNumber and FloatHundredths.
// No callback converts them, so the kind chosen here is what settles their written form.
const FileColumns& DepreciationColumns() {
  static const FileColumns columns = {{"STID", K::Number},          {"rok", K::Number, 0, 16},
                                      {"stawka", K::ScaledNumber},  {"wsp", K::FloatHundredths},
                                      {"odpis", K::Amount},         {"odpis_wylicz", K::Flag},
                                      {"sezon", K::Integer, 0, 16}};
  return columns;
}

// The columns are unnamed because the values come from an EquipmentRecord and not from fields
// looked up by name. The text widths are the record's own constants, so a width changed there
// changes the file's limit too.
const FileColumns& EquipmentColumns() {
  static const FileColumns columns = {
      {"", K::Number},  // ord
      {"", K::Text, static_cast<int>(EquipmentRecord::kNameWidth)},
      {"", K::Date},
      {"", K::Amount},
      {"", K::Text, static_cast<int>(EquipmentRecord::kInvoiceWidth)},
      {"", K::Date},
      {"", K::Text, static_cast<int>(EquipmentRecord::kReasonWidth)},
      {"", K::Integer},  // the document the position names
      {"", K::Text, static_cast<int>(EquipmentRecord::kPositionWidth)},
      {"", K::Memo}};  // notes, unset when empty
  return columns;
}

void ExportMileage(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout trips{"f1.tsv", "F1", "DATA", TripColumns(), {}, {}, {}};
  // Each call in the chain fills the next column, so the order of the calls is the order of
  // TripColumns. The rate goes through AmountUnits and the value through Amount, as their column
  // kinds differ.
  trips.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Date(FieldDate(rs, "DATA"))
        .Text(FieldText(rs, "PZD_NR"))
        .Number(ShortFromVariant(rs.FieldValue("PZD_RODZAJ")))
        .Text(FieldText(rs, "TRASA"))
        .Text(FieldText(rs, "CEL"))
        .Number(LongFromVariant(rs.FieldValue("DYSTANS")))
        .AmountUnits(AmountFromVariant(rs.FieldValue("STAWKA")))
        .Amount(AmountFromVariant(rs.FieldValue("WARTOSC")));
  };
  ExportTable(firmDb, folder, trips);
  // The empty braces leave out the line callback and the other optional parts of the layout.
  ExportTable(firmDb, folder, {"f1_wzor.tsv", "F1_wzor", "PrimaryKey", RouteColumns(), {}, {}, {}});
  ExportTableLayout settlements{"pzd_rozl.tsv", "Pzd_rozlicz", "PrimaryKey", VehicleSettlementColumns(), {}, {}, {}};
  ExportTable(firmDb, folder, settlements);
}

void ExportFixedAssets(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout assets{"srodek.tsv", "Srodek", "PrimaryKey", FixedAssetColumns(), {}, {}, {}};
  assets.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    AssetRow a;
    // Fills the whole row at once; the notes are then read directly from the recordset, as they
    // are not taken from the row.
    AssetFields(rs).Read(rs, a);
    const std::string notes = FieldText(rs, "adnotacje");
    // The liquidation date only of a liquidated asset (the reader's mark).
    line.Number(a.id).Number(a.lp).Text(a.description).Text(a.krst).Date(a.acquired);
    line.Date(a.accepted).Text(a.document).Amount(a.initialValue).Flag(a.notAmortised);
    line.Flag(a.oneOff).Flag(a.degressive).Date(a.endDate).Amount(a.updatedValue1997);
    // For an asset that is not liquidated 0 is passed, even when the row holds a liquidation date.
    // Otherwise a reader that takes the date as the mark would see the asset as liquidated.
    line.Amount(a.writeOffsBefore1997).Date(a.liquidated ? a.liquidationDate : 0);
    line.Text(a.liquidationDescription).Amount(a.priorWriteOffs).Text(a.grantDescription);
    line.Flag(a.grantIsPercent).Amount(a.grant).Memo(notes).Flag(a.sale).Integer(a.drive);
  };
  ExportTable(firmDb, folder, assets);
  // These two tables need no value worked out per row, unlike the assets above, so they go out by
  // their column lists alone.
  ExportTable(firmDb, folder, {"ulepsz.tsv", "Ulepsz", "Index1", ImprovementColumns(), {}, {}, {}});
  ExportTable(firmDb, folder, {"WarAmort.tsv", "WarunkiAmort", "PrimaryKey", DepreciationColumns(), {}, {}, {}});
}

void ExportEquipment(dao::CdbDatabase& firmDb, const std::string& folder) {
  // Without the table the function returns quietly and does not reach ExportTable.
  if (!TableExists(firmDb, "Equipment")) return;
  ExportTableLayout layout{"equipmnt.tsv", "Equipment", "Index1", EquipmentColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    EquipmentRecord r;
    r.Read(rs);
    // Ten values in the order of EquipmentColumns. All but the last come from the record; the
    // notes are read from the field itself.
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
