#pragma once

#include <string>

#include "ownertax/advances/pit5base.h"

struct TaxpayerIdFields;

namespace annualui {

// The transfer of a return's amount to pay as every annual return prepares
// it: dated today, to the taxpayer's individual tax account (from the NIP,
// else from the PESEL, which the dialog computes), the payer with the
// address's town and street line, the period "<yy>R" of the tax year. The
// return adds the amount, the office, the symbol and its own fields.
AdvanceTransfer ReturnTransfer(const TaxpayerIdFields& payer, const std::string& town,
                               const std::string& street, const std::string& house,
                               const std::string& flat, int taxYear);

}  // namespace annualui
