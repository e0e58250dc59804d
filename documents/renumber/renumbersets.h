#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/dates/month.h"
#include "base/dates/packeddate.h"
#include "platform/dao/recordset.h"

// Where the running numbers of a month must be rewritten after documents
// were saved, changed, paid or deleted, and with which number to start.
// Book rows (pkpir.reg_no) and sales lines (SR.RegNum) are ordered by
// (date, order, document ID), purchase lines (InputVAT, and Ledger before
// 2013) by (date, document ID); keys compare as signed 32-bit integers.
// Numbers start from 1 in every month. The sets grow as needed: a refused
// addition would leave numbers wrong. Rows still to be added count in their
// places, so that a new row is written once, with its number.

struct RenumberKey {
  std::int32_t date = 0;  // PackedDate
  std::int32_t order = 0;
  std::int32_t id = 0;
  auto operator<=>(const RenumberKey&) const = default;
};

struct RenumberRange {
  RenumberKey start;
  RenumberKey end;
  std::int32_t number = 0;  // 0: one more than the row before the start
};

// Ranges of (date, order, ID) keys, at most one per month.
class RenumberRanges {
 public:
  void Clear() { ranges_.clear(); }
  bool IsEmpty() const { return ranges_.empty(); }
  // Merged into the range of the same month: an earlier start replaces the
  // start and its number, a later end the end.
  void AddRange(RenumberKey start, RenumberKey end, std::int32_t number);
  const std::vector<RenumberRange>& ranges() const { return ranges_; }

 protected:
  std::vector<RenumberRange> ranges_;
};

// The book rows (pkpir on index reg).
class BookRenumberSet : public RenumberRanges {
 public:
  // From the key to the end of its month.
  void Add(RenumberKey key, std::int32_t number);
  // Rewrites the numbers of every range; pkpir is left on index doc.
  // numbers[i] becomes the number of the row still to be added at added[i]
  // (0 where no range covers it). Database failures pass to the caller's
  // transaction.
  void Apply(platform::dao::CdbRecordset& pkpir, std::span<const RenumberKey> added = {},
             std::span<std::int32_t> numbers = {}) const;
};

// The sales register (SR on index Reg). Lines of one document with the same
// date and order share a number.
class SalesRenumberSet : public RenumberRanges {
 public:
  // From the key to the end of its month; a key without a date is ignored.
  void Add(RenumberKey key, std::int32_t number);
  // SR is left on index Doc; added and numbers as for the book.
  void Apply(platform::dao::CdbRecordset& sr, std::span<const RenumberKey> added = {},
             std::span<std::int32_t> numbers = {}) const;
};

// The three purchase registers: 0 RZ, 1 RST, 2 RZB; InputVAT lines from 2013,
// the documents' own Ledger columns before.
class PurchaseRenumberSet {
 public:
  struct Register {
    RenumberKey start;  // order unused
    RenumberKey end;
    std::int32_t number = 0;
  };
  struct Month {
    CMonth month;
    std::uint16_t mask = 0;  // bit r: register r touched
    std::array<Register, 3> regs;
  };

  // An InputVAT line still to be added.
  struct AddedLine {
    PackedDate date = 0;
    std::int32_t id = 0;
    // Its marks (non-zero: in the register), replaced by the numbers given.
    std::array<std::int32_t, 3> numbers{};
  };

  void Clear() { months_.clear(); }
  bool IsEmpty() const { return months_.empty(); }
  void Add(int reg, PackedDate date, std::int32_t id, std::int32_t number);
  // Ledger is left on index Master, InputVAT on Doc.
  void Apply(platform::dao::CdbRecordset& ledger, platform::dao::CdbRecordset& inputVat,
             std::span<AddedLine> added = {}) const;
  const std::vector<Month>& months() const { return months_; }

 private:
  std::vector<Month> months_;
};

inline constexpr const char* kPurchaseRegisterColumns[3] = {"RZ", "RST", "RZB"};
