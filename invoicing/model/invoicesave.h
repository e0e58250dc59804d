#pragma once

#include <cstdint>
#include <string_view>

#include "invoicing/model/clipinvoice.h"
#include "platform/dao/dao.h"

class GoodsQtyAccumulator;

// What saving an invoice, bill, pro forma or order writes besides the
// document itself.
struct InvoiceSaveRequest {
  ClipInvoice* doc = nullptr;  // header and lines (in list order; positions are set)
  std::int32_t id = 0;         // the row changed, 0 adds a row
  bool monthly = false;        // the series' numbering mode in the issue year
  bool jointNumbering = false; // the firm numbers every kind but pro formas jointly
  bool writeLines = true;      // the lines changed, or a new document has a base
  std::int32_t applyToId = 0;  // a new document's base document (kinds 0 and above)
  const AdvList* advances = nullptr;  // the order's earlier advance invoices
  GoodsQtyAccumulator* stock = nullptr;         // stock changes to apply
  GoodsQtyAccumulator* reservations = nullptr;  // reservation changes to apply
  bool releaseOrder = false;  // a new document based on an order that reserved its goods
  bool keepOptionBit7 = true;
  bool rememberChoices = true;  // the margin kind and delivery-date kind of the user
};

enum class InvoiceSaveResult {
  kSaved,        // written and committed; id holds the row's ID
  kNumberTaken,  // another document holds the number; proposedNumber is free
  kFailed,       // nothing written; the user was told why
};

struct InvoiceSaveOutcome {
  InvoiceSaveResult result = InvoiceSaveResult::kFailed;
  std::int32_t id = 0;
  std::int32_t proposedNumber = 0;
};

// Saves the document in one transaction of the engine's default workspace:
// the firm database's write lock is taken first, then the number is checked
// against the documents stored (another workstation saving in the same
// sequence waits for the lock and then finds the number taken: "Jest już
// dokument o numerze %1" and the next free number is proposed; a lock held
// too long gives error 3186, shown). Then the row (new or changed), its
// lines (the corrections kept), its balance, the earlier advances of an
// advance or settlement invoice and the stock or reservation changes. Any
// database error rolls everything back and is shown (3022 as the number
// message).
InvoiceSaveOutcome SaveInvoiceDocument(platform::dao::CdbDatabase& db, InvoiceSaveRequest& request);

// Inside a numbered save's transaction, after the write lock: true when the
// number is still free in its sequence (id: the document's own, 0 for a new
// one); else the transaction is rolled back, the user told and out says
// kNumberTaken with the free number.
bool NumberStillFree(platform::dao::CdbDatabase& db, std::string_view series, const CDate& issueDate,
                     std::int32_t number, std::string_view suffix, std::int32_t id, bool monthly,
                     bool jointNumbering, std::int16_t type, InvoiceSaveOutcome& out);

// A database error that stopped a numbered save, shown: a duplicate key as
// the number being taken.
void ShowNumberedSaveError(const platform::dao::CdbException& e, std::int32_t number, std::string_view suffix);

// Lines the block can hold: false, after telling the user, when the lines
// take more room than an invoice row keeps.
bool CheckLinesFitInvoice(const ClipInvoice& doc);
