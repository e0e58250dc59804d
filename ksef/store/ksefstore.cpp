#include "ksef/store/ksefstore.h"

#include <ctime>

#include "base/text/utf8.h"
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

dao::Variant KsefTimeVariant(std::int64_t time) {
  if (time <= 0) return dao::Variant::Null();
  const auto t = static_cast<std::time_t>(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  return dao::Variant::Date(dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                                  tm.tm_hour, tm.tm_min, tm.tm_sec));
}

dao::Variant KsefTodayVariant() {
  const auto t = static_cast<std::time_t>(KsefNow());
  std::tm tm{};
  localtime_r(&t, &tm);
  return dao::Variant::Date(dao::OleDateFromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday));
}

std::string KsefCut(const std::string& text, std::size_t n) {
  const std::u32string points = ToCodePoints(text);
  return points.size() <= n ? text : FromCodePoints(std::u32string_view(points).substr(0, n));
}

void RecordKsefInvoiceSent(dao::CdbDatabase& db, std::int32_t invoiceId,
                           const std::string& sessionReference, const std::string& fullNumber,
                           const std::string& digest, const std::string& elementReference,
                           const std::string& ksefNumber, std::int64_t timeSent,
                           std::int64_t timeAccepted, const std::string& failure) {
  KsefTransaction transaction;
  dao::CdbRecordset sesh = db.OpenRecordset("sesh", dao::dbOpenTable);
  sesh.SetIndex("sesh_no");
  sesh.Seek("=", {dao::Variant(sessionReference)});
  if (sesh.GetNoMatch()) {
    sesh.AddNew();
    sesh.SetField("sesh_no", dao::Variant(sessionReference));
    sesh.SetField("batch", dao::Variant(false));
    sesh.SetField("dt", KsefTodayVariant());
    sesh.Update();
  }
  const bool accepted = timeAccepted != 0 && !ksefNumber.empty();
  db.Execute(
      "UPDATE Invoice SET sesh_no = ?, full_no = ?, digest = ?, ref = ?, time_sent = ?, "
      "time_done = ?, failure = ? WHERE ID = ?",
      dao::dbFailOnError,
      {dao::Variant(sessionReference), dao::Variant(KsefCut(fullNumber, 30)), dao::Variant(digest),
       dao::Variant(accepted ? ksefNumber : elementReference), KsefTimeVariant(timeSent),
       KsefTimeVariant(accepted ? timeAccepted : 0),
       failure.empty() ? dao::Variant::Null() : dao::Variant(KsefCut(failure, 255)),
       dao::Variant(invoiceId)});
  transaction.Commit();
}
