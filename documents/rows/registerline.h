#pragma once

#include <cstdint>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

// A VAT register line of a document: a sale's lines become SR rows, a
// purchase's InputVAT rows. The amount is in the document's currency.
struct RegisterLine {
  // Mask: a line from a payment, the closing line of a firm that settles VAT
  // by the cash method, any other closing line.
  static constexpr std::uint8_t kFromPayment = 2;
  static constexpr std::uint8_t kCashClosing = 1;
  static constexpr std::uint8_t kClosing = 3;

  PackedDate date = 0;
  CAmount amount;
  std::uint8_t mask = kClosing;
};

// A row of the tax book or the lump-sum record (pkpir) of a document.
struct BookEntry {
  PackedDate date = 0;
  CAmount amount;
};
