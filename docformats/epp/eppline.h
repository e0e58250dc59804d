#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/amount/amount.h"
#include "base/dates/packeddate.h"

struct ImportResult;

// A format fault of an EDI++ file: the physical line and the fault's text.
struct EppException {
  int line = 0;
  std::string message;
};

// Reads the comma-separated records of an EDI++ file one at a time: quoted
// text fields (doubled quotation marks inside), plain fields, text running
// over several physical lines, at most 64 fields and 8191 characters a
// record. Faults throw EppException.
class EppLine {
 public:
  // The file's bytes (Windows-1250 or code page 852); kept by the caller.
  explicit EppLine(std::string_view bytes) : bytes_(bytes) {}

  // The next record; false at the end of the file. With cp852 every text
  // field is converted to Windows-1250.
  [[nodiscard]] bool Read(bool cp852);

  bool IsSection(std::string_view name) const;
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // The field's bytes (Windows-1250); empty past the last field.
  std::string_view Field(int index) const;
  // The field as UTF-8.
  std::string Text(int index) const;
  // 0 empty, 1 plain, -1 text.
  int Kind(int index) const;
  // A field's value read whole, of the record's document: a value not read is
  // told in the result with the file, line and field, and gives no date,
  // zero or 0. An empty field is no date, zero and 0.
  PackedDate GetDate(int index, std::string_view file, ImportResult& result) const;
  CAmount GetAmount(int index, int decimals, std::string_view file, ImportResult& result) const;
  std::int64_t GetInteger(int index, std::string_view file, ImportResult& result) const;
  // The same of a value the whole file hangs on: one not read throws
  // EppException with the file, line and field and the value.
  PackedDate FileDate(int index, std::string_view file) const;
  std::int64_t FileInteger(int index, std::string_view file) const;
  int line() const { return line_; }

 private:
  bool NextPhysical(std::string_view& line);
  [[noreturn]] void Fault(const char* message) const { throw EppException{line_, message}; }
  void EndField(bool cp852);

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::vector<std::string> fields_;
  std::vector<int> kinds_;
  std::string current_;
  int kind_ = 0;
  std::size_t held_ = 0;  // what the designed buffer holds: fields and their ends
};
