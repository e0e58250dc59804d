#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "platform/dao/dao.h"

class OwnerRecord;

// An owner's share in a firm or income source (columns PROCENT, LICZNIK,
// MIANOWNIK of WslXFrm and WslXZrd). In percent mode the numerator is the
// percentage (a whole share is {percent, 100, 100}); a numerator of 0 means no
// share.
struct ShareRatio {
  std::int32_t percent = 1;
  std::int32_t numerator = 0;
  std::int32_t denominator = 100;

  static ShareRatio None() { return {1, 0, 100}; }
  static ShareRatio Whole() { return {1, 100, 100}; }

  // numerator / 100 in percent mode, numerator / denominator otherwise.
  double ToDouble() const;
  // All three fields equal.
  bool Equals(const ShareRatio& other) const {
    return percent == other.percent && numerator == other.numerator &&
           denominator == other.denominator;
  }
  bool IsWhole() const { return numerator == denominator; }
  // The same fraction of the whole, written alike or not (50 % and 1/2),
  // compared in integers.
  bool SameValue(const ShareRatio& other) const {
    const std::int64_t d = percent ? 100 : denominator,
                       od = other.percent ? 100 : other.denominator;
    return std::int64_t{numerator} * od == std::int64_t{other.numerator} * d;
  }

  // In percent mode, or when asPercent, "12%" or "12,50%" (hundredths of
  // numerator * 100 / denominator, truncated); otherwise "1" for a whole share
  // and "1/3" for the fraction.
  std::string Format(bool asPercent = false) const;
  // numerator * 100 / denominator with 2 decimals (mode 2) or 6 (any other
  // mode), trailing zeros and a trailing point removed, "0" when nothing is
  // left.
  std::string FormatPercent(int mode) const;
  void FormatPercent(std::string& out, int mode) const { out = FormatPercent(mode); }
  static void FormatPercent(const ShareRatio& share, std::string& out, int mode) {
    out = share.FormatPercent(mode);
  }
  // numerator * 100 / denominator with 2 decimals and a decimal comma.
  std::string FormatPercentComma() const;
  // A share from a decimal percentage ("12.5" or "12,5"): the digits over 100
  // and a 10 for each decimal, reduced; false, the share unchanged, for a text
  // that is no such number or a fraction the 16-bit columns cannot hold.
  bool ParsePercent(std::string_view text);
};

// The sole-owner test of a firm: true when the firm's rows of WslXFrm (index
// Index1) name one owner only, each with a whole share (LICZNIK not below
// MIANOWNIK); that owner's record is then loaded into *owner (reset when it
// cannot be read) and the ID given in *ownerId. False for no row, several
// owners or a partial share; a database error is shown and gives false (with
// *failed set, when given, so callers that must not go on can tell).
bool GetOwnerShareInFirm(std::int32_t firmId, OwnerRecord* owner, std::int32_t* ownerId = nullptr,
                         bool* failed = nullptr);
// The same function under the name some callers use.
inline bool GetSoleOwnerOfFirm(std::int32_t firmId, OwnerRecord* owner,
                               std::int32_t* ownerId = nullptr) {
  return GetOwnerShareInFirm(firmId, owner, ownerId);
}

// The owners holding a non-zero share in the firm in the month: at most
// capacity IDs into ownerIds and, when shareTexts is given, their shares as
// ShareRatio::Format writes them. Returns their number; a database error is
// shown and gives the number found before it (with *failed set, when given).
int LoadFirmOwnerShares(std::int32_t firmId, int year, int month, int capacity,
                        std::int32_t* ownerIds, std::string* shareTexts = nullptr, bool* failed = nullptr);

// The owner's shares in one source for January of the year to January of the
// next (13 entries): all none first, then each share row of the owner and
// source (a recordset of WslXFrm when isFirm, else of WslXZrd, with index
// Index1) copied into the months its range covers. Database errors pass to the
// caller.
void ReadOwnerSourceShares(platform::dao::CdbRecordset& shares, std::int32_t sourceId,
                           std::int32_t ownerId, int year, ShareRatio out[13], bool isFirm);

// The owner's part of an amount: amount × numerator ÷ denominator (a
// percentage over 100) in integers on ten-thousandths, cut toward zero, then
// rounded half up to the grosz; the amount itself for a whole share, 0 for
// none. Null for a null amount, for a share without a denominator above 0
// and past the amount's range. Every owner's part of a source's figures is
// this one, so that one partner's revenue is the same grosz on every sheet.
CAmount ShareOfAmount(CAmount amount, const ShareRatio& share);

// The owner's part of monthly amounts over the first monthCount months: runs
// of consecutive months with equal shares are summed; a run whose share is
// not whole is ShareOfAmount of its sum; the total is rounded to 2 decimals.
// Null past the amount's range: its caller tells it (SourceSumName) and
// computes nothing of it.
CAmount SumZrdStatIncome(const CAmount amounts[12], const ShareRatio shares[], int monthCount);
// A source's sum named in the message about the amount's range:
// "Suma przychodów źródła „name”", "Suma kosztów źródła „name”".
std::string SourceSumName(std::string_view source, bool costs);
inline void SumZrdStatIncome(CAmount& out, const CAmount amounts[12], const ShareRatio shares[],
                             int monthCount) {
  out = SumZrdStatIncome(amounts, shares, monthCount);
}

// A 13-bit mask from January of the year (bit 0) to January of the next year
// (bit 12) with the months before the start's month and after the end's month
// cleared; a start or end of 0 sets no limit (the day of either is not read).
std::uint16_t ActiveMonthsOfRange(int year, PackedDate start, PackedDate end);
