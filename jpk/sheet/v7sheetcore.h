#pragma once

// The JPK_V7 sheet's work on its document that needs no window: preparing a
// new or a stored file, the carry-over, sending, the printouts and the texts
// of the register pages.

#include <cstdint>
#include <string>

#include "jpk/sheet/v7rules.h"
#include "jpk/v7/v7document.h"

// The positions of the file: its register sums and its declaration.
V7Positions V7PositionsOf(const V7Document& d);
// Recomputes the result positions into the declaration: P_37 and P_38 (with
// the default refund term when asked), then P_48 and everything after it.
void RecomputeV7(V7Document& d, bool withRefundTerm);
// The same from one entry on, as typing a position does.
void RecomputeV7After(V7Document& d, int position);

// The carry-over of the previous period into verifiedCarry; false when no
// previous declaration was found.
bool FindV7PreviousCarry(V7Document& d);

// The taxpayer block of a file (its NIP as digits) with the office code, as
// its checks take them.
V7TaxpayerData V7TaxpayerDataOf(const V7Taxpayer& t, const std::string& officeCode);

// Before a new file: the month (October 2020 on), the VAT settlement kind
// (the question for a firm that is no active VAT payer; quarterly for kinds
// 2 and 3), no filed file of the period, and everything the taxpayer block
// needs from the firm's and its owner's data (told in one message). False
// stops (told).
bool CheckNewV7Period(std::int32_t firmId, int year, int month, bool& quarterly);
// Fills a new file from the books (the carry asked about when missing).
bool PrepareNewV7(V7Document& d);
// Reads a stored file and the earlier filings of its period into the
// document ("Nie znaleziono JPK", the question about merged files, the
// reason it is read-only); false stops.
bool LoadStoredV7(V7Document& d, std::int32_t rowId, PackedDate periodEnd);
// Compares a stored file with the books and sets the stale flags and text.
bool PrepareStoredV7(V7Document& d);

// "JPK_V7M" or "JPK_V7K".
std::string V7Symbol(const V7Document& d);
// The short form name of the file's variant ("JPK_V7M(2)").
std::string V7FormName(const V7Document& d);
// The hand-over of the written file; true when a row was written (the sheet
// then no longer counts as modified).
bool SendV7(V7Document& d, const std::string& nameLine);

// Printouts of the three pages.
void PrintV7SalesRegister(const V7Document& d);
void PrintV7PurchaseRegister(const V7Document& d);
void PrintV7DeclarationForm(const V7Document& d, const std::string& officeName);

// Texts of a row: its marks as printed, the details' procedures and GTU
// numbers, the correction text.
std::string V7SalesMarks(const SprzedazRow& row);
std::string V7PurchaseMarks(const ZakupRow& row);
std::string V7SalesProcedures(const SprzedazRow& row);
std::string V7PurchaseProcedures(const ZakupRow& row);
std::string V7GtuNumbers(const SprzedazRow& row);
std::string V7CorrectionText(const SprzedazRow& row);
// The KSeF number of a variant (3) row, else its marker ("OFF", "BFK", "DI");
// empty for a row of an earlier variant.
std::string V7KsefText(const SprzedazRow& row);
std::string V7KsefText(const ZakupRow& row);
// The rows the pages and printouts show: the books' once the file is
// rebuilt (always for a new one), else the stored file's.
V7RowStore::List V7ShownSales(const V7Document& d);
V7RowStore::List V7ShownPurchases(const V7Document& d);
