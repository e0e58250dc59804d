/*
 * Describes how a firm's yearly turnover ratios, stocktakings and old VAT-7 returns are written
 * back. Each of the three layouts has its own setFields, because some archive columns do not match
 * a database field one to one. The first two read the line into a struct and set the fields from
 * it, while VAT7 lets SetColumns do the plain columns and then adds one binary field.
 */
#include "exchange/restore/vattables.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/text/ansi.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "exchange/export/voucherfiles.h"
#include "exchange/restore/firmtables.h"
#include "ledger/stock/stocktake.h"
#include "vatdeclarations/proportion/proportion.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

void SetBinary(dao::CdbRecordset& rs, const char* field, const std::uint8_t* data, std::size_t size) {
  dao::Variant value;
  MakeBinaryVariant(value, data, static_cast<std::int32_t>(size));
  rs.SetField(field, value);
}

void SetRatioYear(RowContext& row) {
  ProportionLine p;
  ProportionColumns().Read(row.fields, p);
  dao::CdbRecordset& rs = *row.rs;
  SetFieldShort(rs, "year", p.year);
  SetFieldShort(rs, "ratio1", p.ratio1);
  SetFieldShort(rs, "ratio2", p.ratio2);
  // The archive holds the negative and the database the positive: noRoundingUp set is stored as
  // round_up false.
  WriteFieldBool(rs, "round_up", !p.noRoundingUp);
  WriteFieldBool(rs, "round_down", !p.noRoundingDown);
  const auto bytes = p.block.Encode();
  // One encoded block fills two fields: bin1 takes its first kBin1 bytes and bin2 the kBin2 bytes
  // right after them.
  SetBinary(rs, "bin1", bytes.data(), DeductionRatioBlock::kBin1);
  SetBinary(rs, "bin2", bytes.data() + DeductionRatioBlock::kBin1, DeductionRatioBlock::kBin2);
}

}  // namespace

std::vector<TableLayout> RatiosAndStocktakingLayouts() {
  std::vector<TableLayout> out;
  TableLayout ratios = ObjectTable("wsp_odl2.tsv", "WspOdl", "proporcji obrotów", ProportionColumns().columns());
  ratios.setFields = SetRatioYear;
  out.push_back(std::move(ratios));

  TableLayout stock = ObjectTable("spis.tsv", "Spis", "spisów z natury", StocktakingColumns().columns());
  stock.setFields = [](RowContext& row) {
    StocktakingLine s;
    StocktakingColumns().Read(row.fields, s);
    SetFieldShort(*row.rs, "rok", s.year);
    SetFieldShort(*row.rs, "miesiac", s.month);
    // The flag gets no field of its own here; when set, it is carried inside the amount.
    const CAmount value = s.flag ? EncodeStockFlag(s.value) : s.value;
    WriteFieldAmount(*row.rs, "wartosc", &value);
  };
  out.push_back(std::move(stock));

  TableLayout vat7 = ObjectTable("VAT7.tsv", "VAT7", "starych VAT-7", Vat7Columns());
  vat7.setFields = [](RowContext& row) {
    SetColumns(row);
    const TsvFields& f = row.fields;
    dao::CdbRecordset& rs = *row.rs;
    // x: the three texts (Windows-1250), each ended by a zero byte; null
    // when all are empty.
    std::string x;
    bool any = false;
    for (int i = 24; i < 27; ++i) {
      const std::string text = Utf8ToAnsi(f.Memo(i));
      any = any || !text.empty();
      x += text;
      // Added after an empty text too, so each text keeps its place: "A", "" and "B" give A 0 0 B
      // 0, five bytes. Three empty texts still give three zero bytes, which is why any, not the
      // length of x, decides below.
      x += '\0';
    }
    if (any) SetBinary(rs, "x", reinterpret_cast<const std::uint8_t*>(x.data()), x.size());
  };
  out.push_back(std::move(vat7));
  return out;
}

}  // namespace kdx
