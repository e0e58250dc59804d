#pragma once

#include <cstdint>
#include <vector>

#include "documents/record/docrecord.h"
#include "invoicing/window/exportsource.h"
#include "platform/dao/dao.h"

namespace invoicing_test {

// The documents the invoices window's export gives for a booking month (year
// * 12 + month - 1) of the invoices issued between two days; empty when the
// source does not open.
inline std::vector<DocRecord> ExportedDocuments(platform::dao::CdbDatabase& db, PackedDate first,
                                                PackedDate last, int year, int month) {
  CInvoiceSrc source(db, 4, 0, "", first, last, static_cast<std::uint16_t>(year * 12 + month - 1));
  std::vector<DocRecord> out;
  if (source.Open() != 0) return out;
  DocRecord doc;
  std::vector<DocPayment> payments;
  while (source.Next(doc, payments)) out.push_back(doc);
  source.Close();
  return out;
}

}  // namespace invoicing_test
