#include "bank/transfers/pendingtransfers.h"

#include <algorithm>

void PendingTransfers::Add(std::unique_ptr<TransferData> transfer) {
  if (transfer) items_.push_back(std::move(transfer));
}

void PendingTransfers::Remove(std::size_t index) {
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool PendingTransfers::HasUnhandled() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const std::unique_ptr<TransferData>& t) { return t->handled == 0; });
}

PendingTransfers& ThePendingTransfers() {
  static PendingTransfers list;
  return list;
}

void AddPendingTransfer(TransferData* transfer) {
  ThePendingTransfers().Add(std::unique_ptr<TransferData>(transfer));
}

void AddPendingTransfer(std::unique_ptr<TransferData> transfer) {
  ThePendingTransfers().Add(std::move(transfer));
}

bool HasUnsentPendingTransfers() { return ThePendingTransfers().HasUnhandled(); }
