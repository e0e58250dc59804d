#include "exchange/restore/vouchertables.h"

#include <cstdint>
#include <string>

#include "database/pool/dbhelpers.h"
#include "documents/vouchers/vouchers.h"
#include "exchange/restore/firmtables.h"

namespace kdx {

namespace dao = platform::dao;

namespace {

using K = ColumnKind;

VoucherItem ItemFromLine(const TsvFields& f) {
  VoucherItem item;
  item.unit = f.Text(1, 4);
  item.price = f.Amount(2);
  item.quantity = f.ScaledNumber(3);
  // The description is stored as it came (its lines as LF), whole.
  item.lines[0] = f.Memo(4, 255);
  item.account = f.Text(5, 10);
  return item;
}

void WriteVoucher(RowContext& row, const std::vector<TsvFields>& lines) {
  const TsvFields& f = row.fields;
  // The voucher and its items are read whole before anything is written.
  InternalVoucher voucher;
  voucher.date = f.Date(1);
  voucher.number = static_cast<std::int16_t>(f.Short(2));
  voucher.suffix = f.Text(3, 12);
  voucher.total = f.Amount(4);
  voucher.postingKind = static_cast<std::int16_t>(f.Short(5));
  voucher.comment1 = f.Memo(6, 80);
  voucher.comment2 = f.Memo(7, 80);
  voucher.account = f.Text(8, 10);
  // Any number of items: the list grows with them.
  std::vector<VoucherItem> items;
  for (const TsvFields& line : lines) items.push_back(ItemFromLine(line));
  dao::CdbDatabase& db = *row.run.objectDb;
  const std::string table = VoucherTableName(PackedYear(voucher.date) % 100);
  if (!TableExists(db, table)) CreateInternalVoucherTable(table, db);
  dao::CdbRecordset rs = db.OpenRecordset(table, dao::dbOpenTable);
  rs.AddNew();
  voucher.Write(rs);
  if (!items.empty()) SaveVoucherItems(rs, items);
  rs.Update();
  rs.Close();
}

}  // namespace

std::vector<TableLayout> VoucherLayouts() {
  std::vector<TableLayout> out;
  // The year's table is chosen by each voucher's date.
  TableLayout vouchers = ObjectTable("dw_hdr.tsv", "", "dowodów wewnętrznych", {});
  vouchers.database = TargetDb::None;
  vouchers.fieldCount = 9;
  // A voucher without a key of its own is passed over.
  vouchers.keep = [](const TsvFields& f, RestoreContext&) { return f.Int(0) != 0; };
  LinesLayout items;
  items.file = "dw_lin.tsv";
  items.fieldCount = 6;
  items.headerKey = [](const TsvFields& f) { return std::to_string(f.Int(0)); };
  items.lineKey = items.headerKey;
  items.writeGroup = WriteVoucher;
  vouchers.lines = std::move(items);
  out.push_back(std::move(vouchers));
  out.push_back(ObjectTable("dw_lkp.tsv", "DWLkp", "słownika dowodów wewnętrznych",
                            {{"Code", K::Text, 10},
                             {"Descr", K::Memo, 255},
                             {"Unit", K::Text, 4},
                             {"Price", K::Amount},
                             {"Qty", K::ScaledNumber},
                             {"Account", K::Text, 10}}));
  return out;
}

}  // namespace kdx
