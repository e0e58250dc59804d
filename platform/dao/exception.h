#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform::dao {

using HRESULT = std::int32_t;

// The code of a database error number: the facility of the designed engine's
// errors (0x800A0000) with the number in the low 16 bits (3022 is 0x800A0BCE).
constexpr HRESULT DaoErrorCode(int number) {
  return static_cast<HRESULT>(0x800A0000u | (static_cast<std::uint32_t>(number) & 0xFFFFu));
}

// A failure of the database layer: the code (as the designed code compares it,
// 0x800A0C72 for a record locked on another workstation), and the engine's
// Polish description of the error.
class CdbException : public std::exception {
 public:
  explicit CdbException(HRESULT code, std::string description = {});

  HRESULT m_hr;

  HRESULT Code() const { return m_hr; }
  // The engine's error number: the low 16 bits of the code.
  int Number() const { return static_cast<int>(static_cast<std::uint32_t>(m_hr) & 0xFFFFu); }
  const std::string& Description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string description_;
  std::string what_;
};

// Throws the error of that number with its description, where "|" in the
// description stands for the argument (a table, field or file name).
[[noreturn]] void ThrowDaoError(int number, const std::string& argument);
// The same without an argument. Out of line and cold: a check on a walk's
// path (open, current row) then makes no text at its call and keeps no frame.
[[noreturn, gnu::cold]] void ThrowDaoError(int number);
// The description of an error number with the argument filled in.
std::string DaoErrorDescription(int number, const std::string& argument = {});

}  // namespace platform::dao
