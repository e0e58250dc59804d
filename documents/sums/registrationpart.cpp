#include "documents/sums/registrationpart.h"

#include "documents/record/damageddoc.h"

namespace dao = platform::dao;

CAmount RegisteredBefore(dao::CdbDatabase& db, RegisterTable table, std::int32_t docId,
                         PackedDate date, CAmount gross, CAmount amount) {
  if (amount == gross) return CAmount();
  const bool sales = table == RegisterTable::kSales;
  const char* name = sales ? "SR" : "InputVAT";
  const char* field = sales ? "RegAmt" : "PayAmt";
  dao::CdbRecordset rs = db.OpenRecordset(
      std::string("SELECT ") + field + " FROM " + name + " WHERE DocID = ? AND RegDate < ?",
      dao::dbOpenForwardOnly, dao::dbReadOnly,
      {dao::Variant::Long(docId), dao::Variant::Long(static_cast<std::int32_t>(date))});
  CAmount sum;
  for (; !rs.GetEOF(); rs.MoveNext()) sum += RowAmount(db, rs, 0, name, field);
  return sum;
}
