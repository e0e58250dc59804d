#include "invoicing/model/recipients.h"

#include "base/validators/euvat.h"
#include "database/fields/fieldhelpers.h"

namespace dao = platform::dao;

std::vector<InvoiceRecipient> ReadInvoiceRecipients(dao::CdbDatabase& db, const std::string& vatn,
                                                    const CDate& today) {
  std::vector<InvoiceRecipient> out;
  const std::string key = MakeVatIdWithPrefix(vatn);
  if (key.empty()) return out;
  const CDate from(today.year() - 2, today.month(), 1);
  dao::CdbRecordset rs = db.OpenRecordset(
      "SELECT DISTINCT NazwaOdb, AdresOdb, rola_odb, Signatory FROM Invoice WHERE VATN = ? AND "
      "(DocDate BETWEEN ? AND ?)",
      dao::dbOpenSnapshot, 0,
      {dao::Variant(key), dao::Variant::Date(from.ToOleDateValue()), dao::Variant::Date(today.ToOleDateValue())});
  for (; !rs.GetEOF(); rs.MoveNext()) {
    InvoiceRecipient r;
    ReadFieldString(rs, "NazwaOdb", &r.name);
    if (r.name.empty()) continue;
    ReadFieldString(rs, "AdresOdb", &r.address);
    ReadFieldByte(rs, "rola_odb", &r.role);
    ReadFieldString(rs, "Signatory", &r.signatory);
    out.push_back(std::move(r));
  }
  return out;
}
