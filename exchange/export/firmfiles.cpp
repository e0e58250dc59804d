#include "exchange/export/firmfiles.h"

#include <cstdint>

#include "base/app/databaseid.h"
#include "database/fields/fieldhelpers.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/codec.h"
#include "exchange/kdx/secrets.h"

namespace kdx {

namespace dao = platform::dao;

void ExportBankAccounts(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout layout{"BankAcct.tsv",
                       "BankAcct",
                       "PrimaryKey",
                       {{"cy", ColumnKind::Stored},
                        {"account", ColumnKind::Text},
                        {"descr", ColumnKind::Text},
                        {"default", ColumnKind::Flag}},
                       {},
                       {},
                       {}};
  ExportTable(firmDb, folder, layout);
}

void ExportGoods(dao::CdbDatabase& firmDb, const std::string& folder) {
  ExportTableLayout layout{"item.tsv", "Item", "PrimaryKey", {}, {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Text(FieldText(rs, "Code"))
        .Memo(FieldText(rs, "Descr") + FieldText(rs, "Descr2") + FieldText(rs, "Descr3"))
        .Flag(BoolFromVariant(rs.FieldValue("Goods")))
        .Utf8Text(FieldText(rs, "Unit"));  // as typed (m²), which Windows-1250 may lack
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
  ExportTableLayout layout{"sesh.tsv", "sesh", "sesh_no", {}, {}, {}, {}};
  layout.line = [](dao::CdbRecordset& rs, TsvLine& line) {
    line.Utf8Text(FieldText(rs, "sesh_no"))
        .Flag(BoolFromVariant(rs.FieldValue("batch")))
        .StoredMemo(FieldText(rs, "UPO"))
        .Utf8Memo(FieldText(rs, "failure"))
        .Date(FieldDate(rs, "dt"));
  };
  ExportTable(firmDb, folder, layout);
}

void ExportFirmTokens(dao::CdbDatabase& mainDb, const std::string& nipDigits,
                      const std::string& folder) {
  if (nipDigits.empty()) return;
  ExportTableLayout layout{"tokens.tsv", "tokens", "PrimaryKey", {}, {}, {dao::Variant(nipDigits)}, {}};
  layout.within = [nipDigits](dao::CdbRecordset& rs) { return FieldText(rs, "NIP") == nipDigits; };
  layout.line = [nipDigits](dao::CdbRecordset& rs, TsvLine& line) {
    // Stored sealed; an older scrambled one is sealed on the way out.
    const std::optional<std::string> token = TokenForArchive(FieldText(rs, "token"), GetDatabaseId());
    line.Stored(nipDigits)
        .Stored(token.value_or(std::string()))
        .Stored(FieldText(rs, "token_no"))
        .Hex(static_cast<std::uint32_t>(LongFromVariant(rs.FieldValue("roles"))))
        .Flag(!BoolFromVariant(rs.FieldValue("prod")));
  };
  ExportTable(mainDb, folder, layout);
}

}  // namespace kdx
