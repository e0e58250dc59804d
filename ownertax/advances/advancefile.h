#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "firms/blockfields.h"

// The owner's advance files (PIT5_yyC, PIT5Lyy, SPITyy in the owner's folder):
// fixed records, little-endian, amounts the 8-byte stored CAmount, texts
// Windows-1250 zero-filled in their fields. Each record type names its
// offsets; bytes no field names are kept as read.

template <std::size_t N>
struct AdvanceRecord : ByteBlock<N> {
  // Zero however the record is made: a month never saved writes zeros, not
  // what the memory held.
  AdvanceRecord() { this->fill(0); }

  CAmount GetAmount(std::size_t offset) const {
    std::uint64_t raw = 0;
    for (int i = 7; i >= 0; --i) raw = (raw << 8) | (*this)[offset + static_cast<std::size_t>(i)];
    return CAmount::FromRaw(static_cast<std::int64_t>(raw));
  }
  void SetAmount(std::size_t offset, CAmount value) {
    auto raw = static_cast<std::uint64_t>(value.GetRaw());
    for (std::size_t i = 0; i < 8; ++i, raw >>= 8) (*this)[offset + i] = static_cast<std::uint8_t>(raw);
  }
  std::uint32_t GetU32(std::size_t offset) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | (*this)[offset + static_cast<std::size_t>(i)];
    return v;
  }
  void SetU32(std::size_t offset, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i, v >>= 8) (*this)[offset + i] = static_cast<std::uint8_t>(v);
  }
  std::uint16_t GetU16(std::size_t offset) const {
    return static_cast<std::uint16_t>((*this)[offset] | ((*this)[offset + 1] << 8));
  }
  void SetU16(std::size_t offset, std::uint16_t v) {
    (*this)[offset] = static_cast<std::uint8_t>(v);
    (*this)[offset + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  std::uint8_t GetByte(std::size_t offset) const { return (*this)[offset]; }
  void SetByte(std::size_t offset, std::uint8_t v) { (*this)[offset] = v; }
  // A text field of size bytes: at most size - 1 characters and zeros.
  std::string GetText(std::size_t offset, std::size_t size) const {
    return this->Text(offset, size - 1);
  }
  void SetText(std::size_t offset, std::size_t size, std::string_view text) {
    ByteBlock<N>::SetText(offset, size - 1, text);
  }
  std::string Bytes() const { return std::string(reinterpret_cast<const char*>(this->data()), N); }
  void FromBytes(std::string_view bytes) {
    for (std::size_t i = 0; i < N && i < bytes.size(); ++i)
      (*this)[i] = static_cast<std::uint8_t>(bytes[i]);
  }
};

// Where a month's record of the PIT-5 or PIT-5L file keeps the values both
// advances store alike; and, in bytes the first programs left unused, what
// the month was computed from (its basis): the mark byte (1 when the basis
// is kept), the owner's part of the sources' revenue and costs from January
// to the month (business, and rental where the form has it; 0 where it has
// not) and the earlier months' advances due it subtracted.
struct AdvanceRecordLayout {
  std::size_t saved, advanceDue, decisionNumber, decisionNumberSize, decisionDate, decisionAmount,
      limitationUsedNow, interest, inventoryAttachments, inventoryValue, incomeShare, flags, advancePaid,
      reliefs2022;
  std::size_t basisMark, basisRevenue, basisCosts, basisPreviousDue, basisRentalRevenue = 0,
                                                                     basisRentalCosts = 0;
};

// A month file of the advances (twelve records, January first): the record's
// size and, by name, where it keeps the shared values. A form's offsets
// (pit5, pit5l) derive from it and add the values only that form keeps.
template <std::size_t RecordSize, const AdvanceRecordLayout& L>
struct AdvanceMonthOffsets {
  static constexpr std::size_t kRecordSize = RecordSize;
  static constexpr std::size_t kFileSize = 12 * RecordSize;
  static constexpr const AdvanceRecordLayout& kLayout = L;
  static constexpr std::size_t kSaved = L.saved;
  static constexpr std::size_t kAdvanceDue = L.advanceDue;
  static constexpr std::size_t kDecisionNumber = L.decisionNumber;
  static constexpr std::size_t kDecisionNumberSize = L.decisionNumberSize;
  static constexpr std::size_t kDecisionDate = L.decisionDate;  // PackedDate
  static constexpr std::size_t kDecisionAmount = L.decisionAmount;
  static constexpr std::size_t kLimitationUsedNow = L.limitationUsedNow;
  static constexpr std::size_t kInterest = L.interest;
  static constexpr std::size_t kInventoryAttachments = L.inventoryAttachments;  // byte
  static constexpr std::size_t kInventoryValue = L.inventoryValue;
  static constexpr std::size_t kIncomeShare = L.incomeShare;  // 16-bit, hundredths of a percent
  static constexpr std::size_t kFlags = L.flags;              // byte
  static constexpr std::size_t kAdvancePaid = L.advancePaid;
  static constexpr std::size_t kReliefs2022 = L.reliefs2022;  // byte
};

// One month's record of such a file; all zero for a month never saved.
template <class Offsets>
struct AdvanceMonthRecord : AdvanceRecord<Offsets::kRecordSize> {
  static constexpr const AdvanceRecordLayout& kLayout = Offsets::kLayout;
  static constexpr std::size_t kSize = Offsets::kRecordSize;
  bool IsSaved() const { return this->GetByte(Offsets::kSaved) == 1; }
  void Assign(const AdvanceMonthRecord& other) { *this = other; }
};

// Reads the first size bytes of a file: 1 whole, 0 no file (content empty),
// -1 shorter ("Plik %s jest uszkodzony") or unreadable (the file error), told.
int ReadAdvanceFile(const std::string& path, std::size_t size, std::string& content);

// Puts the bytes [offset, offset + length) of content (the writer's whole
// file of content.size() bytes) into the file under its lock: the rest is
// what the file holds at that moment, so writers of other parts keep theirs;
// a missing or damaged file takes the writer's whole content. The new file
// replaces the old by a rename, so a write cut off leaves the old file. The
// owner's folder is made when missing. False after a file error (shown).
bool WriteAdvanceFilePart(const std::string& path, const std::string& content, std::size_t offset,
                          std::size_t length);

// Changes the file of size bytes under its lock: change gets what the file
// holds now (zeros where it is missing or shorter, a longer file's bytes past
// size as they are) and edits it; false from
// change writes nothing, and the update is then false without a message
// (the caller tells why). The owner's folder is made when missing. False
// after a file error (shown).
bool UpdateAdvanceFile(const std::string& path, std::size_t size,
                       const std::function<bool(std::string& content)>& change);
