#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "firms/incomesources.h"
#include "firms/shares.h"

// The owner's income sources of a tax year, as every owner-level computation
// takes them: firms kept in the program (Firma) and separate sources (Zrd) in
// which the owner holds a share in at least one month of the year, each with
// the owner's shares, in three lists by the form of taxation.

// One income source of the owner: the source's record and the owner's share
// in each month of the year (0 to 11) and in January of the next (12).
struct IncomeSrcItem : IncomeSrcRec {
  std::array<ShareRatio, 13> shares;

  IncomeSrcItem() { shares.fill(ShareRatio::Whole()); }

  // A share of some month of the year above nothing and below the whole.
  bool HasPartialShare() const;
  // A share of some month from January to lastMonth above nothing.
  bool HasShareUpTo(int lastMonth) const;
};

// A list that owns its items, filled by CollectIncomeSources and read in its
// order.
class CIncomeSrcList0 {
 public:
  CIncomeSrcList0() = default;
  CIncomeSrcList0(const CIncomeSrcList0&) = delete;
  CIncomeSrcList0& operator=(const CIncomeSrcList0&) = delete;
  CIncomeSrcList0(CIncomeSrcList0&&) = default;
  CIncomeSrcList0& operator=(CIncomeSrcList0&&) = default;

  void Append(std::unique_ptr<IncomeSrcItem> item) { items_.push_back(std::move(item)); }
  // Deletes every item.
  void RemoveAllItems() { items_.clear(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const IncomeSrcItem& operator[](std::size_t i) const { return *items_[i]; }
  IncomeSrcItem& operator[](std::size_t i) { return *items_[i]; }

 private:
  std::vector<std::unique_ptr<IncomeSrcItem>> items_;
};

// Appends to the three lists the owner's sources of the year: separate
// sources first (Zrd in ID order), then firms (Firma in ID order); a source
// taxed by lump sum to lumpSum, one on general rules to rental when it is a
// private rental, else to general. continues, when given, tells whether some
// source on general rules goes on into January of the next year (a share
// then, general rules in the next year, not started after that January nor
// ended with the year, and that January not suspended). False after a
// database or period-file error (shown); what was appended stays.
bool CollectIncomeSources(std::int32_t ownerId, int year, CIncomeSrcList0& lumpSum,
                          CIncomeSrcList0& general, CIncomeSrcList0& rental, bool* continues);

// Bit m - 1 set when no item of the list is active in month m of the year
// (before its start, after its end, no share, or suspended the whole month);
// bits 12 to 15 stay set only for an empty list.
std::uint16_t InactiveMonthsMask(int year, const CIncomeSrcList0& list);
