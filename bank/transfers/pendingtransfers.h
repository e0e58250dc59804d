#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "bank/transfers/transferdata.h"

// The program-wide list of pending transfers: filled by the transfer forms and
// the declarations, offered for printing or a bank file from the transfers
// dialog and when the main window closes. It owns its transfers.
class PendingTransfers {
 public:
  void Add(std::unique_ptr<TransferData> transfer);
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  TransferData& at(std::size_t index) { return *items_.at(index); }
  const TransferData& at(std::size_t index) const { return *items_.at(index); }
  void Remove(std::size_t index);
  void Clear() { items_.clear(); }
  // True when a transfer is neither printed nor paid yet.
  bool HasUnhandled() const;

 private:
  std::vector<std::unique_ptr<TransferData>> items_;
};

PendingTransfers& ThePendingTransfers();

// Appends a transfer made on the heap; the list takes it over (null is
// ignored).
void AddPendingTransfer(TransferData* transfer);
void AddPendingTransfer(std::unique_ptr<TransferData> transfer);
bool HasUnsentPendingTransfers();
