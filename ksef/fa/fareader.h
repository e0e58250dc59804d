#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "docformats/importeddoc.h"
#include "documents/record/docpayment.h"
#include "documents/record/docrecord.h"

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
  bool interactive = true;  // false: problems and refusals go to result, no message
  bool moveDatesSilently = false;
  bool noPayments = false;  // payments are read only without it, or interactively
  std::int32_t defaultGtu = 0;
  ImportResult* result = nullptr;
};

// The options of one invoice read into a firm's register: its KSeF number,
// the firm's register kind and NIP, the account derived from the firm's
// number pattern, the value kept in the document (the lump-sum rate) and the
// month it is registered in. The rest keep their defaults for the caller.
KsefReadOptions KsefReadOptionsForFirm(const std::string& ksefNumber, int bookKind, const std::string& firmNip,
                                       const std::string& numberPattern, std::int32_t callerValue, int year,
                                       int month);

// Fills the document (cleared first) and its payments (at most 256) from
// the FA text of any schema version (FA(1), FA(2), FA(3)). False when the
// text cannot be read (not UTF-8, not well-formed, no Faktura), its form,
// version or namespace is not supported, an amount, date, rate or choice is
// not one whole, an element is given twice where its schema allows it once,
// is of another namespace or holds markup inside its value (each named in
// the refusal), an invoice with only its total cannot be split by its lines'
// rates, or the user cancelled the month question.
bool ReadKsefInvoiceXml(const std::string& xml, const KsefReadOptions& options, DocRecord& doc,
                        std::vector<DocPayment>& payments);

// The elements the schema of the index (0 FA(1), 1 FA(2), 2 FA(3)) lets
// stand more than once in their parent; any other given twice refuses the
// invoice.
const std::vector<std::string>& FaRepeatableElements(std::uint8_t schemaIndex);
