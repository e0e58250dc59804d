#pragma once

#include <cstdint>
#include <string>

#include "base/amount/amount.h"

class QWidget;

// The declarations' "Przelew...": the tax-transfer dialog with the firm as
// payer (full name, town and street line, its PLN accounts), the office and
// the amount of the form, the payer's NIP and, for a natural person, the
// owner's PESEL, the period and the form symbol; on OK the transfer joins the
// pending ones. True when one was added.
bool RunDeclarationTransfer(std::int32_t firmId, const std::string& officeName, CAmount amount,
                            const std::string& nip, bool natural, const std::string& period,
                            const std::string& symbol, QWidget* parent);
