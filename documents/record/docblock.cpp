#include "documents/record/docblock.h"

#include <bit>
#include <cstring>

#include "documents/record/docrecord.h"
#include "platform/win/codepage.h"

namespace docblock {

namespace {

using platform::win::CodePage;

// The block is little-endian: on such a host a value is one load (the
// figures of every document of a month are decoded in the month's walks).
template <class T>
T GetLittle(const Block& b, int off) {
  T v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, &b[static_cast<std::size_t>(off)], sizeof v);
  } else {
    for (std::size_t i = 0; i < sizeof v; ++i)
      v |= static_cast<T>(b[static_cast<std::size_t>(off) + i]) << (8 * i);
  }
  return v;
}

std::uint32_t GetU32(const Block& b, int off) { return GetLittle<std::uint32_t>(b, off); }

void PutU32(Block& b, int off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A text array: the bytes up to the terminator or the array's end.
// The text at off into out: a plain ASCII text (most are) is copied into
// the room out keeps from the document read before, with no conversion.
void GetText(const Block& b, int off, int width, std::string& out) {
  int n = 0;
  bool ascii = true;
  for (; n < width && b[off + n] != 0; ++n) ascii = ascii && b[off + n] < 0x80;
  const std::string_view bytes(reinterpret_cast<const char*>(&b[off]), static_cast<std::size_t>(n));
  if (ascii)
    out.assign(bytes);
  else
    out = platform::win::ToUtf8(bytes, CodePage::Windows1250);
}

// Cut to the width less the terminator (a prefix without one fills it).
void PutText(Block& b, int off, int width, std::string_view text, bool terminated = true) {
  const std::string bytes = platform::win::FromUtf8(text, CodePage::Windows1250);
  const std::size_t room = static_cast<std::size_t>(terminated ? width - 1 : width);
  std::memset(&b[off], 0, static_cast<std::size_t>(width));
  std::memcpy(&b[off], bytes.data(), bytes.size() < room ? bytes.size() : room);
}

}  // namespace

std::int32_t GetInt32(const Block& block, int offset) {
  return static_cast<std::int32_t>(GetU32(block, offset));
}

void PutInt32(Block& block, int offset, std::int32_t value) {
  PutU32(block, offset, static_cast<std::uint32_t>(value));
}

CAmount GetAmount(const Block& block, int offset) {
  return CAmount::FromRaw(static_cast<std::int64_t>(GetLittle<std::uint64_t>(block, offset)));
}

void PutAmount(Block& block, int offset, CAmount value) {
  const auto v = static_cast<std::uint64_t>(value.GetRaw());
  PutU32(block, offset, static_cast<std::uint32_t>(v));
  PutU32(block, offset + 4, static_cast<std::uint32_t>(v >> 32));
}

void DecodeFigures(const Block& b, DocRecord& r) {
  r.entryDate = GetU32(b, kEntryDate);
  r.lumpSumRate = b[kLumpSumRate];
  r.bookAmount = GetAmount(b, kBookAmount);
  r.freeColumnAmount = GetAmount(b, kFreeColumnAmount);
  r.inBook = b[kInBook];
  r.inVat = b[kInVat];
  r.group = b[kGroup];
  r.subKind = b[kSubKind];
  r.specialForm = b[kSpecialForm];
  r.salesRelation = b[kSalesRelation];
  r.deductVat = b[kDeductVat];
  r.netToBook = b[kNetToBook];
  r.zeroRateKind = b[kZeroRateKind];
  r.zeroRateArt129 = b[kZeroRateArt129];
  r.netExempt = GetAmount(b, kNetExempt);
  r.netZero = GetAmount(b, kNetZero);
  r.netSuperReduced = GetAmount(b, kNetSuperReduced);
  r.vatSuperReduced = GetAmount(b, kVatSuperReduced);
  r.netTaxi = GetAmount(b, kNetTaxi);
  r.vatTaxi = GetAmount(b, kVatTaxi);
  r.netReduced = GetAmount(b, kNetReduced);
  r.vatReduced = GetAmount(b, kVatReduced);
  r.spareLong = GetInt32(b, kSpareLong);
  r.receiptDate = GetU32(b, kReceiptDate);
  r.totalAmount = GetAmount(b, kTotalAmount);
  r.spareAmount1 = GetAmount(b, kSpareAmount1);
  r.spareAmount2 = GetAmount(b, kSpareAmount2);
  r.netBasic = GetAmount(b, kNetBasic);
  r.vatBasic = GetAmount(b, kVatBasic);
  r.jpkDocType = b[kJpkDocType];
  r.hasPayments = b[kHasPayments];
  r.spareByte1 = b[kSpareByte1];
  r.netNotSubject = GetAmount(b, kNetNotSubject);
  r.netFarmer = GetAmount(b, kNetFarmer);
  r.vatFarmer = GetAmount(b, kVatFarmer);
  r.vatFlags = b[kVatFlags];
  r.vatDueKind = b[kVatDueKind];
  r.vatRateSet = b[kVatRateSet];
  r.docFlags = b[kDocFlags];
  r.vehicleMode = b[kVehicleMode];
}

