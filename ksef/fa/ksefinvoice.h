#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "invoicing/model/clipinvoice.h"
#include "invoicing/model/invline.h"
#include "ksef/fa/fawriter.h"

class FirmRecord;

// A stored correction put together for KSeF and the other readers of
// corrections: its own Invoice row, the row of the invoice it corrects, the
// corrected invoice's lines before this correction and the lines the
// correction stores, and, for corrections of advance and settlement
// invoices, the earlier advance invoices.
class KsefInvoice {
 public:
  KsefInvoice();
  ~KsefInvoice();
  KsefInvoice(const KsefInvoice&) = delete;
  KsefInvoice& operator=(const KsefInvoice&) = delete;

  // Reads the correction and what it corrects; false after a message.
  bool Load(std::int32_t firmId, std::int32_t invoiceId);

  // "%ld%s" of the number and the suffix joined with the series by "/".
  std::string FullNumber() const;
  // The number of line positions (the lines before the correction).
  int LineCount() const { return lineCount_; }
  // Position i as corrected: the correction's line there, else the line
  // before it; null for an empty position.
  const InvLine* LineAt(int i) const;
  const InvLine* LineBefore(int i) const { return before_.At(i); }

  // The differences the correction makes: of the total, of the net total,
  // per rate code (amount, VAT, VAT in PLN), of the P_13_9 services, and the
  // most decimals any quantity needs.
  void VatTotals(CAmount& total, CAmount& net, RateSummary& rows, CAmount& art100,
                 int* quantityDecimals = nullptr) const;
  void ComputeTotals(CAmount& total, CAmount& net, RateSummary& rows, CAmount& art100,
                     int* quantityDecimals = nullptr) const {
    VatTotals(total, net, rows, art100, quantityDecimals);
  }

  // The correction as an FA document in the edition of the schema index
  // (fawriter.h); empty after a problem (shown).
  std::string WriteFaXml(std::int32_t firmId, const FirmRecord& firm,
                         std::uint8_t schemaIndex = kFaSchemaByDate) const;

  // The correction's row.
  std::int32_t id = 0;
  std::int16_t type = 0;  // 2 correction of an invoice, 3 of a bill
  std::int16_t typex = 0;
  std::int32_t number = 0;
  std::string suffix;
  std::string series;
  CDate issueDate;
  CDate dueDate;
  CDate shipDate;
  std::uint8_t shipMonthly = 0;
  std::string nip, name, address, country, regon;
  std::string recipientName, recipientAddress;
  std::uint8_t recipientRole = 0;
  std::string signatory;
  std::string reason;
  std::string notes;
  std::uint8_t taxByItem = 0;
  std::int32_t applyToId = 0;
  std::int32_t applyNumber = 0;
  std::string applySuffix;
  CDate applyDate;
  std::string bankAccount;
  std::uint8_t docType = 0;
  std::int32_t proc = 0;
  std::uint8_t marginKind = 0;
  std::uint8_t reverseCharge = 0;
  // The amount paid (an advance) or left to pay (a final invoice) before the
  // correction, as stored; a final invoice's is written from its lines.
  CAmount p15zk;
  CAmount docAmount;  // the amount of the correction
  std::string ksefNumber;

  // The corrected invoice's row.
  CurrencyRate currency;
  std::uint8_t grossPricing = 0;
  std::uint8_t receiverSigns = 0;
  std::uint8_t issuerSigns = 0;
  std::uint8_t scale = 0;
  std::int32_t flags = 0;
  std::string purchaseDoc;
  std::string correctedSeries;
  std::string correctedKsefNumber;
  std::int32_t correctedApplyToId = 0;  // a final invoice's order
  // The tax point of the supply corrected (its delivery date, else its issue
  // date), whose law the correction takes.
  PackedDate correctedTaxPoint = 0;
  // TypKorekty (FaSource::correctionEffect) from Invoice.TypKorekty: 1 booked
  // in the corrected invoice's period, else 2, when issued.
  std::uint8_t correctionEffect = 2;

  std::vector<PrevAdvance> advances;

 private:
  // The differences of both sides (an advance's scaled to its amounts); the
  // before side's total into totalBefore when given.
  void Differences(CAmount& total, CAmount& net, RateSummary& rows, CAmount& art100,
                   int* quantityDecimals, CAmount* totalBefore) const;
  // The figures of a final invoice's correction; false after a message.
  bool FinalCorrectionTotals(std::int32_t firmId, FaSource& s) const;

  LinePtrArray before_;
  LinePtrArray corrected_;
  int lineCount_ = 0;
};
