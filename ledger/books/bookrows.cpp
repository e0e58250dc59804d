#include "ledger/books/bookrows.h"

#include <cstdio>

#include "base/msgbox/msgbox.h"
#include "documents/record/fieldread.h"

namespace dao = platform::dao;

BookRowReader::BookRowReader(dao::CdbDatabase& db) {
  ledger_ = db.OpenRecordset("Ledger", dao::dbOpenTable);
  ledger_.SetIndex("ID");
  pkpir_ = db.OpenRecordset("pkpir", dao::dbOpenTable);
  pkpir_.SetIndex("reg");
}

void BookRowReader::ReadMonth(int year, int month,
                              const std::function<void(PackedDate, DocRecord&)>& visit) {
  const PackedDate first = MakePackedDate(year, month, 1);
  const PackedDate last = PackedLastDayOfMonth(year, month);
  pkpir_.Seek(">=", {docfield::DateValue(first)});
  DocRecord doc;
  for (; !pkpir_.GetNoMatch() && !pkpir_.GetEOF(); pkpir_.MoveNext()) {
    const PackedDate regDate = docfield::Date(pkpir_, "reg_date");
    if (regDate > last) break;
    ledger_.Seek("=", {dao::Variant::Long(docfield::Long(pkpir_, "doc_id"))});
    // A row without its document would otherwise print the texts of the
    // document before it.
    if (ledger_.GetNoMatch() || !doc.ReadLedgerRow(ledger_, true)) {
      ++skipped_;
      continue;
    }
    doc.bookAmount = docfield::Amount(pkpir_, "reg_amt");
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
