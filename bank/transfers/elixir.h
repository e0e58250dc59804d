#pragma once

#include <string>
#include <vector>

#include "bank/transfers/transferdata.h"
#include "platform/win/codepage.h"

// Bank files of domestic transfers in the Elixir-O import format (.pli): one
// line per transfer ending CR LF, fields separated by commas, texts quoted:
// 110, date YYYYMMDD, amount in grosze, payer's settlement number, 0, payer's
// and payee's account (26 digits), payer's and payee's name and address (up to
// four parts of 35 characters joined by '|'), 0, payee's settlement number,
// title (likewise), two empty texts, the classification code.

// What differs between banks, Kalder.ini [Elixir]: CodePage (1250, 852 or
// 28592), CodeOrdinary and CodeTax (two digits).
struct ElixirSettings {
  platform::win::CodePage codePage = platform::win::CodePage::Windows1250;
  std::string ordinaryCode = "51";
  std::string taxCode = "71";
};
ElixirSettings ReadElixirSettings();

// Why a transfer cannot go into the file, naming the field ("błędny numer
// rachunku odbiorcy"); empty when it can.
std::string CheckElixirTransfer(const TransferData& transfer);

// The line of a transfer that passed the check, in the settings' code page.
// Quotes in texts become apostrophes, '|', line breaks and other control
// characters blanks.
std::string FormatElixirLine(const TransferData& transfer, const ElixirSettings& settings);

// Checks every transfer first; one that fails is shown by its number and
// reason and nothing is written. Then the file is written whole in place of
// any old one (temporary file, sync, rename), so a failure keeps the old file;
// a file error is shown. True when the file is in place.
bool WriteElixirFile(const std::string& path, const std::vector<const TransferData*>& transfers,
                     const ElixirSettings& settings);
