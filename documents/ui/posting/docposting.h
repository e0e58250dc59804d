#pragma once

#include <cstdint>
#include <string>

#include "documents/entry/entrydata.h"
#include "documents/record/docrecord.h"
#include "documents/record/doctables.h"
#include "firms/firmrecord.h"

class QWidget;

// The roads of a document through the entry dialog: a new document or a
// copy entered in a firm's month, a prepared document confirmed and saved,
// and a register document changed in place.

// A firm's month as the entry dialog needs it: the firm's settlement of VAT
// and income tax in the month, its number format and KSeF environment, the
// program's entry settings; and the two limit dates of its book rows.
struct DocumentMonth {
  std::int32_t firmId = 0;
  FirmRecord firm;
  int registerKind = regkind::kBookVat;
  int year = 0;
  int month = 0;
  EntryContext context;
  PackedDate firstLimit = 0;   // the firm's end of activity
  PackedDate secondLimit = 0;  // the end of its tax-book period
};
// Loads the firm and its period lists; false when the firm cannot be loaded
// ("Brak danych firmy" told).
bool LoadDocumentMonth(std::int32_t firmId, int registerKind, int year, int month,
                       DocumentMonth& out);

enum class DocumentDialogMode { New, Copy, Preset };

// Opens the entry dialog on the month: refused for a month closed for
// documents (65146). A copy is made of the current Ledger row. The dialog
// saves its documents itself. rememberedCommand carries the last posting
// kind between openings. True once the dialog ran.
bool RunDocumentDialog(const DocumentMonth& month, DocTables& tables, DocumentDialogMode mode,
                       const DocRecord* preset, bool openPostingMenu, int& rememberedCommand,
                       QWidget* parent);

// Shows a prepared document of a firm for confirmation and saves it into the
// register month of its event date.
bool PostDocument(std::int32_t firmId, int registerKind, const DocRecord& record, QWidget* parent);

// Edits the document at the current Ledger row in place: read-only in a
// closed month; the confirmed result written back keeping the numbers of the
// rows that did not move. True once the user confirmed.
bool EditDocument(const DocumentMonth& month, DocTables& tables, QWidget* parent);

// Registers the document editor and the postings with the report window.
void InstallReportDocumentService();
