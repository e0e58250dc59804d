#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "invoicing/model/clipinvoice.h"

// The checks of an invoice, bill, pro forma or order before it is saved or
// printed, as an ordered list of rules over the values the user entered.
// The checks that need the database or a service (the series' numbering
// mode, the number, the stock, the debt exchange) are the caller's, run at
// their places in the order (after the due date, after the bank account).

enum class CheckField {
  kNone,
  kMarginKind,
  kIssueDate,
  kShipDate,
  kNip,
  kCountry,
  kRegon,
  kDueDate,
  kLines,
  kAdvance,
  kNotes,
  kSplitPayment,
  kName,
  kAddress,
  kBankAccount,
  kPayment,
  kReason,
  kRate,
};

// The state of a date or month field as typed.
enum class EntryState { kValid, kEmpty, kInvalid };

struct InvoiceCheckInput {
  const ClipInvoice* doc = nullptr;  // the values taken from the controls
  bool marginInvoice = false;        // a margin-procedure document (kind to choose)
  EntryState issueDateState = EntryState::kValid;
  EntryState shipDateState = EntryState::kValid;  // the month when delivered as a month
  EntryState dueDateState = EntryState::kValid;
  CAmount orderGross;              // an advance invoice: the order's gross total
  bool splitPayment = false;       // "Split payment" checked
  // The bank account printed: its currency ("" when unknown), the country of
  // the account and the BIC found for it.
  std::string accountCurrency;
  std::string accountCountry;
  std::string bic;
  int accountChoices = 0;  // entries the account list offers
  // A foreign currency: the tax point and the day its rate was chosen for
  // (null when not known).
  CDate taxPoint;
  CDate rateDate;
};

// One finding: a refusal (buttons MB_OK) or a question whose goOn answer
// lets the checks continue.
struct InvoiceFinding {
  unsigned type = 0;  // MB_ buttons, icon and default
  std::string text;
  CheckField focus = CheckField::kNone;
  int goOn = 0;     // 0 for a refusal, else IDOK or IDYES
  int line = -1;    // the line to select
  int excess = 0;   // notes: the characters over the limit
};

// Every finding in the order of the checks; the caller shows them one by one
// and stops at the first refusal or declined question.
std::vector<InvoiceFinding> InvoiceCheckFindings(const InvoiceCheckInput& input);

// Shows the findings in order through the message box; the first that stops
// the save is returned (its focus tells the dialog where to go), or nullptr
// when every check passed.
const InvoiceFinding* AskInvoiceFindings(const std::vector<InvoiceFinding>& findings);

// Split payment can be chosen: a VAT invoice (kind 0, subkind 0) without margin
// procedure and reverse charge, issued from 2019-11-01.
bool SplitPaymentApplies(const ClipInvoice& doc);

// A buyer of at least 2 characters whose first is not a digit and not "PL".
bool IsForeignBuyer(const std::string& nip);

// The event date of an invoice or bill for its booking: the issue date, or
// from 2014 its delivery date when that lies within a month of the issue
// month (two months after it for issue dates after 2021), the month before
// counting only when issued by the 15th.
PackedDate InvoiceEventDate(std::int16_t type, PackedDate issueDate, PackedDate shipDate);

// The tax point of the supply an invoice or bill documents, whose law
// applies to it (the reverse charge, VAT-27): from 2014 the day of the
// delivery or the service it gives (art. 19a ust. 1 of the VAT act), however
// late the invoice was issued (a late invoice is asked about, art. 106i ust.
// 1, not given another law); the issue date without one, and before 2014,
// when issuing the invoice made the tax point.
PackedDate SupplyTaxPoint(std::int16_t type, PackedDate issueDate, PackedDate shipDate);

// The buyer's region: 0 Poland (or not known), 1 outside the EU, 2 a member
// state; by the country code, else by the prefix of a valid EU VAT number.
std::uint8_t BuyerRegion(const std::string& country, const std::string& nip);

// What a reverse-charge invoice books by the law of its tax point. To a
// buyer in Poland: until October 2019 the domestic supply of art. 17 ust. 1
// pkt 7 or 8, from November 2019 none (those points repealed). To a buyer
// abroad the buyer accounts for the tax there, whatever the date: a service
// to a taxpayer of another member state (art. 28b, reported under art. 100
// ust. 1 pkt 4: K_11 with K_12, VAT-UE part E), or a service or supply
// outside the country to a buyer outside the union (K_11). The United
// Kingdom was a member state until the end of 2020; from 2021 Northern
// Ireland is in the union for goods only, its services go with the United
// Kingdom's.
enum class ReverseChargeKind { kDomestic, kServicesToUnion, kOutsideCountry, kNone };
ReverseChargeKind ReverseChargeKindOf(PackedDate taxPoint, const std::string& country,
                                      const std::string& nip);
// Why a reverse-charge invoice of kind kNone cannot be made.
extern const char* const kNoDomesticReverseChargeText;
// The question before a reverse-charge invoice for a buyer abroad is saved
// (kind kServicesToUnion or kOutsideCountry): it is no domestic reverse
// charge, and the marker its sale takes; empty for the other kinds.
std::string ForeignReverseChargeQuestion(ReverseChargeKind kind);

// Empty when the currency of the document of that number is PLN or has a
// rate above zero, else why it cannot be kept: the rate turns its amounts
// into złoty for the registers (art. 31a of the VAT act).
std::string InvoiceRateRefusal(std::string_view fullNumber, const CurrencyRate& currency);
