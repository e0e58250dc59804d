#include "firms/ownerrecord.h"

#include <cstring>

#include "base/files/fileerror.h"
#include "base/msgbox/msgbox.h"
#include "database/fields/fieldhelpers.h"
#include "database/pool/dbhelpers.h"
#include "database/pool/dbpool.h"
#include "firms/address.h"
#include "firms/firmfiles.h"
#include "firms/firmservices.h"
#include "platform/win/collate.h"
#include "platform/win/folders.h"

namespace dao = platform::dao;

namespace {

struct OwnerTextColumn {
  const char* name;
  std::size_t offset;
  std::size_t width;
};
constexpr OwnerTextColumn kOwnerTextColumns[] = {
    {"CODE", ownerblock::kCode, 5},
    {"NAZWISKO", ownerblock::kSurname, 30},
    {"IMIE1", ownerblock::kFirstName, 15},
    {"IMIE2", ownerblock::kSecondName, 15},
    {"IMIE_OJCA", ownerblock::kFatherName, 15},
    {"IMIE_MATKI", ownerblock::kMotherName, 15},
    {"MIEJSC_URODZ", ownerblock::kBirthPlace, 30},
    {"NIP", ownerblock::kNip, 15},
    {"PESEL", ownerblock::kPesel, 11},
    {"KRAJ", ownerblock::kCountry, 24},
    {"WOJEWODZTWO", ownerblock::kVoivodeship, 24},
    {"POWIAT", ownerblock::kDistrict, 24},
    {"GMINA", ownerblock::kCommune, 24},
    {"MIEJSCOWOSC", ownerblock::kTown, 30},
    {"ULICA", ownerblock::kStreet, 30},
    {"NR_DOMU", ownerblock::kHouse, 7},
    {"NR_LOKALU", ownerblock::kFlat, 4},
    {"KOD", ownerblock::kPostalCode, 9},
    {"POCZTA", ownerblock::kPostOffice, 30},
    {"SKR_POCZTOWA", ownerblock::kPostBox, 5},
    {"TEL", ownerblock::kPhone, 20},
    {"FAX", ownerblock::kFax, 12},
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
  SetFlags(0x0F01, true);
  SetInsuranceFrom(MakePackedDate(1998, 12, 31));
}

std::uint16_t OwnerRecord::SetFlags(std::uint16_t bits, bool on) {
  const std::uint16_t flags = on ? Flags() | bits : Flags() & ~bits;
  Set(ownerblock::kFlags, flags);
  return flags;
}

std::string OwnerRecord::Email() const {
  std::string email = Text(ownerblock::kEmail, 254);
  return email.empty() ? Text(ownerblock::kOldEmail, 30) : email;
}

std::string OwnerRecord::FormatAddress() const {
  return JoinCommaSeparated(JoinPrefixedValue(PostalCode(), Town()),
                            FormatStreetLine(Street(), HouseNumber(), FlatNumber()));
}

bool OwnerRecord::Load(std::int32_t ownerId) {
  Init();
  if (ownerId == 0) return false;
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  try {
    dao::CdbRecordset wsl = db->OpenRecordset("Wsl", dao::dbOpenTable, dao::dbReadOnly);
    wsl.SetIndex("ID");
    return Read(wsl, ownerId);
  } catch (const dao::CdbException& e) {
    ShowDaoError(e);
    return false;
  }
}

bool OwnerRecord::Read(dao::CdbRecordset& wsl, std::int32_t ownerId) {
  if (ownerId != 0) {
    wsl.Seek("=", {dao::Variant(ownerId)});
    if (wsl.GetNoMatch()) return false;
  } else if (wsl.GetEOF() || wsl.GetBOF()) {
    return false;
  }
  ReadFieldAsLong(wsl, "ID", &id);
  const std::string path = GetOwnerBlockPath(id);
  const FileBytes read = ReadFileBytes(path);
  if (read.status == FileBytes::Failed) {
    ShowFileReadError(read, path);
  } else if (read.status == FileBytes::Ok) {
    if (read.bytes.size() < ownerblock::kBlockSize) ShowFileDamagedMessage(path);
    std::memcpy(data.data(), read.bytes.data(),
                std::min(read.bytes.size(), ownerblock::kBlockSize));
  }
  ReadColumns(wsl);
  if (CountryCode().empty() && platform::win::EqualsNoCasePl(Country(), "POLSKA"))
    SetCountryCode("PL");
  return true;
}

void OwnerRecord::ReadColumns(dao::CdbRecordset& wsl) {
  for (const OwnerTextColumn& c : kOwnerTextColumns)
    SetText(c.offset, c.width, ReadOwnerText(wsl, c.name));
  SetBirthDate(DateFromVariant(wsl.GetField("DATA_URODZ")).ToPacked());
  std::uint8_t flag = 0;
  ReadFieldBool(wsl, "ODPIS_KWOTY_WOLNEJ", &flag);
  SetFlags(ownerflag::kTaxFreeAmount, flag != 0);
  std::uint8_t sw2022 = 0;
  ReadFieldByte(wsl, "sw2022", &sw2022);
  SetSw2022(sw2022);
}

void OwnerRecord::WriteColumns(dao::CdbRecordset& wsl) const {
  for (const OwnerTextColumn& c : kOwnerTextColumns)
    wsl.SetField(c.name, TextToVariantOrNull(Text(c.offset, c.width)));
  const CDate birth(BirthDate());
  WriteFieldDate(wsl, "DATA_URODZ", &birth);
  WriteFieldBool(wsl, "ODPIS_KWOTY_WOLNEJ", DeductsTaxFreeAmount());
  SetFieldByte(wsl, "sw2022", Sw2022());
}

bool OwnerRecord::Save() {
  // The sheet keeps the e-mail in its new place only.
  SetEmail(Email());
  SetText(ownerblock::kOldEmail, 30, "");
  dao::CdbDatabase* db = GetMainDatabase();
  if (!db) return false;
  const bool isNew = id == 0;
  std::int32_t savedId = id;
  bool fileWritten = false;
  dao::CdbWorkspace workspace = GetDbEngine().DefaultWorkspace();
  try {
    workspace.BeginTrans();
    dao::CdbRecordset wsl = db->OpenRecordset("Wsl", dao::dbOpenTable);
    wsl.SetIndex("ID");
    if (isNew) {
      wsl.AddNew();
    } else {
      wsl.Seek("=", {dao::Variant(id)});
      if (wsl.GetNoMatch()) {
        wsl.Close();
        workspace.Rollback();
        MsgBox("Nie znaleziono właściciela", MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      wsl.Edit();
    }
    WriteColumns(wsl);
    wsl.Update();
    if (isNew) {
      wsl.SetBookmark(wsl.GetLastModified());
      ReadFieldAsLong(wsl, "ID", &savedId);
    }
    wsl.Close();
    const std::string block(reinterpret_cast<const char*>(data.data()), ownerblock::kBlockSize);
    if (!WriteWholeFile(GetOwnerBlockPath(savedId), block)) {
      workspace.Rollback();
      return false;
    }
    fileWritten = true;
    workspace.CommitTrans();
  } catch (const dao::CdbException& e) {
    if (workspace.GetTransactionLevel() > 0) workspace.Rollback();
    if (fileWritten && isNew) DeleteFileShown(GetOwnerBlockPath(savedId));
    ShowDaoError(e);
    return false;
  }
  id = savedId;
  return true;
}

std::string GetOwnerBlockPath(std::int32_t ownerId) {
  return platform::win::JoinPath(GetOwnerFolder(ownerId), "wsldata");
}

std::string GetOwnerPdfPassword(std::int32_t ownerId) {
  if (!IsPdfProtectionOn()) return {};
  OwnerRecord owner;
  return owner.Load(ownerId) ? owner.PdfPassword() : std::string();
}
