#pragma once

#include <cstdint>

#include "database/pool/dbpool.h"
#include "platform/dao/dao.h"

// The firm database and the five tables of its documents, opened as tables
// on their usual indexes: Ledger (Master), doc_pay (PrimaryKey), SR (Doc),
// InputVAT (Doc), pkpir (doc).
struct DocTables {
  platform::dao::CdbDatabase db;
  platform::dao::CdbRecordset ledger;
  platform::dao::CdbRecordset docPay;
  platform::dao::CdbRecordset sr;
  platform::dao::CdbRecordset inputVat;
  platform::dao::CdbRecordset pkpir;

  // Opens the five tables of an open database. Database failures pass to the
  // caller.
  void Open(platform::dao::CdbDatabase& database);
  void Close();
};

// The usual index of each table, which the renumbering passes put back.
namespace docindex {
inline constexpr const char* kLedger = "Master";
inline constexpr const char* kDocPay = "PrimaryKey";
inline constexpr const char* kSr = "Doc";
inline constexpr const char* kInputVat = "Doc";
inline constexpr const char* kPkpir = "doc";
}  // namespace docindex

// The workspace whose transactions cover the firm databases.
platform::dao::CdbWorkspace DocWorkspace();

// A transaction of the firm databases' workspace for a scope: begun at
// construction, rolled back unless committed (also when an exception leaves
// the scope).
class DocTransaction {
 public:
  DocTransaction();
  ~DocTransaction();
  DocTransaction(const DocTransaction&) = delete;
  DocTransaction& operator=(const DocTransaction&) = delete;
  void Commit();
  // Undoes everything since the beginning; does nothing once ended.
  void Rollback() noexcept;

 private:
  platform::dao::CdbWorkspace ws_;
  int level_ = 0;
  bool ended_ = false;
};
