#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The address texts that the firm block and the owner block keep at the same
// offsets, each at most the width beside it.
namespace addressblock {
inline constexpr std::size_t kCountry = 158;      // 24
inline constexpr std::size_t kVoivodeship = 183;  // 24
inline constexpr std::size_t kDistrict = 208;     // 24
inline constexpr std::size_t kCommune = 233;      // 24
inline constexpr std::size_t kTown = 258;         // 30
inline constexpr std::size_t kStreet = 289;       // 30
inline constexpr std::size_t kHouse = 320;        // 7
inline constexpr std::size_t kFlat = 328;         // 4
inline constexpr std::size_t kPostOffice = 340;   // 30
inline constexpr std::size_t kPostBox = 371;      // 5
inline constexpr std::size_t kPhone = 377;        // 20
inline constexpr std::size_t kFax = 403;          // 12
}  // namespace addressblock

// A text column of a table and the block field it overlays.
struct BlockTextColumn {
  const char* name;
  std::size_t offset;
  std::size_t width;
};

// The address columns of Firma and Wsl (the postal code lies elsewhere).
inline constexpr BlockTextColumn kAddressColumns[] = {
    {"KRAJ", addressblock::kCountry, 24},      {"WOJEWODZTWO", addressblock::kVoivodeship, 24},
    {"POWIAT", addressblock::kDistrict, 24},   {"GMINA", addressblock::kCommune, 24},
    {"MIEJSCOWOSC", addressblock::kTown, 30},  {"ULICA", addressblock::kStreet, 30},
    {"NR_DOMU", addressblock::kHouse, 7},      {"NR_LOKALU", addressblock::kFlat, 4},
    {"POCZTA", addressblock::kPostOffice, 30}, {"SKR_POCZTOWA", addressblock::kPostBox, 5},
    {"TEL", addressblock::kPhone, 20},         {"FAX", addressblock::kFax, 12},
};

// Calls f for each of a record's own text columns, then the address columns.
template <std::size_t N, class F>
void ForEachTextColumn(const BlockTextColumn (&own)[N], F&& f) {
  for (const BlockTextColumn& c : own) f(c);
  for (const BlockTextColumn& c : kAddressColumns) f(c);
}

// The accessors of those fields for a record whose AddressBlock() is its block.
template <class Record>
class AddressFields {
 public:
  std::string Country() const { return B().Text(addressblock::kCountry, 24); }
  void SetCountry(std::string_view v) { B().SetText(addressblock::kCountry, 24, v); }
  std::string Voivodeship() const { return B().Text(addressblock::kVoivodeship, 24); }
  void SetVoivodeship(std::string_view v) { B().SetText(addressblock::kVoivodeship, 24, v); }
  std::string District() const { return B().Text(addressblock::kDistrict, 24); }
  void SetDistrict(std::string_view v) { B().SetText(addressblock::kDistrict, 24, v); }
  std::string Commune() const { return B().Text(addressblock::kCommune, 24); }
  void SetCommune(std::string_view v) { B().SetText(addressblock::kCommune, 24, v); }
  std::string Town() const { return B().Text(addressblock::kTown, 30); }
  void SetTown(std::string_view v) { B().SetText(addressblock::kTown, 30, v); }
  std::string Street() const { return B().Text(addressblock::kStreet, 30); }
  void SetStreet(std::string_view v) { B().SetText(addressblock::kStreet, 30, v); }
  std::string HouseNumber() const { return B().Text(addressblock::kHouse, 7); }
  void SetHouseNumber(std::string_view v) { B().SetText(addressblock::kHouse, 7, v); }
  std::string FlatNumber() const { return B().Text(addressblock::kFlat, 4); }
  void SetFlatNumber(std::string_view v) { B().SetText(addressblock::kFlat, 4, v); }
  std::string PostOffice() const { return B().Text(addressblock::kPostOffice, 30); }
  void SetPostOffice(std::string_view v) { B().SetText(addressblock::kPostOffice, 30, v); }
  std::string PostBox() const { return B().Text(addressblock::kPostBox, 5); }
  void SetPostBox(std::string_view v) { B().SetText(addressblock::kPostBox, 5, v); }
  std::string Phone() const { return B().Text(addressblock::kPhone, 20); }
  void SetPhone(std::string_view v) { B().SetText(addressblock::kPhone, 20, v); }
  std::string Fax() const { return B().Text(addressblock::kFax, 12); }
  void SetFax(std::string_view v) { B().SetText(addressblock::kFax, 12, v); }

 private:
  const auto& B() const { return static_cast<const Record*>(this)->AddressBlock(); }
  auto& B() { return static_cast<Record*>(this)->AddressBlock(); }
};
