/*
 * Keeps the print settings in the user's ini, turns them into the list of copies to print, and
 * holds a replaceable callback that supplies the date of a duplicate.
 */
#include "invoicing/print/printsettings.h"

#include <utility>

#include "base/msgbox/msgbox.h"
#include "base/settings/profiles.h"

namespace {
DuplicateDateAsker& TheDuplicateDateAsker() {
  // Created on first use, so an asker can be set even during static initialization.
  static DuplicateDateAsker asker;
  return asker;
}
}  // namespace

InvoicePrintSettings ReadInvoicePrintSettings() {
  InvoicePrintSettings s;
  s.mode = GetUserIniInt("Faktura", "PrnMode", 0);
  s.copies = GetUserIniInt("Faktura", "Copies", 2);
  s.topMargin = GetUserIniInt("Faktura", "TopMargin", 0);
  return s;
}

bool WriteInvoicePrintSettings(const InvoicePrintSettings& s) {
  // Stops at the first failed write, leaving the values already written in place.
  return SetUserIniInt("Faktura", "PrnMode", s.mode) && SetUserIniInt("Faktura", "Copies", s.copies) &&
         SetUserIniInt("Faktura", "TopMargin", s.topMargin);
}

std::string CheckInvoicePrintSettings(const InvoicePrintSettings& s) {
  return s.copies > 0 ? std::string() : "Błędna ilość egzemplarzy";
}

std::vector<CopyEntry> BuildCopyEntries(const InvoicePrintSettings& s) {
  // Counts below 1 print one copy.
  const int copies = s.copies < 1 ? 1 : s.copies;
  switch (s.mode) {
    case 1:
      return {{"ORYGINAŁ KOPIA", copies}};
    case 2:
      if (copies < 2) {
        switch (MsgBoxId(65315, MB_YESNOCANCEL | MB_ICONQUESTION)) {
          case IDYES:
            return {{"ORYGINAŁ", 1}};
          case IDNO:
            return {{"KOPIA", 1}};
          default:
            // Cancelling returns no entries, so there is nothing to print.
            return {};
        }
      }
      // Three copies give one original and two marked KOPIA.
      return {{"ORYGINAŁ", 1}, {"KOPIA", copies - 1}};
    default:
      return {{"", copies}};
  }
}

// Returns the previous asker so that the caller can put it back.
DuplicateDateAsker SetDuplicateDateAsker(DuplicateDateAsker asker) {
  return std::exchange(TheDuplicateDateAsker(), std::move(asker));
}

// Gives 0 when no asker is set.
PackedDate AskDuplicateDate() { return TheDuplicateDateAsker() ? TheDuplicateDateAsker()() : 0; }
