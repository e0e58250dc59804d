#include "documents/record/doctables.h"

namespace dao = platform::dao;

namespace {

dao::CdbRecordset OpenTable(dao::CdbDatabase& db, const char* name, const char* index) {
  dao::CdbRecordset rs = db.OpenRecordset(name, dao::dbOpenTable);
  rs.SetIndex(index);
  return rs;
}

}  // namespace

void DocTables::Open(dao::CdbDatabase& database) {
  db = database;
  ledger = OpenTable(db, "Ledger", docindex::kLedger);
  docPay = OpenTable(db, "doc_pay", docindex::kDocPay);
  sr = OpenTable(db, "SR", docindex::kSr);
  inputVat = OpenTable(db, "InputVAT", docindex::kInputVat);
  pkpir = OpenTable(db, "pkpir", docindex::kPkpir);
}

void DocTables::Close() {
  for (dao::CdbRecordset* rs : {&ledger, &docPay, &sr, &inputVat, &pkpir})
    if (rs->IsOpen()) rs->Close();
}

dao::CdbWorkspace DocWorkspace() { return GetDbEngine().DefaultWorkspace(); }

DocTransaction::DocTransaction() : ws_(DocWorkspace()) {
  ws_.BeginTrans();
  level_ = ws_.GetTransactionLevel();
}

DocTransaction::~DocTransaction() { Rollback(); }

void DocTransaction::Commit() {
  ended_ = true;
  try {
    ws_.CommitTrans();
  } catch (...) {
    // A failed commit has undone its files; whatever is left open goes too.
    if (ws_.GetTransactionLevel() >= level_) ws_.Rollback();
    throw;
  }
}

void DocTransaction::Rollback() noexcept {
  if (ended_) return;
  ended_ = true;
  try {
    if (ws_.GetTransactionLevel() >= level_) ws_.Rollback();
  } catch (...) {
    // Nothing more can be undone.
  }
}
