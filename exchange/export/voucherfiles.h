#pragma once

#include <string>

#include "base/dates/packeddate.h"
#include "documents/vouchers/vouchers.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/recordcolumns.h"
#include "vatdeclarations/proportion/proportion.h"
#include "platform/dao/dao.h"

// Internal vouchers, their ready-made items, the yearly VAT deduction
// proportions, the stocktakings and the stored VAT-7 figures of a firm in the
// transfer archive: dw_hdr.tsv with dw_lin.tsv (every voucher table DWyy of
// a year from the first date's on, the vouchers numbered across the tables),
// dw_lkp.tsv, wsp_odl2.tsv, spis.tsv, VAT7.tsv (from January 2009).

namespace kdx {

// The year of a voucher table ("DW" and two digits: 2000 + yy), else 0.
int VoucherTableYear(const std::string& table);
// The date moved into the table's year, its day kept within the month.
PackedDate VoucherDateInYear(PackedDate date, int year);

void ExportVouchers(platform::dao::CdbDatabase& db, const std::string& folder,
                    PackedDate firstDate);
// dw_lkp.tsv, when the database has the table.
void ExportVoucherItemList(platform::dao::CdbDatabase& db, const std::string& folder);

// A line of dw_hdr.tsv: a voucher under its key in the archive (the
// vouchers numbered across the years' tables), its date in its table's year.
struct VoucherLine : InternalVoucher {
  std::int32_t key = 0;
};
const RecordColumns<VoucherLine>& VoucherColumns();
// A line of dw_lin.tsv: an item of the voucher of the key.
struct VoucherItemLine : VoucherItem {
  std::int32_t key = 0;
};
const RecordColumns<VoucherItemLine>& VoucherItemColumns();
// The columns of dw_lkp.tsv.
const FileColumns& VoucherTemplateColumns();

// A line of wsp_odl2.tsv: a year's deduction proportion with its block and
// the two roundings ("1" turns one off).
struct ProportionLine {
  std::int16_t year = 0, ratio1 = 0, ratio2 = 0;
  DeductionRatioBlock block;
  bool noRoundingUp = false, noRoundingDown = false;
};
const RecordColumns<ProportionLine>& ProportionColumns();
// A line of spis.tsv: a stocktaking's value and the mark its stored form
// keeps in it.
struct StocktakingLine {
  std::int16_t year = 0, month = 0;
  CAmount value;
  bool flag = false;
};
const RecordColumns<StocktakingLine>& StocktakingColumns();

const ExportTableLayout& DeductionProportionLayout();
const ExportTableLayout& StocktakingLayout();
// The columns of VAT7.tsv, for its writer and its reader.
const FileColumns& Vat7Columns();
const ExportTableLayout& Vat7Layout();

}  // namespace kdx
