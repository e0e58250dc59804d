#include "exchange/restore/firmtables.h"

#include <cstdint>
#include <string>

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/firmfiles.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/secrets.h"
#include "fixedassets/equipment/equipment.h"
#include "platform/win/codepage.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

void SetGoods(RowContext& row) {
  const TsvFields& f = row.fields;
  dao::CdbRecordset& rs = *row.rs;
  SetColumns(row);
  // One name of up to 512 characters over three fields.
  const std::u32string name = ToCodePoints(f.Memo(1));
  rs.SetField("Descr", TextToVariantOrNull(CharSlice(name, 0, 255)));
  rs.SetField("Descr2", TextToVariantOrNull(CharSlice(name, 255, 255)));
  rs.SetField("Descr3", TextToVariantOrNull(CharSlice(name, 510, 2)));
  int bits = 0;
  for (int i = 0; i < 4; ++i)
    if (f.Flag(12 + i)) bits |= 1 << i;
  SetFieldShort(rs, "spare3", bits);
  const int tax = static_cast<std::int16_t>(f.Short(16));
  const std::string currency = f.Stored(20);
  SetFieldString(rs, "cy_code", currency.empty() ? "PLN" : currency);
  // The exemption belongs to the exempt rate, the art. 100 mark to rate 9.
  if (tax == 3) {
    SetFieldByte(rs, "zw_typ", f.Byte(21));
    rs.SetField("zw_basis", f.Column(22));
  }
  if (tax == 9) WriteFieldBool(rs, "art100", f.Flag(23));
}

constexpr const char* kTokenKeyMissing =
    "Nie odtworzono %s – na tym stanowisku brak klucza, którym je zaszyfrowano";

// A token as it came when sealed (one this workstation cannot open is kept
// for the workstation that can, and counted); an older scrambled one sealed
// here. A duplicate is passed over.
void WriteToken(RowContext& row) {
  const TsvFields& f = row.fields;
  const std::string nip = f.Text(0);
  // Read whole before anything is told or written.
  const int roles = static_cast<int>(f.Hex(3, 0xFF));
  const bool test = f.Flag(4);
  const auto token = TokenFromArchive(f.Raw(1).substr(0, 255), row.run.archiveSealed,
                                      row.run.sourceSeed);
  if (!token) {
    JobLogProblem(kTokenKeyMissing, ("tokenu KSeF firmy o NIP " + nip).c_str());
    return;
  }
  if (OpenArchiveSecret(*token, true).unreadable)
    JobLogProblem(kTokenKeyMissing, ("tokenu KSeF firmy o NIP " + nip).c_str());
  dao::CdbRecordset& rs = *row.rs;
  rs.AddNew();
  rs.SetField("NIP", TextToVariantOrNull(nip));
  rs.SetField("token", TextToVariantOrNull(*token));
  rs.SetField("token_no", f.Column(2));
  SetFieldByte(rs, "roles", roles);
  WriteFieldBool(rs, "prod", !test);
  try {
    rs.Update();
  } catch (const dao::CdbException& e) {
    if (e.Number() != dao::err::kDuplicateKey) throw;
    rs.CancelUpdate();
  }
}

}  // namespace

std::string CharSlice(const std::u32string& chars, std::size_t from, std::size_t count) {
  if (from >= chars.size()) return {};
  return FromCodePoints(std::u32string_view(chars).substr(from, count));
}

int StoredMonth(std::int32_t year, std::int32_t month) {
  const int y = static_cast<std::int16_t>(year);
  const int m = static_cast<std::uint8_t>(month);
  return y == 0 || m == 0 ? 0 : y * 12 + m - 1;
}

TableLayout ObjectTable(const char* file, const char* table, const char* noun,
                        std::vector<ColumnLayout> columns) {
  TableLayout t;
  t.file = file;
  t.table = table;
  t.noun = noun;
  t.columns = std::move(columns);
  return t;
}

TableLayout ContractorsLayout(TargetDb database) {
  TableLayout t = ObjectTable("kt.tsv", "Kontrahent", "kontrahentów", ContractorColumns());
  t.database = database;
  t.setFields = [](RowContext& row) {
    SetColumns(row);
    // The address as stored where the file's fifth column joined its lines.
    if (const std::string stored = row.fields.Text(17); !stored.empty())
      row.rs->SetField("Address", TextToVariantOrNull(stored));
    // An empty country keeps the table's default.
    const std::string country = row.fields.Text(16);
    if (!country.empty()) SetFieldString(*row.rs, "country", country);
  };
  return t;
}

std::vector<TableLayout> VehicleLayouts() {
  std::vector<TableLayout> out;
  TableLayout trips = ObjectTable("f1.tsv", "F1", "przebiegów",
                                  {{"DATA", K::Date},
                                   {"PZD_NR", K::Text, 8},
                                   {"PZD_RODZAJ", K::Number},
                                   {"TRASA", K::Text, 50},
                                   {"CEL", K::Text, 50},
                                   {"DYSTANS", K::Number},
                                   {"", K::AmountUnits},
                                   {"WARTOSC", K::Amount}});
  trips.setFields = [](RowContext& row) {
    SetColumns(row);
    // The rate travels in ten-thousandths of a złoty (a whole number).
    const CAmount rate = row.fields.AmountUnits(6);
    WriteFieldAmount(*row.rs, "STAWKA", &rate);
  };
  out.push_back(std::move(trips));
  out.push_back(ObjectTable("f1_wzor.tsv", "F1_wzor", "szablonów tras",
                       {{"NAZWA", K::Text, 20},
                        {"TRASA", K::Text, 50},
                        {"CEL", K::Text, 50},
                        {"DYSTANS", K::Integer}}));
  TableLayout settlements = ObjectTable("pzd_rozl.tsv", "Pzd_rozlicz", "rozliczeń pojazdów",
                                   {{"rok", K::Number}, {"pzd_nr", K::Text, 8}, {"wsl_id", K::Number}});
  for (int m = 1; m <= 12; ++m)
    for (const char* p : {"wartosc_przebiegu_", "wsl_wydatki_", "wydatki_", "koszty_"})
      settlements.columns.push_back({p + std::to_string(m), K::Amount});
  settlements.setFields = [](RowContext& row) {
    SetColumns(row);
    // Over a firm of this database from another one the owner IDs name
    // other people.
    const bool overwrite = !row.run.wholeDatabase && row.run.objectId != 0;
    if (overwrite && row.run.otherDatabase) SetFieldLong(*row.rs, "wsl_id", 0);
  };
  out.push_back(std::move(settlements));
  return out;
}

