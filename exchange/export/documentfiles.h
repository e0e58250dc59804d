#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "base/dates/packeddate.h"
#include "documents/record/docrecord.h"
#include "exchange/export/tablewriter.h"
#include "exchange/kdx/filecolumns.h"
#include "exchange/kdx/progress.h"
#include "exchange/kdx/recordcolumns.h"
#include "platform/dao/dao.h"

// The documents and registers of a firm in the transfer archive: ledger3.tsv
// (one line per document through DocRecord), pr.tsv (the purchase-register
// entries older documents carry themselves, then table InputVAT), doc_pay.tsv,
// sr.tsv (one line per register date, document order and document),
// pkpir.tsv, and the monthly settings and side registers pms.tsv,
// payonact.tsv and oss.tsv.

namespace kdx {

// The fields of a ledger3.tsv line.
inline constexpr int kLedgerColumns = 74;

// The columns of ledger3.tsv and doc_pay.tsv, for their writer and reader:
// a document's and a payment's record, column by column (no field of its
// own: the record reads and writes the row).
const FileColumns& LedgerColumns();
const FileColumns& DocumentPaymentColumns();
// A line of pr.tsv: a purchase-register entry, its date, document, gross
// amount and the marks of the three registers.
struct PurchaseLine {
  PackedDate date = 0;
  std::int32_t document = 0;
  CAmount amount;
  std::int32_t rz = 0, rst = 0, rzb = 0;
};
const RecordColumns<PurchaseLine>& PurchaseLineColumns();
// A line of sr.tsv: a register date, document order and document with its
// register number, the total and the parts of masks 2 and 1 in it.
struct SalesLine {
  PackedDate date = 0;
  std::int32_t order = 0, document = 0, number = 0;
  CAmount total, mask2, mask1;
};
const RecordColumns<SalesLine>& SalesLineColumns();
// The columns of pkpir.tsv, pms.tsv (the key's year and month first),
// payonact.tsv and oss.tsv, for their writers and readers.
const FileColumns& TaxBookColumns();
const FileColumns& MonthlySettingsColumns();
const FileColumns& PaymentOnAccountColumns();
const FileColumns& OssColumns();
// The oldest document the archive carries.
inline constexpr PackedDate kFirstDocumentDate = MakePackedDate(2009, 10, 1);
// The first date of the firm's registers (the sales register, the entries
// of older documents).
inline constexpr PackedDate kFirstRegisterDate = MakePackedDate(2010, 1, 1);

// The file of the documents the export could not read and left out: one
// line each, its ID and its number where that reads. The import tells from
// it that the firm comes back without them.
inline constexpr const char* kUnreadDocumentsFile = "nieodczytane.tsv";
const FileColumns& UnreadDocumentColumns();

// The documents the archive does not hold, by ID: those the documents pass
// could not read, and those older than the first it carries. The passes of
// the registers leave out every row naming one of them (its book rows,
// register lines and payments), so the archive holds no row without its
// document.
using DocumentsLeftOut = std::set<std::int32_t>;

// The document's ledger3.tsv line.
void PutLedgerLine(const DocRecord& doc, TsvLine& line);

// ledger3.tsv and the lines of older documents into pr (documents dated
// from 2009-10-01; VAT dates from firstDate up to 2012). Ten progress steps
// spread over the documents. An invalid VAT date is logged and counted; so
// is a document that cannot be read, which is left out and written with its
// number into kUnreadDocumentsFile. Both it and an older document go into
// leftOut.
void ExportDocuments(platform::dao::CdbDatabase& db, const std::string& folder,
                     PackedDate firstDate, LazyTsvFile& pr, RunProgress& progress,
                     DocumentsLeftOut& leftOut);
// The purchase register of table InputVAT into pr; a database failure logged.
void ExportInputVat(platform::dao::CdbDatabase& db, LazyTsvFile& pr,
                    const DocumentsLeftOut& leftOut);
// doc_pay.tsv; sr.tsv from firstDate on; pkpir.tsv. The sales register's and
// the book's database failures are logged and end only their file. Each
// leaves out the rows of the documents left out.
void ExportDocumentPayments(platform::dao::CdbDatabase& db, const std::string& folder,
                            const DocumentsLeftOut& leftOut);
void ExportSalesRegister(platform::dao::CdbDatabase& db, const std::string& folder,
                         PackedDate firstDate, const DocumentsLeftOut& leftOut);
void ExportTaxBookRegister(platform::dao::CdbDatabase& db, const std::string& folder,
                           const DocumentsLeftOut& leftOut);

// pms.tsv, payonact.tsv, oss.tsv.
const ExportTableLayout& MonthlySettingsLayout();
const ExportTableLayout& PaymentsOnAccountLayout();
const ExportTableLayout& OssLayout();

}  // namespace kdx
