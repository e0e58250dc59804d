#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "invoicing/model/clipinvoice.h"
#include "platform/dao/dao.h"

// The invoice clipboard: one list per program run, never stored, of copies
// of one firm's documents, to be issued again or sent to KSeF as a batch.
class InvoiceClipboard {
 public:
  enum Purpose { kIssuing = 0, kSending = 1 };

  std::vector<std::unique_ptr<ClipInvoice>>& Items() { return items_; }
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }
  std::int32_t FirmId() const { return firmId_; }
  const std::string& FirmName() const { return firmName_; }
  int GetPurpose() const { return purpose_; }

  // Deletes every document.
  void Clear() { items_.clear(); }
  void Append(std::unique_ptr<ClipInvoice> doc) { items_.push_back(std::move(doc)); }
  void Remove(std::size_t index);

  // A new purpose: when it changes and documents are held the user confirms
  // that they go ("W schowku są faktury przeznaczone do %s. Zostaną
  // usunięte."); false when he keeps them (purpose unchanged).
  bool SetPurpose(int purpose);
  // The firm of the documents: another firm's documents go after the user
  // confirms; false when he keeps them.
  bool EnsureFirm(std::int32_t firmId, std::string_view firmName);

 private:
  std::vector<std::unique_ptr<ClipInvoice>> items_;
  std::int32_t firmId_ = 0;
  std::string firmName_;
  int purpose_ = kIssuing;
};

// The program's clipboard.
InvoiceClipboard& TheInvoiceClipboard();
inline void ClearInvoiceList() { TheInvoiceClipboard().Clear(); }
inline bool SetClipboardPurpose(int purpose) { return TheInvoiceClipboard().SetPurpose(purpose); }
inline bool EnsureClipboardFirm(std::int32_t firmId, std::string_view firmName) {
  return TheInvoiceClipboard().EnsureFirm(firmId, firmName);
}

// The Polish noun for a count of documents: pro formas "dokument",
// "dokumenty", "dokumentów"; invoices "fakturę", "faktury", "faktur".
std::string InvoiceCountWord(bool proForma, int count);

// Copies the document of the current row (corrections applied when the
// purpose is issuing); "Pro forma"/"Faktura" " została skopiowana do
// schowka" for a moment. Database errors are shown; false then.
bool CopyInvoiceToClipboard(std::int32_t firmId, std::string_view firmName, platform::dao::CdbRecordset& invoice,
                            platform::dao::CdbRecordset& sesh, platform::dao::CdbRecordset& prevAdv);
// Copies the documents of the series, kind and period with numbers first to
// last (simplified bills, advance and settlement invoices and corrections of
// orders skipped), all or none; true when at least one was copied.
bool CopyInvoicesToClipboard(std::int32_t firmId, std::string_view firmName, std::string_view series,
                             std::int16_t per, std::int16_t type, std::int32_t first, std::int32_t last);

// The first document the batch cannot take, with the reason; -1 when all can
// be sent.
int CheckClipboardForSending(const std::vector<std::unique_ptr<ClipInvoice>>& items, std::string& message);

// Orders the documents: 0 by NIP (its digits), 1 by buyer name (without
// regard to case), 2 by number.
void SortClipboard(std::vector<std::unique_ptr<ClipInvoice>>& items, int order);
