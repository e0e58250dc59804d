#include "exchange/restore/firmtables.h"

#include <cstdint>
#include <string>

#include "base/text/utf8.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/assetfiles.h"
#include "exchange/export/dictionaryfiles.h"
#include "exchange/export/firmfiles.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/secrets.h"
#include "fixedassets/equipment/equipment.h"
#include "platform/crypto/secret.h"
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

// A certificate and its key as they came, sealed (one this workstation
// cannot open is kept for the workstation that can, and counted). A
// duplicate is passed over.
void WriteCertificate(RowContext& row) {
  const TsvFields& f = row.fields;
  const std::string nip = f.Text(0);
  const std::string cert = f.Stored(5), key = f.Stored(6);
  if (OpenArchiveSecret(cert, true).unreadable || OpenArchiveSecret(key, true).unreadable)
    JobLogProblem(kTokenKeyMissing, ("certyfikatu KSeF do faktur offline firmy o NIP " + nip).c_str());
  dao::CdbRecordset& rs = *row.rs;
  rs.AddNew();
  rs.SetField("NIP", TextToVariantOrNull(nip));
  WriteFieldBool(rs, "prod", !f.Flag(1));
  rs.SetField("ref", f.Column(2));
  rs.SetField("serial", f.Column(3));
  rs.SetField("valid_to", f.Column(4));
  rs.SetField("cert", TextToVariantOrNull(cert));
  rs.SetField("pkey", TextToVariantOrNull(key));
  try {
    rs.Update();
  } catch (const dao::CdbException& e) {
    if (e.Number() != dao::err::kDuplicateKey) throw;
    rs.CancelUpdate();
  }
}

// The firm's certificates; one whose certificate or key is not sealed (no
// writer makes one) is left out before anything is kept, told without it.
bool KeepCertificate(const TsvFields& f, RestoreContext& run) {
  if (!RowOfImportedFirm(f.Raw(0), run)) return false;
  for (const int i : {5, 6}) {
    const std::string value = f.Stored(i);
    if (!value.empty() && !platform::crypto::IsSealedSecret(value)) {
      JobLogProblem("Nie odtworzono certyfikatu KSeF do faktur offline firmy o NIP %s (plik %s, wiersz %d): "
                    "nie jest zaszyfrowany",
                    f.Text(0).c_str(), f.file().c_str(), f.line());
      return false;
    }
  }
  return true;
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

TableLayout MonthTable(const char* file, const char* table, const char* noun, const char* monthField,
                       const FileColumns& columns) {
  TableLayout t = ObjectTable(file, table, noun, columns);
  const std::string field = monthField;
  t.setFields = [field](RowContext& row) {
    SetColumns(row);
    SetFieldShort(*row.rs, field, StoredMonth(row.fields.Short(0), row.fields.Byte(1)));
  };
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
  out.push_back(ObjectTable("f1.tsv", "F1", "przebiegów", TripColumns()));
  out.push_back(ObjectTable("f1_wzor.tsv", "F1_wzor", "szablonów tras", RouteColumns()));
  TableLayout settlements =
      ObjectTable("pzd_rozl.tsv", "Pzd_rozlicz", "rozliczeń pojazdów", VehicleSettlementColumns());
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
  TableLayout assets = ObjectTable("srodek.tsv", "Srodek", "środków trwałych", FixedAssetColumns());
  assets.setFields = [](RowContext& row) {
    SetColumns(row);
    // The liquidation date stands for the mark.
    const PackedDate liquidated = row.fields.Date(14);
    SetFieldShort(*row.rs, "likwid", liquidated != 0 ? 1 : 0);
    row.rs->SetField("data_likwid", row.fields.Value(K::Date, 14));
  };
  out.push_back(std::move(assets));
  out.push_back(ObjectTable("ulepsz.tsv", "Ulepsz", "ulepszeń", ImprovementColumns()));
  out.push_back(ObjectTable("WarAmort.tsv", "WarunkiAmort", "warunków amortyzacji", DepreciationColumns()));
  return out;
}

TableLayout EquipmentLayout() {
  TableLayout t = ObjectTable("equipmnt.tsv", "Equipment", "wyposażenia", EquipmentColumns());
  t.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    EquipmentRecord r;
    r.ord = f.Int(0);
    r.SetName(f.Text(1));
    r.SetPurchaseDate(f.Date(2));
    r.SetPrice(f.Amount(3));
    r.SetInvoice(f.Text(4));
    r.SetLiquidationDate(f.Date(5));
    r.SetReason(f.Text(6));
    r.SetLink(f.Int(7), f.Text(8));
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
  TableLayout certificates =
      ObjectTable("ksefcert.tsv", "ksefcert", "certyfikatów KSeF do faktur offline", KsefCertificateColumns());
  certificates.database = TargetDb::Main;
  certificates.keep = KeepCertificate;
  certificates.writeRow = WriteCertificate;
  out.push_back(std::move(certificates));
  return out;
}

}  // namespace kdx
