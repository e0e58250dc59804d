#include "exchange/export/firmfiles.h"

#include <cstdint>

#include "base/app/databaseid.h"
#include "database/fields/fieldhelpers.h"
#include "documents/shared/joblog.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/secrets.h"
#include "platform/crypto/secret.h"

namespace kdx {

namespace dao = platform::dao;

using K = ColumnKind;

const FileColumns& BankAccountColumns() {
  static const FileColumns columns = {{"cy", K::Stored, 3},
                                      {"account", K::Text, 40},
                                      {"descr", K::Text, 80},
                                      {"default", K::Flag}};
  return columns;
}

const FileColumns& GoodsColumns() {
  static const FileColumns columns = {
      {"Code", K::Text, 20},
      {"", K::Memo, 512},  // Descr, Descr2 and Descr3 joined
      {"Goods", K::Flag},
      {"Unit", K::Utf8Text, 10},  // as typed (m²), which Windows-1250 may lack
      {"Price0", K::PreciseAmount},
      {"Price1", K::PreciseAmount},
      {"Price2", K::PreciseAmount},
      {"BasePrice", K::PreciseAmount},
      {"Qty", K::ScaledNumber},
      {"spare2", K::ScaledNumber},  // 10
      {"MinQty", K::ScaledNumber},
      {"MaxQty", K::ScaledNumber},
      {"", K::Flag},  // bits 0 to 3 of spare3
      {"", K::Flag},
      {"", K::Flag},
      {"", K::Flag},
      ShortColumn("TaxID"),
      {"Account", K::Text, 10},
      {"SWW", K::Text, 20},
      ByteColumn("GTU"),  // 20
      {"", K::Stored, 3},  // cy_code: empty for PLN
      {"", K::Integer, 0, 8},  // zw_typ: kept with the exempt rate
      {"", K::Text, 127},      // zw_basis: kept with the exempt rate
      {"", K::Flag},           // art100: kept with rate 9
      {"appx15", K::Flag},
  };
  return columns;
}

const FileColumns& KsefSessionColumns() {
  static const FileColumns columns = {{"sesh_no", K::Utf8Text, 36},
                                      {"batch", K::Flag},
                                      // The receipt's XML as KSeF sent it
                                      // (Windows-1250 in this program's
                                      // earliest archives).
                                      {.field = "UPO", .kind = K::Utf8Memo, .olderWindows1250 = true},
                                      {"failure", K::Utf8Memo, 255},
                                      {"dt", K::Date}};
  return columns;
}

const FileColumns& FirmTokenColumns() {
  static const FileColumns columns = {{"NIP", K::Text, 10},
                                      {"token", K::Stored},
                                      {"token_no", K::Stored, 36},
                                      {"roles", K::Hex, 0, 8},
                                      {"", K::Flag}};  // not production
  return columns;
}

const FileColumns& KsefCertificateColumns() {
  static const FileColumns columns = {{"NIP", K::Text, 10},     {"", K::Flag},  // not production
                                      {"ref", K::Stored, 36},   {"serial", K::Stored, 40},
                                      {"valid_to", K::DateTime}, {"cert", K::Stored},
                                      {"pkey", K::Stored}};
  return columns;
}

void ExportBankAccounts(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTable(firmDb, folder, {"BankAcct.tsv", "BankAcct", "PrimaryKey", BankAccountColumns(), {}, {}, {}});
}

void ExportGoods(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout layout{"item.tsv", "Item", "PrimaryKey", GoodsColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Text(FieldText(rs, "Code"))
        .Memo(FieldText(rs, "Descr") + FieldText(rs, "Descr2") + FieldText(rs, "Descr3"))
        .Flag(BoolFromVariant(rs.FieldValue("Goods")))
        .Utf8Text(FieldText(rs, "Unit"));
    for (const char* price : {"Price0", "Price1", "Price2", "BasePrice"})
      line.PreciseAmount(AmountFromVariant(rs.FieldValue(price)));
    for (const char* qty : {"Qty", "spare2", "MinQty", "MaxQty"}) {
      double value = 0;
      ReadFieldDouble(rs, qty, &value);
      line.ScaledNumber(value);
    }
    const std::int16_t bits = ShortFromVariant(rs.FieldValue("spare3"));
    for (int bit = 0; bit < 4; ++bit) line.Flag((bits >> bit) & 1);
    const std::string currency = FieldText(rs, "cy_code");
    line.Integer(ShortFromVariant(rs.FieldValue("TaxID")))
        .Text(FieldText(rs, "Account"))
        .Text(FieldText(rs, "SWW"))
        .Integer(LongFromVariant(rs.FieldValue("GTU")))
        .Stored(currency == "PLN" ? std::string() : currency)
        .Integer(LongFromVariant(rs.FieldValue("zw_typ")))
        .Text(FieldText(rs, "zw_basis"))
        .Flag(BoolFromVariant(rs.FieldValue("art100")))
        .Flag(BoolFromVariant(rs.FieldValue("appx15")));
  };
  ExportTable(firmDb, folder, layout);
}

void ExportKsefSessions(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout layout{"sesh.tsv", "sesh", "sesh_no", KsefSessionColumns(), {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Utf8Text(FieldText(rs, "sesh_no"))
        .Flag(BoolFromVariant(rs.FieldValue("batch")))
        .Utf8Memo(FieldText(rs, "UPO"))
        .Utf8Memo(FieldText(rs, "failure"))
        .Date(FieldDate(rs, "dt"));
  };
  ExportTable(firmDb, folder, layout);
}

void ExportFirmTokens(dao::CdbDatabase& mainDb, const std::string& nipDigits,
                      const std::string& folder) {
  if (nipDigits.empty()) return;
  ExportTableLayout layout{"tokens.tsv", "tokens", "PrimaryKey", FirmTokenColumns(), {}, {dao::Variant(nipDigits)}, {}};
  layout.within = [nipDigits](dao::CdbRecordset& rs) { return FieldText(rs, "NIP") == nipDigits; };
  layout.line = [nipDigits](dao::CdbRecordset& rs, TsvLine& line) {
    // Stored sealed; an older scrambled one is sealed on the way out.
    const std::optional<std::string> token = TokenForArchive(FieldText(rs, "token"), GetDatabaseId());
    line.Text(nipDigits)
        .Stored(token.value_or(std::string()))
        .Stored(FieldText(rs, "token_no"))
        .Hex(static_cast<std::uint32_t>(LongFromVariant(rs.FieldValue("roles"))))
        .Flag(!BoolFromVariant(rs.FieldValue("prod")));
  };
  ExportTable(mainDb, folder, layout);
}

void ExportFirmCertificates(dao::CdbDatabase& mainDb, const std::string& nipDigits,
                            const std::string& folder) {
  if (nipDigits.empty()) return;
  ExportTableLayout layout{"ksefcert.tsv", "ksefcert", "PrimaryKey", KsefCertificateColumns(), {}, {dao::Variant(nipDigits)}, {}};
  layout.within = [nipDigits](dao::CdbRecordset& rs) { return FieldText(rs, "NIP") == nipDigits; };
  layout.keep = [nipDigits](dao::CdbRecordset& rs) {
    for (const char* field : {"cert", "pkey"}) {
      const std::string value = FieldText(rs, field);
      if (!value.empty() && !platform::crypto::IsSealedSecret(value)) {
        JobLogProblem("Nie wyeksportowano certyfikatu KSeF do faktur offline firmy o NIP %s: nie jest "
                      "zaszyfrowany",
                      nipDigits.c_str());
        return false;
      }
    }
    return true;
  };
  layout.line = [nipDigits](dao::CdbRecordset& rs, TsvLine& line) {
    std::int64_t validTo = 0;
    ReadFieldTime(rs, "valid_to", &validTo);
    line.Text(nipDigits)
        .Flag(!BoolFromVariant(rs.FieldValue("prod")))
        .Stored(FieldText(rs, "ref"))
        .Stored(FieldText(rs, "serial"))
        .DateTime(validTo)
        .Stored(FieldText(rs, "cert"))
        .Stored(FieldText(rs, "pkey"));
  };
  ExportTable(mainDb, folder, layout);
}

}  // namespace kdx
