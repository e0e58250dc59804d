#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/dates/packeddate.h"

// How invoices are printed, per user (settings.ini [Faktura]).
struct InvoicePrintSettings {
  int mode = 0;       // PrnMode: 0 no labels, 1 "ORYGINAŁ KOPIA" on all, 2 "ORYGINAŁ" then "KOPIA"
  int copies = 2;     // Copies
  int topMargin = 0;  // TopMargin, millimetres
};
InvoicePrintSettings ReadInvoicePrintSettings();
bool WriteInvoicePrintSettings(const InvoicePrintSettings& settings);
// Empty when the copies can be taken, else "Błędna ilość egzemplarzy".
std::string CheckInvoicePrintSettings(const InvoicePrintSettings& settings);

// One group of printed copies: its label (empty for none) and how many.
struct CopyEntry {
  std::string label;
  int copies = 1;
};
// The copies of each invoice: with mode 2 and fewer than two copies the user
// is asked (string 65315: Yes an original, No a copy, Cancel nothing).
std::vector<CopyEntry> BuildCopyEntries(const InvoicePrintSettings& settings);

// The date a duplicate states, asked through the dialog the invoicing windows
// install; 0 when cancelled or without a dialog.
using DuplicateDateAsker = std::function<PackedDate()>;
DuplicateDateAsker SetDuplicateDateAsker(DuplicateDateAsker asker);
PackedDate AskDuplicateDate();
