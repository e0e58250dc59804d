#pragma once

#include <vector>

#include "documents/record/docrecord.h"
#include "platform/dao/recordset.h"

// A source of documents that writers of document packages read one document
// at a time: Open once, Next until it answers false, Close.
class CDocsSrc {
 public:
  virtual ~CDocsSrc() = default;
  // Positions the source on its first document; non-zero when there is none.
  virtual int Open() = 0;
  // The next document and its payment lines (at most 256); false when there
  // is no further document.
  virtual bool Next(DocRecord& document, std::vector<DocPayment>& lines) = 0;
  virtual void Close() {}
};

// The firm's documents of a period from Ledger (on Master) with their
// payments; a cash-method sale without payments gives its sales-register
// lines from payments instead. The recordsets are borrowed and their cursors
// moved. Database failures pass to the reader.
class CDocsRegs : public CDocsSrc {
 public:
  CDocsRegs(platform::dao::CdbRecordset& ledger, platform::dao::CdbRecordset& docPay,
            platform::dao::CdbRecordset& sr, PackedDate first, PackedDate last, bool cashVat);

  int Open() override;
  bool Next(DocRecord& document, std::vector<DocPayment>& lines) override;

  // The cash-method VAT flag of the firm, kept for the reader.
  bool cashVat() const { return cashVat_; }

 private:
  platform::dao::CdbRecordset& ledger_;
  platform::dao::CdbRecordset& docPay_;
  platform::dao::CdbRecordset& sr_;
  PackedDate first_;
  PackedDate last_;
  bool cashVat_;
  bool end_ = true;
};
