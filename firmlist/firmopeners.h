#pragma once

#include "firms/firmrow.h"

class FirmListHost;
class FirmSet;
struct FirmCall;

// The firm list's part in opening the working windows of one firm: what it
// asks and prepares before the registered opener (the windows' keys and
// captions: shell/firms/firmwindows.h).

// The VAT argument of the documents of a month: 0 when the firm is no VAT
// payer that month; the kind byte of the period in force when it starts in
// that very month; otherwise 1.
int DocumentsVatArgument(const VatPeriods& periods, int year, int month);

// The register kind and last argument the documents window takes: tax book
// with VAT 4 and the VAT argument, without VAT 3 and 1; lump sum with VAT 2
// and the VAT argument, without VAT 1 and 1.
struct DocumentsKind {
  int kind = 0;
  int argument = 0;
};
DocumentsKind DocumentsWindowKind(const FirmRow& row, int year, int month);

// The firm list's steps before the registered opener, for the current row
// (the right is the dispatcher's).
void OpenFirmDocuments(FirmSet& set, FirmListHost& host);
void OpenInvoices(FirmSet& set, FirmListHost& host, int toolBarFlag);
void OpenInternalVouchers(FirmSet& set, FirmListHost& host);
void OpenMileageRecord(FirmSet& set, FirmListHost& host);
void OpenFixedAssets(FirmSet& set, FirmListHost& host);
void OpenEquipment(FirmSet& set, FirmListHost& host);
void OpenContractors(FirmSet& set, FirmListHost& host);
void OpenEmployees(FirmSet& set, FirmListHost& host);
void OpenPayroll(FirmSet& set, FirmListHost& host);

// A FirmCall of the current row with the working month, the register kind
// of the working year and the short and display names.
void FillFirmCall(FirmCall& call, const FirmRow& row);
