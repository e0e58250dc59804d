#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "documents/record/docrecord.h"

// The columns of the document register's browsers: which columns each
// register kind shows, in which order, and the text of each cell of a
// document. Free of widgets; the browsers and the document form view draw
// these texts.

// The column classes (each keeps its designed id and title).
enum class DocColumn {
  Day,           // CDzien, 1 "Dn."
  EntryDate,     // CDataWpisu, 2 "Data wpisu"
  BookMark,      // CNrKsCol, 5 "Ew"/"Ks" (check mark)
  BookNumber,    // CNrKsAlt, 5 "Ew"/"Ks" (entry number)
  Number,        // CNrDowKs, 10
  Name,          // CNazKtrh, 11
  Address,       // CAdrKtrh, 12
  EventKind,     // CRodzZdarz, 13
  BookAmount,    // CKwZapisu, 14
  LumpSumRate,   // CStRycz, 15
  BookColumn,    // CKolKs, 16
  Remarks,       // CUwagi, 17
  Nip,           // CNip, 19
  RowNet,        // CSNetto, 20
  RowVat,        // CSPodtk, 21
  PurchaseKind,  // CRodzZak, 22
  FreeColumn,    // CKolWolna, 23
  OpenAmount,    // COpenAmt, 24
  PartnerId,     // CColXID, 25 "Sarnet"
  Description,   // COpisZdarz, 41
  VatDate,       // CColDataVAT, 42
  Vehicle,       // CColVehicleUse, 43
  VatNet,        // ColNet, 44
  VatVat,        // ColVAT, 45
  VatDue,        // ColVatDue, 46
  IssueDate,     // CColInvDate, 47
  ReceiptDate,   // CColDataWplywu, 48
  Type,          // ColType, 49
  Procedures,    // ColProcedure, 50
  Gtu,           // ColGTU, 51
  Currency,      // ColCyCode, 52
  Ksef,          // ColKSeF, 53
  Rs,            // CColNrRS, 6
  Rz,            // CColNrRZ, 7
  Rst,           // CColNrRST, 8
  Rzb,           // CColNrRZB, 9
};

struct DocColumnDef {
  DocColumn column;
  unsigned id;
  std::string title;
  int width;  // quarters of the list font's average character width
  bool right;
  bool check;  // a check-mark cell
};

// The columns of a register kind, in order; the "Ks"/"Ew" column is the
// entry number when showEntryNumbers is on, else a check mark.
std::vector<DocColumnDef> DocColumnsOfKind(int registerKind, bool showEntryNumbers);
// The saved layout name of a kind's columns ("F1_2024_VX" ... "Dok").
std::string DocLayoutName(int registerKind);

// What a cell needs of its browser besides the document.
struct DocRowState {
  int registerKind = regkind::kBookVat;
  PackedDate firstBound = 0;  // day 1 of the browsed month
  bool netPercent = false;    // "Wykazuj taki procent netto jak VAT"
  std::int32_t entryNumber = 0;
  CAmount net;
  CAmount vat;
};

// The row's net and VAT as the register kind counts them.
void ComputeRowAmounts(const DocRecord& r, int registerKind, CAmount& net, CAmount& vat);

// The text of a cell ("X" or "" for a check mark).
std::string DocCellText(DocColumn column, const DocRecord& r, const DocRowState& s);
bool DocCellCheck(DocColumn column, const DocRecord& r, const DocRowState& s);

// The book column of a document ("Sprzedaż towarów i usług" ...), empty for
// other postings.
std::string BookColumnText(const DocRecord& r);
// The event kind text of a register kind's browser.
std::string EventKindText(int registerKind, const DocRecord& r);
// The output-VAT text of a document seen in the month that starts at
// firstBound.
std::string VatDueText(const DocRecord& r, PackedDate firstBound);
// Whether the document counts in the book or the record.
bool CountsInBook(const DocRecord& r);
