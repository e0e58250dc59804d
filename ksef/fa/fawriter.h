#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "invoicing/model/clipinvoice.h"

class FirmRecord;

// The structured e-invoice (FA schema) of an invoice of the issuing model:
// the XML text with its declaration, or the empty text after the first
// problem, which is shown. The schema index (2 and more count as 1) chooses
// the header of FA (1) or FA (2); the body is the same.
std::string WriteKsefInvoiceXml(const ClipInvoice& invoice, std::int32_t firmId,
                                const FirmRecord& firm, std::uint8_t schemaIndex);

// What the FA document of an invoice or a correction is written from.
struct FaSource {
  std::int16_t type = 0;
  std::int16_t typex = 0;
  CDate issueDate;
  CDate dueDate;
  CDate shipDate;
  std::string fullNumber;
  std::string nip, name, address, country;
  std::string recipientName, recipientAddress;
  std::uint8_t recipientRole = 0;
  bool gross = false;
  bool taxByItem = false;
  bool reverseCharge = false;
  int marginKind = 0;
  std::uint8_t scale = 0;
  std::int32_t proc = 0;
  std::uint8_t docType = 0;
  bool paid = false;
  int payment = -1;
  int deliveryKind = 0;  // the low three bits of flags
  CurrencyRate currency;
  std::string notes;
  std::string bankAccount;
  CDate applyDate;
  std::int32_t applyNumber = 0;
  std::string applySuffix;
  std::string series;
  std::vector<PrevAdvance> advances;
  // The lines (for a correction the lines after it; the lines before it in
  // linesBefore, position by position).
  std::vector<const InvLine*> lines;
  std::vector<const InvLine*> linesBefore;
  // Totals: per rate code, the P_13_9 services, the invoice total.
  RateSummary rows{};
  CAmount art100;
  CAmount total;
  CAmount p15;
  // Corrections.
  bool correction = false;
  std::string reason;
  std::string correctedKsefNumber;
  CAmount p15zk;
};

// Writes the document; empty after a problem (shown).
std::string WriteFaDocument(const FaSource& source, std::int32_t firmId, const FirmRecord& firm,
                            std::uint8_t schemaIndex);
