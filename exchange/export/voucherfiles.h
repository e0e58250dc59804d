#pragma once

#include <string>

#include "base/dates/packeddate.h"
#include "exchange/export/tablewriter.h"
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

const ExportTableLayout& DeductionProportionLayout();
const ExportTableLayout& StocktakingLayout();
// The columns of VAT7.tsv, for its writer and its reader.
const FileColumns& Vat7Columns();
const ExportTableLayout& Vat7Layout();

}  // namespace kdx
