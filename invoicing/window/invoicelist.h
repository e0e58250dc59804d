#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"
#include "base/dates/date.h"
#include "platform/dao/dao.h"

// What the invoice window shows and allows for one row of table Invoice.
struct InvoiceRowState {
  std::int32_t id = 0;
  std::string series;
  CDate issueDate;
  CDate shipDate;
  std::int16_t type = 0;
  std::uint8_t typex = 0;
  std::int32_t number = 0;
  std::string suffix;
  CAmount total;
  std::string nip;
  std::string name;
  std::string address;
  std::int32_t applyToId = 0;
  std::int32_t applyNumber = 0;
  std::string applySuffix;
  int corrCount = 0;
  std::string ksefRef;        // ref: the element reference, then the KSeF number
  std::int64_t timeSent = 0;  // 0 never sent
  std::int64_t timeDone = 0;  // 0 not accepted
  std::string seshNo;
  std::string fullNo;         // full_no: the number as sent
  std::string digest;         // the SHA-256 of the file sent, Base64
  std::string failure;        // the invoice's, or its batch session's
  std::string currency = "PLN";
  int marginKind = 0;
  bool reverseCharge = false;
  bool reserves = false;  // doc_type 1
  bool batch = false;     // the session is a batch session
  bool hasUpo = false;    // the session's receipt is stored

  bool IsCorrection() const { return type > 1 || (type == -1 && typex == 2); }
  // Sent in a KSeF session and not rejected.
  bool SentToKsef() const { return !seshNo.empty() && failure.empty(); }
  bool AwaitingNumber() const { return timeSent != 0 && timeDone == 0 && failure.empty(); }
  // Sent in an online session without a readable answer: KSeF may hold it.
  // Settled (its session's invoices asked for its file) before it goes again.
  bool MayBeInKsef() const { return AwaitingNumber() && !seshNo.empty() && !batch && ksefRef.empty(); }
};

// Reads the current Invoice row, and its session from sesh (index sesh_no)
// when it names one; a missing session row leaves the session values unset.
// Database errors reach the caller.
void ReadInvoiceRowState(platform::dao::CdbRecordset& row, platform::dao::CdbRecordset* sesh,
                         InvoiceRowState& out);

// "FVm", "FVoo", "ZAL", "ROZ", "FV", "rachunek", "RU", "zamówienie", "proforma".
std::string InvoiceKindCode(const InvoiceRowState& row);
// "1 korekta", "%d korekty" (last digit 2 to 4, tens digit not 1), "%d korekt".
std::string CorrectionCountText(int count);
// "Do dokumentu": the corrected document of a correction, the number of
// corrections, or the order or pro forma an invoice was issued from.
std::string InvoiceApplyToText(const InvoiceRowState& row);
// "odrzucona", "UPO", "przyjęta" or empty.
std::string InvoiceKsefStatus(const InvoiceRowState& row);
// The row's colour: 1 a pro forma or order, 2 one that reserves goods, 3 a VAT
// invoice, 4 a bill, 5 a correction; 0 none.
int InvoiceRowMarking(const InvoiceRowState& row);
// The gross total, grouped with two decimals, a blank and the currency.
std::string InvoiceTotalText(const InvoiceRowState& row);

// Whether a command of the invoice window is enabled; row is the current row,
// null when the window's range holds none.
bool IsInvoiceCommandEnabled(int id, const InvoiceRowState* row);

// The window's caption and tab text; filterMonth 0 for the whole year.
std::string InvoiceWindowCaption(const std::string& shortName, const std::string& series, int year,
                                 int filterMonth, bool monthly);
// kindWord puts "faktury " first; useCode names the firm by its code when it
// has one.
std::string InvoiceWindowTab(bool kindWord, bool useCode, const std::string& shortName, const std::string& code,
                             const std::string& series, int year, int filterMonth);

// Whether a row of the series and date lies in the window's range.
bool InvoiceRowInRange(const std::string& rowSeries, const CDate& date, const std::string& series,
                       const CDate& from, const CDate& to);
