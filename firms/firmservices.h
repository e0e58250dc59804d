#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small services over one firm's row and files.

// The firm's short name (NAZWA_SKROC); empty when the firm is missing. A
// database error is shown.
std::string GetFirmShortName(std::int32_t firmId);

// The firm's account set (KontHdr_ID) read from its row; 0 when the ID is 0,
// the row is missing or cannot be read (the error is shown), or no set is
// assigned.
std::int32_t GetFirmAccountSetId(std::int32_t firmId);

// The firm's logo picture (columns jpg, jpg_cx, jpg_cy).
struct FirmLogo {
  std::vector<std::uint8_t> bytes;  // empty: no logo
  std::int32_t cx = 0;
  std::int32_t cy = 0;

  // False when the firm is missing, on a database error (shown) and for a
  // picture column that holds no bytes ("Błąd odczytu logo").
  bool Load(std::int32_t firmId);
};

// Whether the firm uses an account set (its KontHdr_ID is not 0). Letting the
// user assign a set is a window of its own.
bool GetFirmAccountSetStatus(std::int32_t firmId);

// Stores the marking in the last byte of the firm block. A missing or empty
// file gets a zeroed block; a shorter file is reported damaged and refused.
bool SetFirmMarking(std::int32_t firmId, std::uint8_t marking);

// Whether produced PDF files are protected with passwords (settings.ini
// [Settings] "PwdPDF", menu "Chroń hasłami", default on).
bool IsPdfProtectionOn();

// The firm's PDF password ("&Hasło PDF:"); empty while PDF protection is off
// or when the firm is missing.
std::string GetFirmPdfPassword(std::int32_t firmId);

// The text that locks the firm's (owner's) produced PDF files: empty while
// PDF protection is off or when the firm (owner) is missing; else its own PDF
// password when one is set, else its name (the firm's short name; the owner's
// surname and first name).
std::string GetFirmNameById(std::int32_t firmId);
std::string GetOwnerNameById(std::int32_t ownerId);
