#include "ledger/books/bookrows.h"

#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "documents/record/fieldread.h"

namespace dao = platform::dao;

BookRowReader::BookRowReader(dao::CdbDatabase& db) : db_(&db) {}

void BookRowReader::ReadMonth(int year, int month,
                              const std::function<void(PackedDate, DocRecord&)>& visit) {
  const PackedDate first = MakePackedDate(year, month, 1);
  const PackedDate last = PackedLastDayOfMonth(year, month);
  // The rows in the order of the index reg (equal keys by row id, as the
  // table's walk goes), each joined with its document by one statement: no
  // seek of the document per row. A row without its document has no ID.
  dao::CdbRecordset rows = db_->OpenRecordset(
      "SELECT p.reg_date AS reg_date, p.reg_amt AS reg_amt, l.* FROM pkpir p "
      "LEFT JOIN Ledger l ON l.ID = p.doc_id WHERE p.reg_date >= ? "
      "ORDER BY p.reg_date, p.doc_ord, p.doc_id, p.rowid",
      dao::dbOpenForwardOnly, dao::dbReadOnly, {docfield::DateValue(first)});
  const int fDate = rows.FieldIndex("reg_date"), fAmount = rows.FieldIndex("reg_amt"),
            fId = rows.FieldIndex("ID");
  DocRecord doc;
  for (; !rows.GetEOF(); rows.MoveNext()) {
    const PackedDate regDate = docfield::Date(rows, fDate);
    if (regDate > last) break;
    // A row without its document would otherwise print the texts of the
    // document before it.
    if (rows.FieldValue(fId).IsNull() || !doc.ReadLedgerRow(rows, true)) {
      ++skipped_;
      continue;
    }
    doc.bookAmount = docfield::Amount(rows, fAmount);
    visit(regDate, doc);
  }
}

void ReportSkippedBookRows(int skipped) {
  if (skipped <= 0) return;
  char text[256];
  std::snprintf(text, sizeof text,
                "Pominięto zapisy bez dokumentu (%d). Usuwa je polecenie \"Przenumeruj rejestry...\".",
                skipped);
  MsgBox(text, MB_ICONEXCLAMATION);
}
