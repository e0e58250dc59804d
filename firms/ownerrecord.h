#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates/packeddate.h"
#include "firms/addressfields.h"
#include "firms/blockfields.h"
#include "firms/rowblock.h"
#include "platform/dao/dao.h"

// Byte offsets of the owner record: the 1024-byte owner block (the file
// wsldata of the owner's folder; the address texts are in addressblock) and
// two members beyond it, also kept in the row of table Wsl. Texts hold at
// most the width beside them and a zero byte.
namespace ownerblock {
inline constexpr std::size_t kBlockSize = 1024;
inline constexpr std::size_t kRecordSize = 1066;
inline constexpr std::size_t kSurname = 0;           // 30
inline constexpr std::size_t kFirstName = 31;        // 15
inline constexpr std::size_t kSecondName = 47;       // 15
inline constexpr std::size_t kFatherName = 63;       // 15
inline constexpr std::size_t kMotherName = 79;       // 15
inline constexpr std::size_t kBirthDate = 95;        // PackedDate
inline constexpr std::size_t kBirthPlace = 99;       // 30
inline constexpr std::size_t kNip = 130;             // 15
inline constexpr std::size_t kPesel = 146;           // 11
inline constexpr std::size_t kOldEmail = 416;        // 30, read only when 605 is empty
inline constexpr std::size_t kTaxOffice = 447;       // 40
inline constexpr std::size_t kBankAccount = 488;     // 40
inline constexpr std::size_t kCode = 529;            // 5
inline constexpr std::size_t kInsuranceTitle = 535;  // 6
inline constexpr std::size_t kFlags = 542;           // 16-bit flag word
inline constexpr std::size_t kInsuranceFrom = 544;   // PackedDate
inline constexpr std::size_t kPayerFirm = 552;       // 8, the paying firm's ID as text
inline constexpr std::size_t kCountryCode = 561;     // 2
inline constexpr std::size_t kZusAccount = 564;      // 40
inline constexpr std::size_t kEmail = 605;           // 254
inline constexpr std::size_t kPdfPassword = 860;     // 32
inline constexpr std::size_t kSw2022 = 893;          // 8-bit
inline constexpr std::size_t kMarking = 1023;        // 8-bit
inline constexpr std::size_t kZusShortName = 1024;   // 31
inline constexpr std::size_t kPostalCode = 1056;     // 9
}  // namespace ownerblock

// Bits of the owner's flag word.
namespace ownerflag {
inline constexpr std::uint16_t kTaxFreeAmount = 0x0001;  // ODPIS_KWOTY_WOLNEJ
inline constexpr std::uint16_t kPension = 0x0100;        // "&Emerytalne"
inline constexpr std::uint16_t kDisability = 0x0200;     // "&Rentowe"
inline constexpr std::uint16_t kSickness = 0x0400;       // "&Chorobowe"
inline constexpr std::uint16_t kAccident = 0x0800;       // "&Wypadkowe"
inline constexpr std::uint16_t kPreferential = 0x2000;   // preferential contributions for starters
inline constexpr std::uint16_t kEstate = 0x4000;         // enterprise in inheritance
}  // namespace ownerflag

// One owner: the row of table Wsl of the main database over the owner block.
class OwnerRecord : public AddressFields<OwnerRecord> {
 public:
  OwnerRecord() { Init(); }

  // A new owner: everything zero, flag word 0x0F01, insurances from
  // 1998-12-31, no short name for ZUS.
  void Init();

  // Reads the owner's row (index ID) and block. False when not found; a
  // database error is shown and gives false.
  bool Load(std::int32_t ownerId);

  // The same on an open table-type recordset of Wsl whose index is "ID";
  // ownerId 0 reads the current row. The block first (a missing file leaves
  // the block as it is, a short one is reported damaged and its bytes taken,
  // other file errors are shown), then the columns over it, each cut to its
  // field's width; an empty country code becomes "PL" for the country POLSKA.
  // Database errors pass to the caller.
  bool Read(platform::dao::CdbRecordset& wsl, std::int32_t ownerId);

  // Stores the columns Read reads and the block (its first 1024 bytes, with
  // the e-mail moved from the older place to the new one), together; a record
  // with ID 0 becomes a new row and takes its new ID; the owner's folder is
  // made when missing. A failure is shown and leaves the row as it was. A new
  // row's ID is told to onNewRow before its block is written.
  bool Save(const NewRowHook& onNewRow = {});

  // Sets (on) or clears bits of the flag word; the new flag word.
  std::uint16_t SetFlags(std::uint16_t bits, bool on);
  std::uint16_t Flags() const { return data.Get<std::uint16_t>(ownerblock::kFlags); }

  std::int32_t id = 0;
  ByteBlock<ownerblock::kRecordSize> data{};