std::vector<TableLayout> FixedAssetLayouts() {
  std::vector<TableLayout> out;
  TableLayout assets = ObjectTable("srodek.tsv", "Srodek", "środków trwałych",
                              {{"ID", K::Number},
                               {"Lp", K::Number},
                               {"okreslenie", K::Text, 50},
                               {"KRST", K::Text, 8},
                               {"data_nabycia", K::Date},
                               {"data_przyj", K::Date},
                               {"dok_nabycia", K::Text, 48},
                               {"wart_pocz", K::Amount},
                               {"spare8", K::Flag},
                               {"jednoraz", K::Flag},
                               {"degres", K::Flag},
                               {"data_konc", K::Date},
                               {"wart_zakt_0", K::Amount},
                               {"odpisy_zakt_0", K::Amount},
                               {"", K::Date},
                               {"opis_likwid", K::Text, 50},
                               {"prev_odpis", K::Amount},
                               {"grant_descr", K::Text, 80},
                               {"grant_rel", K::Flag},
                               {"grant", K::Amount},
                               {"adnotacje", K::Memo},
                               {"zbycie", K::Flag},
                               ByteColumn("naped")});
  assets.setFields = [](RowContext& row) {
    SetColumns(row);
    // The liquidation date stands for the mark.
    const PackedDate liquidated = row.fields.Date(14);
    SetFieldShort(*row.rs, "likwid", liquidated != 0 ? 1 : 0);
    row.rs->SetField("data_likwid", row.fields.Value(K::Date, 14));
  };
  out.push_back(std::move(assets));
  out.push_back(ObjectTable("ulepsz.tsv", "Ulepsz", "ulepszeń",
                       {{"STID", K::Number},
                        {"data_nabycia", K::Date},
                        {"data_przyj", K::Date},
                        {"wartosc", K::Amount},
                        {"dok_nabycia", K::Text, 48},
                        {"opis", K::Text, 50}}));
  out.push_back(ObjectTable("WarAmort.tsv", "WarunkiAmort", "warunków amortyzacji",
                       {{"STID", K::Number},
                        {"rok", K::Number},
                        {"stawka", K::ScaledNumber},
                        {"wsp", K::FloatHundredths},
                        {"odpis", K::Amount},
                        {"odpis_wylicz", K::Flag},
                        {"sezon", K::Integer}}));
  return out;
}

TableLayout EquipmentLayout() {
  TableLayout t = ObjectTable("equipmnt.tsv", "Equipment", "wyposażenia", {});
  t.fieldCount = 10;
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    EquipmentRecord r;
    r.ord = f.Int(0);
    r.SetName(f.Text(1, EquipmentRecord::kNameWidth));
    r.SetPurchaseDate(f.Date(2));
    r.SetPrice(f.Amount(3));
    r.SetInvoice(f.Text(4, EquipmentRecord::kInvoiceWidth));
    r.SetLiquidationDate(f.Date(5));
    r.SetReason(f.Text(6, EquipmentRecord::kReasonWidth));
    r.SetLink(f.Int(7), f.Text(8, EquipmentRecord::kPositionWidth));
    r.Write(*row.rs);
    // An empty note leaves the field unset.
    const std::string notes = f.Memo(9);
    if (!notes.empty()) SetFieldString(*row.rs, "notes", notes);
  };
  return t;
}

std::vector<TableLayout> BankAndGoodsLayouts() {
  std::vector<TableLayout> out;
  out.push_back(ObjectTable("BankAcct.tsv", "BankAcct", "rachunków bankowych", BankAccountColumns()));
  TableLayout goods = ObjectTable("item.tsv", "Item", "towarów", GoodsColumns());
  goods.setFields = SetGoods;
  out.push_back(std::move(goods));
  return out;
}

std::vector<TableLayout> KsefLayouts() {
  std::vector<TableLayout> out;
  TableLayout sessions = ObjectTable("sesh.tsv", "sesh", "sesji KSeF", KsefSessionColumns());
  sessions.failedRowMessage = [](const TsvFields& f) {
    return "Nie odtworzono sesji KSeF nr " + f.Utf8Text(0, 36);
  };
  sessions.databaseMessage = "Nie odtworzono sesji KSeF nr ";
  out.push_back(std::move(sessions));
  // The columns are read when a one-firm import reads the file for the swap.
  TableLayout tokens = ObjectTable("tokens.tsv", "tokens", "tokenów KSeF", FirmTokenColumns());
  tokens.database = TargetDb::Main;
  tokens.keep = [](const TsvFields& f, RestoreContext& run) {
    return RowOfImportedFirm(f.Raw(0), run);
  };
  tokens.writeRow = WriteToken;
  out.push_back(std::move(tokens));
  return out;
}

}  // namespace kdx
