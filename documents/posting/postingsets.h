#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "documents/renumber/renumbersets.h"
#include "documents/rows/registerline.h"
#include "documents/sums/dirtymonths.h"

// What one save, edit, delete or payment leaves to renumber and to mark
// stale, and the row writers they share. Database failures pass to the
// caller's transaction.
struct PostingSets {
  BookRenumberSet book;
  SalesRenumberSet sales;
  PurchaseRenumberSet purchases;
  DirtyMonthSet dirty;

  // A series of new documents holds its new register lines and book rows
  // back: Apply writes each once, with its number, however many documents
  // the series has.
  bool holdNewRows = false;
  struct NewBookRow {
    RenumberKey key;
    CAmount amount;
  };
  struct NewSalesLine {
    RenumberKey key;
    CAmount amount;
    std::uint8_t mask = 0;
  };
  struct NewPurchaseLine {
    PurchaseRenumberSet::AddedLine line;
    CAmount amount;
  };
  std::vector<NewBookRow> newBookRows;
  std::vector<NewSalesLine> newSalesLines;
  std::vector<NewPurchaseLine> newPurchaseLines;

  void Clear(std::int32_t firmId);
  // The three renumbering passes with the rows held back written, then the
  // dirty months marked stale; step (when given) after each of the four.
  void Apply(DocTables& t, const std::function<void()>& step = {});
};

// A purchase keeps its register numbers in Ledger when its VAT date lies
// before 2013, in InputVAT lines otherwise.
bool KeepsNumbersInLedger(const DocRecord& record);
bool HasPurchaseMarks(const DocRecord& record);

// Lines of one date summed into one (InputVAT holds one line per date).
std::vector<RegisterLine> MergedByDate(const std::vector<RegisterLine>& lines);

void AddSalesLine(DocTables& t, const DocRecord& record, const RegisterLine& line, PostingSets& s);
void AddPurchaseLine(DocTables& t, const DocRecord& record, const RegisterLine& line,
                     PostingSets& s);
void AddBookRows(DocTables& t, const DocRecord& record, const std::vector<BookEntry>& entries,
                 PostingSets& s);
// The purchase register positions of a document numbered in Ledger.
void AddLedgerPurchasePositions(const DocRecord& record, PostingSets& s);
