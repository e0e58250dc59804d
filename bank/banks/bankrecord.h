#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

// One bank of the dictionary (table Banki of the main database: country, code
// and the binary column bin) as the 251-byte bank block the program passes
// around. Texts are Windows-1250, zero-terminated within their fields.
inline constexpr std::size_t kBankBlockSize = 251;
// The part kept in column bin: name to BIC and the zero bytes after it.
inline constexpr std::size_t kBankBinSize = 231;

class BankRecord {
 public:
  // Offset and size (terminator included) of each field of the block.
  struct Field {
    std::size_t offset;
    std::size_t size;
  };
  static constexpr Field kName{0, 41};
  static constexpr Field kPostalCode{41, 7};
  static constexpr Field kTown{48, 31};
  static constexpr Field kStreet{79, 31};
  static constexpr Field kHouseNo{110, 8};
  static constexpr Field kPhone{118, 13};
  static constexpr Field kNotes{131, 61};
  static constexpr Field kBic{192, 12};
  static constexpr Field kCountry{231, 3};
  static constexpr Field kCode{234, 17};

  // A field's text (UTF-8), up to its terminator or the field's end.
  std::string Get(Field field) const;
  // Stores the text in Windows-1250, cut to the field's size less one (never
  // inside a character), zero-filled behind.
  void Set(Field field, std::string_view text);

  std::string Name() const { return Get(kName); }
  std::string Bic() const { return Get(kBic); }
  std::string Country() const { return Get(kCountry); }
  std::string Code() const { return Get(kCode); }

  std::array<std::uint8_t, kBankBlockSize> block{};
};

// Reads the current row of Banki into the block: the bytes of bin (a shorter
// value is zero-filled, every field's last byte is made its terminator), then
// the columns country ("PL" when empty) and code. Database failures pass to
// the caller as CdbException.
void ReadBankRecord(BankRecord& out, platform::dao::CdbRecordset& rs);
// Stores the block into the current row (after AddNew or Edit) of Banki: the
// country ("PL" when empty), the code, and the first 231 bytes as bin. The
// caller calls Update.
void WriteBankRecord(const BankRecord& record, platform::dao::CdbRecordset& rs);

// The name of the bank of an account number (or "account/BIC" text), found in
// Banki by country and bank code (the 8-digit settlement number of a Polish
// account, the BIC of an "account/BIC" text); bic (may be null) receives the
// BIC. A Polish account at settlement number 60000002 that the dictionary
// lacks is "NBP ZUS Składki". Empty when the number does not parse or the bank
// is unknown; a database error is shown.
std::string LookupBankName(std::string_view account, std::string* bic = nullptr);
std::string LookupBankName(platform::dao::CdbDatabase& mainDb, std::string_view account,
                           std::string* bic);

// Stores a bank of the dictionary: a new row when oldCode is empty, else the
// row of (oldCountry, oldCode), which may change its key. The settlement
// number must not be empty; a key already used is told ("Bank ... jest już w
// słowniku."), as is a database error; false then, nothing changed.
bool StoreBank(platform::dao::CdbDatabase& mainDb, const BankRecord& record,
               std::string_view oldCountry, std::string_view oldCode);
// Deletes the bank's row; a database error is shown and gives false.
bool DeleteBank(platform::dao::CdbDatabase& mainDb, std::string_view country,
                std::string_view code);
