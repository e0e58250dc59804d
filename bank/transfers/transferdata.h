#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/date.h"

// One bank transfer, as the transfer forms fill it and the pending list, the
// printout and the bank file read it.

enum TransferKind : std::uint8_t {
  kOrdinaryTransfer = 0,
  kZusTransfer = 1,
  kTaxTransfer = 2,
};

// The letters of the payer identifier types of a tax transfer, by type: NIP,
// REGON, PESEL, identity card, passport, another identity document.
inline constexpr std::string_view kTaxIdTypes = "NRP123";
// The payer identifier (/TI/ after its type) and the identification of the
// liability (/TXT/) of a tax transfer hold at most this many characters.
inline constexpr int kTaxIdLength = 14;
inline constexpr int kTaxTextLength = 20;
// The letter of a type index; a blank for none (out of range).
char TaxIdTypeLetter(int type);

// A title line of a transfer holds at most this many characters, and a
// transfer at most four of them.
inline constexpr int kTransferLineLength = 35;
inline constexpr int kTransferTitleLines = 4;

struct TransferData {
  std::uint8_t kind = kOrdinaryTransfer;
  // Payer (the ordering party): name and address lines and account.
  std::string payerName;
  std::string payerAddress;
  std::string payerAccount;
  // Payee: name (for a tax transfer the tax office), address, account.
  std::string payeeName;
  std::string payeeAddress;
  std::string payeeAccount;
  CAmount amount;
  CDate date;
  // Title lines of an ordinary or ZUS transfer.
  std::array<std::string, kTransferTitleLines> title;
  std::string currency = "PLN";
  // The tax part: identifier type letter (from kTaxIdTypes, blank for none),
  // identifier, period ("24M02"), form symbol (at most six characters) and
  // the text of the liability.
  char idType = ' ';
  std::string id;
  std::string period;
  std::string formSymbol;
  std::string taxText;
  // The payer is an owner (1) with that ID; the firm the transfer is for.
  std::uint8_t owner = 0;
  std::int32_t ownerId = 0;
  std::int32_t firmId = 0;
  // Not 0 once printed or saved to a bank file.
  std::uint8_t handled = 0;
};

// The title of a tax transfer: "/TI/<type><id>/OKR/<period>/SFP/<symbol>/TXT/<text>".
std::string MakeTaxTransferTitle(const TransferData& transfer);

// Whether a period text has a form tax offices book: "0", or the year's last
// two digits and R (year), P01-P02 (half), K01-K04 (quarter), M01-M12
// (month), D + decade 01-03 + month, J + day + month.
bool IsValidTaxPeriod(std::string_view period);

// The individual tax account of a payer: the national bank's 10100071, 222, 2
// for a NIP (1 for a PESEL), the identifier's digits filled with zeros to 12
// digits, after the account's check digits: 26 digits. Empty when the text is
// not a valid NIP (PESEL).
std::string IndividualTaxAccountOfNip(std::string_view nip);
std::string IndividualTaxAccountOfPesel(std::string_view pesel);
