#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"

// The first problem of a batch import: its code and text (later ones are
// ignored).
struct KsefImportResult {
  int code = 0;
  std::string text;
  void SetError(int errorCode, const std::string& errorText) {
    if (code != 0) return;
    code = errorCode;
    text = errorText.substr(0, 64);
  }
};

// How one FA invoice is turned into a document of the firm's register.
struct KsefReadOptions {
  std::string ksefNumber;  // its date replaces the invoice date when valid
  int bookKind = 0;        // the firm's register kind (1 to 4)
  std::string firmNip;     // the firm's own NIP: a seller of it makes a sale
  // Resolves the document's account at the end (the caller's account data).
  std::function<void(DocRecord&)> resolveAccount;
  std::int32_t callerValue = 0;  // kept in the document as is
  int year = 0;                  // the month the document is registered in
  int month = 0;
  int direction = 1;  // 0 purchase, 1 decided by the seller, 2 sale
  bool goodsForResale = false;
  bool interactive = true;  // false: problems go to result
  bool moveDatesSilently = false;
  bool noPayments = false;  // payments are read only without it, or interactively
  std::int32_t defaultGtu = 0;
  KsefImportResult* result = nullptr;
};

// Fills the document (cleared first) and its payments (at most 256) from
// the FA text of either schema version. False when the text cannot be read,
// its version is not supported, or the user cancelled the month question.
bool ReadKsefInvoiceXml(const std::string& xml, const KsefReadOptions& options, DocRecord& doc,
                        std::vector<DocPayment>& payments);
