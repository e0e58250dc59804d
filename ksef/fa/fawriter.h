#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "invoicing/model/clipinvoice.h"

class FirmRecord;

// FA schema indexes: 0 FA (1), 1 FA (2), 2 FA (3) (3 to 254 count as 2);
// kFaSchemaByDate is the edition KSeF takes on the day the document is
// written (FaSchemaIndexAt of the KSeF clock).
inline constexpr std::uint8_t kFaSchemaByDate = 255;

// The edition KSeF takes at that time (seconds since 1970 UTC, the day as
// the local calendar has it): FA (3) from 1 February 2026, when KSeF 2.0 took
// over and takes FA (3) only; FA (2) before. The day of sending decides, not
// the invoice's date: an invoice or a correction of an earlier date sent
// from then on is FA (3) too.
std::uint8_t FaSchemaIndexAt(std::int64_t time);
// The edition a schema index stands for now: kFaSchemaByDate at the KSeF
// clock, any other as above.
std::uint8_t ResolveFaSchemaIndex(std::uint8_t schemaIndex);

// The structured e-invoice (FA schema) of an invoice of the issuing model:
// the XML text with its declaration, or the empty text after the first
// problem, which is shown. The schema index chooses the edition; FA (1) has
// the header of its own and the body of FA (2).
std::string WriteKsefInvoiceXml(const ClipInvoice& invoice, std::int32_t firmId,
                                const FirmRecord& firm, std::uint8_t schemaIndex = kFaSchemaByDate);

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
  // The tax point of the supply a correction corrects (0: its invoice's
  // issue date, applyDate).
  PackedDate correctedTaxPoint = 0;
  std::string reason;
  std::string correctedKsefNumber;
  CAmount p15zk;
  // TypKorekty: 1 the correction counts in the corrected invoice's period (a
  // raising one whose cause existed at the sale), 2 in its own; 0 left out.
  std::uint8_t correctionEffect = 0;
};

// Writes the document; empty after a problem (shown).
std::string WriteFaDocument(const FaSource& source, std::int32_t firmId, const FirmRecord& firm,
                            std::uint8_t schemaIndex = kFaSchemaByDate);
