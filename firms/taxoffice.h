#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/dict/dict.h"
#include "firms/blockfields.h"
#include "platform/dao/dao.h"

// One tax office as table US of the main database holds it: ID, name (column
// Nazwa, 40) and two binary columns of zero-terminated Windows-1250 texts.
// bin1 (205 bytes): postal code, town, street, house number, two phones and
// notes. bin2 (255 bytes): five bank accounts and the office's four-digit code
// in the e-declaration system. Readers stop at each text's zero byte, so both
// layouts of the notes (60 or 101 characters) and the code read alike.
struct TaxOfficeRecord {
  static constexpr std::size_t kBin1Size = 205;
  static constexpr std::size_t kBin2Size = 255;
  // Accounts of the office, by the index the transfer dialog preselects.
  enum Account { kCit = 0, kVat = 1, kPit = 2, kJb = 3, kInd = 4 };

  std::int32_t id = 0;
  std::string name;  // at most 40
  ByteBlock<kBin1Size> bin1{};
  ByteBlock<kBin2Size> bin2{};

  // Fills the record from the current row of a recordset over US: the ID, the
  // name cut to 40 characters, and bin1 and bin2 only when they hold exactly
  // 205 and 255 bytes (otherwise that block stays as it was). Database errors
  // pass to the caller.
  void Read(platform::dao::CdbRecordset& us);

  std::string PostalCode() const { return bin1.Text(0, 6); }
  void SetPostalCode(std::string_view v) { bin1.SetText(0, 6, v); }
  std::string Town() const { return bin1.Text(7, 30); }
  void SetTown(std::string_view v) { bin1.SetText(7, 30, v); }
  std::string Street() const { return bin1.Text(38, 30); }
  void SetStreet(std::string_view v) { bin1.SetText(38, 30, v); }
  std::string HouseNumber() const { return bin1.Text(69, 7); }
  void SetHouseNumber(std::string_view v) { bin1.SetText(69, 7, v); }
  std::string Phone1() const { return bin1.Text(77, 12); }
  void SetPhone1(std::string_view v) { bin1.SetText(77, 12, v); }
  std::string Phone2() const { return bin1.Text(90, 12); }
  void SetPhone2(std::string_view v) { bin1.SetText(90, 12, v); }
  // Notes: at most 60 characters are written, the rest of bin1 zeroed.
  std::string Notes() const { return bin1.Text(103, 101); }
  void SetNotes(std::string_view v);

  std::string AccountNumber(Account which) const { return bin2.Text(41 * which, 40); }
  void SetAccountNumber(Account which, std::string_view v) { bin2.SetText(41 * which, 40, v); }
  // The office's code in the e-declaration system (four digits).
  std::string Code() const { return bin2.Text(205, 49); }
  void SetCode(std::string_view v);
};

// Sets Nazwa, bin1 and bin2 of the current new or edited row (not ID); the
// caller calls Update. Database errors pass to the caller.
void WriteTaxOfficeRecord(const TaxOfficeRecord& office, platform::dao::CdbRecordset& us);

// Looks the office up in US of the main database by the text a firm or owner
// keeps for it (URZ_NAZWA): by name on index Index2, and a text of four digits
// that names no office is taken as the office's code. False for an empty text
// or no match; a database error is shown and gives false.
bool FindTaxOfficeByCode(TaxOfficeRecord& office, std::string_view key);
inline bool FindTaxOfficeByCode(std::string_view key, TaxOfficeRecord& office) {
  return FindTaxOfficeByCode(office, key);
}
// The same function under the name some callers use.
inline bool FindTaxOfficeByName(TaxOfficeRecord& office, std::string_view text) {
  return FindTaxOfficeByCode(office, text);
}

// The first office by name whose name begins with the text, else the first
// whose name holds it anywhere, else the first whose code begins with it;
// letters compared without case. False for an empty text or no match; a
// database error is shown and gives false.
bool FindTaxOfficeByPart(TaxOfficeRecord& office, std::string_view text);

// Adds one row to US for every entry of the tax-office dictionary (code,
// name): the name cut to 40 characters, the code at bin2 205. Database errors
// pass to the caller.
void FillTaxOffices(platform::dao::CdbDatabase& mainDb, const std::vector<DictEntry>& offices);
