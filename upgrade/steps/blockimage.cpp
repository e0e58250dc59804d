#include "upgrade/steps/blockimage.h"

#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"

BlockImage::BlockImage(const platform::dao::Variant& bin1, const platform::dao::Variant& bin2) {
  const bool first = ReadBinaryVariant(bin1, bytes.data(), docblock::kBin1Size);
  const bool second =
      ReadBinaryVariant(bin2, bytes.data() + docblock::kBin1Size, docblock::kBin2Size);
  whole = first && second;
}

CAmount BlockImage::RateTotal() const {
  CAmount total;
  for (int offset : docblock::kRateAmounts) total += AmountAt(offset);
  return total;
}

CAmount PaidUpTo(const std::vector<PackedPayment>& payments, PackedDate cutOff) {
  CAmount paid;
  for (const PackedPayment& p : payments) {
    if (p.date > cutOff) break;
    paid += p.amount;
  }
  return paid;
}

PackedDate ReadPackedField(platform::dao::CdbRecordset& rs, const char* name) {
  std::int32_t value = 0;
  ReadFieldAsLong(rs, name, &value);
  return static_cast<PackedDate>(value);
}

PackedDate PackedDatePlus(PackedDate date, int days) {
  PackedDateAddDays(date, days);
  return date;
}

std::vector<PackedPayment> ReadPaymentList(const platform::dao::Variant& value,
                                           std::size_t entrySize) {
  std::vector<PackedPayment> out;
  if (value.vt() != platform::dao::VT_BINARY) return out;
  const std::vector<std::uint8_t>& b = value.bytes();
  for (std::size_t at = 0; at + entrySize <= b.size(); at += entrySize) {
    PackedPayment p;
    std::uint64_t raw = 0;
    for (int i = 0; i < 4; ++i) p.date |= static_cast<PackedDate>(b[at + i]) << (8 * i);
    for (int i = 0; i < 8; ++i) raw |= static_cast<std::uint64_t>(b[at + 4 + i]) << (8 * i);
    p.amount = CAmount::FromRaw(static_cast<std::int64_t>(raw));
    if (entrySize > 12) p.method = b[at + 12];
    out.push_back(p);
  }
  return out;
}
