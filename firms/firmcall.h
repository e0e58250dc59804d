#pragma once

#include <cstdint>
#include <string>

#include "firms/firmrow.h"
#include "shell/firms/firmoperations.h"

class FirmRecord;
struct Calendar;

// What the firm list hands an operation. Operations that produce something
// for the firm list (the firm sheet's row, the days off, an import) write it
// into the members marked "out" and answer true.
struct FirmCall {
  int command = 0;
  // The current row of the list (a copy; out for the firm sheet: the row as
  // the sheet left it).
  FirmRow row;
  // The firm record, loaded just before the call for the commands that take
  // it (null for the others; out for the firm sheet: the stored record).
  FirmRecord* record = nullptr;
  // The working month, or the month the user chose (the quarter's last month
  // for a quarter).
  int year = 0;
  int month = 0;
  // A month range of the year, when the command asks for one.
  int firstMonth = 0;
  int lastMonth = 0;
  // FirmRow::RegisterKind of the year.
  int registerKind = 0;
  // The command's own argument, as its description says (the documents'
  // VAT argument, the invoices' toolbar flag, the transfer kind, the payment
  // direction, a report variant).
  int argument = 0;
  // The short name and the name tab captions show (the alias when the
  // setting asks for it and there is one).
  std::string shortName;
  std::string displayName;
  // For the windows the firm list titles: the full title, the tab caption
  // and the key under which the window answers (GetInstanceKey).
  std::string title;
  std::string tabCaption;
  std::string instanceKey;
  // Transfers: the payer's name and address line and identifiers, the
  // firm's ZUS account (the payee's of a ZUS transfer) and tax office; the
  // transfer dialog puts a confirmed transfer on the pending list itself.
  std::string payerName;
  std::string payerAddress;
  std::string nip;
  std::string pesel;
  std::string zusAccount;
  std::string taxOffice;
  // Days off: the firm's calendar of the working year (in and out).
  Calendar* calendar = nullptr;
  // Imports: the firm's ID after the import (out).
  std::int32_t resultId = 0;
};

// Calls the registered operation; false when none is registered.
bool CallFirmOperation(int command, FirmCall& call);
