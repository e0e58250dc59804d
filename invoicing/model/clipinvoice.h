#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/currency/currencyrate.h"
#include "base/amount/amount.h"
#include "base/amount/ratio.h"
#include "base/dates/date.h"
#include "base/dates/packeddate.h"
#include "invoicing/model/invline.h"
#include "platform/dao/dao.h"

// The rates of the twelve VAT rate codes in one rate set.
using VatRateTable = std::array<CRatio, 12>;

// One row of the summary by VAT rate code: the lines' value at the
// document's pricing (net, or gross for gross-priced documents), the VAT and
// the VAT in PLN.
struct RateRow {
  CAmount value;
  CAmount vat;
  CAmount vatPln;
};
using RateSummary = std::array<RateRow, 12>;

// An earlier advance invoice listed on an advance or settlement invoice.
struct PrevAdvance {
  PackedDate date = 0;
  std::string fullNumber;  // at most 30 characters
  std::string ksefNumber;  // at most 36 characters
};

// One earlier advance invoice of an order, ordered by date, kind and number.
struct AdvEntry {
  PackedDate date = 0;
  std::int16_t kind = 0;  // Type of the document
  std::int32_t number = 0;
  std::string suffix;      // at most 12 characters
  std::string series;      // at most 5 characters
  std::string ksefNumber;  // at most 36 characters

  void Set(PackedDate date, std::int16_t kind, std::int32_t number, std::string_view suffix,
           std::string_view series, std::string_view ksefNumber);
  // Negative, 0 or positive by (date, kind, number), all signed.
  static int Compare(const AdvEntry& a, const AdvEntry& b);
};

// "%ld%s" of the number and the suffix joined with the series by "/".
std::string AdvEntryFullNumber(const AdvEntry& entry);

class AdvList {
 public:
  // Before the first entry that compares greater, else at the end.
  void InsertSorted(AdvEntry entry);
  void DeleteAll() { entries_.clear(); }
  const std::vector<AdvEntry>& Entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<AdvEntry> entries_;
};

// Payment methods of Invoice.Payment.
int PaymentMethodCount();
// "gotówka", "przelew", "czek", "kompensata", "karta płatnicza", "za
// pobraniem"; empty outside 0 to 5.
std::string PaymentMethodName(int index);
inline std::string PaymentFormName(int index) { return PaymentMethodName(index); }

// The label of a delivery-date kind 0 to 7 ("Data dostawy:" outside them).
const char* ShipDateKindLabel(int kind);

// The in-memory invoice of issuing, printing and structured e-invoice
// writing.
class ClipInvoice {
 public:
  std::uint8_t grossPricing = 0;
  std::uint8_t taxByItem = 0;
  std::int16_t type = 0;
  std::int16_t typex = 0;
  std::int32_t number = 0;
  std::string suffix;
  std::string series;
  CDate issueDate;
  CDate dueDate;
  CDate shipDate;
  std::uint8_t shipDateKind = 0;
  std::uint8_t shipMonthly = 0;
  std::int16_t priceLevel = 0;
  double discount = 0;
  std::int16_t payment = 0;
  std::string nip;
  std::string regon;
  std::string name;
  std::string address;
  std::string country;
  std::string recipientName;
  std::string recipientAddress;
  std::uint8_t recipientRole = 0;
  std::int32_t receiverSigns = 0;
  std::int32_t issuerSigns = 0;
  std::string signatory;
  std::string notes;  // line breaks as LF
  std::string purchaseDoc;
  CAmount total;
  CAmount advanceAmount;
  std::uint8_t paid = 0;
  std::uint8_t marginKind = 0;  // 0 none, 1 to 4
  std::uint8_t reverseCharge = 0;
  std::uint8_t rateSet = 0;
  std::uint8_t docType = 0;
  std::int32_t proc = 0;
  std::string bankAccount;
  CurrencyRate currency;
  std::vector<InvLine> lines;
  std::vector<PrevAdvance> advances;
  // A settlement invoice: the gross value (in value) and the VAT by rate code
  // of the order's advance invoices, when they were read
  // (ReadAdvanceRows). Its own rows are then the order's less these (art.
  // 106f ust. 3 of the VAT act).
  RateSummary advanceRows{};
  bool advanceRowsKnown = false;

