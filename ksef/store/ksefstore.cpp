/*
 * Runs a scope's database work as one transaction: only Commit sets done_, so leaving the scope
 * earlier, by return or exception, makes the destructor roll back. Also gives today's local date
 * as a Variant.
 */
#include "ksef/store/ksefstore.h"

#include <ctime>

#include "database/pool/dbpool.h"
#include "ksef/net/kseftime.h"

namespace dao = platform::dao;

KsefTransaction::KsefTransaction() { GetDbEngine().BeginTrans(); }

KsefTransaction::~KsefTransaction() {
  if (done_) return;
  try {
    GetDbEngine().Rollback();
  } catch (const dao::CdbException&) {
    // Nothing more can be undone.
  }
}

void KsefTransaction::Commit() {
  GetDbEngine().CommitTrans();
  done_ = true;
}

dao::Variant KsefTodayVariant() {
  const auto t = static_cast<std::time_t>(KsefNow());
  std::tm tm{};
  localtime_r(&t, &tm);
  return dao::Variant::Date(dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
}
