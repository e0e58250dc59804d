#pragma once

#include <array>
#include <cstdint>

#include "base/amount/amount.h"

struct DocRecord;

// The packed block of a document: Ledger.bin1 (255 bytes) followed by
// Ledger.bin2 (118 bytes), little-endian, no padding, texts Windows-1250 in
// fixed arrays. The offsets below are the block's, counted from byte 0 of
// bin1; every reader and writer of the block (the record, the schema upgrade
// steps) goes through them.
namespace docblock {

inline constexpr int kBin1Size = 255;
inline constexpr int kBin2Size = 118;
inline constexpr int kSize = kBin1Size + kBin2Size;  // 373

inline constexpr int kEntryDate = 0;           // PackedDate
inline constexpr int kLumpSumRate = 4;         // byte
inline constexpr int kBookAmount = 5;          // CAmount
inline constexpr int kFreeColumnAmount = 13;   // CAmount
inline constexpr int kNumber = 21;             // char[21]
inline constexpr int kNip = 42;                // char[14]
inline constexpr int kContractorName = 56;     // char[41]
inline constexpr int kContractorAddress = 97;  // char[57]
inline constexpr int kAccount = 154;           // char[11]
inline constexpr int kDescription = 165;       // char[36]
inline constexpr int kRemarks = 201;           // char[16]
inline constexpr int kInBook = 217;
inline constexpr int kInVat = 218;
inline constexpr int kGroup = 219;
inline constexpr int kSubKind = 220;
inline constexpr int kSpecialForm = 221;
inline constexpr int kSalesRelation = 222;
inline constexpr int kDeductVat = 223;
inline constexpr int kNetToBook = 224;
inline constexpr int kZeroRateKind = 225;
inline constexpr int kZeroRateArt129 = 226;
inline constexpr int kNetExempt = 227;
inline constexpr int kNetZero = 235;
inline constexpr int kNetSuperReduced = 243;
inline constexpr int kVatSuperReduced = 251;  // split: 251..254 in bin1, 255..258 in bin2
inline constexpr int kNetTaxi = 259;
inline constexpr int kVatTaxi = 267;
inline constexpr int kNetReduced = 275;
inline constexpr int kVatReduced = 283;
inline constexpr int kSpareLong = 291;  // int32
inline constexpr int kReceiptDate = 295;
inline constexpr int kTotalAmount = 299;
inline constexpr int kSpareAmount1 = 307;
inline constexpr int kSpareAmount2 = 315;
inline constexpr int kNetBasic = 323;
inline constexpr int kVatBasic = 331;
inline constexpr int kJpkDocType = 339;
inline constexpr int kHasPayments = 340;
inline constexpr int kVatPrefix = 341;  // char[2], no terminator
inline constexpr int kSpareByte1 = 343;
inline constexpr int kNetNotSubject = 344;
inline constexpr int kNetFarmer = 352;
inline constexpr int kVatFarmer = 360;
inline constexpr int kVatFlags = 368;
inline constexpr int kVatDueKind = 369;
inline constexpr int kVatRateSet = 370;
inline constexpr int kDocFlags = 371;
inline constexpr int kVehicleMode = 372;

// Widths of the text arrays (terminator included, except the prefix).
inline constexpr int kNumberWidth = 21;
inline constexpr int kNipWidth = 14;
inline constexpr int kContractorNameWidth = 41;
inline constexpr int kContractorAddressWidth = 57;
inline constexpr int kAccountWidth = 11;
inline constexpr int kDescriptionWidth = 36;
inline constexpr int kRemarksWidth = 16;
inline constexpr int kVatPrefixWidth = 2;

// The thirteen per-rate amounts (eight nets, five VATs), in block order.
inline constexpr int kRateAmounts[13] = {
    kNetExempt,  kNetZero,  kNetSuperReduced, kVatSuperReduced, kNetTaxi,   kVatTaxi,  kNetReduced,
    kVatReduced, kNetBasic, kVatBasic,        kNetNotSubject,   kNetFarmer, kVatFarmer};

using Block = std::array<std::uint8_t, kSize>;

// Raw little-endian fields at an offset of the block.
std::int32_t GetInt32(const Block& block, int offset);
void PutInt32(Block& block, int offset, std::int32_t value);
CAmount GetAmount(const Block& block, int offset);
void PutAmount(Block& block, int offset, CAmount value);

// The members of the record that live in the block, both ways. Texts are
// decoded from Windows-1250 up to their terminator (or the array's end) and
// encoded cut to their width less the terminator.
void Decode(const Block& block, DocRecord& record);
// Only the codes, dates and amounts, not the texts.
void DecodeFigures(const Block& block, DocRecord& record);
// Only the texts.
void DecodeTexts(const Block& block, DocRecord& record);
// Only the texts that name the document and its contractor: the number, the
// tax number with its prefix and the name.
void DecodePartyTexts(const Block& block, DocRecord& record);
Block Encode(const DocRecord& record);

}  // namespace docblock
