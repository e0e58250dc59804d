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

using K = ColumnKind;

void SetBinary(dao::CdbRecordset& rs, const char* field, const std::uint8_t* data, std::size_t size) {
  dao::Variant value;
  MakeBinaryVariant(value, data, static_cast<std::int32_t>(size));
  rs.SetField(field, value);
}

void SetRatioYear(RowContext& row) {
  const TsvFields& f = row.fields;
  dao::CdbRecordset& rs = *row.rs;
  SetFieldShort(rs, "year", f.Short(0));
  SetFieldShort(rs, "ratio1", f.Short(1));
  SetFieldShort(rs, "ratio2", f.Short(2));
  DeductionRatioBlock block;
  block.purchaseFlag = f.Flag(3);
  for (int i = 0; i < 9; ++i) block.amounts[static_cast<std::size_t>(i)] = f.Amount(4 + i);
  for (int i = 0; i < 4; ++i)
    block.labels[static_cast<std::size_t>(i)] = f.Text(13 + i, DeductionRatioBlock::kLabelWidth);
  block.note = f.Text(17, DeductionRatioBlock::kNoteWidth);
  // "1" turns a rounding off.
  WriteFieldBool(rs, "round_up", !f.Flag(18));
  WriteFieldBool(rs, "round_down", !f.Flag(19));
  // Absent in the files of years without them, and read as 0 there.
  for (int i = 0; i < 2; ++i) block.exempt[static_cast<std::size_t>(i)] = f.Amount(20 + i);
  const auto bytes = block.Encode();
  SetBinary(rs, "bin1", bytes.data(), DeductionRatioBlock::kBin1);
  SetBinary(rs, "bin2", bytes.data() + DeductionRatioBlock::kBin1, DeductionRatioBlock::kBin2);
}

}  // namespace

std::vector<TableLayout> RatiosAndStocktakingLayouts() {
  std::vector<TableLayout> out;
  TableLayout ratios = ObjectTable("wsp_odl2.tsv", "WspOdl", "proporcji obrotów", {});
  ratios.fieldCount = 22;
  ratios.setFields = SetRatioYear;
  out.push_back(std::move(ratios));

  TableLayout stock = ObjectTable("spis.tsv", "Spis", "spisów z natury", {});
  stock.fieldCount = 4;
  stock.setFields = [](RowContext& row) {
    const TsvFields& f = row.fields;
    SetFieldShort(*row.rs, "rok", f.Short(0));
    SetFieldShort(*row.rs, "miesiac", f.Short(1));
    CAmount value = f.Amount(2);
    if (f.Flag(3)) value = EncodeStockFlag(value);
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
      x += '\0';
    }
    if (any) SetBinary(rs, "x", reinterpret_cast<const std::uint8_t*>(x.data()), x.size());
  };
  out.push_back(std::move(vat7));
  return out;
}

}  // namespace kdx