  // Filled when loaded from a row.
  std::int32_t id = 0;
  std::int16_t corrCount = 0;
  std::uint8_t sentToKsef = 0;
  std::string ksefNumber;
  std::string digest;
  CDate applyDate;
  std::int32_t applyNumber = 0;
  std::string applySuffix;
  std::int32_t applyToId = 0;  // ApplyToID: the base document (the order of an advance)
  std::int32_t flags = 0;  // Invoice.flags as read (bits 0-2 the delivery-date kind)
  std::uint8_t optionBit7 = 0;  // bit 7 of spare2 as read

  bool IsAdvanceOrSettlement() const { return type == 0 && (typex == 1 || typex == 2); }
  bool IsMarginInvoice() const { return marginKind != 0 && type <= 0; }

  // "%ld%s" of the number and the suffix joined with the series by "/".
  std::string FullNumber() const;
  // The value written to ShipMonthly: the delivery-month flag, for issue
  // years before 2014 only.
  bool ShipMonthlyValue() const;
  // Replaces the lines by n zeroed lines.
  void AllocLines(int n);

  // Totals of the lines by VAT rate code (see the implementation for the
  // rules): gross and net totals, the twelve rows, the value of the art. 100
  // services and, when asked, the most quantity decimals of any line.
  void ComputeTotals(const VatRateTable& rates, CAmount& gross, CAmount& net, RateSummary& rows,
                     CAmount& art100, int* quantityDecimals = nullptr) const;
  void VatTotals(const VatRateTable& rates, CAmount& gross, CAmount& net, RateSummary& rows,
                 CAmount& art100, int* quantityDecimals = nullptr) const {
    ComputeTotals(rates, gross, net, rows, art100, quantityDecimals);
  }
  // The same at the rates of the document's own rate set.
  void ComputeTotals(CAmount& gross, CAmount& net, RateSummary& rows, CAmount& art100,
                     int* quantityDecimals = nullptr) const;
  // The gross total recomputed into total.
  void RecomputeTotal();
  // A settlement invoice with its advances read: what is left to pay, the
  // gross of its lines (ComputeTotals) less the advances' (art. 106f ust. 3).
  CAmount SettlementDue(CAmount gross) const;

  // Fills the model from the current Invoice row, its KSeF session (sesh on
  // index sesh_no) and its earlier advances (prev_adv on index ord), the
  // lines with every stored correction applied when asked. False, after a
  // warning, when the document uses a rate set or rate code this version
  // does not know or lists too many earlier advances; database errors reach
  // the caller.
  bool Load(platform::dao::CdbRecordset& row, platform::dao::CdbRecordset* sesh,
            platform::dao::CdbRecordset* prevAdv, bool applyCorrections);
};

// Loads the document with the ID from the firm's database ("Nie znaleziono
// faktury" when there is none); database errors are shown. False when it
// cannot be used.
bool LoadInvoiceById(ClipInvoice& model, platform::dao::CdbDatabase& db, std::int32_t id,
                     bool applyCorrections);
bool LoadInvoiceById(ClipInvoice& model, std::int32_t firmId, std::int32_t id, bool applyCorrections);

// The earlier advances listed on an invoice, in index order; false after
// "Jest za dużo poprzednich faktur zaliczkowych" for a 65th entry.
bool ReadPreviousAdvances(platform::dao::CdbRecordset& prevAdv, std::int32_t invoiceId,
                          std::vector<PrevAdvance>& out);

// FA schema variants of the structured e-invoice: index 0 FA (1), 1 FA (2),
// 2 FA (3); an index of 3 or more counts as 2.
int FaLatestVariant();
std::string FaSystemCode(int index);
std::string FaSchemaVersionText(int index);
std::string FaVariantText(int index);
std::string FaSchemaNamespace(int index);
std::string FaTypesNamespace(int index);
