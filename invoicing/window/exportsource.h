#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"
#include "documents/sources/docssrc.h"
#include "invoicing/model/invoicechecks.h"
#include "platform/dao/dao.h"

// The invoices of one series and booking month as documents of the document
// register, for the program's document package: each VAT invoice, bill and
// correction issued between two dates whose event month is the booking month
// (a raising correction whose cause existed at the sale takes the event date
// of the invoice it corrects) becomes one document record with its amounts by rate, marks and, for
// an unpaid invoice, its payments. Pro formas and orders are left out. An unknown rate set or rate
// code ends the source after the warning.
class CInvoiceSrc : public CDocsSrc {
 public:
  CInvoiceSrc(platform::dao::CdbDatabase& db, int documentKind, std::uint8_t documentFlag, std::string series,
              PackedDate first, PackedDate last, std::uint16_t bookMonth);

  int Open() override;
  bool Next(DocRecord& document, std::vector<DocPayment>& payments) override;
  void Close() override;

 private:
  bool Produce(DocRecord& document, std::vector<DocPayment>& payments, bool& stop);

  platform::dao::CdbDatabase& db_;
  int kind_;
  std::uint8_t flag_;
  std::string series_;
  PackedDate first_;
  PackedDate last_;
  std::uint16_t bookMonth_;
  platform::dao::CdbRecordset byDate_;
  platform::dao::CdbRecordset byId_;
  platform::dao::CdbRecordset payments_;
  bool end_ = true;
};

// The longest leading run of whole "-" segments two accounts share.
std::string CommonAccountPrefix(const std::string& a, const std::string& b);
