#pragma once

#include <cstdint>
#include <string>

#include "platform/dao/dao.h"

class FirmListHost;
class FirmSet;

// The operations of the firm list that maintain the firms themselves. Each
// works on the current row and keeps the row, the display, the user's firm
// set and the other windows of the firm in step with what it changed.

void NewFirm(FirmSet& set, FirmListHost& host);
void EditFirm(FirmSet& set, FirmListHost& host);

// Deletes the current firm with its database and folder: only with Ctrl held
// and, while logins are in force, with right (2, 4) (checked here too,
// however the command came), after the user's confirmation. The database is
// held open exclusively while the firm goes, so no window of this program or
// another can be using it; held elsewhere, nothing is deleted. The Firma row
// goes with the firm's rights (class 2) in one transaction, so that no later
// firm with the same ID inherits them; owners' shares that name the firm
// refuse the deletion.
void DeleteFirm(FirmSet& set, FirmListHost& host);

// Imports a firm archive as a new firm (overwrite false) or over the current
// firm: administrator only (checked here too), the current firm's database
// not in use anywhere, then the registered import.
void ImportFirmDatabase(FirmSet& set, FirmListHost& host, bool overwrite);

void EditFirmNotes(FirmSet& set, FirmListHost& host);

// Rewrites the stored VAT numbers ("VATN") that differ from the one the
// country and NIP give (PartyVatKey), row by row; the number of rows changed.
// Database errors pass to the caller.
int RefreshVatNumbersInTable(platform::dao::CdbDatabase& db, const std::string& table);
// The counts of a refresh as the user is told them.
std::string VatRefreshReport(int contractors, int shared, int invoices);
void RefreshVatNumbers(FirmSet& set);

void RenumberRegisters(FirmSet& set, FirmListHost& host);
void EditFirmDaysOff(FirmSet& set);

// Compacting and repairing the current firm's database (administrator).
void CompactFirmDatabase(FirmSet& set);
void RepairFirmDatabase(FirmSet& set);
