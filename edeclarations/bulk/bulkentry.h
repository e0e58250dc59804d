#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/dates/packeddate.h"

// One declaration found by the bulk search, and what the bulk runs write into
// it. A subject is a firm or an owner: the firm's ID, or the owner's ID with
// bit 31 set.
struct BulkEntry {
  static constexpr std::uint8_t kChecked = 0x80;
  static constexpr std::uint8_t kRejected = 0x40;
  static constexpr std::uint8_t kAuthMask = 0x30;
  static constexpr std::uint8_t kReasonMask = 0x0F;

  std::int32_t subject = 0;
  std::string sub;  // empty, or up to 8 hexadecimal digits of an employee's id
  std::int32_t rowId = 0;
  PackedDate firstDay = 0;
  PackedDate lastDay = 0;
  std::string symbol;  // at most 12 characters
  std::uint8_t edition = 0;
  std::uint8_t type = 0;  // 0 e-declaration, 1 JPK document
  std::uint8_t korekta = 0;
  // bit 7 checked; bits 4-5 the row's auth of a signed row; bit 6 rejected by
  // the ministry and bits 0-3 the reason a sending failed.
  std::uint8_t flags = 0;

  bool checked() const { return (flags & kChecked) != 0; }
  void SetChecked(bool on) { flags = on ? (flags | kChecked) : (flags & ~kChecked); }
  int auth() const { return (flags & kAuthMask) >> 4; }
  int reason() const { return flags & kReasonMask; }
  bool rejected() const { return (flags & kRejected) != 0; }
  bool owner() const { return subject < 0; }
  std::int32_t objectId() const { return static_cast<std::int32_t>(subject & 0x7FFFFFFF); }

  // The tree text: "korekta " or "%d. korekta " for later corrections, then
  // "%s za %s" of the symbol and the period.
  std::string FormatTitle() const;
};

// The most declarations one bulk run takes.
inline constexpr std::size_t kMaxBulkEntries = 2048;

// The subject ID of a firm or an owner.
std::int32_t MakeSubjectId(bool owner, std::int32_t id);

// Display names of the subjects and employees found, by MakeSubjectKey.
using SubjectNames = std::unordered_map<std::string, std::string>;

// "*%ld" for an owner, "%ld" for a firm, "%ld/%ld" (employee, firm) for an
// employee of a firm.
std::string MakeSubjectKey(std::int32_t id, bool owner, std::int32_t employee);
// The name of the subject (empty sub key) or of its employee; "firma nr %ld",
// "właściciel nr %ld" or "pracownik nr %ld" when the map lacks it.
std::string SubjectName(const SubjectNames& names, std::int32_t subject, std::string_view sub);

// The index of the first checked entry at or after start; the size when none.
std::size_t NextChecked(const std::vector<BulkEntry>& entries, std::size_t start);
std::size_t CountChecked(const std::vector<BulkEntry>& entries);

// The correction cell of the bulk reports: a check mark for 0 and 1 (checked
// for 1), the correction's number for later ones.
class ReportData;
void AddCorrectionCell(ReportData& report, std::uint8_t korekta);