void Decode(const Block& b, DocRecord& r) {
  DecodeFigures(b, r);
  DecodeTexts(b, r);
}

void DecodePartyTexts(const Block& b, DocRecord& r) {
  GetText(b, kNumber, kNumberWidth, r.number);
  GetText(b, kNip, kNipWidth, r.nip);
  GetText(b, kContractorName, kContractorNameWidth, r.contractorName);
  GetText(b, kVatPrefix, kVatPrefixWidth, r.vatPrefix);
}

void DecodeTexts(const Block& b, DocRecord& r) {
  DecodePartyTexts(b, r);
  GetText(b, kContractorAddress, kContractorAddressWidth, r.contractorAddress);
  GetText(b, kAccount, kAccountWidth, r.account);
  GetText(b, kDescription, kDescriptionWidth, r.description);
  GetText(b, kRemarks, kRemarksWidth, r.remarks);
}

Block Encode(const DocRecord& r) {
  Block b{};
  PutU32(b, kEntryDate, r.entryDate);
  b[kLumpSumRate] = r.lumpSumRate;
  PutAmount(b, kBookAmount, r.bookAmount);
  PutAmount(b, kFreeColumnAmount, r.freeColumnAmount);
  PutText(b, kNumber, kNumberWidth, r.number);
  PutText(b, kNip, kNipWidth, r.nip);
  PutText(b, kContractorName, kContractorNameWidth, r.contractorName);
  PutText(b, kContractorAddress, kContractorAddressWidth, r.contractorAddress);
  PutText(b, kAccount, kAccountWidth, r.account);
  PutText(b, kDescription, kDescriptionWidth, r.description);
  PutText(b, kRemarks, kRemarksWidth, r.remarks);
  b[kInBook] = r.inBook;
  b[kInVat] = r.inVat;
  b[kGroup] = r.group;
  b[kSubKind] = r.subKind;
  b[kSpecialForm] = r.specialForm;
  b[kSalesRelation] = r.salesRelation;
  b[kDeductVat] = r.deductVat;
  b[kNetToBook] = r.netToBook;
  b[kZeroRateKind] = r.zeroRateKind;
  b[kZeroRateArt129] = r.zeroRateArt129;
  PutAmount(b, kNetExempt, r.netExempt);
  PutAmount(b, kNetZero, r.netZero);
  PutAmount(b, kNetSuperReduced, r.netSuperReduced);
  PutAmount(b, kVatSuperReduced, r.vatSuperReduced);
  PutAmount(b, kNetTaxi, r.netTaxi);
  PutAmount(b, kVatTaxi, r.vatTaxi);
  PutAmount(b, kNetReduced, r.netReduced);
  PutAmount(b, kVatReduced, r.vatReduced);
  PutInt32(b, kSpareLong, r.spareLong);
  PutU32(b, kReceiptDate, r.receiptDate);
  PutAmount(b, kTotalAmount, r.totalAmount);
  PutAmount(b, kSpareAmount1, r.spareAmount1);
  PutAmount(b, kSpareAmount2, r.spareAmount2);
  PutAmount(b, kNetBasic, r.netBasic);
  PutAmount(b, kVatBasic, r.vatBasic);
  b[kJpkDocType] = r.jpkDocType;
  b[kHasPayments] = r.hasPayments;
  PutText(b, kVatPrefix, kVatPrefixWidth, r.vatPrefix, false);
  b[kSpareByte1] = r.spareByte1;
  PutAmount(b, kNetNotSubject, r.netNotSubject);
  PutAmount(b, kNetFarmer, r.netFarmer);
  PutAmount(b, kVatFarmer, r.vatFarmer);
  b[kVatFlags] = r.vatFlags;
  b[kVatDueKind] = r.vatDueKind;
  b[kVatRateSet] = r.vatRateSet;
  b[kDocFlags] = r.docFlags;
  b[kVehicleMode] = r.vehicleMode;
  return b;
}

}  // namespace docblock
