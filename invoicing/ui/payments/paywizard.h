#pragma once

#include "documents/payments/receiptdata.h"

class QWidget;

// The payment wizard ("Wpłata"/"Wypłata") over the data: the contractor, an
// earlier payment on account or a new payment, and its allocation to the open
// items. IDCANCEL when abandoned, else the Finish result.
int RunPayWizard(CReceiptData& data, QWidget* parent);
