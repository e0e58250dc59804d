#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "documents/record/docrecord.h"
#include "documents/rows/registerline.h"

// The model of the document entry dialog: what it shows and edits, free of
// widgets, so that its rules run and are tested without a window. The dialog
// is a view of an EntryData under an EntryContext.

// The posting of the document being entered: where it goes and how.
struct PostingState {
  bool toBook = false;  // the tax book or the lump-sum record
  bool toVat = false;   // a VAT register
  int group = 1;        // 1 revenue ... 6 research and development
  int subKind = 1;
  // Sales: 1 takings ("&Utarg"), 2 invoiced; purchases: 1 outside the
  // structure of purchases.
  int saleManner = 0;
  int activityLink = 1;  // 1 deductible, 2 not, 3 both
  bool vehicle = false;
  bool deductVat = true;
  bool grossToBook = false;
  bool fuel = false;
  bool vehicles = false;
  bool bookNetOfUndeducted = true;
  int deductionShare = 0;  // 0 "100%", 1 "50%"
  int bookShare = 0;       // 0 "100%", 1 "75%", 2 "20%"
  int vatDueTitle = 0;     // index of the "Podatek należny:" combo
  int art17Point = 0;      // 0 point 7, 1 point 8
  int zeroRateChoice = 0;  // "kraj", "art.129", "export", "WDT", "WDT " (triangular)
  int notSubjectKind = 0;  // "z odliczeniem", "art.100 ust.1 pkt 4", "bez odliczenia"
  std::int32_t salesProcedures = 0;
  std::int32_t purchaseProcedures = 0;
  std::int32_t gtu = 0;
  int salesDocType = 0;
  int purchaseDocType = 0;
  bool activeVatBuyer = true;
  bool settledOnTime = true;
  bool cashPit = false;
  bool noHealthContribution = false;
  int rateSet = 2;
  std::uint8_t lumpSumRate = 1;
  std::uint16_t vatZdMonth = 0;  // MonthIndex, 0 none

  bool IsSale() const { return group == 1; }
  bool IsMarginSale() const;
};

// The options of document entry (the program's options "batch", "menu",
// "confirm write", "edit gross", "edit VAT" and "KsiegujZNetto").
struct EntrySettings {
  int batch = 5;
  bool postingFirst = true;
  bool confirmWrite = false;
  bool editGross = false;
  bool editVat = true;
  bool bookNetOfUndeducted = true;
};

// What the dialog is opened with and keeps for its life.
struct EntryContext {
  bool readOnly = false;
  std::int32_t firmId = 0;
  std::string firmNipDigits;  // the firm's NIP reduced to its digits
  int year = 0;               // the register month
  int month = 0;
  int registerKind = regkind::kBookVat;
  bool cashPitFirm = false;   // the firm settles income tax by the cash method
  bool cashVatFirm = false;   // the firm settles VAT by the cash method
  bool quarterlyVat = false;  // the firm settles VAT quarterly
  bool rateLocked = false;
  std::string numberFormat;
  int ksefEnvironment = 0;  // 0 production, else demo
  EntrySettings settings;

  bool IsLumpSum() const { return registerKind <= regkind::kLumpSumVat; }
  bool IsBook() const { return !IsLumpSum(); }
  // The kinds of a firm that is no VAT payer (1 and 3).
  bool IsNonVatKind() const { return registerKind % 2 == 1; }
  // The month index of the register month (year * 12 + month - 1).
  int MonthNumber() const { return year * 12 + month - 1; }
  PackedDate Day(int day) const;
  int DaysInMonth() const;
};

// A date field of the dialog: empty, a date, or a text that is no date.
struct DateField {
  PackedDate date = 0;
  bool invalid = false;

  bool IsEmpty() const { return date == 0 && !invalid; }
  bool IsValid() const { return !invalid; }
  void Set(PackedDate d) {
    date = d;
    invalid = false;
  }
};

// The month field of the VAT-ZD month.
struct MonthField {
  std::uint16_t month = 0;  // MonthIndex, 0 empty
  bool invalid = false;
};

// The rows of the VAT table, in table order.
namespace vatrow {
inline constexpr int kBasic = 0;
inline constexpr int kReduced = 1;
inline constexpr int kZero = 2;
inline constexpr int kExempt = 3;
inline constexpr int kSuperReduced = 4;
inline constexpr int kTaxi = 5;
inline constexpr int kNotSubject = 6;
inline constexpr int kFarmer = 7;
inline constexpr int kCount = 8;
}  // namespace vatrow

struct VatRowDef {
  std::uint8_t code;  // VAT rate code
  bool hasVat;
  int netId;
  int vatId;  // 0 when the row has no VAT
  int grossId;
  int rateLabelId;  // 0 when none
  const char* label;
};
const VatRowDef& VatRowOf(int row);

struct RowAmounts {
  CAmount net;
  CAmount vat;
  CAmount gross;
};

// The data of the dialog.
struct EntryData {
  PostingState p;
  int eventDay = 1;
  std::string number;
  std::string nip;
  std::string name;
  std::string address;
  std::string account;
  std::string accountDescription;
  std::string remarks;
  std::string rdDescription;
  std::string ksefNumber;
  std::uint8_t ksefMark = 0;  // ksefmark::, used when ksefNumber is empty
  std::int32_t numberCore = 0;

  DateField currencyDate;
  DateField vatDate;
  DateField issueDate;
  DateField receiptDate;
  DateField paymentTerm;
  DateField entryDate;
  MonthField vatZdField;

  // The dates that follow the event date.
  bool followCurrency = true;
  bool followVat = true;
  bool followIssue = true;
  bool termFollowsIssue = true;
  bool followReceipt = true;

  std::array<RowAmounts, vatrow::kCount> rows{};
  CAmount amount;      // "&Kwota:"
  CAmount freeColumn;  // "Kolumna wolna:"

  std::string currency = "PLN";
  std::int32_t rate = 10;
  PackedDate rateDate = 0;  // the currency date the rate was set for

  std::vector<DocPayment> payments;
  std::vector<DocPayment> loadedPayments;  // as the document came
  std::vector<RegisterLine> lines;

  // Whether a VAT row held an amount at the last check (RefreshVatChecks).
  bool rowsHeldAmounts = false;
  // What the loaded document carries that the dialog does not show.
  DocRecord base;

  PackedDate EventDate(const EntryContext& c) const { return c.Day(eventDay); }
  CAmount NetTotal() const;
  CAmount VatTotal() const;
  CAmount GrossTotal() const { return NetTotal() + VatTotal(); }
  // The gross total when the document goes to a VAT register, else "&Kwota:".
  CAmount AmountToSettle() const;
  bool IsForeign() const { return currency != "PLN"; }
  // The purchase type "MK - metoda kasowa".
  bool IsCashMethodPurchase() const;
  // A sale the cash method leaves at its general tax point (DocRecord::
  // IsOutsideCashMethod): an intra-Community supply.
  bool IsOutsideCashMethod() const;
  // The firm's cash method of VAT holds for this document.
  bool UnderCashMethod(const EntryContext& c) const {
    return c.cashVatFirm && !IsOutsideCashMethod();
  }
};
