#include "firms/ownerrecord.h"

#include <cstring>

#include "base/files/fileerror.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"
#include "firms/firmfiles.h"
#include "firms/firmservices.h"
#include "firms/rowblock.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

// Text columns besides the address and the block field each one overlays.
constexpr BlockTextColumn kOwnerTextColumns[] = {
    {"CODE", ownerblock::kCode, 5},
    {"NAZWISKO", ownerblock::kSurname, 30},
    {"IMIE1", ownerblock::kFirstName, 15},
    {"IMIE2", ownerblock::kSecondName, 15},
    {"IMIE_OJCA", ownerblock::kFatherName, 15},
    {"IMIE_MATKI", ownerblock::kMotherName, 15},
    {"MIEJSC_URODZ", ownerblock::kBirthPlace, 30},
    {"NIP", ownerblock::kNip, 15},
    {"PESEL", ownerblock::kPesel, 11},
    {"KOD", ownerblock::kPostalCode, 9},
    {"URZ_NAZWA", ownerblock::kTaxOffice, 40},
    {"BANK_NR_RACH", ownerblock::kBankAccount, 40},
    {"nazwa_zus", ownerblock::kZusShortName, 31},
};

std::string ReadOwnerText(dao::CdbRecordset& rs, const char* name) {
  std::string text;
  ReadFieldString(rs, name, &text);
  return text;
}

}  // namespace

void OwnerRecord::Init() {
  id = 0;
  data.fill(0);
  deathDate_ = 0;
  SetFlags(0x0F01, true);
  SetInsuranceFrom(MakePackedDate(1998, 12, 31));
}

std::uint16_t OwnerRecord::SetFlags(std::uint16_t bits, bool on) {
  const std::uint16_t flags = on ? Flags() | bits : Flags() & ~bits;
  data.Set(ownerblock::kFlags, flags);
  return flags;
}

std::string OwnerRecord::Email() const {
  std::string email = data.Text(ownerblock::kEmail, 254);
  return email.empty() ? data.Text(ownerblock::kOldEmail, 30) : email;
}

std::string OwnerRecord::FormatAddress() const {
  return JoinCommaSeparated(JoinPrefixedValue(PostalCode(), Town()),
                            FormatStreetLine(Street(), HouseNumber(), FlatNumber()));
}

bool OwnerRecord::Load(std::int32_t ownerId) {
  Init();
  if (ownerId == 0) return false;
  return ReadMainRowById("Wsl", ownerId, [&](dao::CdbRecordset& wsl) { return Read(wsl, 0); });
}

bool OwnerRecord::Read(dao::CdbRecordset& wsl, std::int32_t ownerId) {
  if (!SeekRowById(wsl, ownerId)) return false;
  ReadFieldAsLong(wsl, "ID", &id);
  ReadBlockFile(GetOwnerBlockPath(id), data.data(), ownerblock::kBlockSize);
  ReadColumns(wsl);
  if (CountryCode().empty() && platform::win::EqualsNoCasePl(Country(), "POLSKA"))
    SetCountryCode("PL");
  return true;
}

void OwnerRecord::ReadColumns(dao::CdbRecordset& wsl) {
  ForEachTextColumn(kOwnerTextColumns, [&](const BlockTextColumn& c) {
    data.SetText(c.offset, c.width, ReadOwnerText(wsl, c.name));
  });
  SetBirthDate(DateFromVariant(wsl.GetField("DATA_URODZ")).ToPacked());
  std::uint8_t flag = 0;
  ReadFieldBool(wsl, "ODPIS_KWOTY_WOLNEJ", &flag);
  SetFlags(ownerflag::kTaxFreeAmount, flag != 0);
  std::uint8_t sw2022 = 0;
  ReadFieldByte(wsl, "sw2022", &sw2022);
  SetSw2022(sw2022);
  deathDate_ = DateFromVariant(wsl.GetField("DATA_SMIERCI")).ToPacked();
}

void OwnerRecord::WriteColumns(dao::CdbRecordset& wsl) const {
  ForEachTextColumn(kOwnerTextColumns, [&](const BlockTextColumn& c) {
    wsl.SetField(c.name, TextToVariantOrNull(data.Text(c.offset, c.width)));
  });
  const CDate birth(BirthDate());
  WriteFieldDate(wsl, "DATA_URODZ", &birth);
  WriteFieldBool(wsl, "ODPIS_KWOTY_WOLNEJ", DeductsTaxFreeAmount());
  SetFieldByte(wsl, "sw2022", Sw2022());
  const CDate death(IsEstate() ? deathDate_ : 0);
  WriteFieldDate(wsl, "DATA_SMIERCI", &death);
}

bool OwnerRecord::Save(const NewRowHook& onNewRow) {
  // The sheet keeps the e-mail in its new place only.
  SetEmail(Email());
  data.SetText(ownerblock::kOldEmail, 30, "");
  const std::string block(reinterpret_cast<const char*>(data.data()), ownerblock::kBlockSize);
  return SaveRowAndBlock(
      "Wsl", id, "Nie znaleziono właściciela", [&](dao::CdbRecordset& wsl) { WriteColumns(wsl); },
      GetOwnerBlockPath, block, onNewRow);
}

std::string GetOwnerBlockPath(std::int32_t ownerId) {
  return platform::win::JoinPath(GetOwnerFolder(ownerId), "wsldata");
}

std::string GetOwnerPdfPassword(std::int32_t ownerId) {
  if (!IsPdfProtectionOn()) return {};
  OwnerRecord owner;
  return owner.Load(ownerId) ? owner.PdfPassword() : std::string();
}
