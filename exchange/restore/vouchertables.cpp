#include "exchange/restore/vouchertables.h"

#include <cstdint>
#include <string>

#include "database/pool/dbhelpers.h"
#include "documents/vouchers/vouchers.h"
#include "exchange/export/voucherfiles.h"
#include "exchange/restore/firmtables.h"

namespace kdx {

namespace dao = platform::dao;

namespace {


void WriteVoucher(RowContext& row, const std::vector<TsvFields>& lines) {
  // The voucher and its items are read whole before anything is written.
  VoucherLine voucher;
  VoucherColumns().Read(row.fields, voucher);
  // Any number of items: the list grows with them.
  std::vector<VoucherItem> items;
  for (const TsvFields& line : lines) {
    VoucherItemLine item;
    VoucherItemColumns().Read(line, item);
    items.push_back(item);
  }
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
  TableLayout vouchers = ObjectTable("dw_hdr.tsv", "", "dowodów wewnętrznych", VoucherColumns().columns());
  vouchers.database = TargetDb::None;
  // A voucher without a key of its own is passed over.
  vouchers.keep = [](const TsvFields& f, RestoreContext&) { return f.Int(0) != 0; };
  LinesLayout items;
  items.file = "dw_lin.tsv";
  items.columns = VoucherItemColumns().columns();
  items.headerKey = [](const TsvFields& f) { return std::to_string(f.Int(0)); };
  items.lineKey = items.headerKey;
  items.writeGroup = WriteVoucher;
  vouchers.lines = std::move(items);
  out.push_back(std::move(vouchers));
  out.push_back(ObjectTable("dw_lkp.tsv", "DWLkp", "słownika dowodów wewnętrznych", VoucherTemplateColumns()));
  return out;
}

}  // namespace kdx