  std::string Surname() const { return data.Text(ownerblock::kSurname, 30); }
  void SetSurname(std::string_view v) { data.SetText(ownerblock::kSurname, 30, v); }
  std::string FirstName() const { return data.Text(ownerblock::kFirstName, 15); }
  void SetFirstName(std::string_view v) { data.SetText(ownerblock::kFirstName, 15, v); }
  std::string SecondName() const { return data.Text(ownerblock::kSecondName, 15); }
  void SetSecondName(std::string_view v) { data.SetText(ownerblock::kSecondName, 15, v); }
  std::string FatherName() const { return data.Text(ownerblock::kFatherName, 15); }
  void SetFatherName(std::string_view v) { data.SetText(ownerblock::kFatherName, 15, v); }
  std::string MotherName() const { return data.Text(ownerblock::kMotherName, 15); }
  void SetMotherName(std::string_view v) { data.SetText(ownerblock::kMotherName, 15, v); }
  PackedDate BirthDate() const { return data.Get<PackedDate>(ownerblock::kBirthDate); }
  void SetBirthDate(PackedDate v) { data.Set(ownerblock::kBirthDate, v); }
  std::string BirthPlace() const { return data.Text(ownerblock::kBirthPlace, 30); }
  void SetBirthPlace(std::string_view v) { data.SetText(ownerblock::kBirthPlace, 30, v); }
  std::string Nip() const { return data.Text(ownerblock::kNip, 15); }
  void SetNip(std::string_view v) { data.SetText(ownerblock::kNip, 15, v); }
  std::string Pesel() const { return data.Text(ownerblock::kPesel, 11); }
  void SetPesel(std::string_view v) { data.SetText(ownerblock::kPesel, 11, v); }
  std::string Code() const { return data.Text(ownerblock::kCode, 5); }
  void SetCode(std::string_view v) { data.SetText(ownerblock::kCode, 5, v); }

  // Residence address.
  std::string CountryCode() const { return data.Text(ownerblock::kCountryCode, 2); }
  void SetCountryCode(std::string_view v) { data.SetText(ownerblock::kCountryCode, 2, v); }
  std::string PostalCode() const { return data.Text(ownerblock::kPostalCode, 9); }
  void SetPostalCode(std::string_view v) { data.SetText(ownerblock::kPostalCode, 9, v); }
  // "<postal code> <town>, <street line>", parts left out when empty.
  std::string FormatAddress() const;

  // The e-mail: the field at 605, or the older place at 416 when it is empty.
  std::string Email() const;
  void SetEmail(std::string_view v) { data.SetText(ownerblock::kEmail, 254, v); }

  // Tax office by name (URZ_NAZWA) and the owner's own bank account
  // (BANK_NR_RACH, the payer's account of transfers).
  std::string TaxOffice() const { return data.Text(ownerblock::kTaxOffice, 40); }
  void SetTaxOffice(std::string_view v) { data.SetText(ownerblock::kTaxOffice, 40, v); }
  std::string BankAccount() const { return data.Text(ownerblock::kBankAccount, 40); }
  void SetBankAccount(std::string_view v) { data.SetText(ownerblock::kBankAccount, 40, v); }

  // Insurance page "Ubezpieczenia".
  std::string InsuranceTitle() const { return data.Text(ownerblock::kInsuranceTitle, 6); }
  void SetInsuranceTitle(std::string_view v) { data.SetText(ownerblock::kInsuranceTitle, 6, v); }
  PackedDate InsuranceFrom() const { return data.Get<PackedDate>(ownerblock::kInsuranceFrom); }
  void SetInsuranceFrom(PackedDate v) { data.Set(ownerblock::kInsuranceFrom, v); }
  // The firm paying the owner's contributions, its ID as decimal text (empty
  // or "0" when the owner pays himself).
  std::string PayerFirm() const { return data.Text(ownerblock::kPayerFirm, 8); }
  void SetPayerFirm(std::string_view v) { data.SetText(ownerblock::kPayerFirm, 8, v); }
  std::string ZusAccount() const { return data.Text(ownerblock::kZusAccount, 40); }
  void SetZusAccount(std::string_view v) { data.SetText(ownerblock::kZusAccount, 40, v); }
  std::string ZusShortName() const { return data.Text(ownerblock::kZusShortName, 31); }
  void SetZusShortName(std::string_view v) { data.SetText(ownerblock::kZusShortName, 31, v); }

  std::string PdfPassword() const { return data.Text(ownerblock::kPdfPassword, 32); }
  void SetPdfPassword(std::string_view v) { data.SetText(ownerblock::kPdfPassword, 32, v); }
  // The 2022 change of the form of taxation (column sw2022: bit 0 from the
  // flat rate, bit 1 from the lump sum, to the scale).
  std::uint8_t Sw2022() const { return data[ownerblock::kSw2022]; }
  void SetSw2022(std::uint8_t v) { data[ownerblock::kSw2022] = v; }
  std::uint8_t Marking() const { return data[ownerblock::kMarking]; }
  void SetMarking(std::uint8_t v) { data[ownerblock::kMarking] = v; }

  bool DeductsTaxFreeAmount() const { return (Flags() & ownerflag::kTaxFreeAmount) != 0; }
  bool IsEstate() const { return (Flags() & ownerflag::kEstate) != 0; }
  // The date of death that goes with the estate mark (column DATA_SMIERCI of
  // the row only); 0 when unknown. A record without the mark stores none.
  PackedDate DeathDate() const { return deathDate_; }
  void SetDeathDate(PackedDate v) { deathDate_ = v; }

 private:
  PackedDate deathDate_ = 0;

  friend class AddressFields<OwnerRecord>;
  const ByteBlock<ownerblock::kRecordSize>& AddressBlock() const { return data; }
  ByteBlock<ownerblock::kRecordSize>& AddressBlock() { return data; }

  void ReadColumns(platform::dao::CdbRecordset& wsl);

 public:
  // The row's columns from the block into the current new or edited row of
  // Wsl (the transfer import writes the row in its own transaction); the
  // caller updates. Database errors pass to the caller.
  void WriteColumns(platform::dao::CdbRecordset& wsl) const;
};

// The owner's block file: <owner folder>/wsldata.
std::string GetOwnerBlockPath(std::int32_t ownerId);

// The owner's PDF password; empty while PDF protection is off or when the
// owner is missing.
std::string GetOwnerPdfPassword(std::int32_t ownerId);
