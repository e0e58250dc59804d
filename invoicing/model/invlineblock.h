#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"
#include "invoicing/model/invline.h"
#include "platform/dao/dao.h"

class GoodsQtyAccumulator;

// One correction issued against an invoice: its key (date, number), suffix,
// amount (the change of the invoice's gross total) and its changed lines.
struct CorrEntry {
  static constexpr std::size_t kHeadSize = 31;

  std::int32_t date = 0;  // PackedDate, compared as a signed number
  std::int32_t number = 0;
  char suffix[13] = {};  // Windows-1250, NUL-terminated (12)
  CAmount amount;
  std::vector<std::uint8_t> lines;  // serialized lines

  std::string Suffix() const;
  void SetSuffix(std::string_view text);
};

// The serialized lines of one array, one after the other in slot order,
// empty slots skipped. No length limit is applied here.
std::vector<std::uint8_t> SerializeLines(const LinePtrArray& lines);
// Parses whole lines only: a line cut short, a basis or description running
// past the end, or a description without its NUL ends the parse. By position
// each line goes into slot position - 1 (a position outside 1 to 256 is
// skipped); otherwise after the last occupied slot.
void ParseLines(std::span<const std::uint8_t> bytes, LinePtrArray& out, bool byPosition);

// The stored lines of one Invoice row with the history of the corrections
// issued against it (columns BlockSize, CorrCnt, CorrAmt and Lin).
class InvLineBlock {
 public:
  static constexpr int kMaxCorrections = 128;
  // The main block and each entry's lines are measured in 16 bits.
  static constexpr std::size_t kMaxArrayBytes = 65535;
  // DAO error raised by a 129th correction.
  static constexpr int kTooManyCorrectionsError = 3035;

  // Replaces the contents with those of the current row; a null or
  // non-binary Lin leaves the block empty. A damaged Lin is read as far as
  // its parts are whole.
  void ReadFromRecord(platform::dao::CdbRecordset& rs);
  // Writes BlockSize, CorrCnt, CorrAmt and Lin (null when empty) into the
  // row being edited or added.
  void WriteToRecord(platform::dao::CdbRecordset& rs) const;

  // The stored form: the columns' values and Lin's bytes.
  void ReadStored(std::uint16_t blockSize, std::uint8_t corrCount,
                  std::span<const std::uint8_t> lin);
  std::vector<std::uint8_t> LinBytes() const;

  // The invoice's own lines, appended in stored order.
  void GetLines(LinePtrArray& out) const;
  // Replaces the main block; false (nothing changed) when the lines take more
  // than 65,535 bytes.
  bool SetLines(const LinePtrArray& lines);

  int FindCorrection(PackedDate date, std::int32_t number) const;
  // The entry's lines by position; the entry's index, or -1 without it.
  int GetCorrectionLines(PackedDate date, std::int32_t number, LinePtrArray& out) const;
  void CorrectionLinesAt(int index, LinePtrArray& out) const;
  // Inserts an entry in key order, after any equal key. Raises DAO error
  // 3035 when 128 entries are there; returns -1 (nothing changed) when the
  // lines take more than 65,535 bytes; else the lines' length.
  int AddCorrection(PackedDate date, std::int32_t number, std::string_view suffix, CAmount amount,
                    const LinePtrArray& lines);
  void RemoveCorrection(PackedDate date, std::int32_t number);
  void RemoveCorrectionAt(int index);
  // The lines as they stand after the first count corrections.
  void LinesAfterCorrections(int count, LinePtrArray& out) const;
  void LinesBefore(int index, LinePtrArray& out) const { LinesAfterCorrections(index, out); }
  void LinesBeforeCorrection(int index, LinePtrArray& out) const {
    LinesAfterCorrections(index, out);
  }
  // True when a later correction changes a line this one changes.
  bool CorrectionOverlapsLater(int index) const;
  // The quantity changes (new - old) of the stock lines correction index
  // changed, handed to the accumulator, which then consolidates.
  void StockChangesOfCorrection(int index, GoodsQtyAccumulator& acc) const;

  int CorrCount() const { return static_cast<int>(entries_.size()); }
  std::uint16_t BlockSize() const { return static_cast<std::uint16_t>(block_.size()); }
  const CorrEntry& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  // The sum of the entries' amounts.
  CAmount CorrectionsTotal() const;

 private:
  std::vector<std::uint8_t> block_;
  std::vector<CorrEntry> entries_;
};
