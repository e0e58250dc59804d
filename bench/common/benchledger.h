#pragma once

// Filling a benchmark's firm database: a document into Ledger and its sales
// register row into SR (prepared as "INSERT INTO SR (RegDate, DocOrd, DocID,
// RegAmt, Mask, RegNum) VALUES (?, ?, ?, ?, …, ?)").
#include <cstdint>

#include "documents/record/docrecord.h"
#include "platform/dao/dao.h"

namespace bench {

// Writes the document as a new Ledger row; its ID.
inline std::int32_t AddLedgerDocument(platform::dao::CdbRecordset& ledger, DocRecord& r) {
  ledger.AddNew();
  r.WriteLedgerRow(ledger, {}, true);
  ledger.Update();
  ledger.SetBookmark(ledger.GetLastModified());
  std::int64_t id = 0;
  ledger.FieldValue("ID").ToInt64(id);
  return static_cast<std::int32_t>(id);
}

inline void AddSalesRegisterRow(platform::dao::CdbQueryDef& sr, const DocRecord& r, std::int32_t id,
                                std::int32_t regNum) {
  namespace dao = platform::dao;
  sr.SetParamValue(0, dao::Variant(static_cast<std::int32_t>(r.DataVAT)));
  sr.SetParamValue(1, dao::Variant(r.ord));
  sr.SetParamValue(2, dao::Variant(id));
  sr.SetParamValue(3, dao::Variant::Currency(r.GrossTotal().GetRaw()));
  sr.SetParamValue(4, dao::Variant(regNum));
  sr.Execute(dao::dbFailOnError);
}

}  // namespace bench
