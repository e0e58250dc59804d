#pragma once

#include <vector>

#include "base/dates/packeddate.h"
#include "documents/record/docblock.h"
#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"

// The document block of a Ledger row as the upgrade steps read it: an image of
// zeros with bin1 copied into its first 255 bytes and bin2 into the 118 after
// them, each only when it has exactly that length.
struct BlockImage {
  docblock::Block bytes{};
  bool whole = false;  // both parts were copied

  BlockImage(const platform::dao::Variant& bin1, const platform::dao::Variant& bin2);
  std::uint8_t At(int offset) const { return bytes[static_cast<std::size_t>(offset)]; }
  CAmount AmountAt(int offset) const { return docblock::GetAmount(bytes, offset); }
  // The sum of the thirteen per-rate amounts.
  CAmount RateTotal() const;
};

// One entry of a packed payment list (Ledger.Payments, Invoice.Receipts): its
// date, amount and (documents only) method.
struct PackedPayment {
  PackedDate date = 0;
  CAmount amount;
  std::uint8_t method = 0;
};

// The entries of a list value of entries of entrySize bytes; a remainder is
// ignored, and anything but bytes holds none.
std::vector<PackedPayment> ReadPaymentList(const platform::dao::Variant& value,
                                           std::size_t entrySize);

// The amounts of the list up to the first entry dated after the cut-off.
CAmount PaidUpTo(const std::vector<PackedPayment>& payments, PackedDate cutOff);

// A date field holding a PackedDate; 0 when null.
PackedDate ReadPackedField(platform::dao::CdbRecordset& rs, const char* name);

// The date moved by a number of days.
PackedDate PackedDatePlus(PackedDate date, int days);
